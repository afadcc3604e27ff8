// Stand-ins for the database routines that turn an order distributed over a
// customer network's stores into the stores' own orders, and undo that.
// The distribution is TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE: one row per item,
// store column k (CODIGO_CLIENTE_k) the same on every row of the order, the
// item's quantity for that store in QUANTIDADE_k. None commits; the
// caller's block or transaction does.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <string>
#include <vector>

namespace dbserver {

namespace {

constexpr int ColunasRede = 50;

const char *const DistribuicaoDoPedido = " FROM TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE D "
                                         "JOIN TELVO_VEN.ITEM_PEDIDO IT "
                                         "ON IT.SEQUENCIAL_ITEM_PEDIDO = D.SEQUENCIAL_ITEM_PEDIDO "
                                         "WHERE IT.SEQUENCIAL_PEDIDO = :P";

// A store's order: the distributing order's header for the store, closed
// and approved, pointing back at its origin.
const char *const CopiaCabecalho =
    "INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
    "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, "
    "SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_CATEGORIA_PEDIDO, ID_ESPECIE_COBRANCA, "
    "SEQUENCIAL_REGIAO_VENDA, ID_EQUIPE_VENDA, USUARIO_DIGITACAO, DATA_EMISSAO, DATA_ENTREGA, "
    "SITUACAO, FECHADO, DISTRIBUICAO_REDE, SEQUENCIAL_PEDIDO_ORIGEM) "
    "SELECT :F, :F, CODIGO_EMPRESA, :LOJA, CODIGO_REPRESENTANTE, "
    "SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
    "SEQUENCIAL_CATEGORIA_PEDIDO, ID_ESPECIE_COBRANCA, SEQUENCIAL_REGIAO_VENDA, "
    "ID_EQUIPE_VENDA, USUARIO_DIGITACAO, DATA_EMISSAO, DATA_ENTREGA, 'A', 1, 0, SEQUENCIAL_PEDIDO "
    "FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P";

} // namespace

void registerDistribuicaoRedeStoredCode(StoredCode &r)
{
    // An approved distributing order (DISTRIBUICAO_REDE 1, no origin of its
    // own) gives every store column that holds a store and some quantity an
    // order of that store with the items it receives, and is cancelled. Any
    // other order is left alone: one not yet approved is distributed when
    // it is approved.
    r.addProcedure(
        "TELVO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE", {{"P_SEQUENCIAL_PEDIDO"}},
        [](CallContext &ctx, std::vector<Value> &args) {
            const Value pedido = ArgumentoChamada(args, 0);
            if (PrimeiraLinha(ctx,
                              "SELECT 1 FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P "
                              "AND NVL(DISTRIBUICAO_REDE, 0) = 1 AND SEQUENCIAL_PEDIDO_ORIGEM IS NULL "
                              "AND SITUACAO = 'A'",
                              {{"P", pedido}})
                    .empty())
                return;
            for (int k = 1; k <= ColunasRede; ++k) {
                const std::string n = std::to_string(k);
                const std::vector<Value> coluna =
                    PrimeiraLinha(ctx,
                                  "SELECT MAX(D.CODIGO_CLIENTE_" + n + "), SUM(NVL(D.QUANTIDADE_" + n +
                                      ", 0))" + DistribuicaoDoPedido,
                                  {{"P", pedido}});
                if (coluna.empty() || coluna[0].isNull() || coluna[1].isNull() || coluna[1].number <= 0)
                    continue;
                const Value filho = ProximoDaSequencia(ctx, "TELVO_VEN.SQ_PEDIDO");
                ExecutaComando(ctx, CopiaCabecalho, {{"F", filho}, {"LOJA", coluna[0]}, {"P", pedido}});
                ExecutaComando(
                    ctx,
                    "INSERT INTO TELVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                    "SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, "
                    "VALOR_UNITARIO_TABELA, MODO_EMBARQUE) "
                    "SELECT TELVO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :F, IT.SEQUENCIAL_PRODUTO, "
                    "IT.TIPO_UNIDADE_MEDIDA, D.QUANTIDADE_" +
                        n + ", IT.VALOR_UNITARIO, IT.VALOR_UNITARIO_TABELA, IT.MODO_EMBARQUE" +
                        DistribuicaoDoPedido + " AND NVL(D.QUANTIDADE_" + n + ", 0) > 0",
                    {{"F", filho}, {"P", pedido}});
            }
            ExecutaComando(ctx, "UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = :P",
                           {{"P", pedido}});
        });

    // Removes the stores' orders of a distribution with their items; the
    // caller's block reopens the distributing order.
    r.addProcedure("TELVO_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE", {{"P_SEQUENCIAL_PEDIDO"}},
                   [](CallContext &ctx, std::vector<Value> &args) {
                       const Value pedido = ArgumentoChamada(args, 0);
                       ExecutaComando(ctx,
                                      "DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO IN "
                                      "(SELECT SEQUENCIAL_PEDIDO FROM TELVO_VEN.PEDIDO "
                                      "WHERE SEQUENCIAL_PEDIDO_ORIGEM = :P)",
                                      {{"P", pedido}});
                       ExecutaComando(ctx, "DELETE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :P",
                                      {{"P", pedido}});
                   });
}

} // namespace dbserver
