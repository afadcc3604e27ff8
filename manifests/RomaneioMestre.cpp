/*
 * Selects the manifests that may head another's load and describes a chosen one. DiaDoMestre
 * reduces a date to a whole day, SqlCandidatosMestre states the rule as one statement, and
 * DescricaoMestreCandidato runs that statement for a single key, so listing and checking follow
 * the same rule. The statement is joined from counting fragments that refer to the outer order as
 * P, so that alias must stay.
 */
#include "RomaneioMestre.h"

#include "ConsultaModulo.h"
#include "U_RotinasBanco.h"

#include "TField.h"
#include "TQuery.h"

namespace romaneio {

namespace {

// Delivery-control rows that invoiced a re-delivery of the order on its
// manifest: what a re-delivery counts for its invoices.
const char *const EntregasFaturadas = R"((SELECT COUNT(1)
                  FROM TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS CE
                 WHERE CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
                   AND CE.SITUACAO = 'F'
                   AND CE.SEQUENCIAL_ROMANEIO_REENTREGA = P.SEQUENCIAL_ROMANEIO))";

// The order's outbound invoices (also those shipped to its order for another
// customer), hand-typed ones left out; `situacao` narrows them.
QString NotasDoPedido(const char *situacao)
{
    // An invoice that names a shipped-to-order order counts for that order alone, not also for its
    // own. `situacao` lands inside the WHERE, so it must be empty or begin with AND. The NVL keeps
    // invoices with an empty ORIGEM, which a bare <> 'M' would drop.
    return QStringLiteral(R"((SELECT COUNT(1)
                  FROM TELVO_MAT.NOTA_SAIDA NS
                 WHERE ((NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM IS NULL AND NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)
                        OR NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM = P.SEQUENCIAL_PEDIDO)
                   AND NVL(NS.ORIGEM, 'X') <> 'M')") +
           QString::fromLatin1(situacao) + QLatin1Char(')');
}

} // namespace

TDateTime DiaDoMestre(const Variant &data)
{
    if (data.IsNull() || data.ToDouble() <= 0)
        return DataHoraServidor().DatePart();
    // The statement takes dates from DIA up to, but not including, DIA + 1. Dropping the time
    // turns 45000.75 into 45000, which covers the whole day; with the fraction kept, the morning
    // would fall out.
    return data.ToDateTime().DatePart();
}

