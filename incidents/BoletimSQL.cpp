/*
 * Keeps the SQL texts of the incident report and hands each one out as a QString; nothing is
 * executed here, and callers bind the named parameters. The longer statements are joined at
 * compile time from macro fragments, so that a search, its count and its key lookup filter by the
 * same conditions. Those fragments rely on fixed table aliases (B, P, NS, CU) and on their order:
 * joins, WHERE, extra AND conditions, ORDER BY. A change to a fragment therefore reaches every
 * statement built from it, and each macro is undefined after its last use.
 */
#include "BoletimSQL.h"

namespace boletim {

namespace {

// A report is closed when all four steps are done; NULL flags count as 0.
#define BOLETIM_FECHADO                                                                                      \
    "(NVL(B.FINANCEIRO, 0) = 1 AND (NVL(B.GERA_RECEPCAO_FISICA, 0) = 0 OR NVL(B.RECEPCAO_FISICA, 0) = 1) "   \
    "AND "                                                                                                   \
    "NVL(B.NOTA_ENTRADA, 0) = 1 AND (NVL(B.REFATURAMENTO, 0) = 0 OR NVL(B.PENDENTE_REFATURAMENTO, 0) = 1))"

// The invoice column takes one invoice of the order (the lowest number) in a
// subquery, so an order billed in several invoices still lists its report once.
const char *const ListaBoletins =
    R"(SELECT /*PRG# 8320*/ B.ID_BOLETIM_OCORRENCIA_DEV, B.DATA, B.CODIGO_CLIENTE, B.SEQUENCIAL_PEDIDO,
       B.OPERACAO, B.CODIGO_MOTIVO_DEVOLUCAO_VENDA, B.NOTIFICACAO, B.CONTATO, SUBSTR(B.OBSERVACAO, 1, 500) OBSERVACAO,
       B.OPERACAO_FINANCEIRA, B.REFATURAMENTO, B.TIPO_REFATURAMENTO, B.CODIGO_EMPRESA, B.GERA_RECEPCAO_FISICA,
       B.OPCAO_DEVOLUCAO, B.SEQUENCIAL_NOTA_SAIDA, B.FINANCEIRO, B.ID_ARMAZEM_EXPORTACAO, B.ID_REMESSA_ARMAZENAGEM,
       B.NOTA_ENTRADA, B.RECEPCAO_FISICA, B.PENDENTE_REFATURAMENTO, B.SITUACAO, B.SEQUENCIAL_NOTA_ENTRADA,
       B.DATA_CRIACAO, B.USUARIO_CRIACAO,
       DECODE(NVL(B.FINANCEIRO, 0), 0, 'SIM', 'NÃO') DESC_FINANCEIRO,
       DECODE(NVL(B.GERA_RECEPCAO_FISICA, 0), 1, DECODE(NVL(B.RECEPCAO_FISICA, 0), 0, 'SIM', 'NÃO'), 'NÃO') RECEPCAO,
       DECODE(NVL(B.NOTA_ENTRADA, 0), 0, 'SIM', 'NÃO') DESC_NOTA_ENTRADA,
       DECODE(NVL(B.REFATURAMENTO, 0), 1, DECODE(NVL(B.PENDENTE_REFATURAMENTO, 0), 0, 'SIM', 'NÃO'), 'NÃO') DESC_RAFATURAMENTO,
       DECODE(B.OPERACAO, 'P', 'PARCIAL', 'I', 'INTEGRAL', 'R', 'REENTREGA') DESC_OPERACAO,
       C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, NVL(C.NOME_FANTAZIA, C.RAZAO_SOCIAL) NOME_FANTASIA_CLIENTE,
       SUBSTR(DECODE(C.TIPO_PESSOA, 'F', TELVO.FORMATA_CPF(C.CGC), TELVO.FORMATA_CNPJ(C.CGC)), 1, 254) CPF_CNPJ,
       M.DESCRICAO DESCRICAO_MOTIVO, M.ID_SETOR_OCORRENCIA_DEVOLUCAO, S.DESCRICAO DESC_SETOR_OCORRENCIA,
       SUBSTR(TELVO_VEN.PKG_BOLETIM_OCORRENCIA_DEV.NOTAS_SAIDA_BO(B.ID_BOLETIM_OCORRENCIA_DEV), 1, 254) DESC_NOTA,
       NVL(NS.NOTA_SAIDA, (SELECT MIN(N2.NOTA_SAIDA) FROM TELVO_MAT.NOTA_SAIDA N2
                            WHERE N2.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO)) NOTA_SAIDA,
       P.NUMERO_PEDIDO, P.SEQUENCIAL_ROMANEIO,
       DECODE(R.CODIGO_REPRESENTANTE, NULL, NULL, R.CODIGO_REPRESENTANTE || ' - ' || R.RAZAO_SOCIAL) RAZAO_REPRESENTANTE,
       DECODE(E.ID_EQUIPE_VENDA, NULL, NULL, E.ID_EQUIPE_VENDA || ' - ' || E.DESCRICAO) EQUIPE_VENDA,
       A.NOME DESCRICAO_ARMAZEM,
       RF.SEQUENCIAL_PEDIDO REFATURAMENTO_PEDIDO, RP.CODIGO_CLIENTE REFATURAMENTO_CODIGO,
       RC.NOME_FANTAZIA REFATURAMENTO_FANTASIA, B.ORA_ROWSCN
  FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV B
  JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = B.CODIGO_CLIENTE
  JOIN TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA M ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = B.CODIGO_MOTIVO_DEVOLUCAO_VENDA
  LEFT JOIN TELVO_VEN.SETOR_OCORRENCIA_DEVOLUCAO S ON S.ID_SETOR_OCORRENCIA_DEVOLUCAO = M.ID_SETOR_OCORRENCIA_DEVOLUCAO
  LEFT JOIN TELVO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = B.SEQUENCIAL_NOTA_SAIDA
  LEFT JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO
  LEFT JOIN TELVO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
  LEFT JOIN TELVO_VEN.EQUIPE_VENDA E ON E.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA
  LEFT JOIN TELVO_VEN.ARMAZEM_EXPORTACAO A ON A.ID_ARMAZEM_EXPORTACAO = B.ID_ARMAZEM_EXPORTACAO
  LEFT JOIN TELVO_VEN.BOLETIM_PEDIDO_REFATURADO RF ON RF.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV
        AND RF.SEQUENCIAL_PEDIDO = (SELECT MAX(R2.SEQUENCIAL_PEDIDO) FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO R2
                                     WHERE R2.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV)
  LEFT JOIN TELVO_VEN.PEDIDO RP ON RP.SEQUENCIAL_PEDIDO = RF.SEQUENCIAL_PEDIDO
  LEFT JOIN TELVO_FIN.CLIENTE RC ON RC.CODIGO_CLIENTE = RP.CODIGO_CLIENTE
 WHERE B.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND (:CODIGO_CLIENTE = 0 OR B.CODIGO_CLIENTE = :CODIGO_CLIENTE OR RP.CODIGO_CLIENTE = :CODIGO_CLIENTE)
   AND (:CPF_CNPJ IS NULL OR C.CGC = :CPF_CNPJ OR RC.CGC = :CPF_CNPJ)
   AND ((:SITUACAO = 0 AND )" BOLETIM_FECHADO R"() OR (:SITUACAO = 1 AND NOT )" BOLETIM_FECHADO R"())
   AND (:PERIODO = 0 OR B.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL)
/* Clausula WHERE */
 ORDER BY B.ID_BOLETIM_OCORRENCIA_DEV
/* Clausula ORDER BY */)";

#undef BOLETIM_FECHADO

// The column list and the parameter list run in the same order, so a new column has to be added to
// both at the same position. ID_REMESSA_ARMAZENAGEM is absent here and is written only by the
// update.
const char *const InsereBoletim = R"(INSERT /*PRG# 8320*/ INTO TELVO_VEN.BOLETIM_OCORRENCIA_DEV
  (ID_BOLETIM_OCORRENCIA_DEV, DATA, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, OPERACAO, CODIGO_MOTIVO_DEVOLUCAO_VENDA,
   NOTIFICACAO, CONTATO, OBSERVACAO, OPERACAO_FINANCEIRA, REFATURAMENTO, TIPO_REFATURAMENTO, CODIGO_EMPRESA,
   GERA_RECEPCAO_FISICA, OPCAO_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA, FINANCEIRO, ID_ARMAZEM_EXPORTACAO, NOTA_ENTRADA,
   RECEPCAO_FISICA, PENDENTE_REFATURAMENTO)
VALUES
  (:ID_BOLETIM_OCORRENCIA_DEV, :DATA, :CODIGO_CLIENTE, :SEQUENCIAL_PEDIDO, :OPERACAO, :CODIGO_MOTIVO_DEVOLUCAO_VENDA,
   :NOTIFICACAO, :CONTATO, :OBSERVACAO, :OPERACAO_FINANCEIRA, :REFATURAMENTO, :TIPO_REFATURAMENTO, :CODIGO_EMPRESA,
   :GERA_RECEPCAO_FISICA, :OPCAO_DEVOLUCAO, :SEQUENCIAL_NOTA_SAIDA, :FINANCEIRO, :ID_ARMAZEM_EXPORTACAO, :NOTA_ENTRADA,
   :RECEPCAO_FISICA, :PENDENTE_REFATURAMENTO))";

