// Stand-ins for the database code the load-manifest windows call: a
// vehicle's description, a transport-document order's balance, an order's
// value and value to invoice, the loading order's moves, putting orders,
// re-deliveries and a sector's orders on a manifest and taking them off.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

namespace dbserver {

namespace {

// The order's value over `quantidade` of its items: each item's quantity
// times its unit price less its discount, rounded to cents; 0 without items.
Value ValorDoPedido(CallContext &ctx, const std::vector<Value> &args, const char *quantidade)
{
    return PrimeiroValor(ctx,
                         std::string("SELECT NVL(SUM(ROUND(NVL(I.") + quantidade +
                             ", 0) * NVL(I.VALOR_UNITARIO, 0) * (1 - NVL(I.DESCONTO, 0) / 100), 2)), 0) "
                             "FROM TELVO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = :P",
                         {{"P", ArgumentoChamada(args, 0)}});
}

// Swaps the order's loading number with the nearest numbered active order of
// the manifest before it (`antes`) or after it; at either end, or for an
// order without a number, nothing changes.
void MoveOrdemCarregamento(CallContext &ctx, const std::vector<Value> &args, bool antes)
{
    const Value romaneio = ArgumentoChamada(args, 0);
    const Value pedido = ArgumentoChamada(args, 1);
    const Value ordem = PrimeiroValor(ctx,
                                      "SELECT ORDEM_CARREGAMENTO FROM TELVO_VEN.PEDIDO "
                                      "WHERE SEQUENCIAL_PEDIDO = :P AND SEQUENCIAL_ROMANEIO = :R",
                                      {{"P", pedido}, {"R", romaneio}});
    if (NumeroLido(ordem) <= 0)
        return;
    const std::string vizinho =
        antes ? "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM TELVO_VEN.PEDIDO WHERE "
                "SEQUENCIAL_ROMANEIO = :R "
                "AND SITUACAO = 'A' AND ORDEM_CARREGAMENTO > 0 AND ORDEM_CARREGAMENTO < :O "
                "ORDER BY ORDEM_CARREGAMENTO DESC, SEQUENCIAL_PEDIDO DESC"
              : "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM TELVO_VEN.PEDIDO WHERE "
                "SEQUENCIAL_ROMANEIO = :R "
                "AND SITUACAO = 'A' AND ORDEM_CARREGAMENTO > :O "
                "ORDER BY ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO";
    const std::vector<Value> outro = PrimeiraLinha(ctx, vizinho, {{"R", romaneio}, {"O", ordem}});
    if (outro.empty())
        return;
    const char *troca = "UPDATE TELVO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :O WHERE SEQUENCIAL_PEDIDO = :P";
    ExecutaComando(ctx, troca, {{"O", outro[1]}, {"P", pedido}});
    ExecutaComando(ctx, troca, {{"O", ordem}, {"P", outro[0]}});
}

// Undoes the order's re-delivery on the manifest: its delivery-control row
// for the manifest (and the report, when one is given) goes, and an order
// still on that manifest goes back to the manifest it left.
void DesfazReentrega(CallContext &ctx, const std::vector<Value> &args)
{
    const Value pedido = ArgumentoChamada(args, 0);
    const Value romaneio = ArgumentoChamada(args, 1);
    const Value boletim = ArgumentoChamada(args, 2);
    const Value deixado = PrimeiroValor(ctx,
                                        "SELECT SEQUENCIAL_ROMANEIO FROM TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS "
                                        "WHERE SEQUENCIAL_PEDIDO = :P AND SEQUENCIAL_ROMANEIO_REENTREGA = :R "
                                        "AND (:B IS NULL OR ID_BOLETIM_OCORRENCIA_DEV = :B)",
                                        {{"P", pedido}, {"R", romaneio}, {"B", boletim}});
    ExecutaComando(
        ctx,
        "DELETE FROM TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS WHERE SEQUENCIAL_PEDIDO = :P "
        "AND SEQUENCIAL_ROMANEIO_REENTREGA = :R AND (:B IS NULL OR ID_BOLETIM_OCORRENCIA_DEV = :B)",
        {{"P", pedido}, {"R", romaneio}, {"B", boletim}});
    ExecutaComando(ctx,
                   "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NVL(SEQUENCIAL_ROMANEIO_ANTERIOR, :D), "
                   "SEQUENCIAL_ROMANEIO_ANTERIOR = NULL, REENTREGA = 0 "
                   "WHERE SEQUENCIAL_PEDIDO = :P AND SEQUENCIAL_ROMANEIO = :R",
                   {{"P", pedido}, {"R", romaneio}, {"D", deixado}});
}

// Puts the order on the manifest after the manifest's highest loading
// number.
void AtribuiRomaneio(CallContext &ctx, const Value &pedido, const Value &romaneio)
{
    ExecutaComando(ctx,
                   "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :R, ORDEM_CARREGAMENTO = "
                   "(SELECT NVL(MAX(O.ORDEM_CARREGAMENTO), 0) + 1 FROM TELVO_VEN.PEDIDO O "
                   "WHERE O.SEQUENCIAL_ROMANEIO = :R AND O.SEQUENCIAL_PEDIDO <> :P) "
                   "WHERE SEQUENCIAL_PEDIDO = :P",
                   {{"P", pedido}, {"R", romaneio}});
}

// The re-delivery goes on the new manifest, remembering the one it left,
// with its delivery-control row for the report (which undoing it removes).
void AtribuiReentrega(CallContext &ctx, const std::vector<Value> &args)
{
    const Value pedido = ArgumentoChamada(args, 0);
    const Value romaneio = ArgumentoChamada(args, 1);
    const Value deixado =
        PrimeiroValor(ctx, "SELECT SEQUENCIAL_ROMANEIO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                      {{"P", pedido}});
    ExecutaComando(
        ctx,
        "INSERT INTO TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS (SEQUENCIAL_PEDIDO, SITUACAO, "
        "SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_REENTREGA, ID_BOLETIM_OCORRENCIA_DEV, USUARIO, DATA) "
        "VALUES (:P, 'P', :D, :R, :B, :U, :T)",
        {{"P", pedido},
         {"D", deixado},
         {"R", romaneio},
         {"B", ArgumentoChamada(args, 2)},
         {"U", ArgumentoChamada(args, 3)},
         {"T", ArgumentoChamada(args, 4)}});
    ExecutaComando(ctx,
                   "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO_ANTERIOR = SEQUENCIAL_ROMANEIO, "
                   "SEQUENCIAL_ROMANEIO = :R, REENTREGA = 1 WHERE SEQUENCIAL_PEDIDO = :P",
                   {{"P", pedido}, {"R", romaneio}});
}

// Every order the sector summary counts for the company's delivery sector
// and customer city goes on the manifest, in order-number order.
void AtribuiSetor(CallContext &ctx, const std::vector<Value> &args)
{
    const auto pedidos =
        LinhasLidas(ctx,
                    "SELECT P.SEQUENCIAL_PEDIDO FROM TELVO_VEN.PEDIDO P "
                    "JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
                    "JOIN TELVO_VEN.PARAMETROS PR ON PR.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
                    "LEFT JOIN TELVO_VEN.CATEGORIA_PEDIDO CP "
                    "ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO "
                    "WHERE P.CODIGO_EMPRESA = :E AND C.ID_SETOR_ENTREGA = :S AND C.CODIGO_CIDADE = :C "
                    "AND P.SEQUENCIAL_ROMANEIO IS NULL AND P.SITUACAO IN ('A', 'F') "
                    "AND NVL(P.PEDIDO_PLATAFORMA, 0) <> 1 "
                    "AND (NVL(CP.OPERACAO, ' ') <> 'T' OR NVL(PR.PEDIDO_TROCA_ROMANEIO, 0) = 1) "
                    "ORDER BY P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO",
                    {{"E", ArgumentoChamada(args, 0)},
                     {"S", ArgumentoChamada(args, 1)},
                     {"C", ArgumentoChamada(args, 2)}});
    for (const std::vector<Value> &linha : pedidos)
        AtribuiRomaneio(ctx, linha[0], ArgumentoChamada(args, 3));
}

} // namespace

void registerRomaneioStoredCode(StoredCode &r)
{
    // The vehicle's description and plate ("TRUCK BAU - ABC 1234", the plate
    // left out when it has none); NULL for an unknown vehicle. Arg: code.
    r.addFunction("TELVO_FRO.DESCRICAO_EQUIPAMENTO", ColumnType::Varchar2,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return PrimeiroValor(ctx,
                                           "SELECT DESCRICAO || CASE WHEN NUMERO_PLACA IS NULL THEN NULL "
                                           "ELSE ' - ' || NUMERO_PLACA END FROM TELVO_FRO.EQUIPAMENTO "
                                           "WHERE CODIGO_EQUIPAMENTO = :C",
                                           {{"C", ArgumentoChamada(args, 0)}});
                  });
    // What remains of the transport-document order's value: its total less
    // what was used (either empty read as 0); NULL for an unknown order.
    r.addFunction("TELVO_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return PrimeiroValor(
                          ctx,
                          "SELECT NVL(VALOR_TOTAL, 0) - NVL(VALOR_UTILIZADO, 0) FROM TELVO_FIS.CTE_PEDIDO "
                          "WHERE ID_CTE_PEDIDO = :C",
                          {{"C", ArgumentoChamada(args, 0)}});
                  });
    // The order's value as ordered and as it is to be invoiced. Arg: order.
    r.addFunction("TELVO_VEN.VALOR_PEDIDO", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return ValorDoPedido(ctx, args, "QUANTIDADE");
                  });
    r.addFunction("TELVO_VEN.VALOR_PEDIDO_FATURAR", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return ValorDoPedido(ctx, args, "QUANTIDADE_FATURAR");
                  });
    r.addProcedure(
        "TELVO_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO",
        {{"P_SEQUENCIAL_ROMANEIO"}, {"P_SEQUENCIAL_PEDIDO"}},
        [](CallContext &ctx, std::vector<Value> &args) { MoveOrdemCarregamento(ctx, args, true); });
    r.addProcedure(
        "TELVO_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO",
        {{"P_SEQUENCIAL_ROMANEIO"}, {"P_SEQUENCIAL_PEDIDO"}},
        [](CallContext &ctx, std::vector<Value> &args) { MoveOrdemCarregamento(ctx, args, false); });
    r.addProcedure("TELVO_VEN.PKG_PEDIDO.ATRIBUI_ROMANEIO",
                   {{"P_SEQUENCIAL_PEDIDO"}, {"P_SEQUENCIAL_ROMANEIO"}},
                   [](CallContext &ctx, std::vector<Value> &args) {
                       AtribuiRomaneio(ctx, ArgumentoChamada(args, 0), ArgumentoChamada(args, 1));
                   });
    r.addProcedure("TELVO_VEN.PKG_PEDIDO.ATRIBUI_ROMANEIO_REENTREGA",
                   {{"P_SEQUENCIAL_PEDIDO"},
                    {"P_SEQUENCIAL_ROMANEIO"},
                    {"P_ID_BOLETIM_OCORRENCIA_DEV"},
                    {"P_USUARIO"},
                    {"P_DATA"}},
                   [](CallContext &ctx, std::vector<Value> &args) { AtribuiReentrega(ctx, args); });
    r.addProcedure("TELVO_VEN.PKG_PEDIDO.ATRIBUI_ROMANEIO_SETOR",
                   {{"P_CODIGO_EMPRESA"}, {"P_ID_SETOR_ENTREGA"}, {"P_ID_CIDADE"}, {"P_SEQUENCIAL_ROMANEIO"}},
                   [](CallContext &ctx, std::vector<Value> &args) { AtribuiSetor(ctx, args); });
    // The order leaves its manifest without a loading number.
    r.addProcedure("TELVO_VEN.PKG_PEDIDO.DESFAZ_ATRIBUI_ROMANEIO", {{"P_SEQUENCIAL_PEDIDO"}},
                   [](CallContext &ctx, std::vector<Value> &args) {
                       ExecutaComando(ctx,
                                      "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, "
                                      "ORDEM_CARREGAMENTO = 0 WHERE SEQUENCIAL_PEDIDO = :P",
                                      {{"P", ArgumentoChamada(args, 0)}});
                   });
    r.addProcedure("TELVO_VEN.PKG_PEDIDO.DESFAZ_ROMANEIO_REENTREGA",
                   {{"P_SEQUENCIAL_PEDIDO"}, {"P_SEQUENCIAL_ROMANEIO"}, {"P_ID_BOLETIM_OCORRENCIA_DEV"}},
                   [](CallContext &ctx, std::vector<Value> &args) { DesfazReentrega(ctx, args); });
}

} // namespace dbserver
