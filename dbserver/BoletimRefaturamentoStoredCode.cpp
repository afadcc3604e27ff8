// Stand-ins for the database routines that turn an incident report's shipped
// boxes into returned items: the items of the boxes ticked in the session's
// re-invoicing work table, and the items by order of an order shipped
// without the tag reader; and an order item's shipped figures brought in
// line with its shipped tags. None commits; the caller's block does.
//
// Two users may pick tags of one order at once: the routine links a ticked
// tag only while it is free (or already the work row's own item's) and
// unlinks an unticked one only from the work row's own item, so what the
// other user linked meanwhile stays theirs.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <set>
#include <string>

namespace dbserver {

namespace {

// The session's work rows with the shipped box (tag) behind each.
#define LINHAS_COM_ETIQUETA                                                                                  \
    " FROM TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO W"                                                           \
    " JOIN TELVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = W.ID_LOTE_ENTRADA"                              \
    " JOIN TELVO_VEN.ITEM_PEDIDO_LOTE T ON T.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE"

// The report's item of a tag's order item, reason and destination customer.
#define MESMO_ITEM(I, W, ITEM_PEDIDO)                                                                        \
    I ".ID_BOLETIM_OCORRENCIA_DEV = " W ".ID_BOLETIM_OCORRENCIA_DEV AND " I                                  \
      ".SEQUENCIAL_ITEM_PEDIDO = " ITEM_PEDIDO " AND NVL(" I ".CODIGO_MOTIVO_DEVOLUCAO_VENDA, -1) = NVL(" W  \
      ".CODIGO_MOTIVO_DEVOLUCAO, -1) AND NVL(" I ".CLIENTE_DESTINO_REFATURAMENTO, -1) = NVL(" W              \
      ".CODIGO_CLIENTE_DESTINO, -1)"

// The tag is free, or the work row's own item's (the one being changed).
#define ETIQUETA_DA_LINHA(T, W)                                                                              \
    "(" T ".ID_BOLETIM_OCORRENCIA_DEV_ITEM IS NULL OR " T ".ID_BOLETIM_OCORRENCIA_DEV_ITEM = " W             \
    ".ID_BOLETIM_OCORRENCIA_DEV_ITEM)"

// The report's items holding a tag of the work rows (never another report's).
const char *const ItensVinculados =
    "SELECT DISTINCT T.ID_BOLETIM_OCORRENCIA_DEV_ITEM" LINHAS_COM_ETIQUETA
    " JOIN TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I ON I.ID_BOLETIM_OCORRENCIA_DEV_ITEM = "
    "T.ID_BOLETIM_OCORRENCIA_DEV_ITEM AND I.ID_BOLETIM_OCORRENCIA_DEV = W.ID_BOLETIM_OCORRENCIA_DEV";

const char *const CriaItensFaltantes =
    "INSERT INTO TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
    "ID_BOLETIM_OCORRENCIA_DEV,"
    " SEQUENCIAL_PRODUTO, PESO, QUANTIDADE, VALOR_UNITARIO, SEQUENCIAL_PEDIDO, DATA, "
    "CODIGO_MOTIVO_DEVOLUCAO_VENDA,"
    " SEQUENCIAL_ITEM_PEDIDO, TIPO_DEVOLUCAO, CODIGO_UNIDADE_MEDIDA, CLIENTE_DESTINO_REFATURAMENTO)"
    " SELECT TELVO_VEN.SQ_BOLETIM_OCORRENCIA_DEV_ITEM.NEXTVAL, X.ID_BOLETIM_OCORRENCIA_DEV, "
    "X.SEQUENCIAL_PRODUTO,"
    " 0, 0, X.VALOR, X.SEQUENCIAL_PEDIDO, TRUNC(SYSDATE), X.CODIGO_MOTIVO_DEVOLUCAO, "
    "X.SEQUENCIAL_ITEM_PEDIDO, 2,"
    " X.UNIDADE, X.CODIGO_CLIENTE_DESTINO"
    " FROM (SELECT DISTINCT W.ID_BOLETIM_OCORRENCIA_DEV, IP.SEQUENCIAL_PRODUTO,"
    " NVL(IP.VALOR_UNITARIO_FATURAMENTO, IP.VALOR_UNITARIO) VALOR, IP.SEQUENCIAL_PEDIDO,"
    " W.CODIGO_MOTIVO_DEVOLUCAO, IP.SEQUENCIAL_ITEM_PEDIDO, IP.UNIDADE_MEDIDA_FATURAMENTO UNIDADE,"
    " W.CODIGO_CLIENTE_DESTINO" LINHAS_COM_ETIQUETA
    " JOIN TELVO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM_PEDIDO = T.SEQUENCIAL_ITEM_PEDIDO"
    " WHERE W.SELECIONADO = 1 AND " ETIQUETA_DA_LINHA(
        "T", "W") " AND NOT EXISTS (SELECT 1 FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I "
                  "WHERE " MESMO_ITEM("I", "W", "IP.SEQUENCIAL_ITEM_PEDIDO") ")) X";

const char *const VinculaMarcadas =
    "UPDATE TELVO_VEN.ITEM_PEDIDO_LOTE T SET ID_BOLETIM_OCORRENCIA_DEV_ITEM ="
    " (SELECT MIN(I.ID_BOLETIM_OCORRENCIA_DEV_ITEM) FROM TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO W"
    " JOIN TELVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = W.ID_LOTE_ENTRADA"
    " JOIN TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I ON " MESMO_ITEM(
        "I", "W",
        "T.SEQUENCIAL_ITEM_PEDIDO") " WHERE LE.ID_ITEM_PEDIDO_LOTE = T.ID_ITEM_PEDIDO_LOTE AND W.SELECIONADO "
                                    "= 1)"
                                    " WHERE EXISTS (SELECT 1 FROM TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO W"
                                    " JOIN TELVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = "
                                    "W.ID_LOTE_ENTRADA"
                                    " WHERE LE.ID_ITEM_PEDIDO_LOTE = T.ID_ITEM_PEDIDO_LOTE AND W.SELECIONADO "
                                    "= 1"
                                    " AND " ETIQUETA_DA_LINHA("T", "W") ")";

const char *const LiberaDesmarcadas =
    "UPDATE TELVO_VEN.ITEM_PEDIDO_LOTE T SET ID_BOLETIM_OCORRENCIA_DEV_ITEM = NULL"
    " WHERE EXISTS (SELECT 1 FROM TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO W"
    " JOIN TELVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = W.ID_LOTE_ENTRADA"
    " WHERE LE.ID_ITEM_PEDIDO_LOTE = T.ID_ITEM_PEDIDO_LOTE AND NVL(W.SELECIONADO, 0) <> 1"
    " AND W.ID_BOLETIM_OCORRENCIA_DEV_ITEM = T.ID_BOLETIM_OCORRENCIA_DEV_ITEM)";

const char *const SomaDasCaixas =
    "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I SET"
    " PESO = (SELECT SUM(T.PESO) FROM TELVO_VEN.ITEM_PEDIDO_LOTE T"
    " WHERE T.ID_BOLETIM_OCORRENCIA_DEV_ITEM = I.ID_BOLETIM_OCORRENCIA_DEV_ITEM),"
    " QUANTIDADE = (SELECT SUM(NVL(T.QUANTIDADE, 1)) FROM TELVO_VEN.ITEM_PEDIDO_LOTE T"
    " WHERE T.ID_BOLETIM_OCORRENCIA_DEV_ITEM = I.ID_BOLETIM_OCORRENCIA_DEV_ITEM)"
    " WHERE I.ID_BOLETIM_OCORRENCIA_DEV_ITEM = :ITEM";

const char *const ExcluiSemCaixas =
    "DELETE FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM = :ITEM"
    " AND NOT EXISTS (SELECT 1 FROM TELVO_VEN.ITEM_PEDIDO_LOTE T WHERE T.ID_BOLETIM_OCORRENCIA_DEV_ITEM = "
    ":ITEM)";

const char *const ItensPorPedido =
    "INSERT INTO TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
    "ID_BOLETIM_OCORRENCIA_DEV,"
    " SEQUENCIAL_PRODUTO, PESO, QUANTIDADE, VALOR_UNITARIO, SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA, DATA,"
    " CODIGO_MOTIVO_DEVOLUCAO_VENDA, SEQUENCIAL_ITEM_PEDIDO, TIPO_DEVOLUCAO, CODIGO_UNIDADE_MEDIDA)"
    " SELECT TELVO_VEN.SQ_BOLETIM_OCORRENCIA_DEV_ITEM.NEXTVAL, :BOLETIM, IP.SEQUENCIAL_PRODUTO, "
    "IP.QUANTIDADE_PESO,"
    " IP.QUANTIDADE_EXPEDIDO, NVL(IP.VALOR_UNITARIO_FATURAMENTO, IP.VALOR_UNITARIO), IP.SEQUENCIAL_PEDIDO, "
    ":NOTA,"
    " TRUNC(SYSDATE), :MOTIVO, IP.SEQUENCIAL_ITEM_PEDIDO, 1, IP.UNIDADE_MEDIDA_FATURAMENTO"
    " FROM TELVO_VEN.ITEM_PEDIDO IP WHERE IP.SEQUENCIAL_PEDIDO = :PEDIDO AND NVL(IP.QUANTIDADE_EXPEDIDO, 0) "
    "> 0"
    " AND NOT EXISTS (SELECT 1 FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I"
    " WHERE I.ID_BOLETIM_OCORRENCIA_DEV = :BOLETIM AND I.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO)"
    " ORDER BY IP.SEQUENCIAL_ITEM_PEDIDO";

// What an order item shipped follows its tags: their count, their summed
// weight, and shipped at all only with a tag.
const char *const ExpedidoDasEtiquetas =
    "UPDATE TELVO_VEN.ITEM_PEDIDO SET"
    " QUANTIDADE_EXPEDIDO = (SELECT COUNT(*) FROM TELVO_VEN.ITEM_PEDIDO_LOTE T"
    " WHERE T.SEQUENCIAL_ITEM_PEDIDO = :ITEM),"
    " QUANTIDADE_PESO = (SELECT NVL(SUM(T.PESO), 0) FROM TELVO_VEN.ITEM_PEDIDO_LOTE T"
    " WHERE T.SEQUENCIAL_ITEM_PEDIDO = :ITEM),"
    " EXPEDIDO = CASE WHEN EXISTS (SELECT 1 FROM TELVO_VEN.ITEM_PEDIDO_LOTE T"
    " WHERE T.SEQUENCIAL_ITEM_PEDIDO = :ITEM) THEN 1 ELSE 0 END"
    " WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM";

void itensVinculados(CallContext &ctx, std::set<double> &itens)
{
    auto statement = ExecutaComando(ctx, ItensVinculados);
    while (statement->next())
        itens.insert(statement->value(0).number);
}

} // namespace

void registerBoletimRefaturamentoStoredCode(StoredCode &r)
{
    // The work table holds one report's selection at a time (its fill empties
    // it), so the routine works on all of the session's rows; the item being
    // changed is among them and needs no special case.
    r.addProcedure("TELVO_VEN.INSERE_BOLETIM_ITEM_REFAT", {{"P_ID_BOLETIM_OCORRENCIA_DEV_ITEM"}},
                   [](CallContext &ctx, std::vector<Value> &) {
                       std::set<double> tocados;
                       itensVinculados(ctx, tocados);
                       ExecutaComando(ctx, CriaItensFaltantes);
                       ExecutaComando(ctx, LiberaDesmarcadas);
                       ExecutaComando(ctx, VinculaMarcadas);
                       itensVinculados(ctx, tocados);
                       for (double item : tocados) {
                           ExecutaComando(ctx, SomaDasCaixas, {{"ITEM", Value::fromNumber(item)}});
                           ExecutaComando(ctx, ExcluiSemCaixas, {{"ITEM", Value::fromNumber(item)}});
                       }
                   });

    // One item by order per shipped order item not yet on the report.
    r.addProcedure(
        "TELVO_VEN.PKG_BOLETIM_OCORRENCIA_DEV.GERA_ITENS_BOLETIM",
        {{"P_ID_BOLETIM_OCORRENCIA_DEV"},
         {"P_SEQUENCIAL_PEDIDO"},
         {"P_CODIGO_MOTIVO_DEVOLUCAO_VEND"},
         {"P_SEQUENCIAL_NOTA_SAIDA"},
         {"P_OPCAO_DEVOLUCAO"}},
        [](CallContext &ctx, std::vector<Value> &args) {
            ExecutaComando(
                ctx, ItensPorPedido,
                {{"BOLETIM", args[0]}, {"PEDIDO", args[1]}, {"MOTIVO", args[2]}, {"NOTA", args[3]}});
        });

    // The flag (1 after tags were added) changes nothing here: the figures
    // follow the tags either way.
    r.addProcedure("TELVO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO",
                   {{"P_SEQUENCIAL_ITEM_PEDIDO"}, {"P_FLAG"}},
                   [](CallContext &ctx, std::vector<Value> &args) {
                       ExecutaComando(ctx, ExpedidoDasEtiquetas, {{"ITEM", args[0]}});
                   });
}

} // namespace dbserver
