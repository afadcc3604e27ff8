// The shipping criteria of a shipment item: adding one saves the item first,
// a new one starts on today's dates, the dialog refuses an incomplete range
// or lot, and a criterion the database made can be neither changed nor
// deleted.

#include "RemessaFixture.h"

#include "RemessaArmazem.h"
#include "U_RemessaArmazemDetalheProdutoCriterioExpedicao.h"

#include "CaseTable.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "cxGrid.h"

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

using DialogoCriterio = TF_RemessaArmazemDetalheProdutoCriterioExpedicao;

// Gives the tests shipment 1, pending, with the saved item 11: product 1, quantity 10, price 20.
// The add test types product 2 instead, which lets its final query tell the two items apart.
class RemessaCriterios : public RemessaFixture
{
public:
    RemessaCriterios()
    {
        Remessa(1, "P");
        Item(11, 1, 1, 10, 20);
    }

    // Writes the row straight to the database, without the dialog, which is how a test gets a
    // criterion with AUTOMATICO set to 1. Callers rely on the fixed dates, 1 to 10 May 2024, in
    // their later checks.
    void Criterio(double id, const char *criterio, bool automatico)
    {
        db.insert("TELVO_VEN.CRITERIO_EXP_REM_ARMAZEM", {{"ID_CRITERIO_EXP_REM_ARMAZEM", num(id)},
                                                         {"ID_REMESSA_ARMAZENAGEM_ITEM", num(11)},
                                                         {"CRITERIO", text(criterio)},
                                                         {"DATA_INICIAL", date(2024, 5, 1)},
                                                         {"DATA_FINAL", date(2024, 5, 10)},
                                                         {"QUANTIDADE", num(4)},
                                                         {"AUTOMATICO", num(automatico ? 1 : 0)}});
    }

    // A criterion button of item 11's window with `acao` run in the dialog
    // it opens (none when `acao` is empty).
    void NoCriterio(const std::function<void(TF_RemessaArmazemDetalheProduto &)> &antes,
                    TSpeedButton *TF_RemessaArmazemDetalheProduto::*botao,
                    const std::function<void(DialogoCriterio &)> &acao)
    {
        // Runs nested: the item window is open while this lambda runs, and the criterion dialog
        // opens and closes inside the button's Click. The dialog's step therefore has to be queued
        // before the Click, and antes runs before the dialog opens.
        ItemPelaJanela(1, &TF_RemessaArmazemDetalhe::btnAlteraProduto,
                       [&](TF_RemessaArmazemDetalheProduto &w) {
                           w.PageControl1->SetActivePage(w.tsCriterios);
                           if (antes)
                               antes(w);
                           ModalScript dialogo;
                           if (acao)
                               dialogo.Then([&](TForm &f) { acao(dynamic_cast<DialogoCriterio &>(f)); });
                           (w.*botao)->Click();
                           // A step still pending here means the expected dialog did not open;
                           // without this check the expectations inside acao would be skipped
                           // unnoticed. With an empty acao nothing was queued, so the count is
                           // zero from the start.
                           EXPECT_EQ(dialogo.Pending(), 0);
                           Sai(w);
                       });
    }
};

} // namespace

