// Stand-ins for the functions the price release sheet calls: the minimum
// price a product may be sold for on a table (TELVO_VEN.ITEM_PRECO) and the
// digits of a product code, by which the sheet orders its rows.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <cctype>
#include <string>
#include <vector>

namespace dbserver {

namespace {

// The table's price row of the product: its minimum and its price. A "CO"
// table prices per payment condition, so only the condition's row counts.
constexpr const char *PlanilhaPrecoDaTabela =
    "SELECT NVL(I.PRECO_MINIMO, 0), NVL(I.PRECO, 0) FROM TELVO_VEN.ITEM_PRECO I "
    "JOIN TELVO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = I.SEQUENCIAL_TABELA_PRECO "
    "WHERE I.SEQUENCIAL_TABELA_PRECO = :TABELA AND I.SEQUENCIAL_PRODUTO = :PRODUTO "
    "AND (NVL(T.TIPO_PRECO, ' ') <> 'CO' OR I.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO)";

} // namespace

void registerPlanilhaLiberacaoStoredCode(StoredCode &r)
{
    // preco_minimo(table, product, company, client, condition, date, line,
    // region, representative): the product's minimum price on the table for
    // the condition when it is positive, else its table price; 0 when the
    // table has no price for the product. Company, client, date, line,
    // region and representative do not change the price here.
    r.addFunction("TELVO_VEN.PKG_TABELA_PRECO.PRECO_MINIMO", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      auto statement = ExecutaComando(ctx, PlanilhaPrecoDaTabela,
                                                      {{"TABELA", ArgumentoChamada(args, 0)},
                                                       {"PRODUTO", ArgumentoChamada(args, 1)},
                                                       {"CONDICAO", ArgumentoChamada(args, 4)}});
                      if (!statement->next())
                          return Value::fromNumber(0.0);
                      const double minimo = NumeroLido(statement->value(0));
                      return Value::fromNumber(minimo > 0 ? minimo : NumeroLido(statement->value(1)));
                  });

    // so_numero(text): the digits of the text, in order; NULL when it has none.
    r.addFunction("TELVO.SO_NUMERO", ColumnType::Varchar2, [](CallContext &, const std::vector<Value> &args) {
        const Value texto = ArgumentoChamada(args, 0);
        if (texto.isNull())
            return Value::null();
        std::string digitos;
        const std::string fonte = texto.kind == Value::Kind::Text
                                      ? texto.bytes
                                      : std::to_string(static_cast<long long>(texto.number));
        for (char c : fonte)
            if (std::isdigit(static_cast<unsigned char>(c)))
                digitos.push_back(c);
        return digitos.empty() ? Value::null() : Value::fromText(digitos);
    });
}

} // namespace dbserver
