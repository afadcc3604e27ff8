// The item window as a user reaches it from the order record window: its
// layout, the locking by the order's state, Enter, and the save paths.

#include "ItemFixture.h"

#include "CaseTable.h"
#include "ComCtrls.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

class JanelaItem : public ItemFixture
{
};

TEST_F(JanelaItem, ChangedItemShowsItsFormAndRenders)
{
    Item(1, 7, "P", 25, 39.9);
    pedido.Abre();
    pedido.Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        ProcessPending();
        EXPECT_EQ(w.Caption(), "Detalhe Itens");
        EXPECT_EQ(w.DBTextNome->Caption(), "Picanha resfriada");
        EXPECT_EQ(w.MainTable->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString(), "P") << "KG opens as P";
        EXPECT_EQ(w.lbDescMedia->Caption(), "Unidade Média :");
        EXPECT_EQ(w.lbMedia->Caption(), "17");
        EXPECT_FALSE(w.Codigo_Produto->Enabled());
        EXPECT_TRUE(w.DBEdit2->Focused());
        w.grab().save(QStringLiteral("item_pedido_alteracao.png"));
        w.MainTable->Cancel();
        w.B_Sair->Click();
    });
    EXPECT_TRUE(pedido.Inseriu);
    EXPECT_EQ(dialogs.Texts().size(), 0);
}

} // namespace
