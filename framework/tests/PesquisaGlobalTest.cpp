/*
 * Drives the search window with real key presses and clicks against a customer table. The fixture
 * gives the window a SELECT whose LIKE takes the :WordSearch parameter, and the window itself
 * fills that parameter from the typed text. Each test queues its steps with script.Then before it
 * calls window->Open(), since the steps run while Open is still waiting for the window to close.
 * What Open returned and what GetResults kept are checked after that.
 */
#include "SearchFixture.h"

#include "DBGrids.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "U_PesquisaGlobal.h"

#include <QHeaderView>
#include <QTest>

#include <memory>

namespace {

class PesquisaGlobalTest : public SearchFixture
{
protected:
    PesquisaGlobalTest()
    {
        AddCustomers();
        window->Query.SQL->SetText(
            QStringLiteral("SELECT NOME \"NOME\", CODIGO \"CODIGO\" FROM TELVO.TESTE_CLIENTE "
                           "WHERE UPPER(NOME) LIKE :WordSearch"));
        // Result fields count from 1, so 2 makes Open return CODIGO, the second column;
        // GetResults(1) is then NOME.
        window->ResultField = 2;
        window->WordSearch = true;
    }
    void ClickTitle(int section)
    {
        QHeaderView *header = window->DBGrid1->horizontalHeader();
        // The click goes to the viewport, the child widget that receives a header's mouse events.
        // The section's left edge plus 5 pixels, at half the height, lands inside the title.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    }
    QString FirstName()
    {
        // Moves the query's current row to the top, so a test that relies on the selected row must
        // not call this in between.
        window->Query.First();
        return window->Query.Fields(0)->AsString();
    }

    FormPtr<TF_PesquisaGlobal> window{CreateForm<TF_PesquisaGlobal>(nullptr)};
};

TEST_F(PesquisaGlobalTest, BindsTheTypedTextAndKeepsTheChosenRowForGetResults)
{
    script.Then([this](TForm &) {
        EXPECT_TRUE(window->Panel1->Visible());
        EXPECT_EQ(window->Query.RecordCount(), 5); // empty word: "%%"
        Type(QStringLiteral("joão"));
        PressKey(Qt::Key_Return); // binds, reopens, moves to the rows
        EXPECT_EQ(window->Query.ParamByName(QStringLiteral("WordSearch"))->AsString(),
                  QStringLiteral("%JOÃO%"));
        EXPECT_EQ(window->Query.RecordCount(), 3);
        // The "starts with" option drops the leading wildcard: "joão" is bound as "JOÃO%" instead
        // of "%JOÃO%". The upper case matches the UPPER(NOME) in the SELECT.
        window->RadioIniciado->SetChecked(true);
        window->B_Pesquisa->Click();
        EXPECT_EQ(window->Query.ParamByName(QStringLiteral("WordSearch"))->AsString(),
                  QStringLiteral("JOÃO%"));
        window->Query.Last();
        window->B_OK->Click();
    });
    const Variant code = window->Open();
    EXPECT_EQ(code.ToDouble(), 3.0);
    EXPECT_EQ(window->GetResults(1).ToString(), QStringLiteral("João Souza"));
    EXPECT_EQ(window->GetResults(2).ToDouble(), 3.0);
    // The SELECT has two columns, so asking for a third gives a null Variant.
    EXPECT_TRUE(window->GetResults(3).IsNull());
    EXPECT_FALSE(window->Query.Active());
}

TEST_F(PesquisaGlobalTest, ShowEmptiesTheWordAndCancelKeepsTheLastResults)
{
    // Two Returns: the first searches and moves to the rows, the second accepts the current one.
    // This leaves results behind for the second showing to keep.
    script.Then([](TForm &) { PressKey(Qt::Key_Return), PressKey(Qt::Key_Return); });
    window->Open();
    script.Then([this](TForm &) {
        EXPECT_TRUE(window->Word_Search->Text().isEmpty());
        window->B_Cancela->Click();
    });
    EXPECT_TRUE(window->Open().IsNull());
    EXPECT_FALSE(window->GetResults(1).IsNull());
}

TEST_F(PesquisaGlobalTest, WithoutWordSearchThePanelHidesAndF3DoesNothing)
{
    window->WordSearch = false;
    // The parameter goes away together with WordSearch, so the query opens without a bound word
    // and F3 leaves its five rows as they are.
    window->Query.SQL->SetText(QStringLiteral("SELECT NOME, CODIGO FROM TELVO.TESTE_CLIENTE"));
    script.Then([this](TForm &) {
        EXPECT_FALSE(window->Panel1->Visible());
        EXPECT_FALSE(window->Pesquisar1->Enabled());
        PressKey(Qt::Key_F3);
        EXPECT_EQ(window->Query.RecordCount(), 5);
        PressKey(Qt::Key_Escape);
    });
    EXPECT_TRUE(window->Open().IsNull());
}

TEST_F(PesquisaGlobalTest, TitleClickSortsAscendingThenDescendingKeepingTheParameter)
{
    script.Then([this](TForm &) {
        Type(QStringLiteral("o"));
        PressKey(Qt::Key_F3);
        ClickTitle(0);
        EXPECT_TRUE(window->Query.SQL->Text().trimmed().endsWith(
            QStringLiteral("order by \"NOME\" ASC /* ORDER ASC */")));
        // The order is by character code, upper case before lower: "JOÃO DA SILVA" comes first
        // when ascending, and "joão pereira" comes first once the second click reverses it.
        EXPECT_EQ(FirstName(), QStringLiteral("JOÃO DA SILVA"));
        ClickTitle(0);
        EXPECT_TRUE(window->Query.SQL->Text().trimmed().endsWith(
            QStringLiteral("order by \"NOME\" DESC /* ORDER DESC */")));
        EXPECT_EQ(FirstName(), QStringLiteral("joão pereira"));
        EXPECT_EQ(window->Query.RecordCount(), 4); // the bound word still filters
        PressKey(Qt::Key_Escape);
    });
    window->Open();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PesquisaGlobalTest, FailedSortShowsErroNoFiltroAndReopensTheOldText)
{
    // The first "order by" is inside a literal: cutting there breaks the text.
    const QString sql = QStringLiteral("SELECT NOME \"NOME\" FROM TELVO.TESTE_CLIENTE "
                                       "WHERE NOME <> 'order by x' AND UPPER(NOME) LIKE :WordSearch");
    window->Query.SQL->SetText(sql);
    // The answer must be queued before the click, because the failed sort opens its message box
    // inside ClickTitle.
    dialogs.Answer(mrOk);
    script.Then([this, sql](TForm &) {
        ClickTitle(0);
        EXPECT_EQ(window->Query.SQL->Text().trimmed(), sql);
        EXPECT_TRUE(window->Query.Active());
        EXPECT_EQ(window->Query.RecordCount(), 5);
        PressKey(Qt::Key_Escape);
    });
    window->Open();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("Erro no filtro!"));
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Error);
    EXPECT_TRUE(errors.isEmpty()); // stops silently
}

} // namespace
