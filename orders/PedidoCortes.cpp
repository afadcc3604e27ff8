/*
 * Lists, records, discards and brings back quantities cut from order items. A cut stays on its
 * item as QUANTIDADE_CORTE, and what is later recovered adds up in QUANTIDADE_RESGATADA; the
 * difference is what is still pending. CortaItem lowers the item first and then records the cut.
 * RecuperaCortes reads the chosen cuts, shares out the available stock among them, raises or
 * inserts items in the target order, and finally records the recovered amounts on the cut items.
 * The writes to the cut and recovery columns run in the server's replication mode.
 */
#include "PedidoCortes.h"

#include "ModuleQuery.h"

#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace pedido {

namespace {

// The pending part of the cut in the item's unit, as weight and as whole
// units (a fraction of 0.001 or more counts as one more unit).
const char *const FigurasCorte = R"(
               CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'P'
                    THEN NVL(IT.QUANTIDADE_CORTE, 0) - NVL(IT.QUANTIDADE_RESGATADA, 0)
                    ELSE ROUND((NVL(IT.QUANTIDADE_CORTE, 0) - NVL(IT.QUANTIDADE_RESGATADA, 0)) * IT.PESO_MEDIO_ESTOQUE, 3)
               END PESO_CORTE,
               CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'
                    THEN NVL(IT.QUANTIDADE_CORTE, 0) - NVL(IT.QUANTIDADE_RESGATADA, 0)
                    ELSE ROUND((NVL(IT.QUANTIDADE_CORTE, 0) - NVL(IT.QUANTIDADE_RESGATADA, 0))
                               / NULLIF(IT.PESO_MEDIO_ESTOQUE, 0) + 0.499)
               END QTDE_CORTE,
               DECODE(IT.TIPO_UNIDADE_MEDIDA, 'P', 'KG', 'UN') CODIGO_UNIDADE_MEDIDO,)";

// 0 in :CODIGO_CLIENTE means any customer, and 0 in :LISTA_PEDIDOS ignores the order number. It
// opens the WHERE, so joins must come before it and further conditions continue with AND.
const char *const FiltroCliente = R"(
         WHERE (:CODIGO_CLIENTE = 0 OR PE.CODIGO_CLIENTE = :CODIGO_CLIENTE)
           AND (:LISTA_PEDIDOS = 0 OR PE.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO))";

// The stock a cut item's product has in its order's company today.
const char *const JuncaoSaldo = R"(
          LEFT JOIN TABLE(TELVO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(PE.CODIGO_EMPRESA, 0, PR.CODIGO_MATERIAL,
                          TRUNC(SYSDATE))) S ON S.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO)";

// %1 receives JuncaoSaldo, which needs the aliases PE and PR joined above it. A product without a
// stock row counts as 0 available. The ordering also decides which cut gets scarce stock first:
// the lower item number.
const char *const SqlItensRecuperar =
    R"(SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PRODUTO, IT.TIPO_UNIDADE_MEDIDA,
       NVL(IT.QUANTIDADE_CORTE, 0) - NVL(IT.QUANTIDADE_RESGATADA, 0) PENDENTE, IT.PESO_MEDIO_ESTOQUE,
       IT.VALOR_UNITARIO, IT.MODO_EMBARQUE, IT.VALOR_UNITARIO_TABELA,
       NVL(S.QTDE_DISPONIVEL_PRODUCAO, 0) DISPONIVEL_CAIXA
  FROM TELVO.CLAUSULA_IN C
  JOIN TELVO_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = C.NUMERO
  JOIN TELVO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
  JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
%1
 WHERE C.CHAVE = :CHAVE
 ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO)";

// The unit of the order's first item of each product.
const char *const SqlItensDoPedido = R"(SELECT I.SEQUENCIAL_PRODUTO, I.TIPO_UNIDADE_MEDIDA
  FROM TELVO_VEN.ITEM_PEDIDO I
 WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
   AND I.SEQUENCIAL_ITEM_PEDIDO = (SELECT MIN(F.SEQUENCIAL_ITEM_PEDIDO) FROM TELVO_VEN.ITEM_PEDIDO F
                                    WHERE F.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO
                                      AND F.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO))";

