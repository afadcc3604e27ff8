// Stand-ins for the database functions the sales order windows call.

#include "Dates.h"
#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <cfenv>
#include <cmath>
#include <string>

namespace dbserver {

namespace {

bool textoIgual(const std::vector<Value> &args, std::size_t i, const char *text)
{
    return i < args.size() && args[i].kind == Value::Kind::Text && args[i].bytes == text;
}

// value rounded to `decimals` in extended precision, an exact half to the
// even neighbour (the client's rounding of money).
double arredondaPar(long double value, int decimals)
{
    const long double factor = std::pow(10.0L, static_cast<long double>(decimals));
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double rounded = std::nearbyint(value * factor);
    std::fesetround(previous);
    return static_cast<double>(rounded / factor);
}

// The weight of one unit of an item, as the item window takes it.
double pesoDaUnidade(const std::vector<Value> &args)
{
    const double pesoExpedido = NumeroArgumento(args, 2);
    const double unidadesExpedidas = NumeroArgumento(args, 4);
    if (NumeroArgumento(args, 0) == 1 && pesoExpedido != 0 && unidadesExpedidas != 0)
        return pesoExpedido / unidadesExpedidas;
    const double medio = NumeroArgumento(args, 6);
    return medio > 0 ? medio : NumeroArgumento(args, 9);
}

Value ValorItemPedido(const std::vector<Value> &args)
{
    long double bruto = static_cast<long double>(NumeroArgumento(args, 5)) * NumeroArgumento(args, 3);
    const Value unidadePeso = ArgumentoChamada(args, 7).isNull() ? ArgumentoChamada(args, 8) : args[7];
    if (textoIgual(args, 1, "U") && unidadePeso.kind == Value::Kind::Text && unidadePeso.bytes == "KG")
        bruto *= pesoDaUnidade(args);
    const long double total = bruto - static_cast<long double>(NumeroArgumento(args, 14)) / 100 * bruto;
    const bool moedaEstrangeira = NumeroArgumento(args, 10) == 5860 && !ArgumentoChamada(args, 11).isNull() &&
                                  !ArgumentoChamada(args, 12).isNull() &&
                                  NumeroArgumento(args, 11) == NumeroArgumento(args, 12);
    if (moedaEstrangeira)
        return Value::fromNumber(static_cast<double>(total));
    const Value decimais = ArgumentoChamada(args, 13);
    return Value::fromNumber(
        arredondaPar(total, decimais.isNull() ? 2 : static_cast<int>(NumeroLido(decimais))));
}

// Day numbers count from 1899-12-30, a Saturday.
bool fimDeSemana(double day)
{
    const long weekday = (static_cast<long>(std::floor(day)) % 7 + 7) % 7;
    return weekday == 0 || weekday == 1;
}

// The customer's credit stand-ins of the order record window.
void registerCreditoStoredCode(StoredCode &r)
{
    // The customer's credit limit as registered.
    r.addFunction("TELVO_FIN.PKG_CLIENTE.LIMITE_CREDITO", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return PrimeiroValor(
                          ctx, "SELECT LIMITE_CREDITO FROM TELVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
                          {{"C", ArgumentoChamada(args, 0)}});
                  });
    // The customer's receivables not settled.
    r.addFunction("TELVO_FIN.PKG_CLIENTE.VALOR_DEBITO", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return PrimeiroValor(ctx,
                                           "SELECT NVL(SUM(VALOR), 0) FROM TELVO_FIN.TITULO_RECEBER "
                                           "WHERE CODIGO_CLIENTE = :C AND DATA_BAIXA IS NULL",
                                           {{"C", ArgumentoChamada(args, 0)}});
                  });
    // The ordered value of the customer's orders neither cancelled nor invoiced.
    r.addFunction("TELVO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return PrimeiroValor(
                          ctx,
                          // COALESCE per row: the engine's own, no call out.
                          "SELECT NVL(SUM(COALESCE(IT.QUANTIDADE, 0) * COALESCE(IT.VALOR_UNITARIO, 0)), 0) "
                          "FROM TELVO_VEN.PEDIDO P JOIN TELVO_VEN.ITEM_PEDIDO IT "
                          "ON IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
                          "WHERE P.CODIGO_CLIENTE = :C AND COALESCE(P.SITUACAO, 'A') NOT IN ('C', 'F')",
                          {{"C", ArgumentoChamada(args, 0)}});
                  });
    // The instalments' due dates from the delivery date (today without one),
    // "DD/MM/YYYY" each, joined by " - "; args: delivery date, payment
    // condition, company.
    r.addFunction("TELVO_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS", ColumnType::Varchar2,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      if (args.size() < 2 || args[1].isNull())
                          return Value::null();
                      double base = 0;
                      if (!args[0].isNull())
                          base = args[0].kind == Value::Kind::Text ? parseDateDefault(args[0].bytes)
                                                                   : args[0].number;
                      else
                          base = PrimeiroValor(ctx, "SELECT TRUNC(SYSDATE) FROM DUAL", {}).number;
                      auto dias = ExecutaComando(ctx,
                                                 "SELECT DIAS FROM TELVO_VEN.CONDICAO_PAGAMENTO_PARCELA "
                                                 "WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :P ORDER BY DIAS",
                                                 {{"P", args[1]}});
                      std::string texto;
                      while (dias->next()) {
                          if (!texto.empty())
                              texto += " - ";
                          texto += formatDate(std::floor(base) + dias->value(0).number, "DD/MM/YYYY");
                      }
                      return texto.empty() ? Value::null() : Value::fromText(texto);
                  });
    // 1 when the species is linked to the payment condition, or has no link at all.
    r.addFunction("TELVO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      const Value especie = ArgumentoChamada(args, 0);
                      const Value condicao = ArgumentoChamada(args, 1);
                      return PrimeiroValor(
                          ctx,
                          "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM TELVO_FIN.ESPECIE_COBRANCA_CONDICAO "
                          "WHERE ID_ESPECIE_COBRANCA = :E) OR EXISTS (SELECT 1 FROM "
                          "TELVO_FIN.ESPECIE_COBRANCA_CONDICAO WHERE ID_ESPECIE_COBRANCA = :E "
                          "AND SEQUENCIAL_CONDICAO_PAGAMENTO = :C) THEN 1 ELSE 0 END FROM DUAL",
                          {{"E", especie}, {"C", condicao}});
                  });
    // Writes the customer's history row from the live figures and answers 1.
    // The customer's FALHA_HISTORICO_CREDITO 'E' makes it raise, 'Z' answer 0
    // without writing.
    r.addProcedure(
        "TELVO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE",
        {{"P_CODIGO_CLIENTE", ParamDirection::In},
         {"P_EMPRESA_LOCAL", ParamDirection::In},
         {"P_ATUALIZOU", ParamDirection::InOut}},
        [](CallContext &ctx, std::vector<Value> &args) {
            const Value falha = PrimeiroValor(
                ctx, "SELECT FALHA_HISTORICO_CREDITO FROM TELVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
                {{"C", args[0]}});
            if (!falha.isNull() && falha.bytes == "E")
                raiseApplicationError(20001, "Falha ao atualizar o histórico de crédito do cliente");
            if (!falha.isNull() && falha.bytes == "Z") {
                args[2] = Value::fromNumber(0);
                return;
            }
            ExecutaComando(
                ctx,
                "INSERT INTO TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL (ID_HISTORICO_LIMITE_CREDITO, "
                "CODIGO_CLIENTE, CODIGO_EMPRESA, DATA_ATUALIZACAO, VALOR_CREDITO_TOTAL, "
                "VALOR_DEBITO_FINANCEIRO, VALOR_DEBITO_PEDIDOS_PENDENTES, VALOR_DEBITO_TOTAL, "
                "VALOR_DISPONIVEL, OBSERVACAO_ATUALIZACAO, SITUACAO_ATUALIZACAO) "
                "SELECT TELVO_VEN.SQ_HISTORICO_LIMITE_CREDITO_RPL.NEXTVAL, :C, :E, SYSDATE, L, D, P, "
                "D + P, L - D - P, 'Atualizado em ' || TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI'), 1 "
                "FROM (SELECT NVL(TELVO_FIN.PKG_CLIENTE.LIMITE_CREDITO(:C), 0) L, "
                "NVL(TELVO_FIN.PKG_CLIENTE.VALOR_DEBITO(:C), 0) D, "
                "NVL(TELVO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(:C, 0, 0), 0) P FROM DUAL)",
                {{"C", args[0]}, {"E", args[1]}});
            args[2] = Value::fromNumber(1);
        });
}

} // namespace

