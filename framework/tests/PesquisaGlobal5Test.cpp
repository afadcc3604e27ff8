/*
 * Exercises two related customer search windows through typed keys, clicks and their Open() calls.
 * A script queued beforehand plays the user while the window is modal. Open() then returns the
 * result column of the chosen row, or null when the user cancels. In TF_PesquisaGlobal5 a search
 * with a single hit confirms at once, so scripts that go on after a search need several hits or
 * have to check that the window is still modal. TF_PesquisaGlobal2 waits for a second Enter in the
 * rows.
 */
#include "SearchFixture.h"

#include "DBGrids.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "U_PesquisaGlobal2.h"
#include "U_PesquisaGlobal5.h"

#include <QHeaderView>
#include <QTest>

#include <memory>

namespace {

// Field names compared without regard to case: the database may fold them.
QStringList Upper(QStringList names)
{
    for (QString &name : names)
        name = name.toUpper();
    return names;
}

// The quoted aliases keep their accents and letter case, and they are the names that the field
// combo and Names() work with.
const QString Clientes =
    QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\" FROM TELVO.TESTE_CLIENTE ORDER BY CODIGO");

class PesquisaGlobal5Test : public SearchFixture
{
protected:
    PesquisaGlobal5Test() { AddCustomers(); }

    // Result column 1 is the code and default field 2 is the name, both counted from 1. The
    // operator position chooses the comparison; the case table further down uses 1 for begins
    // with, 2 for ends with, 3 for contains and 4 for equal.
    Variant OpenCustomers(int defaultOperator = 3, pgStyle style = pgWordSearch,
                          const QString &sql = Clientes)
    {
        return window->Open(sql, 1, 2, defaultOperator, style, {});
    }
    // Keys go to the focused control, so the word field takes the focus first, and selecting its
    // text makes the new word replace the old one.
    void Search(const QString &text)
    {
        window->Word_Search->SetFocus();
        window->Word_Search->SelectAll();
        Type(text);
        PressKey(Qt::Key_F3);
    }
    // Sections count from 0, so 1 is the name column. The click goes to the header's viewport,
    // where Qt header views take mouse events, just inside the section's left edge and at half its
    // height.
    void ClickTitle(QTableView &grid, int section)
    {
        QHeaderView *header = grid.horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    }
    // Goes back to the first row at the end, so a key pressed afterwards acts on that row and not
    // on the end of the list.
    QStringList Names()
    {
        QStringList names;
        for (window->Query.First(); !window->Query.Eof(); window->Query.Next())
            names << window->Query.FieldByName(QStringLiteral("Nome"))->AsString();
        window->Query.First();
        return names;
    }

    FormPtr<TF_PesquisaGlobal5> window{CreateForm<TF_PesquisaGlobal5>(nullptr)};
};

TEST_F(PesquisaGlobal5Test, OneHitConfirmsAtOnceAndReturnsTheResultFieldColumn)
{
    script.Then([](TForm &) {
        Type(QStringLiteral("souza"));
        PressKey(Qt::Key_Return);
    });
    EXPECT_EQ(OpenCustomers().ToDouble(), 3.0);
    // The query is closed by the time Open() returns, so rows and counts have to be read inside
    // the script.
    EXPECT_FALSE(window->Query.Active());
}