// Increases the order's first item of the product.
const char *const SqlAumentaItem = R"(UPDATE TELVO_VEN.ITEM_PEDIDO
   SET QUANTIDADE = NVL(QUANTIDADE, 0) + :QUANTIDADE,
       EXPEDIDO = CASE WHEN NVL(QUANTIDADE, 0) + :QUANTIDADE = 0 THEN 1 ELSE 0 END
 WHERE SEQUENCIAL_ITEM_PEDIDO = (SELECT MIN(SEQUENCIAL_ITEM_PEDIDO) FROM TELVO_VEN.ITEM_PEDIDO
                                  WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
                                    AND SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO))";

// The recovered amount becomes both the current and the original quantity of the new item.
const char *const SqlNovoItemRecuperado = R"(INSERT INTO TELVO_VEN.ITEM_PEDIDO
  (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, SEQUENCIAL_PEDIDO, QUANTIDADE, QUANTIDADE_ORIGINAL, VALOR_UNITARIO,
   MODO_EMBARQUE, VALOR_UNITARIO_TABELA, TIPO_UNIDADE_MEDIDA)
VALUES (TELVO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :SEQUENCIAL_PRODUTO, :SEQUENCIAL_PEDIDO, :QUANTIDADE, :QUANTIDADE,
        :VALOR_UNITARIO, :MODO_EMBARQUE, :VALOR_UNITARIO_TABELA, :TIPO_UNIDADE_MEDIDA))";

// Adds to earlier recoveries, so a cut can be brought back in parts: of 10 cut, recovering 4
// leaves 6 pending.
const char *const SqlRegistraResgate = R"(UPDATE TELVO_VEN.ITEM_PEDIDO
   SET QUANTIDADE_RESGATADA = NVL(QUANTIDADE_RESGATADA, 0) + :QUANTIDADE
 WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO)";

// Stops at zero: cutting 8 from a quantity of 5 leaves 0, not -3.
const char *const SqlReduzItem = R"(UPDATE TELVO_VEN.ITEM_PEDIDO
   SET QUANTIDADE = CASE WHEN NVL(QUANTIDADE, 0) - :CORTE < 0 THEN 0 ELSE NVL(QUANTIDADE, 0) - :CORTE END
 WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO)";

// EXPEDIDO is judged from the QUANTIDADE already stored, so SqlReduzItem must run first; in the
// other order an item cut down to zero would keep 0 here. Repeated cuts add up, while date, user
// and justification hold the latest one.
const char *const SqlRegistraCorte = R"(UPDATE TELVO_VEN.ITEM_PEDIDO
   SET DATA_CORTE = SYSDATE, USUARIO_CORTE = USER,
       QUANTIDADE_CORTE = NVL(QUANTIDADE_CORTE, 0) + :CORTE,
       JUSTIFICATIVA_CORTE = :JUSTIFICATIVA,
       EXPEDIDO = CASE WHEN NVL(QUANTIDADE, 0) = 0 THEN 1 ELSE 0 END
 WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO)";

// A statement prepared once and run again with new values.
class Comando
{
public:
    explicit Comando(const char *sql) : Q_(ModuleQuery(QString::fromUtf8(sql))) {}
    // Sets just the parameters listed, matched by name, so their order in the call is free. Each
    // call should list all the parameters its statement names.
    void Executa(std::initializer_list<std::pair<const char *, Variant>> valores)
    {
        for (const auto &[nome, valor] : valores)
            Q_->ParamByName(QString::fromLatin1(nome))->SetValue(valor);
        Q_->ExecSQL();
    }

private:
    std::unique_ptr<TQuery> Q_;
};