// The OLD_ parameter carries the key of the row being changed. The key isn't in the SET list, so
// an update can't renumber a report.
const char *const AlteraBoletim = R"(UPDATE /*PRG# 8320*/ TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET
  DATA = :DATA, CODIGO_CLIENTE = :CODIGO_CLIENTE, SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO, OPERACAO = :OPERACAO,
  CODIGO_MOTIVO_DEVOLUCAO_VENDA = :CODIGO_MOTIVO_DEVOLUCAO_VENDA, NOTIFICACAO = :NOTIFICACAO, CONTATO = :CONTATO,
  OBSERVACAO = :OBSERVACAO, OPERACAO_FINANCEIRA = :OPERACAO_FINANCEIRA, REFATURAMENTO = :REFATURAMENTO,
  TIPO_REFATURAMENTO = :TIPO_REFATURAMENTO, CODIGO_EMPRESA = :CODIGO_EMPRESA,
  GERA_RECEPCAO_FISICA = :GERA_RECEPCAO_FISICA, OPCAO_DEVOLUCAO = :OPCAO_DEVOLUCAO,
  SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA, FINANCEIRO = :FINANCEIRO,
  ID_ARMAZEM_EXPORTACAO = :ID_ARMAZEM_EXPORTACAO, ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM,
  NOTA_ENTRADA = :NOTA_ENTRADA, RECEPCAO_FISICA = :RECEPCAO_FISICA, PENDENTE_REFATURAMENTO = :PENDENTE_REFATURAMENTO