void registerPedidoStoredCode(StoredCode &r)
{
    // An item's value as the item window makes it: quantity times price,
    // times the weight of one unit for a unit item ("U") of a product priced
    // by the kilo (weight unit "KG"), less the discount in per cent, rounded
    // to the decimals given (2 when none), an exact half to the even cent;
    // unrounded for a company of country 5860 in the foreign currency (the
    // table's index is the configuration's foreign currency). The weight of
    // one unit is the shipped weight per shipped unit of a shipped item,
    // else the average stock weight, else the product's net weight.
    // args: EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE_PESO, VALOR_UNITARIO,
    // QUANTIDADE_EXPEDIDO, QUANTIDADE, PESO_MEDIO_ESTOQUE, weight unit,
    // unit, net weight, company country, table's currency index, foreign
    // currency, decimals, discount.
    r.addFunction("TELVO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL", ColumnType::Number,
                  [](CallContext &, const std::vector<Value> &args) { return ValorItemPedido(args); });
    // Number of the order's items priced below their minimum unit price.
    r.addFunction("TELVO_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      if (args.empty() || args[0].isNull())
                          return Value::fromNumber(0);
                      return PrimeiroValor(
                          ctx,
                          "SELECT COUNT(*) FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P "
                          "AND VALOR_UNITARIO < VALOR_UNITARIO_MINIMO",
                          {{"P", args[0]}});
                  });
    // The quantity times the product's factor in the price table (1 when none).
    r.addFunction("TELVO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      if (args.size() < 3 || args[2].isNull())
                          return Value::null();
                      const Value fator =
                          PrimeiroValor(ctx,
                                        "SELECT FATOR FROM TELVO_VEN.FATOR_TABELA_PRECO "
                                        "WHERE SEQUENCIAL_TABELA_PRECO = :T AND SEQUENCIAL_PRODUTO = :P",
                                        {{"T", args[0]}, {"P", args[1]}});
                      return Value::fromNumber(NumeroArgumento(args, 2) *
                                               (fator.isNull() ? 1.0 : fator.number));
                  });
    // The customer's corporate name when the company shows corporate names
    // ("R"), else its trade name (the corporate name when it has none).
    r.addFunction("TELVO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE", ColumnType::Varchar2,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      if (args.empty() || args[0].isNull())
                          return Value::null();
                      return PrimeiroValor(
                          ctx,
                          "SELECT CASE WHEN (SELECT TIPO_NOME_CLIENTE FROM TELVO_VEN.PARAMETROS "
                          "WHERE CODIGO_EMPRESA = :E) = 'R' THEN C.RAZAO_SOCIAL "
                          "ELSE NVL(C.NOME_FANTAZIA, C.RAZAO_SOCIAL) END "
                          "FROM TELVO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :C",
                          {{"C", args[0]}, {"E", ArgumentoChamada(args, 1)}});
                  });
    // The first working day on or after the date (the last argument; the
    // company before it): weekends and the days of TELVO_FIN.FERIADO are
    // skipped.
    r.addFunction("TELVO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO", ColumnType::Date,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      if (args.empty() || args.back().isNull())
                          return Value::null();
                      const Value &date = args.back();
                      double day = std::floor(date.kind == Value::Kind::Text ? parseDateDefault(date.bytes)
                                                                             : date.number);
                      for (int guard = 0; guard < 366; ++guard, day += 1) {
                          if (fimDeSemana(day))
                              continue;
                          const Value feriado = PrimeiroValor(
                              ctx, "SELECT COUNT(*) FROM TELVO_FIN.FERIADO WHERE TRUNC(DATA) = :D",
                              {{"D", Value::fromDate(day)}});
                          if (feriado.number == 0)
                              break;
                      }
                      return Value::fromDate(day);
                  });
    registerCreditoStoredCode(r);
}

} // namespace dbserver