// The server's replication mode around a piece of work, switched off again
// whatever happens.
class ModoReplicacao
{
public:
    void Durante(const std::function<void()> &trabalho)
    {
        // Stands outside the try: if switching on fails, the work does not start and no switch-off
        // is sent.
        Liga_.Executa({});
        try {
            trabalho();
        } catch (...) {
            // The mode is switched off before the error continues, so the session does not carry
            // it into later statements.
            Desliga_.Executa({});
            throw;
        }
        Desliga_.Executa({});
    }

private:
    // Both statements are created with the object, so the switch-off already exists before the
    // mode is turned on.
    Comando Liga_{"BEGIN TELVO.PKG_RPL.ENABLE_REPLICATION_MODE; END;"};
    Comando Desliga_{"BEGIN TELVO.PKG_RPL.DISABLE_REPLICATION_MODE; END;"};
};

// Three decimals, the precision FigurasCorte uses for weights: 2.3456 becomes 2.346.
double Arredonda3(double valor)
{
    return std::round(valor * 1000.0) / 1000.0;
}

} // namespace

QString SqlCortesPendentes()
{
    // %3, the stock join, stands before %2 because the latter opens the WHERE. FigurasCorte ends
    // in a comma, so a column must follow %1. The total uses the product's own unit: 12.5 KG at
    // 8.40 gives 105.00, and other units multiply QTDE_CORTE. A fully recovered cut has a
    // difference of 0 and drops out. TO_NUMBER puts code 9 before 10 and requires numeric product
    // codes.
    return QStringLiteral(R"(SELECT /*PRG #8959*/ 0 FLAG, X.*,
       ROUND(CASE WHEN X.CODIGO_UNIDADE_MEDIDA = 'KG' THEN X.PESO_CORTE ELSE X.QTDE_CORTE END * X.VALOR_UNITARIO, 2)
           VALOR_TOTAL_ITEM
  FROM (SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO, PR.CODIGO_UNIDADE_MEDIDA, PE.NUMERO_PEDIDO,%1
               IT.VALOR_UNITARIO, NVL(S.QTDE_DISPONIVEL_PRODUCAO, 0) DISPONIVEL_CAIXA,
               NVL(S.PESO_DISPONIVEL_PRODUCAO, 0) DISPONIVEL_PESO, IT.DATA_CORTE, IT.USUARIO_CORTE,
               IT.JUSTIFICATIVA_CORTE, IT.DATA_DESCARTE, IT.USUARIO_DESCARTE, IT.SEQUENCIAL_ITEM_PEDIDO
          FROM TELVO_VEN.ITEM_PEDIDO IT
          JOIN TELVO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
          JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO%3%2
           AND IT.DATA_DESCARTE IS NULL AND IT.USUARIO_DESCARTE IS NULL
           AND NVL(IT.QUANTIDADE_CORTE, 0) > 0
           AND NVL(IT.QUANTIDADE_CORTE, 0) - NVL(IT.QUANTIDADE_RESGATADA, 0) <> 0) X
 ORDER BY TO_NUMBER(X.CODIGO_PRODUTO), X.DATA_CORTE)")
        .arg(QString::fromUtf8(FigurasCorte), QString::fromUtf8(FiltroCliente),
             QString::fromUtf8(JuncaoSaldo));
}

QString SqlCortesDescartados()
{
    // No stock is joined here, so %2 is the filter itself. Within a product the latest discard
    // comes first.
    return QStringLiteral(
               R"(SELECT /*PRG #8959*/ PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO, PE.NUMERO_PEDIDO,%1
       IT.VALOR_UNITARIO, IT.DATA_DESCARTE, IT.USUARIO_DESCARTE, IT.SEQUENCIAL_ITEM_PEDIDO
  FROM TELVO_VEN.ITEM_PEDIDO IT
  JOIN TELVO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
  JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO%2
   AND IT.DATA_DESCARTE IS NOT NULL AND IT.USUARIO_DESCARTE IS NOT NULL
 ORDER BY TO_NUMBER(PR.CODIGO_PRODUTO), IT.DATA_DESCARTE DESC)")
        .arg(QString::fromUtf8(FigurasCorte), QString::fromUtf8(FiltroCliente));
}

