// Deleting an item through the record window takes its expedition
// criteria, its export references and the boxes and pallets reserved for it
// with it; another item's rows stay.

#include "PedidoItensFixture.h"

#include "TQuery.h"

#include <utility>

namespace {

using testdb::num;
using testdb::text;

TEST_F(ItensPedido, ExcluirItemLevaSeusCriteriosReferenciasEReservas)
{
    Item(101, 10);
    for (auto [item, estoque] : {std::pair{100.0, 1.0}, {101.0, 2.0}}) {
        db.insert("TELVO_VEN.CRITERIO_EXPEDICAO", {{"ID_CRITERIO_EXPEDICAO", num(item)},
                                                   {"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                                   {"QUANTIDADE", num(5)},
                                                   {"CRITERIO", text("P")}});
        db.insert("TELVO_VEN.ITEM_PEDIDO_EXPORTACAO", {{"ID_ITEM_PEDIDO_EXPORTACAO", num(item)},
                                                       {"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                                       {"SEQUENCIAL_NOTA_ENTRADA", num(1)},
                                                       {"QUANTIDADE_EXPORTADA", num(5)}});
        db.insert("TELVO_VEN.ITEM_RESERVA_CAIXA",
                  {{"SEQUENCIAL_ITEM_PEDIDO", num(item)}, {"ID_LOTE_ENTRADA", num(estoque)}});
        db.insert("TELVO_VEN.ITEM_RESERVA_PALLET", {{"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                                    {"ID_PALLET", num(estoque)},
                                                    {"QUANTIDADE_RESERVADA", num(1)}});
    }
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_TRUE(j.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(101)));
        dialogs.Answer(mrYes);
        j.B_Exclui->Click();
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO = 101"), 0) << Mostrados();
        j.B_Sair->Click();
    });
    for (const char *tabela : {"TELVO_VEN.CRITERIO_EXPEDICAO", "TELVO_VEN.ITEM_PEDIDO_EXPORTACAO",
                               "TELVO_VEN.ITEM_RESERVA_CAIXA", "TELVO_VEN.ITEM_RESERVA_PALLET"}) {
        EXPECT_EQ(db.count(tabela, "SEQUENCIAL_ITEM_PEDIDO = 101"), 0) << tabela;
        EXPECT_EQ(db.count(tabela, "SEQUENCIAL_ITEM_PEDIDO = 100"), 1) << tabela;
    }
}

} // namespace