QString SqlCandidatosMestre()
{
    const QString entregas = QString::fromLatin1(EntregasFaturadas);
    // G sums per group, keyed by the master or by the manifest itself when it has none. A group
    // with 2 of 3 orders invoiced gets 'A' or 'P' and passes; with 3 of 3 the CASE can only reach
    // 'F' or 'I', and it is left out. Orders without a positive quantity to invoice are not
    // counted, so a group made up of them has no row in G and is not offered.
    return QStringLiteral(
               R"(SELECT /*PRG # 4233*/ R.SEQUENCIAL_ROMANEIO "Romaneio", R.PLACA_VEICULO "Placa Veículo",
       F.NOME "Motorista"
  FROM TELVO_VEN.ROMANEIO R
  JOIN (SELECT NVL(RP.SEQUENCIAL_ROMANEIO_MESTRE, RP.SEQUENCIAL_ROMANEIO) GRUPO,
               SUM(CASE WHEN P.SITUACAO <> 'C' THEN 1 ELSE 0 END) PEDIDOS,
               SUM(CASE WHEN P.SITUACAO = 'F' THEN
                        CASE WHEN P.REENTREGA = 0 THEN 1 ELSE )") +
           entregas + QStringLiteral(R"( END
                        ELSE 0 END) PEDIDOS_FATURADOS,
               SUM(CASE WHEN NVL(P.REENTREGA, 0) = 0 THEN )") +
           NotasDoPedido("") + QStringLiteral(R"(
                        ELSE )") +
           entregas + QStringLiteral(R"( END) NOTAS_FISCAIS,
               SUM(CASE WHEN NVL(P.REENTREGA, 0) = 0 THEN )") +
           NotasDoPedido(R"(
                   AND (NS.SITUACAO IN ('C', 'R', 'I')
                        OR (NS.SITUACAO = 'G' AND NVL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) <> 0)))") +
           QStringLiteral(R"(
                        ELSE )") +
           entregas + QStringLiteral(R"( END) NOTAS_IMPRESSAS
          FROM TELVO_VEN.PEDIDO P
          JOIN TELVO_VEN.ROMANEIO RP ON RP.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO
          JOIN TELVO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
          JOIN TELVO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
         WHERE RP.DATA >= :DIA
           AND RP.DATA < :DIA + 1
           AND EXISTS (SELECT 1 FROM TELVO_VEN.ITEM_PEDIDO I
                        WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND I.QUANTIDADE_FATURAR > 0)
         GROUP BY NVL(RP.SEQUENCIAL_ROMANEIO_MESTRE, RP.SEQUENCIAL_ROMANEIO)) G
    ON G.GRUPO = R.SEQUENCIAL_ROMANEIO
  LEFT JOIN TELVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
 WHERE NVL(R.TRANSBORDO_CARGA, 0) = 0
   AND R.SITUACAO <> 'C'
   AND R.DATA >= :DIA
   AND R.DATA < :DIA + 1
   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND R.SEQUENCIAL_ROMANEIO_MESTRE IS NULL
   AND (:SEQUENCIAL_ROMANEIO_MESTRE = 0 OR R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO_MESTRE)
   AND R.SEQUENCIAL_ROMANEIO <> :SEQUENCIAL_ROMANEIO_EXCLUIDO
   AND G.PEDIDOS > 0
   AND CASE WHEN G.PEDIDOS_FATURADOS < G.PEDIDOS
                 AND R.PLACA_VEICULO IS NOT NULL AND R.UF_PLACA IS NOT NULL AND R.NUMERO_LACRE IS NOT NULL
            THEN 'A'
            WHEN G.PEDIDOS_FATURADOS < G.PEDIDOS AND R.CODIGO_MODALIDADE_FRETE = 9 AND R.NUMERO_LACRE IS NOT NULL
            THEN 'A'
            WHEN G.PEDIDOS_FATURADOS < G.PEDIDOS THEN 'P'
            WHEN G.NOTAS_IMPRESSAS < G.NOTAS_FISCAIS THEN 'F'
            WHEN G.NOTAS_IMPRESSAS > 0 THEN 'I'
            WHEN G.PEDIDOS_FATURADOS >= G.PEDIDOS THEN 'F'
            ELSE 'P' END NOT IN ('F', 'I')
 ORDER BY R.DATA, R.SEQUENCIAL_ROMANEIO DESC)");
}

// `mestre` must be a real key: 0 switches the key condition off, and the first candidate of the
// day would be described. `dia` must carry no time, as DiaDoMestre returns it.
std::optional<QString> DescricaoMestreCandidato(TDateTime dia, double empresa, double mestre)
{
    const auto candidato =
        consulta::ConsultaAberta(SqlCandidatosMestre(), {{"DIA", Variant(dia)},
                                                         {"CODIGO_EMPRESA", Variant(empresa)},
                                                         {"SEQUENCIAL_ROMANEIO_MESTRE", Variant(mestre)},
                                                         {"SEQUENCIAL_ROMANEIO_EXCLUIDO", Variant(0)}});
    if (candidato->IsEmpty())
        return std::nullopt;
    // Read by position, after the key in column 0, so the order of the SELECT's columns matters
    // here.
    const QString placa = candidato->Fields(1)->AsString();
    const QString motorista = candidato->Fields(2)->AsString();
    return placa.isEmpty() ? motorista : placa + QStringLiteral(" - ") + motorista;
}

} // namespace romaneio