QString SqlDescartaCortes()
{
    // Acts on the items stored under key 19, which must be filled beforehand; with none, no item
    // changes. The COMMIT inside the block ends whatever transaction the session has open,
    // including earlier work.
    return QStringLiteral(R"(BEGIN
  UPDATE TELVO_VEN.ITEM_PEDIDO
     SET DATA_DESCARTE = SYSDATE, USUARIO_DESCARTE = USER
   WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT NUMERO FROM TELVO.CLAUSULA_IN WHERE CHAVE = 19);
  COMMIT;
END;)");
}

void ComModoReplicacao(const std::function<void()> &trabalho)
{
    // The temporary lives until the whole statement ends, so it covers all of the work.
    ModoReplicacao().Durante(trabalho);
}

void CortaItem(TDatabase &database, double sequencialItemPedido, double corte, const QString &justificativa)
{
    TTransaction transacao(database, TransactionPolicy::OwnOrSavepoint);
    const Variant item(sequencialItemPedido);
    // Must precede SqlRegistraCorte, which derives EXPEDIDO from the reduced quantity. This update
    // runs outside replication mode; only the record of the cut runs inside it.
    Comando(SqlReduzItem).Executa({{"CORTE", Variant(corte)}, {"SEQUENCIAL_ITEM_PEDIDO", item}});
    ComModoReplicacao([&] {
        Comando(SqlRegistraCorte)
            .Executa({{"CORTE", Variant(corte)},
                      {"JUSTIFICATIVA", Variant(justificativa)},
                      {"SEQUENCIAL_ITEM_PEDIDO", item}});
    });
    transacao.Commit();
}