WHERE ID_BOLETIM_OCORRENCIA_DEV = :OLD_ID_BOLETIM_OCORRENCIA_DEV)";

// Removes the header alone; the report's items have their own statement, SqlExcluiItensDoBoletim.
const char *const ExcluiBoletim = R"(DELETE /*PRG# 8320*/ FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV
WHERE ID_BOLETIM_OCORRENCIA_DEV = :OLD_ID_BOLETIM_OCORRENCIA_DEV)";

// An order's customer and emission date come from its sales invoice when it
// has one.
#define PEDIDO_COM_NOTA                                                                                      \
    "  FROM TELVO_VEN.PEDIDO P\n"                                                                            \
    "  LEFT JOIN TELVO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"                    \
    "  LEFT JOIN TELVO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL\n"                        \
    "  LEFT JOIN TELVO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"                          \
    "  LEFT JOIN TELVO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "                         \
    "P.SEQUENCIAL_CATEGORIA_PEDIDO\n"

// Usable only where the enclosing query names the order P. Counting in a subquery instead of
// joining keeps the deliveries from multiplying the order's rows.
#define ENTREGAS_PENDENTES                                                                                   \
    "(SELECT COUNT(*) FROM TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS C\n"                                           \
    "         WHERE C.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND C.SITUACAO = 'P')"

