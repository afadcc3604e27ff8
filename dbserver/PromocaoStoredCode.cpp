// Stand-in for the promotion a sale of a product gets: the money discount of
// the promotion in force for the company, price table, day and
// representative — a product line's percentage first, else the product's
// own percentage or money discount (one of them; both or neither give none),
// the percentage taken of the unit price given.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <vector>

namespace dbserver {

namespace {

// The promotions in force; %1 joins the line's or the product's row, which
// gives the two discount columns.
constexpr const char *PromocaoVigente =
    "SELECT %2 FROM TELVO_VEN.PROMOCAO P %1"
    " WHERE P.ATIVA = 1 AND P.CODIGO_EMPRESA = :EMPRESA AND P.SEQUENCIAL_TABELA_PRECO = :TABELA"
    " AND TRUNC(:DATA) BETWEEN TRUNC(P.DATA_INICIAL) AND TRUNC(P.DATA_FINAL)"
    " AND (NOT EXISTS (SELECT 1 FROM TELVO_VEN.PROMOCAO_REPRESENTANTE R WHERE R.ID_PROMOCAO = P.ID_PROMOCAO)"
    "   OR EXISTS (SELECT 1 FROM TELVO_VEN.PROMOCAO_REPRESENTANTE R WHERE R.ID_PROMOCAO = P.ID_PROMOCAO"
    "              AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE))"
    " ORDER BY P.ID_PROMOCAO";

std::string Promocao(const char *juncao, const char *colunas)
{
    std::string sql = PromocaoVigente;
    sql.replace(sql.find("%2"), 2, colunas);
    sql.replace(sql.find("%1"), 2, juncao);
    return sql;
}

const std::string PromocaoDaLinha =
    Promocao("JOIN TELVO_VEN.PROMOCAO_LINHA L ON L.ID_PROMOCAO = P.ID_PROMOCAO"
             " JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA"
             " AND PR.SEQUENCIAL_PRODUTO = :PRODUTO",
             "NVL(L.DESCONTO, 0), 0");
const std::string PromocaoDoProduto =
    Promocao("JOIN TELVO_VEN.PROMOCAO_PRODUTO X ON X.ID_PROMOCAO = P.ID_PROMOCAO"
             " AND X.SEQUENCIAL_PRODUTO = :PRODUTO",
             "NVL(X.DESCONTO, 0), NVL(X.VALOR_DESCONTO, 0)");

double DescontoPromocao(CallContext &ctx, const std::vector<Value> &args)
{
    const ParametrosComando chave = {{"EMPRESA", ArgumentoChamada(args, 0)},
                                     {"TABELA", ArgumentoChamada(args, 1)},
                                     {"DATA", ArgumentoChamada(args, 2)},
                                     {"PRODUTO", ArgumentoChamada(args, 3)},
                                     {"REPRESENTANTE", ArgumentoChamada(args, 4)}};
    const double valor = NumeroArgumento(args, 6);
    const std::vector<Value> linha = PrimeiraLinha(ctx, PromocaoDaLinha, chave);
    if (!linha.empty())
        return valor * NumeroLido(linha[0]) / 100;
    const std::vector<Value> produto = PrimeiraLinha(ctx, PromocaoDoProduto, chave);
    if (produto.empty())
        return 0;
    const double percentual = NumeroLido(produto[0]), dinheiro = NumeroLido(produto[1]);
    if ((percentual != 0) == (dinheiro != 0))
        return 0;
    return percentual != 0 ? valor * percentual / 100 : dinheiro;
}

} // namespace

void registerPromocaoStoredCode(StoredCode &r)
{
    r.addProcedure("TELVO_VEN.PKG_PROMOCAO.VALOR_PROMOCAO",
                   {{"P_CODIGO_EMPRESA"},
                    {"P_SEQUENCIAL_TABELA_PRECO"},
                    {"P_DATA"},
                    {"P_SEQUENCIAL_PRODUTO"},
                    {"P_CODIGO_REPRESENTANTE"},
                    {"P_SEQUENCIAL_CONDICAO"},
                    {"P_VALOR_UNITARIO"},
                    {"P_VALOR_DESCONTO", ParamDirection::Out}},
                   [](CallContext &ctx, std::vector<Value> &args) {
                       args[7] = Value::fromNumber(DescontoPromocao(ctx, args));
                   });
}

} // namespace dbserver