// Expects the chosen cut items under ChaveCortes in CLAUSULA_IN. A cut may be recovered fully,
// partly or not at all, depending on stock; whatever is not brought back remains pending.
void RecuperaCortes(TDatabase &database, double sequencialPedido)
{
    TTransaction transacao(database, TransactionPolicy::OwnOrSavepoint);
    auto cortes = ModuleQuery(QString::fromUtf8(SqlItensRecuperar).arg(QString::fromUtf8(JuncaoSaldo)));
    cortes->ParamByName(QStringLiteral("CHAVE"))->SetValue(Variant(ChaveCortes));
    cortes->Open();
    // Read whole before the items it lists are written.
    cortes->Last();
    // The unit of the order's first item of each product it holds.
    std::map<double, bool> itemDePeso;
    // This query and SqlAumentaItem both pick the lowest item number of a product, so the unit
    // remembered here is that of the row later increased. Change one only together with the other.
    auto doPedido = ModuleQuery(QString::fromUtf8(SqlItensDoPedido));
    doPedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Variant(sequencialPedido));
    for (doPedido->Open(); !doPedido->Eof(); doPedido->Next())
        itemDePeso[doPedido->Fields(0)->AsFloat()] = doPedido->Fields(1)->AsString() == QLatin1String("P");
    // Created once outside the loop and run again for each cut with new values.
    Comando aumenta(SqlAumentaItem), novoItem(SqlNovoItemRecuperado), resgate(SqlRegistraResgate);
    std::vector<std::pair<Variant, double>> resgates;
    // Boxes of each product still free in this run, so that two cuts of one
    // product do not both take the same stock.
    std::map<double, double> caixasLivres;
    auto campo = [&](const char *nome) { return cortes->FieldByName(QString::fromLatin1(nome)); };
    for (cortes->First(); !cortes->Eof(); cortes->Next()) {
        const double produto = campo("SEQUENCIAL_PRODUTO")->AsFloat();
        const bool peso = campo("TIPO_UNIDADE_MEDIDA")->AsString() == QLatin1String("P");
        const double pendente = campo("PENDENTE")->AsFloat();
        const double pesoMedio = campo("PESO_MEDIO_ESTOQUE")->AsFloat();
        // Nothing is left to recover when the pending amount is zero or negative.
        if (pendente <= 0)
            continue;
        // try_emplace stores the stock only at the product's first cut. With 10 boxes and a first
        // cut taking 6, the second finds 4, although its own row still says 10.
        auto livre = caixasLivres.try_emplace(produto, campo("DISPONIVEL_CAIXA")->AsFloat()).first;
        // Whole units pending; a weight item without its average weight is one lot.
        const double unidadesPendentes = !peso           ? pendente
                                         : pesoMedio > 0 ? std::round(pendente / pesoMedio + 0.499)
                                                         : 1;
        // For a weight item pending 10 kg at 4 kg average, 10 / 4 + 0.499 = 2.999 rounds to 3
        // units, and the free boxes may lower that.
        const double unidades = std::min(unidadesPendentes, livre->second);
        if (unidades <= 0)
            continue;
        livre->second -= unidades;
        // The amount stays in the cut item's unit. If all units are covered, a weight item brings
        // back its exact pending weight, 10 kg rather than 3 x 4 = 12. With only 2 boxes free it
        // brings 2 x 4 = 8 kg, and the minimum keeps it from exceeding what is pending.
        const double trazido = !peso || unidades >= unidadesPendentes
                                   ? (peso ? pendente : unidades)
                                   : std::min(pendente, Arredonda3(unidades * pesoMedio));

        if (const auto destino = itemDePeso.find(produto); destino != itemDePeso.end()) {
            const bool destinoPeso = destino->second;
            // Converts to the unit of the target item: 3 units at 4 kg average add 12 to a weight
            // item, while a 10 kg cut taken as 3 units adds 3 to a unit item. Equal units need no
            // conversion.
            const double acrescimo = destinoPeso == peso ? trazido
                                     : destinoPeso       ? Arredonda3(trazido * pesoMedio)
                                                         : unidades;
            aumenta.Executa({{"QUANTIDADE", Variant(acrescimo)},
                             {"SEQUENCIAL_PEDIDO", Variant(sequencialPedido)},
                             {"SEQUENCIAL_PRODUTO", Variant(produto)}});
        } else {
            // Price, table price, shipping mode and unit come from the cut item, so the amount
            // needs no conversion.
            novoItem.Executa({{"SEQUENCIAL_PRODUTO", Variant(produto)},
                              {"SEQUENCIAL_PEDIDO", Variant(sequencialPedido)},
                              {"QUANTIDADE", Variant(trazido)},
                              {"VALOR_UNITARIO", campo("VALOR_UNITARIO")->AsVariant()},
                              {"MODO_EMBARQUE", campo("MODO_EMBARQUE")->AsVariant()},
                              {"VALOR_UNITARIO_TABELA", campo("VALOR_UNITARIO_TABELA")->AsVariant()},
                              {"TIPO_UNIDADE_MEDIDA", campo("TIPO_UNIDADE_MEDIDA")->AsVariant()}});
            // Registers the new item so that a later cut of the same product increases it instead
            // of inserting a second one.
            itemDePeso[produto] = peso;
        }
        // Keeps the amount in the cut item's unit, not the converted one, because it is subtracted
        // from that item's QUANTIDADE_CORTE.
        resgates.emplace_back(campo("SEQUENCIAL_ITEM_PEDIDO")->AsVariant(), trazido);
    }
    // What was brought back is recorded on the cut items in one stretch of
    // replication mode, after the order's own quantities.
    ModoReplicacao().Durante([&] {
        for (const auto &[item, trazido] : resgates)
            resgate.Executa({{"QUANTIDADE", Variant(trazido)}, {"SEQUENCIAL_ITEM_PEDIDO", item}});
    });
    // Reached only when the order's items and the recovery records have all been written, so both
    // are committed together.
    transacao.Commit();
}

} // namespace pedido