// A new item is saved, with every check of the save, before its criterion.
TEST_F(RemessaCriterios, AddingSavesTheNewItemFirstAndStartsOnToday)
{
    // Lets the typed price of 15 stand: with this flag the item's price is left to the user.
    db.exec("UPDATE TELVO_VEN.TIPO_TABELA SET PERMITIR_ALTERAR_PRECO = 1");
    ItemPelaJanela(1, &TF_RemessaArmazemDetalhe::btnAdicionaProduto, [&](TF_RemessaArmazemDetalheProduto &w) {
        TypeOver(w.edtProduto, QStringLiteral("0502"));
        TypeOver(w.edtQuantidade, QStringLiteral("8"));
        TypeOver(w.edtValorUnitario, QStringLiteral("15"));
        w.PageControl1->SetActivePage(w.tsCriterios);
        ModalScript dialogo;
        dialogo.Then([&](TForm &f) {
            auto &c = dynamic_cast<DialogoCriterio &>(f);
            // Counted while the dialog is still open and before its own save, so a match proves
            // that B_Adiciona stored the item on its way to the dialog. A check after the dialog
            // would not show the order.
            EXPECT_EQ(
                db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM", "SEQUENCIAL_PRODUTO = 2 AND QUANTIDADE = 8"),
                1)
                << "the item was saved first";
            EXPECT_TRUE(c.pnlDatas->Visible());
            EXPECT_FALSE(c.pnlLote->Visible());
            EXPECT_EQ(c.edtDataInicial->Date().DatePart(), Date().DatePart()) << "the local clock's day";
            EXPECT_EQ(c.edtDataFinal->Date().DatePart(), Date().DatePart());
            TypeOver(c.edtQuantidade, QStringLiteral("8"));
            c.B_Grava->Click();
        });
        w.B_Adiciona->Click();
        EXPECT_EQ(w.Q_CriterioExpedicao->RecordCount(), 1) << "the criteria were read again";
        EXPECT_EQ(w.MainTable->State(), dsEdit) << "the item is back in edit";
        Sai(w);
    });
    // The dates were left as the dialog set them, hence the same day in both columns. TRUNC
    // removes a time part, NVL reads a null AUTOMATICO as 0, and the subquery ties the criterion
    // to the new item with product 2 rather than to item 11.
    EXPECT_EQ(
        db.count(
            "TELVO_VEN.CRITERIO_EXP_REM_ARMAZEM",
            "CRITERIO = 'P' AND NUMERO_LOTE IS NULL AND QUANTIDADE = 8 AND USUARIO_CRIACAO = 'TESTE' AND "
            "NVL(AUTOMATICO, 0) = 0 AND TRUNC(DATA_INICIAL) = TRUNC(DATA_FINAL) AND "
            "ID_REMESSA_ARMAZENAGEM_ITEM IN (SELECT ID_REMESSA_ARMAZENAGEM_ITEM FROM "
            "TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM WHERE SEQUENCIAL_PRODUTO = 2)"),
        1);
}

TEST_F(RemessaCriterios, AnItemThatFailsItsChecksOpensNoCriterion)
{
    ItemPelaJanela(1, &TF_RemessaArmazemDetalhe::btnAlteraProduto, [&](TF_RemessaArmazemDetalheProduto &w) {
        TypeOver(w.edtQuantidade, QStringLiteral("0"));
        w.PageControl1->SetActivePage(w.tsCriterios);
        // No step is queued because no dialog may open: the quantity of 0 stops the item's save,
        // the warning takes the queued mrOk, and EAbort ends the click before a criterion is
        // reached.
        ModalScript nenhum;
        dialogs.Answer(mrOk);
        EXPECT_THROW(w.B_Adiciona->Click(), EAbort);
        EXPECT_EQ(
            dialogs.Texts().last(),
            QStringLiteral("ATENÇÃO! A quantidade do item deverá ser maior que ZERO. Por favor verifique."));
        EXPECT_EQ(w.PageControl1->ActivePage(), w.tsGeral) << "the refusal shows its field";
        Sai(w);
    });
    EXPECT_EQ(db.count("TELVO_VEN.CRITERIO_EXP_REM_ARMAZEM"), 0);
}