TEST_F(PesquisaGlobal5Test, TwoHitsStayOnTheFirstUntilEnterInTheRows)
{
    script.Then([this](TForm &form) {
        Type(QStringLiteral("joão"));
        PressKey(Qt::Key_Return); // searches, then the rows get the focus
        EXPECT_TRUE(form.Modal());
        EXPECT_EQ(window->Query.RecordCount(), 3);
        EXPECT_EQ(window->Query.RecNo(), 1);
        // The focus decides what Enter does: in the word field it searches, in the rows it
        // confirms. The second Enter therefore returns customer 2, the row reached by Next().
        EXPECT_TRUE(window->DBGrid1->Focused());
        window->Query.Next();
        PressKey(Qt::Key_Return);
    });
    EXPECT_EQ(OpenCustomers().ToDouble(), 2.0);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(PesquisaGlobal5Test, SecondSearchReplacesTheFirstAndATitleClickKeepsIt)
{
    script.Then([this](TForm &) {
        Search(QStringLiteral("a"));
        EXPECT_EQ(window->Query.RecordCount(), 5);
        Search(QStringLiteral("jo"));
        // Every name with "jo" also has an "a", so the count would be 3 even if both conditions
        // applied. The number of WHERE lines below is what shows that the first one was replaced.
        EXPECT_EQ(window->Query.RecordCount(), 3);
        EXPECT_EQ(window->Query.SQL->Lines().filter(QStringLiteral("WHERE")).size(),
                  2); // marker and condition
        ClickTitle(*window->DBGrid1, 1);
        // The names sort by character code, with capitals before small letters: "JO" comes before
        // "Jo", and "jo" comes last.
        EXPECT_EQ(Names(), (QStringList{"JOÃO DA SILVA", "João Souza", "joão pereira"}));
        PressKey(Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenCustomers().IsNull());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PesquisaGlobal5Test, RowidIsHiddenAndNotOfferedAndDefaultFieldCountsIt)
{
    const QString sql =
        QStringLiteral("SELECT ROWID, CODIGO \"Código\", NOME \"Nome\" FROM TELVO.TESTE_CLIENTE");
    script.Then([this](TForm &) {
        EXPECT_EQ(Upper(window->ComboBox1->Items()), (QStringList{"CÓDIGO", "NOME"}));
        // Default field 2 is the code, because ROWID is counted as 1 although it is neither
        // offered nor shown.
        EXPECT_EQ(window->ComboBox1->Text().toUpper(), QStringLiteral("CÓDIGO"));
        EXPECT_TRUE(window->DBGrid1->isColumnHidden(0));
        EXPECT_FALSE(window->DBGrid1->isColumnHidden(1));
        PressKey(Qt::Key_Escape);
    });
    EXPECT_TRUE(window->Open(sql, 2, 2, 3, pgWordSearch, {}).IsNull());
}

TEST_F(PesquisaGlobal5Test, ColumnsTakeTheWidthOfTheirTextsWithinTheWindow)
{
    // Added before opening, so that the long name is among the rows the columns are measured by.
    AddCustomer(6, "FRIGORÍFICO E DISTRIBUIDORA DE CARNES SANTA LUZIA LTDA");
    script.Then([this](TForm &form) {
        TDBGrid *grid = window->DBGrid1;
        const QFontMetrics fm(grid->font());
        const int longest = fm.horizontalAdvance("FRIGORÍFICO E DISTRIBUIDORA DE CARNES SANTA LUZIA LTDA");
        EXPECT_GE(grid->columnWidth(1), longest) << "the longest name is not cut";
        EXPECT_LT(grid->columnWidth(0), grid->columnWidth(1)) << "a short code takes less than a name";
        EXPECT_LE(grid->columnWidth(0) + grid->columnWidth(1), form.Width())
            << "every column within the window";
        PressKey(Qt::Key_Escape);
    });
    OpenCustomers();
}

TEST_F(PesquisaGlobal5Test, ColumnsWiderThanTheWindowShareIt)
{
    // Sixty wide letters ask for more room than the window has. The name column has to shrink,
    // while the code column still fits its own title.
    AddCustomer(6, std::string(60, 'W'));
    script.Then([this](TForm &form) {
        TDBGrid *grid = window->DBGrid1;
        EXPECT_LT(grid->columnWidth(1), QFontMetrics(grid->font()).horizontalAdvance(QString(60, 'W')))
            << "the name gives up space";
        EXPECT_LE(grid->columnWidth(0) + grid->columnWidth(1), form.Width());
        // Measured with the header's font, which may differ from the font of the rows.
        EXPECT_GE(grid->columnWidth(0),
                  QFontMetrics(grid->horizontalHeader()->font()).horizontalAdvance("Código"));
        PressKey(Qt::Key_Escape);
    });
    OpenCustomers();
}

TEST_F(PesquisaGlobal5Test, BoundValuesHoldThroughSearchAndSortAndEndWithTheOpening)
{
    const QString sql = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\" FROM TELVO.TESTE_CLIENTE "
                                       "WHERE ATIVO = :ATIVO ORDER BY CODIGO");
    script.Then([this](TForm &) {
        EXPECT_EQ(Names(), (QStringList{"JOÃO DA SILVA", "João Souza", "MARIA D'ÁGUA"}));
        Search(QStringLiteral("jo"));
        // Three names contain "jo", but customer 2 is inactive. A count of 2 shows that the search
        // kept the caller's condition and its bound value.
        EXPECT_EQ(window->Query.RecordCount(), 2);
        ClickTitle(*window->DBGrid1, 1);
        EXPECT_EQ(Names(), (QStringList{"JOÃO DA SILVA", "João Souza"}));
        EXPECT_TRUE(window->Query.SQL->Text().contains(QStringLiteral(":ATIVO")));
        PressKey(Qt::Key_Escape);
    });
    EXPECT_TRUE(
        window->Open(sql, {{QStringLiteral("ATIVO"), Variant(1)}}, 1, 2, 3, pgWordSearch, {}).IsNull());
    // The values belong to one opening; left behind, they could meet a next statement that has no
    // such parameter.
    EXPECT_EQ(window->Query.ParamCount(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PesquisaGlobal5Test, CancelGivesNull)
{
    script.Then([](TForm &) { PressKey(Qt::Key_Escape); });
    EXPECT_TRUE(OpenCustomers().IsNull());
    // The same window is opened a second time, so this also shows that a cancelled opening leaves
    // it usable.
    script.Then([this](TForm &) { window->B_Cancela->Click(); });
    EXPECT_TRUE(OpenCustomers().IsNull());
}

// One case of letter option, comparison and typed text, with the number of rows expected. The
// radio button is looked up by its component name.
struct CaseOption
{
    const char *name;
    const char *radio;
    const char *text;
    int operatorPosition;
    int hits;
};

class PesquisaGlobal5CaseTest : public PesquisaGlobal5Test, public ::testing::WithParamInterface<CaseOption>
{
};

TEST_P(PesquisaGlobal5CaseTest, FoldsAccentedTextThroughTheColumn)
{
    const CaseOption &c = GetParam();
    // Starts at a count no search can give, so the test fails if the script never runs.
    int hits = -1;
    script.Then([&, this](TForm &form) {
        static_cast<TRadioButton *>(window->FindComponent(QString::fromUtf8(c.radio)))->SetChecked(true);
        Search(QString::fromUtf8(c.text));
        hits = window->Query.RecordCount();
        // A single hit has already confirmed and ended the modal state. Escape is sent only when
        // several rows, or none, keep the window open.
        if (form.Modal())
            PressKey(Qt::Key_Escape);
    });
    OpenCustomers(c.operatorPosition);
    EXPECT_EQ(hits, c.hits);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The first three cases search for the same word. Folding to capitals or small letters finds all
// three João customers, while the identical option finds only "joão pereira". The wildcard case,
// "j%silva" with begins with, matches JOÃO DA SILVA.
INSTANTIATE_TEST_SUITE_P(
    Opcoes, PesquisaGlobal5CaseTest,
    ::testing::Values(CaseOption{"UpperAnyMix", "RadioMaiuscula", "joão", 3, 3},
                      CaseOption{"LowerAnyMix", "RadioMinuscula", "JOÃO", 3, 3},
                      CaseOption{"IdenticalExact", "RadioIdentico", "joão", 3, 1},
                      CaseOption{"UpperBeginsWith", "RadioMaiuscula", "mar", 1, 1},
                      CaseOption{"UpperEndsWith", "RadioMaiuscula", "silva", 2, 1},
                      CaseOption{"ApostropheIsLiteral", "RadioMaiuscula", "d'á", 3, 1},
                      CaseOption{"PercentKeepsItsMeaning", "RadioMaiuscula", "j%silva", 1, 1},
                      CaseOption{"TypedPercentSign", "RadioIdentico", "100%", 3, 1},
                      CaseOption{"EqualComparesTheText", "RadioIdentico", "MARIA D'ÁGUA", 4, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobal5Test, SingleStyleHidesThePanelAndF3DoesNothing)
{
    script.Then([this](TForm &form) {
        EXPECT_FALSE(window->Panel1->Visible());
        EXPECT_FALSE(window->B_Localiza->Visible());
        // F3 must leave the statement as it was. Comparing all its lines would reveal a search
        // even if it happened to list the same rows.
        const QStringList before = window->Query.SQL->Lines();
        PressKey(Qt::Key_F3);
        EXPECT_EQ(window->Query.SQL->Lines(), before);
        EXPECT_TRUE(form.Modal());
        // Moves to customer 5, so the result shows that Enter takes the current row and not simply
        // the first.
        window->Query.Last();
        PressKey(Qt::Key_Return);
    });
    EXPECT_EQ(OpenCustomers(3, pgSingle).ToDouble(), 5.0);
}

TEST_F(PesquisaGlobal5Test, TypedTextAndCaseOptionCarryOverToTheNextOpen)
{
    script.Then([this](TForm &) {
        Type(QStringLiteral("mar"));
        window->RadioMinuscula->SetChecked(true);
        PressKey(Qt::Key_Escape);
    });
    OpenCustomers();
    script.Then([this](TForm &) {
        EXPECT_EQ(window->Word_Search->Text(), QStringLiteral("mar"));
        // The carried-over word comes up fully selected, so typing at once replaces it.
        EXPECT_EQ(window->Word_Search->SelText(), QStringLiteral("mar"));
        EXPECT_TRUE(window->RadioMinuscula->Checked());
        EXPECT_TRUE(window->B_Localiza->Enabled());
        // The single hit confirms the window, so this script needs no closing key. The lower-case
        // option has to survive as well, since "mar" would not match the capitals of MARIA under
        // the identical one.
        window->B_Localiza->Click(); // lower-case "mar" finds "MARIA D'ÁGUA" alone
    });
    EXPECT_EQ(OpenCustomers().ToDouble(), 4.0);
}

TEST_F(PesquisaGlobal5Test, SearchButtonFollowsTheWordField)
{
    script.Then([this](TForm &) {
        // The field is emptied first so that the button is seen to go off and then on again with
        // the first letter.
        window->Word_Search->Clear();
        EXPECT_FALSE(window->B_Localiza->Enabled());
        Type(QStringLiteral("x"));
        EXPECT_TRUE(window->B_Localiza->Enabled());
        PressKey(Qt::Key_Escape);
    });
    OpenCustomers();
}

TEST_F(PesquisaGlobal5Test, ErrorOfTheCallersQueryRaisesBeforeTheWindowShows)
{
    // No script is queued, because the error has to leave Open() before there is a window to act
    // in.
    EXPECT_ANY_THROW(OpenCustomers(3, pgWordSearch, QStringLiteral("SELECT * FROM TELVO.NAO_EXISTE")));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PesquisaGlobal5Test, OrderFieldSortsAtOpening)
{
    script.Then([this](TForm &) {
        EXPECT_EQ(Names().first(), QStringLiteral("JOÃO DA SILVA"));
        // This is the check that proves the sort: in code order the last name would be PEDRO 100%
        // CARNES. The first name is the same in both orders.
        EXPECT_EQ(Names().last(), QStringLiteral("joão pereira"));
        PressKey(Qt::Key_Escape);
    });
    // The spaces around the field name are deliberate; the opening has to sort by Nome in spite of
    // them.
    window->Open(Clientes, 1, 2, 3, pgWordSearch, QStringLiteral(" Nome "));
}

class PesquisaGlobal2Test : public SearchFixture
{
protected:
    PesquisaGlobal2Test() { AddCustomers(); }
    FormPtr<TF_PesquisaGlobal2> window{CreateForm<TF_PesquisaGlobal2>(nullptr)};
};

// Shows where this window differs from the other one: ROWID is offered and visible, position 1
// already means "Contendo", and a single hit waits for the user.
TEST_F(PesquisaGlobal2Test, ListsRowidStartsOnContendoAndOneHitDoesNotConfirm)
{
    const QString sql =
        QStringLiteral("SELECT ROWID, CODIGO \"Código\", NOME \"Nome\" FROM TELVO.TESTE_CLIENTE");
    script.Then([this](TForm &form) {
        EXPECT_EQ(Upper(window->ComboBox1->Items()), (QStringList{"ROWID", "CÓDIGO", "NOME"}));
        EXPECT_EQ(window->ComboBox2->Text(), QStringLiteral("Contendo"));
        EXPECT_FALSE(window->DBGrid1->isColumnHidden(0));
        // The combo counts from 0, so 2 is NOME. The opening asked for field 2 counted from 1,
        // which is the code, and "souza" has to be looked for in the names.
        window->ComboBox1->SetItemIndex(2);
        Type(QStringLiteral("souza"));
        PressKey(Qt::Key_Return);
        EXPECT_TRUE(form.Modal());
        EXPECT_EQ(window->Query.RecordCount(), 1);
        PressKey(Qt::Key_Return); // in the rows: confirms
    });
    // Result field 2 counts ROWID as 1, so the value returned is the code of customer 3.
    EXPECT_EQ(window->Open(sql, 2, 2, 1, pgWordSearch).ToDouble(), 3.0);
}

} // namespace