// Reads the facts of one order without judging them, so a caller can tell which condition fails.
// All the joins are outer: an order without invoice, company parameters or category still gives a
// row, with customer and emission date taken from the order, SITUACAO_NFE null and both exemption
// flags 0. An order with two invoices gives two rows.
const char *const SelectFatosPedido = R"(SELECT /*PRG# 8321*/ P.CODIGO_EMPRESA,
       NVL(NS.CODIGO_CLIENTE, P.CODIGO_CLIENTE) CODIGO_CLIENTE,
       NVL(NS.DATA_EMISSAO, P.DATA_EMISSAO) EMISSAO, P.SITUACAO, NF.SITUACAO SITUACAO_NFE,
       NVL(PA.PERMITE_NFE_NAO_AUTORIZADA_DEV, 0) PERMITE, NVL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) SEM_VALIDADE,
       )" ENTREGAS_PENDENTES R"( ENTREGAS_PENDENTES
)" PEDIDO_COM_NOTA R"( WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

// Eligibility of an order for a report: of its company and customer, not
// emitted after its date, invoiced, with an authorised invoice or the
// company's exemption for its category.
#define PEDIDO_ELEGIVEL                                                                                      \
    " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"                                                            \
    "   AND NVL(NS.CODIGO_CLIENTE, P.CODIGO_CLIENTE) = :CODIGO_CLIENTE\n"                                    \
    "   AND TRUNC(NVL(NS.DATA_EMISSAO, P.DATA_EMISSAO)) <= TRUNC(:DATA)\n"                                   \
    "   AND P.SITUACAO = 'F'\n"                                                                              \
    "   AND (NF.SITUACAO = 'A'\n"                                                                            \
    "        OR (NVL(PA.PERMITE_NFE_NAO_AUTORIZADA_DEV, 0) = 1\n"                                            \
    "            AND NVL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) = 1))\n"

// Adds the redelivery rule to the eligibility: with :OPERACAO 'R' an order must have no pending
// delivery, so one with 2 pending is left out, yet it is listed for 'P'. The NVL matters because
// NULL <> 'R' is unknown in SQL, and a null operation would then fall under the redelivery rule.
// The text stops inside the WHERE clause, so that further AND conditions may follow. An order
// billed in two invoices appears twice, once for each number.
#define PEDIDOS_DA_BUSCA                                                                                     \
    "SELECT /*PRG# 8321*/ P.SEQUENCIAL_PEDIDO \"Pedido\",\n"                                                 \
    "       NVL(NS.CODIGO_CLIENTE, P.CODIGO_CLIENTE) \"Cliente\",\n"                                         \
    "       NVL(NS.DATA_EMISSAO, P.DATA_EMISSAO) \"Emissão\",\n"                                            \
    "       NS.NOTA_SAIDA \"NF\"\n" PEDIDO_COM_NOTA PEDIDO_ELEGIVEL                                          \
    "   AND (NVL(:OPERACAO, 'P') <> 'R' OR " ENTREGAS_PENDENTES " = 0)\n"

// Kept apart from the search so that the invoice-number condition can go in before it.
#define MAIS_NOVOS_PRIMEIRO " ORDER BY NVL(NS.DATA_EMISSAO, P.DATA_EMISSAO) DESC"

const char *const PedidosElegiveis = PEDIDOS_DA_BUSCA MAIS_NOVOS_PRIMEIRO;

// An order without an invoice has a null NOTA_SAIDA here and so can't match, though the search
// without a number lists it if it is otherwise eligible.
const char *const PedidosDaNotaSaida =
    PEDIDOS_DA_BUSCA "   AND NS.NOTA_SAIDA = :NOTA_SAIDA\n" MAIS_NOVOS_PRIMEIRO;

// One row: how many invoices of that number name an eligible order, and the
// order of one of them.
const char *const ContaPedidosDaNotaSaida =
    "SELECT /*PRG# 8321*/ COUNT(*) NOTAS, MIN(P.SEQUENCIAL_PEDIDO) SEQUENCIAL_PEDIDO\n" PEDIDO_COM_NOTA
        PEDIDO_ELEGIVEL "   AND NS.NOTA_SAIDA = :NOTA_SAIDA";

#undef MAIS_NOVOS_PRIMEIRO
#undef PEDIDOS_DA_BUSCA
#undef PEDIDO_ELEGIVEL
#undef ENTREGAS_PENDENTES
#undef PEDIDO_COM_NOTA

// The sales documents a coupon or purchase-return report may name: of the
// report's company; of its customer or the company's default consumer (a
// document without customer by its supplier); not emitted after the report
// date; an issued invoice or a coupon sold ("D") and not in contingency.
// The default consumer is read apart, so that the customer test is one of
// two values the index on the document's owner serves.
#define EMITIDA_OU_CUPOM_VALIDO                                                                              \
    "(NS.SITUACAO = 'I' OR (CU.SITUACAO = 'D' AND NVL(CU.TIPO_EMISSAO_NFCE, 0) <> 1))"
// The outer join keeps invoices that have no coupon. Their coupon columns are null, so the
// validity test then rests on NS.SITUACAO = 'I' alone. A coupon in situation 'D' with a null
// emission type counts as type 0 and passes; with type 1 it fails, unless the document itself is
// in situation 'I'.
#define COM_CUPOM                                                                                            \
    "  FROM TELVO_MAT.NOTA_SAIDA NS\n"                                                                       \
    "  LEFT JOIN TELVO_PDV.CUPOM CU ON CU.ID_CUPOM = NS.ID_CUPOM\n"

// If the company has no default consumer, the subquery gives NULL and the IN still matches the
// report's own customer. TRUNC on both sides compares whole days: a document issued at 15:00
// passes for a report dated the same day at midnight. :CODIGO_EMPRESA occurs twice and has to mean
// the same company in both places.
#define NOTAS_SAIDA_VALIDAS                                                                                  \
    COM_CUPOM                                                                                                \
    " WHERE NS.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"                                                           \
    "   AND NVL(NS.CODIGO_CLIENTE, NS.CODIGO_FORNECEDOR) IN\n"                                               \
    "       (:CODIGO_CLIENTE, (SELECT PE.CODIGO_CLIENTE_PADRAO FROM TELVO_PDV.PARAMETRO_EMPRESA PE\n"        \
    "                           WHERE PE.CODIGO_EMPRESA = :CODIGO_EMPRESA))\n"                               \
    "   AND TRUNC(NS.DATA_EMISSAO) <= TRUNC(:DATA)\n"                                                        \
    "   AND " EMITIDA_OU_CUPOM_VALIDO "\n"

// Continues the WHERE clause of NOTAS_SAIDA_VALIDAS, so it must come after that fragment and
// before any ORDER BY.
#define DO_NUMERO "   AND NS.NOTA_SAIDA = :NOTA_SAIDA\n"

// Shares its conditions with NotaSaidaValida, so for the same parameters a count of 0 means that
// the key lookup finds no row, and a count of 1 that it finds exactly one.
const char *const ContaNotasSaida = "SELECT /*PRG# 8321*/ COUNT(*) QTDE\n" NOTAS_SAIDA_VALIDAS DO_NUMERO;

// Several documents may carry the same number. Ascending key order puts the lowest key in the
// first row, so a caller reading one row doesn't depend on the database's row order.
const char *const NotaSaidaValida =
    "SELECT /*PRG# 8321*/ NS.SEQUENCIAL_NOTA_SAIDA\n" NOTAS_SAIDA_VALIDAS DO_NUMERO
    " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA";

// A document without customer shows its supplier's code under "Cliente", and the name is looked up
// in the customer table by that same code. As the name comes from a subquery, a code unknown there
// leaves the name null instead of dropping the document.
#define NOTAS_DA_BUSCA                                                                                       \
    "SELECT /*PRG# 8321*/ NS.ESPECIE \"Espécie\", NS.SERIE \"Série\", NS.NOTA_SAIDA \"Documento\",\n"      \
    "       NS.SEQUENCIAL_NOTA_SAIDA \"ID\", NVL(NS.CODIGO_CLIENTE, NS.CODIGO_FORNECEDOR) \"Cliente\",\n"    \
    "       (SELECT C.RAZAO_SOCIAL FROM TELVO_FIN.CLIENTE C\n"                                               \
    "         WHERE C.CODIGO_CLIENTE = NVL(NS.CODIGO_CLIENTE, NS.CODIGO_FORNECEDOR))\n"                      \
    "       \"Razão Social\"\n" NOTAS_SAIDA_VALIDAS

// The key breaks ties between documents with the same emission date, which keeps the order stable
// from one search to the next.
#define NOTAS_MAIS_NOVAS_PRIMEIRO " ORDER BY NS.DATA_EMISSAO DESC, NS.SEQUENCIAL_NOTA_SAIDA DESC"

const char *const PesquisaNotasSaida = NOTAS_DA_BUSCA NOTAS_MAIS_NOVAS_PRIMEIRO;
const char *const PesquisaNotasSaidaDoNumero = NOTAS_DA_BUSCA DO_NUMERO NOTAS_MAIS_NOVAS_PRIMEIRO;

// Tests only the state of one document, found by its key; company, customer and date play no part.
// An empty result means that the document doesn't exist or isn't valid.
const char *const NotaEmitidaOuCupom = "SELECT /*PRG# 8321*/ NS.SEQUENCIAL_NOTA_SAIDA\n" COM_CUPOM
                                       " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA\n"
                                       "   AND " EMITIDA_OU_CUPOM_VALIDO;

#undef NOTAS_MAIS_NOVAS_PRIMEIRO
#undef NOTAS_DA_BUSCA
#undef DO_NUMERO
#undef NOTAS_SAIDA_VALIDAS
#undef COM_CUPOM
#undef EMITIDA_OU_CUPOM_VALIDO

} // namespace