TEST_F(RemessaCriterios, ALotCriterionNeedsItsLotAndKeepsNoDates)
{
    // The radio button is set before the click because it decides which panel the dialog shows:
    // the lot panel here, the date panel in the add test above, where the choice was left alone.
    NoCriterio([](TF_RemessaArmazemDetalheProduto &w) { w.RbNumeroLote->SetChecked(true); },
               &TF_RemessaArmazemDetalheProduto::B_Adiciona,
               [&](DialogoCriterio &c) {
                   EXPECT_FALSE(c.pnlDatas->Visible());
                   EXPECT_TRUE(c.pnlLote->Visible());
                   // Answers the warning of the first save, which has no lot and leaves the dialog
                   // open with the focus on the lot field. The second save, with the lot typed, is
                   // expected to raise no box and to close the dialog, so no Sai follows.
                   dialogs.Answer(mrOk);
                   c.B_Grava->Click();
                   EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("Número do Lote dev ser Preenchido."));
                   EXPECT_TRUE(c.isVisible());
                   EXPECT_TRUE(c.edtNumeroLote->Focused());
                   TypeOver(c.edtNumeroLote, QStringLiteral("L-2024-05"));
                   c.B_Grava->Click();
               });
    EXPECT_EQ(
        db.count(
            "TELVO_VEN.CRITERIO_EXP_REM_ARMAZEM",
            "CRITERIO = 'L' AND NUMERO_LOTE = 'L-2024-05' AND DATA_INICIAL IS NULL AND DATA_FINAL IS NULL"),
        1);
}

namespace {

// One way to fill the two dates wrongly, with the message and the field that the refusal must
// focus. foco is a pointer to member, so the table can name the field before a dialog exists.
struct DatasCriterioCase : casetable::NamedCase
{
    bool inicial, final;
    int diasFinal; // the final date's distance from the initial one
    const char *recusa;
    TDateEdit *DialogoCriterio::*foco;
};

class RemessaDatasCriterio : public RemessaCriterios, public ::testing::WithParamInterface<DatasCriterioCase>
{
};

} // namespace

TEST_P(RemessaDatasCriterio, TheDialogRefusesAnIncompleteOrReversedRange)
{
    const DatasCriterioCase &c = GetParam();
    NoCriterio({}, &TF_RemessaArmazemDetalheProduto::B_Adiciona, [&](DialogoCriterio &d) {
        const TDateTime dia = TDateTime::EncodeDate(2024, 5, 20);
        // Both dates get a value first, and the case then empties one or shifts the final one.
        // With diasFinal at -1 the range is 20 May to 19 May 2024, the reversed case; at 0 both
        // are 20 May and the missing date is what gets refused.
        d.edtDataInicial->SetDate(dia);
        d.edtDataFinal->SetDate(dia + c.diasFinal);
        if (!c.inicial)
            d.edtDataInicial->Clear();
        if (!c.final)
            d.edtDataFinal->Clear();
        dialogs.Answer(mrOk);
        d.B_Grava->Click();
        // An ASSERT, since the lines below index the first message and would read past the end of
        // an empty list.
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Information);
        EXPECT_EQ(dialogs.Texts()[0], QString::fromUtf8(c.recusa));
        EXPECT_TRUE((d.*c.foco)->Focused());
        EXPECT_TRUE(d.isVisible());
        Sai(d);
    });
    EXPECT_EQ(db.count("TELVO_VEN.CRITERIO_EXP_REM_ARMAZEM"), 0);
}

INSTANTIATE_TEST_SUITE_P(Datas, RemessaDatasCriterio,
                         ::testing::Values(DatasCriterioCase{{"NoInitialDate"},
                                                             false,
                                                             true,
                                                             0,
                                                             "Data Inicial Deve Ser Preenchida.",
                                                             &DialogoCriterio::edtDataInicial},
                                           DatasCriterioCase{{"NoFinalDate"},
                                                             true,
                                                             false,
                                                             0,
                                                             "Data Final Deve Ser Preenchida.",
                                                             &DialogoCriterio::edtDataFinal},
                                           DatasCriterioCase{{"FinalBeforeInitial"},
                                                             true,
                                                             true,
                                                             -1,
                                                             "Data Inicial Deve Ser Menor Que a Data Final",
                                                             &DialogoCriterio::edtDataInicial}),
                         casetable::CaseName);

