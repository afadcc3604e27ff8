// Stand-ins for the database functions the order header's smaller fields
// call: the delivery place's description and the discounts the payment
// terms grant.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <string>

namespace dbserver {

namespace {

// The discount-condition column for (company, representative, customer,
// species, condition); 0 without a row.
Value descontoDaCondicao(CallContext &ctx, const std::vector<Value> &args, const char *coluna)
{
    const std::string sql = std::string("SELECT NVL(MAX(") + coluna +
                            "), 0) FROM TELVO_VEN.CONDICAO_DESCONTO WHERE CODIGO_EMPRESA = :E "
                            "AND CODIGO_REPRESENTANTE = :R AND CODIGO_CLIENTE = :C "
                            "AND ID_ESPECIE_COBRANCA = :S AND SEQUENCIAL_CONDICAO_PAGAMENTO = :P";
    auto statement = ctx.connection.statements().acquire(sql);
    const char *nomes[] = {"E", "R", "C", "S", "P"};
    for (std::size_t i = 0; i < 5; ++i)
        statement->bind(nomes[i], ArgumentoChamada(args, i));
    statement->execute();
    return statement->next() ? statement->value(0) : Value::fromNumber(0);
}

} // namespace

void registerPedidoCabecalhoStoredCode(StoredCode &r)
{
    // The delivery place of the customer as one line ("address - district -
    // city/UF", empty parts left out); without a place, the customer's own
    // address; NULL when neither has one. Args: customer, place.
    r.addFunction("TELVO_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA", ColumnType::Varchar2,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      const Value cliente = ArgumentoChamada(args, 0);
                      const Value local = ArgumentoChamada(args, 1);
                      if (cliente.isNull())
                          return Value::null();
                      const bool temLocal = !local.isNull() && local.number != 0;
                      auto statement = ctx.connection.statements().acquire(
                          temLocal ? "SELECT ENDERECO, BAIRRO, CIDADE, UF FROM TELVO_FIN.LOCAL_ENTREGA "
                                     "WHERE CODIGO_CLIENTE = :C AND SEQUENCIAL_LOCAL_ENTREGA = :L"
                                   : "SELECT CASE WHEN NUMERO IS NULL THEN ENDERECO ELSE ENDERECO || ', ' || "
                                     "NUMERO END, BAIRRO, NULL, UF "
                                     "FROM TELVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C");
                      statement->bind("C", cliente);
                      if (temLocal)
                          statement->bind("L", local);
                      statement->execute();
                      if (!statement->next())
                          return Value::null();
                      std::string texto;
                      for (int i = 0; i < 3; ++i) {
                          const Value parte = statement->value(i);
                          if (parte.isNull())
                              continue;
                          texto += (texto.empty() ? "" : " - ") + parte.bytes;
                      }
                      const Value uf = statement->value(3);
                      if (!uf.isNull())
                          texto += (texto.empty() ? "" : "/") + uf.bytes;
                      return texto.empty() ? Value::null() : Value::fromText(texto);
                  });
    // The discounts and their ceilings the terms grant; args: company,
    // representative, customer, payment species, payment condition.
    // Each function reads the column of its own name.
    for (const char *coluna : {"DESCONTO_PROMOCIONAL", "DESCONTO_PROMOCIONAL_ATE", "DESCONTO_ESPECIAL",
                               "DESCONTO_ESPECIAL_ATE", "DESCONTO_FINANCEIRO", "DESCONTO_FINANCEIRO_ATE"})
        r.addFunction(std::string("TELVO_VEN.PKG_CONDICAO_DESCONTO.") + coluna, ColumnType::Number,
                      [coluna = coluna](CallContext &ctx, const std::vector<Value> &args) {
                          return descontoDaCondicao(ctx, args, coluna);
                      });
}

} // namespace dbserver
