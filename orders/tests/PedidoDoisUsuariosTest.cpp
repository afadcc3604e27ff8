// One order open in the record window while another user changes it: the
// header's save writes only what this user changed, and is refused, with the
// window and the typing kept, when the other user changed what the save
// read.

#include "CaseTable.h"
#include "PedidoDetalheFixture.h"
#include "PedidoItensFixture.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "PngPath.h"

#include <QApplication>
#include <QFile>

namespace {

struct DoisUsuariosCase : casetable::NamedCase
{
    const char *outroUsuario; // run and committed by the other user while the window is open
    bool recusado;
    const char *consulta; // what the order holds afterwards
    const char *esperado;
};

class PedidoDoisUsuarios : public PedidoDetalheFixture, public testing::WithParamInterface<DoisUsuariosCase>
{
protected:
    PedidoDoisUsuarios()
    {
        Pedido(10, {.situacao = "A", .fechado = 0});
        Item(100, 10);
        db.addUser("OUTRO", "outra");
    }

    void OutroUsuario(const char *sql) { db.connect("OUTRO", "outra")->prepare(sql)->execute(); }

    std::string Pedido10(const char *coluna)
    {
        return db
            .value(std::string("SELECT ") + coluna + " FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10")
            .bytes;
    }
};

TEST_P(PedidoDoisUsuarios, SaveWritesOnlyItsChangeOrIsRefused)
{
    const DoisUsuariosCase &c = GetParam();
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        Campo("PEDIDO_CLIENTE")->SetAsString(QStringLiteral("PC-77"));
        OutroUsuario(c.outroUsuario);
        dialogs.Answer(mrNo); // "Fechar o pedido?"
        if (!c.recusado) {
            j.B_Grava->Click();
            return;
        }
        dialogs.Answer(mrOk);
        EXPECT_THROW(j.B_Grava->Click(), EAbort);
        EXPECT_TRUE(j.isVisible());
        EXPECT_EQ(lista->MainTable->State(), dsEdit);
        EXPECT_EQ(Campo("PEDIDO_CLIENTE")->AsString(), QStringLiteral("PC-77"));
        dialogs.Answer(mrNo); // leave without saving
        j.B_Sair->Click();
    });
    const QStringList refused = {QStringLiteral("O registro foi alterado por outro usuário. Reabra-o.")};
    EXPECT_EQ(dialogs.Texts().filter(refused.front()), c.recusado ? refused : QStringList());
    EXPECT_EQ(Pedido10(c.consulta), c.esperado);
    EXPECT_EQ(Pedido10("PEDIDO_CLIENTE") == "PC-77", !c.recusado);
}

INSTANTIATE_TEST_SUITE_P(
    Cabecalho, PedidoDoisUsuarios,
    testing::Values(
        DoisUsuariosCase{
            {"BothChangeTheSameColumn"},
            "UPDATE TELVO_VEN.PEDIDO SET PEDIDO_CLIENTE = 'PC-OUTRO' WHERE SEQUENCIAL_PEDIDO = 10",
            true,
            "PEDIDO_CLIENTE",
            "PC-OUTRO"},
        // The cancellation stays: the stale save does not write its columns back.
        DoisUsuariosCase{{"TheOtherCancelsTheOrder"},
                         "BEGIN TELVO_VEN.PKG_PEDIDO.CANCELAR(10, SYSDATE, NULL); END;",
                         true,
                         "SITUACAO",
                         "C"},
        DoisUsuariosCase{{"TheOtherChangesAColumnTheSaveDoesNotWrite"},
                         "UPDATE TELVO_VEN.PEDIDO SET IMPRESSO = 1 WHERE SEQUENCIAL_PEDIDO = 10",
                         false,
                         "TO_CHAR(IMPRESSO)",
                         "1"}),
    casetable::CaseName);

// The refusal as the user sees it, its box pictured.
TEST_F(PedidoDoisUsuarios, RefusedStaleSaveShowsItsBox)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        Campo("PEDIDO_CLIENTE")->SetAsString(QStringLiteral("PC-77"));
        OutroUsuario("BEGIN TELVO_VEN.PKG_PEDIDO.CANCELAR(10, SYSDATE, NULL); END;");
        dialogs.Answer(mrNo).AnswerOnScreen(
            testsupport::PngPath(QStringLiteral("pedido_alterado_por_outro.png")));
        EXPECT_THROW(j.B_Grava->Click(), EAbort);
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
    ASSERT_EQ(dialogs.Messages().size(), 3u);
    EXPECT_EQ(dialogs.Messages()[1].text,
              QStringLiteral("O registro foi alterado por outro usuário. Reabra-o."));
    EXPECT_EQ(dialogs.Messages()[1].icon, DialogIcon::Warning);
    EXPECT_TRUE(QFile::exists(testsupport::PngPath(QStringLiteral("pedido_alterado_por_outro.png"))));
}

// An item changed by another user while it is open in the item window: the
// save of the user's quantity and price is refused with the message, and the
// other user's change stays: the price, compared as it was read, and the
// quantity, read rounded, through the row's version.
struct ItemDoisUsuariosCase : casetable::NamedCase
{
    const char *coluna; // what the other user changed, to 11
};

class ItemDoisUsuarios : public ItensPedido, public testing::WithParamInterface<ItemDoisUsuariosCase>
{
};

TEST_P(ItemDoisUsuarios, AStaleItemSaveIsRefused)
{
    const char *coluna = GetParam().coluna;
    db.addUser("OUTRO", "outra");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_TRUE(j.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(100)));
        NaJanelaItem(j.B_Altera, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            db.connect("OUTRO", "outra")
                ->prepare(std::string("UPDATE TELVO_VEN.ITEM_PEDIDO SET ") + coluna +
                          " = 11 WHERE SEQUENCIAL_ITEM_PEDIDO = 100")
                ->execute();
            dialogs.Answer(mrOk);
            TypeOver(w.DBEdit2, "8");
            TypeOver(w.DBEdit3, "10,00");
            // The refused save keeps the window, the typing and the focus on
            // the price, whose exit would save again: the user empties it to leave.
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.ActiveControl(), w.DBEdit3);
            EXPECT_EQ(j.Q_Item_Pedido->FieldByName("QUANTIDADE")->AsFloat(), 8);
            EXPECT_EQ(j.Q_Item_Pedido->FieldByName("VALOR_UNITARIO")->AsFloat(), 10);
            TypeOver(w.DBEdit3, QString());
            Sai(w);
        });
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
    EXPECT_TRUE(
        dialogs.Texts().contains(QStringLiteral("O registro foi alterado por outro usuário. Reabra-o.")))
        << dialogs.Texts().join("|").toStdString();
    EXPECT_EQ(Gravado(coluna, 100), 11);
    EXPECT_EQ(Gravado("QUANTIDADE", 100) + Gravado("VALOR_UNITARIO", 100), 21) << "nothing of the stale save";
}

INSTANTIATE_TEST_SUITE_P(Itens, ItemDoisUsuarios,
                         testing::Values(ItemDoisUsuariosCase{{"ThePrice"}, "VALOR_UNITARIO"},
                                         ItemDoisUsuariosCase{{"TheQuantity"}, "QUANTIDADE"}),
                         casetable::CaseName);

} // namespace