QString SqlFatosPedido()
{
    return QString::fromUtf8(SelectFatosPedido);
}
QString SqlPedidosElegiveis()
{
    // The text holds the accented column title "Emissão", so it must be decoded as UTF-8; read as
    // Latin-1, the title would come out garbled.
    return QString::fromUtf8(PedidosElegiveis);
}
QString SqlPedidosDaNotaSaida()
{
    return QString::fromUtf8(PedidosDaNotaSaida);
}
// An aggregate without GROUP BY gives one row even when nothing matches: NOTAS is then 0 and
// SEQUENCIAL_PEDIDO null, so test the count and not for an empty result. The order names a unique
// choice only when NOTAS is 1. Unlike the two searches, it takes no :OPERACAO, and pending
// deliveries don't enter the count.
QString SqlContaPedidosDaNotaSaida()
{
    return QString::fromUtf8(ContaPedidosDaNotaSaida);
}
QString SqlContaNotasSaida()
{
    return QString::fromUtf8(ContaNotasSaida);
}
QString SqlNotaSaidaValida()
{
    return QString::fromUtf8(NotaSaidaValida);
}
QString SqlNotaEmitidaOuCupom()
{
    return QString::fromUtf8(NotaEmitidaOuCupom);
}
// Only the variant by number contains :NOTA_SAIDA, so the caller binds that parameter just when
// doNumero is true.
QString SqlPesquisaNotasSaida(bool doNumero)
{
    return QString::fromUtf8(doNumero ? PesquisaNotasSaidaDoNumero : PesquisaNotasSaida);
}

