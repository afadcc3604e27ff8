// Deleting an item through the record window takes its expedition criteria
// and export references with it; another item's rows stay.

#include "PedidoItensFixture.h"

#include "TQuery.h"

namespace {

using testdb::num;
using testdb::text;

TEST_F(ItensPedido, ExcluirItemLevaSeusCriteriosEReferenciasDeExportacao)
{
    Item(101, 10);
    for (double item : {100, 101}) {
        db.insert("TELVO_VEN.CRITERIO_EXPEDICAO", {{"ID_CRITERIO_EXPEDICAO", num(item)},
                                                   {"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                                   {"QUANTIDADE", num(5)},
                                                   {"CRITERIO", text("P")}});
        db.insert("TELVO_VEN.ITEM_PEDIDO_EXPORTACAO", {{"ID_ITEM_PEDIDO_EXPORTACAO", num(item)},
                                                       {"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                                       {"SEQUENCIAL_NOTA_ENTRADA", num(1)},
                                                       {"QUANTIDADE_EXPORTADA", num(5)}});
    }
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_TRUE(j.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(101)));
        dialogs.Answer(mrYes);
        j.B_Exclui->Click();
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO = 101"), 0) << Mostrados();
        j.B_Sair->Click();
    });
    for (const char *tabela : {"TELVO_VEN.CRITERIO_EXPEDICAO", "TELVO_VEN.ITEM_PEDIDO_EXPORTACAO"}) {
        EXPECT_EQ(db.count(tabela, "SEQUENCIAL_ITEM_PEDIDO = 101"), 0) << tabela;
        EXPECT_EQ(db.count(tabela, "SEQUENCIAL_ITEM_PEDIDO = 100"), 1) << tabela;
    }
}

} // namespace