TEST_F(RemessaCriterios, ACriterionTheDatabaseMadeCanBeNeitherChangedNorDeleted)
{
    Criterio(5, "P", true);
    // Both buttons are tried on the same row, which works because neither may touch it. The empty
    // acao states that no criterion dialog is scripted, and the mrYes queued in each round closes
    // the refusal, whose single button is Yes.
    for (const auto &[botao, texto] :
         {std::pair{&TF_RemessaArmazemDetalheProduto::B_Altera,
                    "Critério de Expedição incluido automaticamente, não será possível Alterar !"},
          std::pair{&TF_RemessaArmazemDetalheProduto::B_Exclui,
                    "Critério de Expedição incluido automaticamente, não será possível Excluir !"}}) {
        dialogs.Answer(mrYes);
        NoCriterio({}, botao, {});
        EXPECT_EQ(dialogs.Texts().last(), QString::fromUtf8(texto));
        EXPECT_EQ(dialogs.Messages().back().buttons, std::vector<int>{mrYes}) << "a single Yes button";
    }
    EXPECT_EQ(db.count("TELVO_VEN.CRITERIO_EXP_REM_ARMAZEM",
                       "ID_CRITERIO_EXP_REM_ARMAZEM = 5 AND "
                       "DATA_FINAL = TO_DATE('2024-05-10', 'YYYY-MM-DD')"),
              1);
}

TEST_F(RemessaCriterios, ATypedCriterionIsChangedWithItsDatesAndDeleted)
{
    Criterio(5, "V", false);
    NoCriterio([](TF_RemessaArmazemDetalheProduto &w) { w.RbDataValidade->SetChecked(true); },
               &TF_RemessaArmazemDetalheProduto::B_Altera,
               [&](DialogoCriterio &c) {
                   // The dialog must open on the stored dates, not on today's as for a new
                   // criterion. Moving the final date from the 10th to the 12th then gives the
                   // save a change that the query below can find.
                   EXPECT_EQ(c.edtDataInicial->Date(), TDateTime::EncodeDate(2024, 5, 1));
                   EXPECT_EQ(c.edtDataFinal->Date(), TDateTime::EncodeDate(2024, 5, 10));
                   c.edtDataFinal->SetDate(TDateTime::EncodeDate(2024, 5, 12));
                   c.B_Grava->Click();
               });
    EXPECT_EQ(db.count("TELVO_VEN.CRITERIO_EXP_REM_ARMAZEM",
                       "CRITERIO = 'V' AND DATA_FINAL = TO_DATE('2024-05-12', 'YYYY-MM-DD')"),
              1);
    dialogs.Answer(mrYes); // "Deseja excluir registro?"
    NoCriterio({}, &TF_RemessaArmazemDetalheProduto::B_Exclui, {});
    EXPECT_EQ(db.count("TELVO_VEN.CRITERIO_EXP_REM_ARMAZEM"), 0);
}

// Another user closed the shipment while a criterion was typed: its save
// finds it inside the transaction and writes nothing.
TEST_F(RemessaCriterios, ACriterionOfAShipmentAnotherUserClosedIsNotSaved)
{
    db.addUser("OUTRO", "outra");
    NoCriterio({}, &TF_RemessaArmazemDetalheProduto::B_Adiciona, [&](DialogoCriterio &c) {
        TypeOver(c.edtQuantidade, QStringLiteral("3"));
        // A second connection changes the state while the dialog is open, so the windows were
        // opened on the pending state. A check made when opening would pass; the refusal has to
        // come from a fresh look during the save.
        db.connect("OUTRO", "outra")
            ->prepare(
                "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'F' WHERE ID_REMESSA_ARMAZENAGEM = 1")
            ->execute();
        EXPECT_THROW(c.B_Grava->Click(), remessa::RecusaRemessa);
        EXPECT_TRUE(c.isVisible());
        Sai(c);
    });
    EXPECT_EQ(db.count("TELVO_VEN.CRITERIO_EXP_REM_ARMAZEM"), 0);
}