// :SITUACAO 0 lists closed reports and 1 open ones; another value lists none. :CODIGO_CLIENTE 0, a
// null :CPF_CNPJ and :PERIODO 0 each switch their filter off, whereas a null customer code matches
// nothing. Both customer filters also accept the customer of the re-invoiced order.
// PENDENTE_REFATURAMENTO is 1 once the step is done: with finance and entry invoice at 1 and no
// reception required, REFATURAMENTO 1 with a null PENDENTE_REFATURAMENTO is still open, and
// setting the latter to 1 closes it.
QString SqlListaBoletins()
{
    return QString::fromUtf8(ListaBoletins);
}
QString SqlInsereBoletim()
{
    return QString::fromUtf8(InsereBoletim);
}
QString SqlAlteraBoletim()
{
    return QString::fromUtf8(AlteraBoletim);
}
QString SqlExcluiBoletim()
{
    return QString::fromUtf8(ExcluiBoletim);
}

// Deletes all items of one report; a report without items is no error, the statement just affects
// no rows.
QString SqlExcluiItensDoBoletim()
{
    return QStringLiteral("DELETE /*PRG# 8320*/ FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM "
                          "WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV");
}

QString SqlEmpresasDaLista()
{
    // The inner join offers only companies that have a row in PARAMETROS. A null traceability
    // setting reads as 0.
    return QStringLiteral(
        "SELECT E.CODIGO_EMPRESA, E.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL RAZAO_SOCIAL_LISTA,\n"
        "       NVL(P.RASTREABILIDADE_REFATURAMENTO, 0) RASTREABILIDADE_REFATURAMENTO\n"
        "  FROM TELVO_FIS.EMPRESA E, TELVO_VEN.PARAMETROS P\n"
        " WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
        " ORDER BY E.CODIGO_EMPRESA");
}

// Returns a count, not the items: always one row, with 0 when no item of the order has
// MODO_EMBARQUE 'B'.
QString SqlPedidoSemLeitor()
{
    return QStringLiteral("SELECT /*PRG# 8321*/ COUNT(*) QTDE FROM TELVO_VEN.ITEM_PEDIDO "
                          "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND MODO_EMBARQUE = 'B'");
}

QString SqlPedidoRefaturamentoVivo()
{
    // An order with a null situation counts as not cancelled; without the NVL, the comparison with
    // 'C' would be unknown and the order would be lost. A report linked to one order in 'C' and
    // one with a null situation gives 1.
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ COUNT(*) QTDE
  FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO B, TELVO_VEN.PEDIDO P
 WHERE P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO
   AND NVL(P.SITUACAO, 'A') <> 'C'
   AND B.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV)");
}

