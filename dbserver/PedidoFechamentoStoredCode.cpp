// Stand-ins for the database routines of closing and reopening an order and
// of filling a re-invoicing order from its incident report. Their real
// bodies live outside the module; these keep the contracts the order
// windows rely on and stay data-driven, so tests decide what they answer.
// None commits; the caller's block or transaction does.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <string>
#include <vector>

namespace dbserver {

namespace {

// Gross weight of a quantity of a product: its weight plus the packing of
// each unit (the product's gross less its net weight, when both are known).
const char *const PesoBrutoSql =
    "SELECT NVL(:PESO, 0) + NVL(:QUANTIDADE, 0) * "
    "CASE WHEN NVL(PESO_BRUTO, 0) > NVL(PESO_LIQUIDO, 0) AND PESO_LIQUIDO IS NOT NULL "
    "THEN PESO_BRUTO - PESO_LIQUIDO ELSE 0 END FROM TELVO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :PRODUTO";

// Gross weight of an order's items: the quantity to invoice of a weighed
// item ("P"), the product's gross weight for each kilogram of a product
// sold by the kilogram, else the gross weight of one unit of its package;
// what is empty counts 0.
const char *const PesoItensPedidoSql =
    "SELECT NVL(SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN NVL(I.QUANTIDADE_FATURAR, 0) "
    "WHEN NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' "
    "THEN NVL(PR.PESO_BRUTO, 0) * NVL(I.QUANTIDADE_FATURAR, 0) "
    "ELSE NVL(PR.PESO_BRUTO, 0) / NVL(PR.QUANTIDADE_EMBALAGEM, 1) * NVL(I.QUANTIDADE_FATURAR, 0) END), 0) "
    "FROM TELVO_VEN.ITEM_PEDIDO I JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
    "WHERE I.SEQUENCIAL_PEDIDO = :PEDIDO";

} // namespace

void registerPedidoFechamentoStoredCode(StoredCode &r)
{
    // The order's validation verdict: the text of its row in
    // PEDIDO_ERRO_VALIDACAO, NULL (valid) without one.
    r.addFunction("TELVO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO", ColumnType::Varchar2,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return PrimeiroValor(
                          ctx,
                          "SELECT ERRO FROM TELVO_VEN.PEDIDO_ERRO_VALIDACAO WHERE SEQUENCIAL_PEDIDO = :P",
                          {{"P", ArgumentoChamada(args, 0)}});
                  });

    // PESO_BRUTO_PRODUTO(product, net weight, -, units): the net weight plus
    // the product's tare for every unit. The one stand-in of the function:
    // the item checks and the re-invoicing items call it alike.
    r.addFunction("TELVO_VEN.PESO_BRUTO_PRODUTO", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return PrimeiroValor(ctx, PesoBrutoSql,
                                           {{"PRODUTO", ArgumentoChamada(args, 0)},
                                            {"PESO", ArgumentoChamada(args, 1)},
                                            {"QUANTIDADE", ArgumentoChamada(args, 3)}});
                  });

    // CALCULA_PESO_ITENS_PEDIDO(order): the gross weight of its items.
    r.addFunction("TELVO_VEN.CALCULA_PESO_ITENS_PEDIDO", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return PrimeiroValor(ctx, PesoItensPedidoSql, {{"PEDIDO", ArgumentoChamada(args, 0)}});
                  });

    // What is still to re-invoice of a product of a report for a destination
    // customer: the quantity and weight returned (items of that destination,
    // or of none when it is NULL), less what the report's other re-invoicing
    // orders not cancelled (all of them when the order is 0) hold as shipped
    // quantity and weight for that customer; never below 0. The gross weight
    // is that of the remainder.
    r.addProcedure("TELVO_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO",
                   {{"P_ID_BOLETIM_OCORRENCIA", ParamDirection::In},
                    {"P_SEQUENCIAL_PRODUTO", ParamDirection::In},
                    {"P_SEQUENCIAL_PEDIDO_REFATURA", ParamDirection::In},
                    {"P_CLIENTE_DESTINO", ParamDirection::In},
                    {"P_QUANTIDADE_REFATURAR", ParamDirection::Out},
                    {"P_PESO_REFATURAR", ParamDirection::Out},
                    {"P_QTDE_PESO_BRUTO_REFATURA", ParamDirection::Out}},
                   [](CallContext &ctx, std::vector<Value> &args) {
                       const ParametrosComando chave = {{"B", args[0]}, {"PR", args[1]}, {"D", args[3]}};
                       const char *const devolvido =
                           "SELECT NVL(SUM(QUANTIDADE), 0), NVL(SUM(PESO), 0) FROM "
                           "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM "
                           "WHERE ID_BOLETIM_OCORRENCIA_DEV = :B AND SEQUENCIAL_PRODUTO = :PR "
                           "AND NVL(CLIENTE_DESTINO_REFATURAMENTO, -1) = NVL(:D, -1)";
                       auto lidos = ExecutaComando(ctx, devolvido, chave);
                       double quantidade = 0, peso = 0;
                       if (lidos->next()) {
                           quantidade = NumeroLido(lidos->value(0));
                           peso = NumeroLido(lidos->value(1));
                       }
                       auto tidos = ctx.connection.statements().acquire(
                           "SELECT NVL(SUM(IT.QUANTIDADE_EXPEDIDO), 0), NVL(SUM(IT.QUANTIDADE_PESO), 0) "
                           "FROM TELVO_VEN.ITEM_PEDIDO IT JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
                           "IT.SEQUENCIAL_PEDIDO "
                           "WHERE IT.SEQUENCIAL_PRODUTO = :PR AND NVL(P.SITUACAO, 'A') <> 'C' "
                           "AND P.SEQUENCIAL_PEDIDO <> NVL(:O, 0) "
                           "AND (:D IS NULL OR P.CODIGO_CLIENTE = :D) "
                           "AND P.SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO FROM "
                           "TELVO_VEN.BOLETIM_PEDIDO_REFATURADO "
                           "WHERE ID_BOLETIM_OCORRENCIA_DEV = :B)");
                       for (const auto &[name, value] : chave)
                           tidos->bind(name, value);
                       tidos->bind("O", args[2]);
                       tidos->execute();
                       if (tidos->next()) {
                           quantidade -= NumeroLido(tidos->value(0));
                           peso -= NumeroLido(tidos->value(1));
                       }
                       quantidade = quantidade < 0 ? 0 : quantidade;
                       peso = peso < 0 ? 0 : peso;
                       args[4] = Value::fromNumber(quantidade);
                       args[5] = Value::fromNumber(peso);
                       args[6] = PrimeiroValor(ctx, PesoBrutoSql,
                                               {{"PRODUTO", args[1]},
                                                {"QUANTIDADE", Value::fromNumber(quantidade)},
                                                {"PESO", Value::fromNumber(peso)}});
                   });
}

} // namespace dbserver
