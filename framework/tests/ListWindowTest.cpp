/*
 * Drives a list window, and the detail and filter dialogs it opens, against a test database. Rows
 * and rights are set up before the list is shown, then the tests act on it through clicks, key
 * presses and title handlers. Because the click that opens a modal dialog returns only after the
 * dialog has closed, the dialog's steps are queued in a ModalScript beforehand. Results are read
 * from the list's MainTable, both as SQL text and as the rows the query returns. The filter tests
 * share four rows from FilterFixture and follow the criteria between the dialog's Q_Criterio and
 * the list's Q_Criterio_Filtro2.
 */
#include "WindowFixture.h"

#include "C_FiltroGlobal2.h"
#include "FormAtual.h"

#include "ExtCtrls.h"
#include "Menus.h"
#include "TClientDataSet.h"
#include "DataSetModel.h"
#include "cxGrid.h"

#include <QHeaderView>

#include <QTest>

#include <set>

namespace {

using ListWindow = WindowFixture;

// Walks the query from the first row to Eof and so leaves its cursor at the end. The set drops row
// order and repeated IDs, so callers compare only which rows are there.
std::set<int> Ids(TQuery &query)
{
    std::set<int> ids;
    query.First();
    while (!query.Eof()) {
        ids.insert(query.FieldByName("ID")->AsInteger());
        query.Next();
    }
    return ids;
}

// The optional rights are denials: 1 forbids the action, while 0, 2 and null all leave it allowed.
// The last four fields are the expected enabled states, shared by a button and its menu item.
struct ListButtonCase
{
    const char *name;
    std::optional<int> noInsert;
    std::optional<int> noDelete;
    bool withRow;
    bool novo, altera, exclui, print;
};

class ListButtons : public WindowFixture, public ::testing::WithParamInterface<ListButtonCase>
{
};

// Checks each button together with its menu item, so that the two ways to one action cannot drift
// apart.
TEST_P(ListButtons, FollowRightsAndData)
{
    const ListButtonCase &c = GetParam();
    if (c.withRow)
        AddItem(1, "UM");
    Rights(c.noInsert, 1, c.noDelete); // without the update right the list still offers a change
    TF_TesteLista &l = ShowList();
    EXPECT_EQ(l.B_Novo->Enabled(), c.novo);
    EXPECT_EQ(l.Novo1->Enabled(), c.novo);
    EXPECT_EQ(l.B_Altera->Enabled(), c.altera);
    EXPECT_EQ(l.Altera1->Enabled(), c.altera);
    EXPECT_EQ(l.B_Exclui->Enabled(), c.exclui);
    EXPECT_EQ(l.Exclui1->Enabled(), c.exclui);
    EXPECT_EQ(l.B_Print->Enabled(), c.print);
    EXPECT_EQ(l.Imprime1->Enabled(), c.print);
}

// Only the value 1 takes an action away, which is why TwoAllows and NullRights expect the same as
// AllAllowed. With no row, a new record is still offered, but change, delete and print have
// nothing to work on and are disabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListButtons,
    ::testing::Values(ListButtonCase{"AllAllowed", 0, 0, true, true, true, true, true},
                      ListButtonCase{"NullRights", std::nullopt, std::nullopt, true, true, true, true, true},
                      ListButtonCase{"NoInsert", 1, 0, true, false, true, true, true},
                      ListButtonCase{"NoDelete", 0, 1, true, true, true, false, true},
                      ListButtonCase{"TwoAllows", 2, 2, true, true, true, true, true},
                      ListButtonCase{"EmptyList", 0, 0, false, true, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Insert and delete are denied while change stays allowed. The row count catches a delete that
// gets past the disabled button, and the empty message list shows that the keys are ignored
// silently.
TEST_F(ListWindow, ForbiddenShortcutsDoNothing)
{
    AddItem(1, "UM");
    Rights(1, 0, 1);
    TF_TesteLista &l = ShowList();
    // The shortcuts are pressed with the focus in the grid, where a user would be when typing
    // them.
    l.G_Lista->SetFocus();
    PressKey(Qt::Key_Insert);
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    ProcessPending();
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), 1);
    EXPECT_TRUE(dialogs.Messages().empty());
}

// Starts from an empty list, where change is disabled, and expects the buttons to follow the data
// as soon as the detail window has saved, without reopening the list.
TEST_F(ListWindow, FirstSavedRecordEnablesChangeDeleteAndPrint)
{
    TF_TesteLista &l = ShowList();
    ASSERT_FALSE(l.B_Altera->Enabled());
    ModalScript script;
    // Queued before the click on B_Novo, since that click does not return until the detail window
    // is done.
    script.Then([&](TForm &) {
        TypeInto(l.Detalhe->E_Nome, "PRIMEIRO");
        l.Detalhe->B_Grava->Click();
    });
    l.B_Novo->Click();
    EXPECT_TRUE(l.B_Altera->Enabled());
    EXPECT_TRUE(l.B_Exclui->Enabled());
    EXPECT_TRUE(l.B_Print->Enabled());
    EXPECT_TRUE(l.Imprime1->Enabled());
}

// The rows are stored so that ID order gives B first and NOME order gives A first. After two
// clicks A still leads, so here the second click neither reverses the order nor adds another
// clause.
TEST_F(ListWindow, TwoTitleClicksLeaveOneOrderBy)
{
    AddItem(1, "B");
    AddItem(2, "A");
    TF_TesteLista &l = ShowList();
    TColumn *nome = l.G_Lista->Columns()->Add();
    nome->SetFieldName("NOME");
    l.CliqueTitulo(nome);
    l.CliqueTitulo(nome);
    EXPECT_EQ(l.MainTable->SQL->Text().count("\nORDER BY "), 1);
    EXPECT_EQ(l.MainTable->SQL->Text().count("/* Clausula WHERE */"), 1);
    l.MainTable->First();
    EXPECT_EQ(l.MainTable->FieldByName("NOME")->AsString(), "A");
}

TEST_F(ListWindow, ShowRecordsTheWindowAsTheCurrentForm)
{
    // Registers another name first, so the final check can pass only if showing the list replaces
    // it.
    RegistraFormAtual("F_Outra");
    lista = CreateForm<TF_TesteLista>();
    lista->SetName("F_TesteLista");
    ShowAndActivate(*lista);
    EXPECT_EQ(NomeFormAtual(), "F_TesteLista");
}

// The list sorted by clicks on the titles of a grid-pack view: the query
// sorts, the view shows its order and the second click reverses it.
TEST_F(ListWindow, SecondTitleClickOnAViewReversesTheOrder)
{
    AddItem(1, "B");
    AddItem(2, "A");
    db.insert("TELVO.TESTE_ITEM", {{"ID", testdb::num(3)}});
    AddItem(4, "C");
    TF_TesteLista &l = ShowList();
    auto *grid = new TcxGrid(&l, &l);
    grid->SetAlign(alClient);
    auto *view = new TcxGridDBTableView(grid, &l);
    view->SetDataSource(l.DS_MainTable);
    view->CreateColumn()->SetFieldName("ID");
    TcxGridDBColumn *nome = view->CreateColumn();
    nome->SetFieldName("NOME");
    // The view only reports the click; the list's handler does the sorting. The lambda holds the
    // list by reference, so the list has to outlive the view.
    view->OnColumnHeaderClick = [&](TcxGridDBTableView *v, TcxGridDBColumn *c) {
        l.CliqueTituloCxGrid(v, c);
    };
    grid->Widget()->show();
    ProcessPending();
    view->setFocus();
    view->SetFocusedColumn(view->Columns(0)); // the click sorts the clicked title, not the focused one

    auto clickTitle = [&] {
        // Clicks the real header instead of calling the handler, so the view's own click handling
        // is covered too. The section is looked up from the column, and the point lies 5 pixels
        // inside its left edge at half height.
        QHeaderView *header = view->horizontalHeader();
        const int section = view->ModelIndexOf(nome);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
        ProcessPending();
    };
    // Reads column 0 of the view's model, which is ID because that column was created first. This
    // gives the order on screen, which could differ from the query's order if the view sorted by
    // itself.
    auto shownIds = [&] {
        QStringList ids;
        for (int row = 0; row < view->Model()->rowCount(); ++row)
            ids << view->Model()->index(row, 0).data().toString();
        return ids;
    };
    // Ascending NOME gives A, B, C and then the row without a name, hence IDs 2, 1, 4, 3. The
    // second click gives the exact reverse, with the null first. The third returns to ascending
    // and must still leave a single ORDER BY.
    clickTitle();
    EXPECT_EQ(l.MainTable->SQL->Lines().last(), "ORDER BY \"NOME\" ASC");
    EXPECT_EQ(nome->SortOrder(), soAscending);
    EXPECT_EQ(shownIds(), (QStringList{"2", "1", "4", "3"})) << "the view keeps the query's order, NULL last";
    clickTitle();
    EXPECT_EQ(l.MainTable->SQL->Lines().last(), "ORDER BY \"NOME\" DESC");
    EXPECT_EQ(nome->SortOrder(), soDescending);
    EXPECT_EQ(shownIds(), (QStringList{"3", "4", "1", "2"}));
    clickTitle();
    EXPECT_EQ(l.MainTable->SQL->Lines().last(), "ORDER BY \"NOME\" ASC");
    EXPECT_EQ(l.MainTable->SQL->Text().count("\nORDER BY "), 1);
}

// Criteria rows as the user fills them in the filter window.
using Linhas = std::vector<Criterio>;

// Appends to whatever rows the dialog already holds, so earlier criteria stay in place. An empty
// Conector is not written at all, leaving that field as Append made it; the first criterion of a
// filter uses this.
void Preenche(TF_FiltroGlobal2 &filtro, const Linhas &linhas)
{
    for (const Criterio &c : linhas) {
        filtro.Q_Criterio->Append();
        if (!c.Conector.isEmpty())
            filtro.Q_Criterio->FieldByName("CONECTOR")->SetAsString(c.Conector);
        filtro.Q_Criterio->FieldByName("CAMPO")->SetAsString(c.Campo);
        filtro.Q_Criterio->FieldByName("OPERADOR")->SetAsString(c.Operador);
        filtro.Q_Criterio->FieldByName("VALOR1")->SetAsString(c.Valor1);
        filtro.Q_Criterio->FieldByName("VALOR2")->SetAsString(c.Valor2);
        filtro.Q_Criterio->Post();
    }
}

// Row 3 has no date and row 4 has no name, so comparisons on those fields also show how nulls are
// treated. VALOR rises in steps of 10 from 10 to 40, which lets the boundary operators be told
// apart.
class FilterFixture : public WindowFixture
{
protected:
    FilterFixture()
    {
        AddDated(1, "ABC", 10, testdb::date(2024, 1, 5));
        AddDated(2, "D'AVILA", 20, testdb::date(2024, 1, 20));
        AddDated(3, "XABCX", 30, {});
        AddDated(4, {}, 40, testdb::date(2024, 2, 10));
    }
    void AddDated(double id, std::optional<std::string> name, double value, dbserver::Value date)
    {
        // A name left out is stored as a null and not as an empty text.
        db.insert("TELVO.TESTE_ITEM", {{"ID", testdb::num(id)},
                                       {"NOME", name ? testdb::text(*name) : dbserver::Value()},
                                       {"VALOR", testdb::num(value)},
                                       {"DATA", date}});
    }
    // Runs the filter window with these rows and OK.
    void Filtra(TF_TesteLista &l, const Linhas &linhas)
    {
        // The script must exist before B_Filtro is clicked and live until the click returns. The
        // cast is unchecked and relies on the filter window being the next modal form to open.
        ModalScript script;
        script.Then([&](TForm &form) {
            auto &filtro = static_cast<TF_FiltroGlobal2 &>(form);
            Preenche(filtro, linhas);
            filtro.B_OK1->Click();
        });
        l.B_Filtro->Click();
    }
};

// An empty notInSql turns off the check on the SQL text for that case.
struct OperatorCase
{
    const char *name;
    Linhas linhas;
    std::set<int> ids;
    const char *notInSql; // a typed value that must travel as a parameter
};

class FilterOperators : public FilterFixture, public ::testing::WithParamInterface<OperatorCase>
{
};

// Checks the rows found and also how the query was built: the typed value may not appear in the
// SQL text, and the two closing lines with the order must still be there after the filter has been
// put in.
TEST_P(FilterOperators, NarrowTheListWithBoundValues)
{
    const OperatorCase &c = GetParam();
    TF_TesteLista &l = ShowList();
    Filtra(l, c.linhas);
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Texts().join(" | ").toStdString();
    EXPECT_EQ(Ids(*l.MainTable), c.ids);
    if (*c.notInSql) {
        EXPECT_FALSE(l.MainTable->SQL->Text().contains(QString::fromUtf8(c.notInSql)));
    }
    const QStringList sql = l.MainTable->SQL->Lines();
    EXPECT_EQ(sql.mid(sql.size() - 2),
              (QStringList{"/* Clausula ORDER BY */", "ORDER BY ID"})); // the tail survives
}

// The IDs follow from the four fixture rows. MAIOR 20 gives 3 and 4, and MAIOR IGUAL adds 2.
// INICIADO AB finds ABC but not XABCX, while CONTENDO ABC finds both. The January range takes 5
// and 20 January and leaves out the null date. In DentroTexts the doubled quote stands for one
// apostrophe. NULO ignores the date typed beside it. In the last case row 1 passes both E
// conditions and row 4 enters through OU.
INSTANTIATE_TEST_SUITE_P(
    Operators, FilterOperators,
    ::testing::Values(
        OperatorCase{"IgualWithApostrophe", {{"", "NOME", "IGUAL", "D'AVILA", ""}}, {2}, "AVILA"},
        OperatorCase{"Diferente", {{"", "VALOR", "DIFERENTE", "10", ""}}, {2, 3, 4}, "10"},
        OperatorCase{"Maior", {{"", "VALOR", "MAIOR", "20", ""}}, {3, 4}, "20"},
        OperatorCase{"MaiorIgual", {{"", "VALOR", "MAIOR IGUAL", "20", ""}}, {2, 3, 4}, "20"},
        OperatorCase{"Menor", {{"", "VALOR", "MENOR", "20", ""}}, {1}, "20"},
        OperatorCase{"MenorIgual", {{"", "VALOR", "MENOR IGUAL", "20", ""}}, {1, 2}, "20"},
        OperatorCase{"Iniciado", {{"", "NOME", "INICIADO", "AB", ""}}, {1}, "AB%"},
        OperatorCase{"Finalizado", {{"", "NOME", "FINALIZADO", "BCX", ""}}, {3}, "BCX"},
        OperatorCase{"Contendo", {{"", "NOME", "CONTENDO", "ABC", ""}}, {1, 3}, "ABC"},
        OperatorCase{"EntreDatas", {{"", "DATA", "ENTRE", "01/01/2024", "31/01/2024"}}, {1, 2}, "2024"},
        OperatorCase{"DentroNumbers", {{"", "ID", "DENTRO", "1, 3", ""}}, {1, 3}, "3"},
        OperatorCase{"DentroTexts", {{"", "NOME", "DENTRO", "'ABC', 'D''AVILA'", ""}}, {1, 2}, "AVILA"},
        OperatorCase{"Nulo", {{"", "DATA", "NULO", "01/01/2024", ""}}, {3}, ""},
        OperatorCase{"OrBindsWeakerThanAnd",
                     {{"", "VALOR", "MAIOR", "5", ""},
                      {"E", "DATA", "ENTRE", "01/01/2024", "10/01/2024"},
                      {"OU", "VALOR", "IGUAL", "40", ""}},
                     {1, 4},
                     ""}),
    [](const auto &info) { return std::string(info.param.name); });

struct ListInvalidCase
{
    const char *name;
    Criterio linha;
    const char *message;
};

class FilterInvalid : public FilterFixture, public ::testing::WithParamInterface<ListInvalidCase>
{
};

// A rejected criterion must leave three things as they were: the open dialog with its typed row,
// the list's SQL and rows, and the list's stored criteria.
TEST_P(FilterInvalid, KeepsDialogOpenAndListUnchanged)
{
    const ListInvalidCase &c = GetParam();
    TF_TesteLista &l = ShowList();
    // The answer for the error message is queued first, because that message appears during the
    // click on OK.
    dialogs.Answer(mrOk);
    const QString sql = l.MainTable->SQL->Text();
    ModalScript script;
    script.Then([&](TForm &form) {
        auto &filtro = static_cast<TF_FiltroGlobal2 &>(form);
        Preenche(filtro, {c.linha});
        filtro.B_OK1->Click();
        // Lets a pending close take effect before visibility is checked; otherwise a closing
        // dialog could still count as open.
        ProcessPending();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(filtro.Q_Criterio->RecordCount(), 1); // the typed row is kept
        // The dialog stays open after the error, so the script has to cancel it for the click on
        // B_Filtro to return.
        filtro.B_Cancela1->Click();
    });
    l.B_Filtro->Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(l.MainTable->SQL->Text(), sql);
    EXPECT_EQ(Ids(*l.MainTable), (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(l.Q_Criterio_Filtro2->RecordCount(), 0);
}

// The date has the right form, but February has no day 31. The last two values would change the
// condition if they were pasted into the SQL, so they must be refused as a number and as a list of
// numbers.
INSTANTIATE_TEST_SUITE_P(Cases, FilterInvalid,
                         ::testing::Values(ListInvalidCase{"InvalidDate",
                                                           {"", "DATA", "IGUAL", "31/02/2024", ""},
                                                           "Data Inválida!\nFormato válido : DD/MM/AAAA"},
                                           ListInvalidCase{"BetweenWithoutSecondNumber",
                                                           {"", "VALOR", "ENTRE", "10", ""},
                                                           "Erro no Critério de Seleção!"},
                                           ListInvalidCase{"NotANumber",
                                                           {"", "VALOR", "IGUAL", "1 OR 1=1", ""},
                                                           "Erro no Critério de Seleção!"},
                                           ListInvalidCase{"MalformedInList",
                                                           {"", "ID", "DENTRO", "1, 2) OR (1=1", ""},
                                                           "Erro no Critério de Seleção!"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Follows one criterion from the dialog to the list, back into a reopened dialog, and out again
// after an edit. VALOR above 15 gives rows 2, 3 and 4, and above 35 only row 4.
TEST_F(FilterFixture, CriteriaGoBackAndForthAndAreForgottenWhenTheListCloses)
{
    TF_TesteLista &l = ShowList();
    Filtra(l, {{"", "VALOR", "MAIOR", "15", ""}});
    EXPECT_EQ(Ids(*l.MainTable), (std::set<int>{2, 3, 4}));
    ASSERT_EQ(l.Q_Criterio_Filtro2->RecordCount(), 1);

    ModalScript script;
    script.Then([&](TForm &form) {
        auto &filtro = static_cast<TF_FiltroGlobal2 &>(form);
        ASSERT_EQ(filtro.Q_Criterio->RecordCount(), 1);
        filtro.Q_Criterio->First();
        EXPECT_EQ(filtro.Q_Criterio->FieldByName("VALOR1")->AsString().trimmed(), "15");
        // A second filter replaces the first instead of adding to it.
        filtro.Q_Criterio->Edit();
        filtro.Q_Criterio->FieldByName("VALOR1")->SetAsString("35");
        filtro.Q_Criterio->Post();
        filtro.B_OK1->Click();
    });
    l.B_Filtro->Click();
    EXPECT_EQ(Ids(*l.MainTable), (std::set<int>{4}));
    EXPECT_EQ(l.MainTable->SQL->Text().count("WHERE"), 2); // the marker comment and one WHERE
    EXPECT_EQ(l.Q_Criterio_Filtro2->FieldByName("VALOR1")->AsString().trimmed(), "35");

    // The same window object is closed and shown again, so the criteria have to be cleared by the
    // window itself and not by building a new one.
    l.Close();
    ShowAndActivate(l);
    EXPECT_EQ(l.Q_Criterio_Filtro2->RecordCount(), 0);
}

// The cancelled row would show at once if it leaked: ABC has VALOR 10, so joined with VALOR above
// 15 it would empty the list.
TEST_F(FilterFixture, CancelKeepsTheEarlierCriteria)
{
    TF_TesteLista &l = ShowList();
    Filtra(l, {{"", "VALOR", "MAIOR", "15", ""}});
    ModalScript script;
    script.Then([&](TForm &form) {
        auto &filtro = static_cast<TF_FiltroGlobal2 &>(form);
        Preenche(filtro, {{"E", "NOME", "IGUAL", "ABC", ""}});
        filtro.B_Cancela1->Click();
    });
    l.B_Filtro->Click();
    EXPECT_EQ(l.Q_Criterio_Filtro2->RecordCount(), 1);
    EXPECT_EQ(Ids(*l.MainTable), (std::set<int>{2, 3, 4}));
}

} // namespace
