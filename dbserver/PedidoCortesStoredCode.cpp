// Stand-ins for the order packages the move and cancel actions call: moving
// an order to another company of the group and cancelling it.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <string>
#include <vector>

namespace dbserver {

namespace {

using LinhaPedido = std::vector<std::pair<std::string, Value>>;

// The rows of a query with one bound value, each as its columns' names and values.
std::vector<LinhaPedido> linhasDoPedido(CallContext &ctx, const char *sql, const char *nome,
                                        const Value &valor)
{
    auto statement = ExecutaComando(ctx, sql, {{nome, valor}});
    std::vector<LinhaPedido> linhas;
    while (statement->next()) {
        LinhaPedido linha;
        const auto &colunas = statement->columns();
        for (int i = 0; i < static_cast<int>(colunas.size()); ++i)
            linha.emplace_back(colunas[i].name, statement->value(i));
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

// Inserts the row into the table; the column names come from the table itself.
void insereCopia(CallContext &ctx, const std::string &tabela, const LinhaPedido &linha)
{
    std::string colunas, valores;
    for (std::size_t i = 0; i < linha.size(); ++i) {
        colunas += (i ? ", " : "") + linha[i].first;
        valores += (i ? ", :V" : ":V") + std::to_string(i);
    }
    auto statement = ctx.connection.statements().acquire("INSERT INTO " + tabela + " (" + colunas +
                                                         ") VALUES (" + valores + ")");
    for (std::size_t i = 0; i < linha.size(); ++i)
        statement->bind("V" + std::to_string(i), linha[i].second);
    statement->execute();
}

void trocaValor(LinhaPedido &linha, const std::string &coluna, const Value &valor)
{
    for (auto &[nome, v] : linha)
        if (nome == coluna)
            v = valor;
}

Value valorDaColuna(const LinhaPedido &linha, const std::string &nome)
{
    for (const auto &[n, v] : linha)
        if (n == nome)
            return v;
    return Value::null();
}

} // namespace

void registerPedidoCortesStoredCode(StoredCode &r)
{
    // Cancels the order in its company and copies its header and items into
    // the target company: the same order number, a new key, the source
    // company in CODIGO_EMPRESA_MOVIDO and the source state in SITUACAO_MOVIDO.
    r.addProcedure(
        "TELVO_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA",
        {{"P_SEQUENCIAL_PEDIDO_ORIGEM", ParamDirection::In},
         {"P_CODIGO_EMPRESA_DESTINO", ParamDirection::In}},
        [](CallContext &ctx, std::vector<Value> &args) {
            std::vector<LinhaPedido> cabecalho = linhasDoPedido(
                ctx, "SELECT * FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :S", "S", args[0]);
            if (cabecalho.empty())
                raiseApplicationError(20001, "Pedido não encontrado.");
            if (args[1].isNull())
                raiseApplicationError(20001, "Empresa de destino não informada.");
            LinhaPedido copia = cabecalho.front();
            const Value novo = ProximoDaSequencia(ctx, "TELVO_VEN.SQ_PEDIDO");
            trocaValor(copia, "SEQUENCIAL_PEDIDO", novo);
            trocaValor(copia, "CODIGO_EMPRESA", args[1]);
            trocaValor(copia, "CODIGO_EMPRESA_MOVIDO", valorDaColuna(cabecalho.front(), "CODIGO_EMPRESA"));
            trocaValor(copia, "SITUACAO_MOVIDO", valorDaColuna(cabecalho.front(), "SITUACAO"));
            insereCopia(ctx, "TELVO_VEN.PEDIDO", copia);
            for (LinhaPedido item : linhasDoPedido(ctx,
                                                   "SELECT * FROM TELVO_VEN.ITEM_PEDIDO WHERE "
                                                   "SEQUENCIAL_PEDIDO = :S ORDER BY SEQUENCIAL_ITEM_PEDIDO",
                                                   "S", args[0])) {
                trocaValor(item, "SEQUENCIAL_ITEM_PEDIDO",
                           ProximoDaSequencia(ctx, "TELVO_VEN.SQ_ITEM_PEDIDO"));
                trocaValor(item, "SEQUENCIAL_PEDIDO", novo);
                insereCopia(ctx, "TELVO_VEN.ITEM_PEDIDO", item);
            }
            ExecutaComando(ctx,
                           "UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE, "
                           "USUARIO_CANCELAMENTO = USER WHERE SEQUENCIAL_PEDIDO = :S",
                           {{"S", args[0]}});
        });

    // The order cancelled on the date given, for the reason given, by the session's user.
    r.addProcedure("TELVO_VEN.PKG_PEDIDO.CANCELAR",
                   {{"P_SEQUENCIAL_PEDIDO", ParamDirection::In},
                    {"P_DATA", ParamDirection::In},
                    {"P_SEQUENCIAL_MOTIVO", ParamDirection::In}},
                   [](CallContext &ctx, std::vector<Value> &args) {
                       ExecutaComando(ctx,
                                      "UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = :D, "
                                      "SEQUENCIAL_MOTIVO_CANCELAMENTO = :M, USUARIO_CANCELAMENTO = USER "
                                      "WHERE SEQUENCIAL_PEDIDO = :S",
                                      {{"S", args[0]}, {"D", args[1]}, {"M", args[2]}});
                   });
}

} // namespace dbserver
