// Stand-ins for the warehouse storage shipment's release for shipping, its
// undo and its cancelling: the release makes a closed sales order of the
// warehouse's customer, one item per shipment line, and links it to the
// report that made the shipment; the undo removes all of it; the cancel
// marks a pending shipment cancelled with its reason. None commits; the
// caller's block does.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <algorithm>
#include <string>
#include <vector>

namespace dbserver {

namespace {

// The subqueries are scalar, so a shipment without a customer or lines still gives its row: no row
// at all means the id is unknown. MIN settles on the lowest customer code when the warehouse's
// entity has several, and gives NULL when it has none.
const char *const SituacaoRemessa =
    "SELECT R.SITUACAO, NVL(R.SEQUENCIAL_PEDIDO, 0), R.CODIGO_EMPRESA_ARMAZENAGEM,"
    " (SELECT MIN(C.CODIGO_CLIENTE) FROM TELVO_VEN.ARMAZEM_EXPORTACAO A"
    "   JOIN TELVO_FIN.CLIENTE C ON C.ID_ENTIDADE = A.ID_ENTIDADE"
    "  WHERE A.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO),"
    " (SELECT COUNT(*) FROM TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM I"
    "  WHERE I.ID_REMESSA_ARMAZENAGEM = R.ID_REMESSA_ARMAZENAGEM)"
    " FROM TELVO_VEN.REMESSA_ARMAZENAGEM R WHERE R.ID_REMESSA_ARMAZENAGEM = :REMESSA";

// The order starts in state 'E', closed and not shipped, with its own key as its number; the one
// PEDIDO value serves both columns.
const char *const InserePedido =
    "INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
    "SITUACAO,"
    " FECHADO, ORDEM_CARREGAMENTO, EXPEDIDO, DATA_EMISSAO)"
    " VALUES (:PEDIDO, :PEDIDO, :EMPRESA, :CLIENTE, 'E', 1, 0, 0, TRUNC(SYSDATE))";

// The fixed order makes the items take their sequence numbers in line order.
const char *const LinhasDaRemessa =
    "SELECT ID_REMESSA_ARMAZENAGEM_ITEM, SEQUENCIAL_PRODUTO, TIPO_UNIDADE, QUANTIDADE, VALOR"
    " FROM TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM WHERE ID_REMESSA_ARMAZENAGEM = :REMESSA"
    " ORDER BY ID_REMESSA_ARMAZENAGEM_ITEM";

const char *const InsereItem =
    "INSERT INTO TELVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
    " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, EXPEDIDO, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO)"
    " VALUES (:ITEM, :PEDIDO, :PRODUTO, :TIPO, :QUANTIDADE, :VALOR, 0, 0, 0)";

const char *const LinhaNoItem = "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM SET SEQUENCIAL_ITEM_PEDIDO = :ITEM"
                                " WHERE ID_REMESSA_ARMAZENAGEM_ITEM = :LINHA";

// Sets the state and the order's key together, the pair that desfaz demands before it undoes
// anything.
const char *const RemessaLiberada =
    "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SEQUENCIAL_PEDIDO = :PEDIDO, SITUACAO = 'L',"
    " DATA_LIBERACAO_EXPEDICAO = SYSDATE, USUARIO_LIBERACAO_EXPEDICAO = USER"
    " WHERE ID_REMESSA_ARMAZENAGEM = :REMESSA";

// Inserts one link per report that points to the shipment; with no such report it inserts nothing
// and raises no error.
const char *const VinculaBoletim =
    "INSERT INTO TELVO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, "
    "ID_BOLETIM_OCORRENCIA_DEV,"
    " SEQUENCIAL_PEDIDO)"
    " SELECT TELVO_VEN.SQ_BOLETIM_PEDIDO_REFATURADO.NEXTVAL, B.ID_BOLETIM_OCORRENCIA_DEV, :PEDIDO"
    " FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV B WHERE B.ID_REMESSA_ARMAZENAGEM = :REMESSA";

// NVL is needed because NULL NOT IN (...) is not true in SQL: without it an invoice with no state
// would go uncounted and its order could be deleted.
const char *const NotaViva = "SELECT COUNT(*) FROM TELVO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :PEDIDO"
                             " AND NVL(SITUACAO, ' ') NOT IN ('C', 'R')";

const char *const SituacaoPedido =
    "SELECT NVL(SITUACAO, ' ') FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO";

// The order matters: the tags are found through the order's items, so they go before the items,
// and the shipment and its lines drop their references before the rows they name are deleted. Each
// statement names just one of PEDIDO and REMESSA, though desfaz passes both.
const char *const DesfazPedido[] = {
    "DELETE FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
    "DELETE FROM TELVO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO IN"
    " (SELECT SEQUENCIAL_ITEM_PEDIDO FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO)",
    "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM SET SEQUENCIAL_ITEM_PEDIDO = NULL"
    " WHERE ID_REMESSA_ARMAZENAGEM = :REMESSA",
    "DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
    "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SEQUENCIAL_PEDIDO = NULL, SITUACAO = 'P',"
    " DATA_LIBERACAO_EXPEDICAO = NULL, USUARIO_LIBERACAO_EXPEDICAO = NULL WHERE ID_REMESSA_ARMAZENAGEM = "
    ":REMESSA",
    "DELETE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
};

// The state test in the WHERE clause makes the row count the answer: 1 means cancelled, 0 means
// the shipment is unknown or not pending.
const char *const CancelaRemessa =
    "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE,"
    " USUARIO_CANCELAMENTO = USER, MOTIVO_CANCELAMENTO = :MOTIVO"
    " WHERE ID_REMESSA_ARMAZENAGEM = :REMESSA AND SITUACAO = 'P'";

struct Remessa
{
    std::string situacao;
    // A pedido of 0 stands for no order, from the NVL in SituacaoRemessa.
    double pedido = 0, empresa = 0, cliente = 0, linhas = 0;
    // Kept apart from cliente so that a missing customer is told from a code by the null itself,
    // not by a number.
    bool clienteNulo = true;
};

Remessa leRemessa(CallContext &ctx, const Value &id)
{
    auto s = ExecutaComandoComOsSeus(ctx, SituacaoRemessa, {{"REMESSA", id}});
    if (!s->next())
        raiseApplicationError(20001, "Remessa Armazenagem " + std::to_string(std::int64_t(id.number)) +
                                         " não encontrada.");
    Remessa r;
    r.situacao = s->value(0).bytes;
    r.pedido = s->value(1).number;
    r.empresa = s->value(2).number;
    r.clienteNulo = s->value(3).isNull();
    r.cliente = s->value(3).number;
    r.linhas = s->value(4).number;
    return r;
}

// Makes all its checks before the first write, so a refused shipment leaves nothing behind. A
// pending shipment of 3 lines gives one order, 3 items and 3 lines linked to them, and then turns
// 'L'.
void libera(CallContext &ctx, const Value &id)
{
    const Remessa r = leRemessa(ctx, id);
    if (r.situacao != "P")
        raiseApplicationError(20001, "A Remessa Armazenagem não está pendente.");
    if (r.linhas == 0)
        raiseApplicationError(20001, "A Remessa Armazenagem não possui itens.");
    if (r.clienteNulo)
        raiseApplicationError(20001, "O Armazem da Remessa não possui cliente.");
    // Drawn once and reused for the order, its items, the shipment and the report links, which
    // ties them together.
    const Value pedido = ProximoDaSequencia(ctx, "TELVO_VEN.SQ_PEDIDO");
    ExecutaComandoComOsSeus(ctx, InserePedido,
                            {{"PEDIDO", pedido},
                             {"EMPRESA", Value::fromNumber(r.empresa)},
                             {"CLIENTE", Value::fromNumber(r.cliente)}});
    struct Linha
    {
        Value id, produto, tipo, quantidade, valor;
    };
    // The lines are read to the end before the loop below updates the same table.
    std::vector<Linha> linhas;
    for (auto s = ExecutaComandoComOsSeus(ctx, LinhasDaRemessa, {{"REMESSA", id}}); s->next();)
        linhas.push_back({s->value(0), s->value(1), s->value(2), s->value(3), s->value(4)});
    for (const Linha &l : linhas) {
        // The item's key is drawn first because both the new item and its shipment line store it.
        const Value item = ProximoDaSequencia(ctx, "TELVO_VEN.SQ_ITEM_PEDIDO");
        ExecutaComandoComOsSeus(ctx, InsereItem,
                                {{"ITEM", item},
                                 {"PEDIDO", pedido},
                                 {"PRODUTO", l.produto},
                                 {"TIPO", l.tipo},
                                 {"QUANTIDADE", l.quantidade},
                                 {"VALOR", l.valor}});
        ExecutaComandoComOsSeus(ctx, LinhaNoItem, {{"ITEM", item}, {"LINHA", l.id}});
    }
    ExecutaComandoComOsSeus(ctx, RemessaLiberada, {{"PEDIDO", pedido}, {"REMESSA", id}});
    ExecutaComandoComOsSeus(ctx, VinculaBoletim, {{"PEDIDO", pedido}, {"REMESSA", id}});
}

void desfaz(CallContext &ctx, const Value &id)
{
    const Remessa r = leRemessa(ctx, id);
    // Both conditions must hold: the deletes below need a real order key, and a null one was read
    // as 0.
    if (r.situacao != "L" || r.pedido <= 0)
        raiseApplicationError(20001, "A Remessa Armazenagem não está liberada para expedição.");
    const Value pedido = Value::fromNumber(r.pedido);
    auto nota = ExecutaComandoComOsSeus(ctx, NotaViva, {{"PEDIDO", pedido}});
    // COUNT without GROUP BY gives exactly one row, so the result needs no test.
    nota->next();
    auto situacao = ExecutaComandoComOsSeus(ctx, SituacaoPedido, {{"PEDIDO", pedido}});
    // A live invoice or an order in state 'F' blocks the undo. With no invoice and state 'E', as
    // libera leaves it, the undo goes on; it also goes on when the order's row is gone, since
    // next() is then false.
    if (nota->value(0).number > 0 || (situacao->next() && situacao->value(0).bytes == "F"))
        raiseApplicationError(20001, "O Pedido da Remessa Armazenagem já foi faturado.");
    for (const char *sql : DesfazPedido)
        ExecutaComandoComOsSeus(ctx, sql, {{"PEDIDO", pedido}, {"REMESSA", id}});
}

// Works without leRemessa, so an unknown id gets the same message as a shipment that is not
// pending. Once the state is 'C', both libera and desfaz refuse the shipment.
void cancela(CallContext &ctx, const Value &id, const Value &motivo)
{
    // The state is tested by the update itself, so a shipment released
    // meanwhile by another session is never cancelled.
    if (ExecutaComando(ctx, CancelaRemessa, {{"REMESSA", id}, {"MOTIVO", motivo}})->rowsAffected() == 0)
        raiseApplicationError(20001, "Somente uma Remessa Armazenagem pendente pode ser cancelada.");
}

} // namespace

// The lambdas read args by position, so the order of the declared parameters must match the
// indexes they use.
void registerBoletimArmazemStoredCode(StoredCode &r)
{
    r.addProcedure("TELVO_VEN.PKG_REMESSA_ARMAZENAGEM.LIBERAR_EXPEDICAO_ARMAZEM",
                   {{"P_ID_REMESSA_ARMAZENAGEM"}},
                   [](CallContext &ctx, std::vector<Value> &args) { libera(ctx, args[0]); });
    r.addProcedure("TELVO_VEN.PKG_REMESSA_ARMAZENAGEM.DESFAZER_LIBERAR_EXPEDICAO",
                   {{"P_ID_REMESSA_ARMAZENAGEM"}},
                   [](CallContext &ctx, std::vector<Value> &args) { desfaz(ctx, args[0]); });
    r.addProcedure("TELVO_VEN.PKG_REMESSA_ARMAZENAGEM.CANCELAR_REMESSA_ARMAZEM",
                   {{"P_ID_REMESSA_ARMAZENAGEM"}, {"P_MOTIVO_CANCELAMENTO"}},
                   [](CallContext &ctx, std::vector<Value> &args) { cancela(ctx, args[0], args[1]); });
}

} // namespace dbserver