// An order may have several invoices, and the lowest number comes first, the one the report list
// falls back on when the report names no invoice. No row comes back for an order not yet invoiced.
QString SqlNotaSaidaDoPedido()
{
    return QStringLiteral("SELECT /*PRG# 8321*/ NOTA_SAIDA FROM TELVO_MAT.NOTA_SAIDA "
                          "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ORDER BY NOTA_SAIDA");
}

// Restricted to customers whose entity appears in V_ENTIDADE. The column titles match those of
// SqlPesquisaTodosClientes, so either text can feed the same search.
QString SqlPesquisaCliente()
{
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ C.CODIGO_CLIENTE "Código", C.RAZAO_SOCIAL "Razão Social",
       C.NOME_FANTAZIA "Fantasia", C.CGC "CNPJ"
  FROM TELVO_FIN.CLIENTE C, TELVO_VEN.V_ENTIDADE E
 WHERE E.ID_ENTIDADE = C.ID_ENTIDADE)");
}

// The same search without the entity join, so it also finds customers that V_ENTIDADE doesn't
// return.
QString SqlPesquisaTodosClientes()
{
    return QStringLiteral(R"(SELECT /*PRG# 8742*/ C.CODIGO_CLIENTE "Código", C.RAZAO_SOCIAL "Razão Social",
       C.NOME_FANTAZIA "Fantasia", C.CGC "CNPJ"
  FROM TELVO_FIN.CLIENTE C)");
}

// Prefers the trade name and falls back on the registered name, as the report list does. An
// unknown code gives no row.
QString SqlNomeCliente()
{
    return QStringLiteral("SELECT /*PRG# 8321*/ NVL(NOME_FANTAZIA, RAZAO_SOCIAL) NOME, ID_ENTIDADE "
                          "FROM TELVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");
}

// Because of the inner join, an empty result covers both an unknown order and an order without
// category.
QString SqlCategoriaDoPedido()
{
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ C.OBRIGATORIO_TITULO_RECEBER
  FROM TELVO_VEN.PEDIDO P, TELVO_VEN.CATEGORIA_PEDIDO C
 WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
   AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)");
}

// Offers only reasons with ATIVO = 1; a reason where ATIVO is null is left out too.
QString SqlPesquisaMotivoAtivo()
{
    return QStringLiteral(
        R"(SELECT /*PRG# 8321*/ CODIGO_MOTIVO_DEVOLUCAO_VENDA "Código", DESCRICAO "Descrição"
  FROM TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA
 WHERE ATIVO = 1)");
}

// Without the ATIVO filter, so a reason since deactivated is still found.
QString SqlPesquisaMotivo()
{
    return QStringLiteral(R"(SELECT M.CODIGO_MOTIVO_DEVOLUCAO_VENDA "Código", M.DESCRICAO "Descrição"
  FROM TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA M)");
}

QString SqlVinculoDoBoletim()
{
    // A row comes back only if the report has an entry invoice in situation 'F' or a return batch,
    // so an empty result means neither exists. The 'F' test belongs in the join: moved to the
    // WHERE clause, it would drop a report that has a batch but no such invoice. A report with an
    // invoice in another situation and no batch gets null on both sides and is removed by the last
    // condition. Two batches give two rows.
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ NE.SITUACAO SITUACAO_NOTA, L.ID_LOTE_DEVOLUCAO
  FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV B
  LEFT JOIN TELVO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = B.SEQUENCIAL_NOTA_ENTRADA
        AND NE.SITUACAO = 'F'
  LEFT JOIN TELVO_VEN.LOTE_DEVOLUCAO L ON L.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV
 WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV
   AND (NE.SEQUENCIAL_NOTA_ENTRADA IS NOT NULL OR L.ID_LOTE_DEVOLUCAO IS NOT NULL))");
}

QString SqlPedidoRefaturamentoDoBoletim()
{
    // MIN alone would return one row holding null for a report without re-invoiced orders; the
    // HAVING removes that row, so the caller can test for an empty result. With several orders
    // this takes the lowest, while the report list shows the highest.
    return QStringLiteral(R"(SELECT /*PRG# 8320*/ MIN(SEQUENCIAL_PEDIDO) SEQUENCIAL_PEDIDO
  FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO
 WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV
HAVING COUNT(*) > 0)");
}

} // namespace boletim
