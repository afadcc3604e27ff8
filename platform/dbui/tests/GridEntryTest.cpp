// Data entry on the table view: the new-row line appends a record (only
// with appending on), Down on the last row appends too, the focused
// column's change reports both columns, and a key handler on the view can
// swallow a key.

#include "CaseTable.h"
#include "DBFixture.h"
#include "DataSetModel.h"
#include "FormDriver.h"
#include "Menus.h"
#include "ScriptedDialogs.h"
#include "TField.h"
#include "cxGrid.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <tuple>

namespace {

// The cell editor in sight (a closed one is hidden before it goes).
QLineEdit *ShownEditor(QWidget *view)
{
    // Editors that are closed but not yet deleted are still children of the view, so the
    // visibility test is what tells them apart. Returns null when no cell is being edited.
    for (QLineEdit *e : view->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Two orders in a view with the new-row line on and appending left as it is by default. Tests
// address the columns by index: 0 is ID, 1 is NOME, 2 is VALOR.
class GridEntry : public DBFixture
{
protected:
    GridEntry()
    {
        AddOrder(1, "Carne", 100, 1, "PR");
        AddOrder(2, "Frango", 20.5, 0, "TE");
        OpenOrders();
        grid = new TcxGrid(&form);
        grid->SetBounds(0, 0, 480, 300);
        view = new TcxGridDBTableView(grid, &form);
        view->SetDataSource(&source);
        for (const char *f : {"ID", "NOME", "VALOR"})
            view->CreateColumn()->SetFieldName(f);
        view->SetNewItemRow(true);
        view->SetNewItemRowInfoText(QStringLiteral("Clique aqui para incluir um novo registro"));
        ShowForm();
    }

    void ClickNewItemRow()
    {
        // The strip is a widget of its own, so the click goes to it and not to the view's
        // viewport.
        QTest::mouseClick(view->NewItemRowStrip(), Qt::LeftButton, {},
                          view->NewItemRowStrip()->rect().center());
        ProcessPending();
    }

    // Opens the first row's name cell with F2 and types there.
    void TypeInFirstName(const QString &text)
    {
        view->setFocus();
        view->SetFocusedColumn(view->Columns(1));
        ProcessPending();
        PressKey(Qt::Key_F2);
        // A failed assertion leaves only this helper, not the test that called it, so callers
        // check HasFailure() before they go on.
        ASSERT_NE(ShownEditor(view), nullptr);
        TypeText(text);
    }

    TcxGrid *grid = nullptr;
    TcxGridDBTableView *view = nullptr;
};

TEST_F(GridEntry, NewItemRowAppendsOnlyWhenAppendingIsOn)
{
    EXPECT_TRUE(view->NewItemRowStrip()->isVisible());
    ClickNewItemRow();
    EXPECT_EQ(query.State(), dsBrowse) << "appending off";
    view->SetAppending(true);
    // Starts from the last column, so that the later check on the first column proves the focus
    // has moved.
    view->SetFocusedColumn(view->Columns(2));
    ClickNewItemRow();
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_EQ(view->FocusedColumn(), view->Columns(0)) << "the first column of the new row";
    EXPECT_TRUE(view->hasFocus());
    // Drops the unfinished new record.
    query.Cancel();
}

TEST_F(GridEntry, DownOnTheLastRowAppends)
{
    view->SetAppending(true);
    view->setFocus();
    // Puts the cursor on the last order, where Down has no next row to go to. From the first
    // order, further on, the same key just moves down and the query stays in browse.
    query.Last();
    ProcessPending();
    PressKey(Qt::Key_Down);
    EXPECT_EQ(query.State(), dsInsert);
    query.Cancel();
    query.First();
    ProcessPending();
    PressKey(Qt::Key_Down);
    EXPECT_EQ(query.State(), dsBrowse) << "not on the last row";
}

TEST_F(GridEntry, FocusedColumnChangeAndViewKeys)
{
    std::vector<std::pair<TcxGridDBColumn *, TcxGridDBColumn *>> mudancas;
    // Keeps each report as a pair of the column left and the column entered.
    view->OnFocusedItemChanged = [&](TcxGridDBTableView *, TcxGridDBColumn *antes, TcxGridDBColumn *agora) {
        mudancas.emplace_back(antes, agora);
    };
    QList<int> teclas;
    view->OnKeyDown = [&](TObject *, int &key, TShiftState) {
        // The key is noted before it is cleared, so the swallowed Right still shows up in the
        // list. It arrives by reference, and setting it to 0 is what stops the view from acting on
        // it.
        teclas << key;
        if (key == Qt::Key_Right)
            key = 0;
    };
    view->setFocus();
    view->SetFocusedColumn(view->Columns(0));
    // Focusing the first column may itself have been reported; clearing leaves only the change
    // under test.
    mudancas.clear();
    view->SetFocusedColumn(view->Columns(1));
    ASSERT_EQ(mudancas.size(), 1u);
    EXPECT_EQ(mudancas[0].first, view->Columns(0));
    EXPECT_EQ(mudancas[0].second, view->Columns(1));
    query.Next();
    ProcessPending();
    EXPECT_EQ(mudancas.size(), 1u) << "another row in the same column is no column change";
    PressKey(Qt::Key_Right);
    EXPECT_EQ(view->FocusedColumn(), view->Columns(1)) << "swallowed by the handler";
    PressKey(Qt::Key_Left);
    EXPECT_EQ(view->FocusedColumn(), view->Columns(0));
    EXPECT_EQ(teclas, QList<int>({Qt::Key_Right, Qt::Key_Left}));
}

TEST_F(GridEntry, CaptionFormatAndReadOnlyChangeAtRunTime)
{
    TcxGridDBColumn *valor = view->Columns(2);
    valor->SetCaption(QStringLiteral("Qtde Prevista"));
    valor->Properties().DisplayFormat = QStringLiteral(",0");
    valor->Properties().ReadOnly = true;
    // The properties are plain settings, so the view is told of them in one call after the last is
    // set, here and again when ReadOnly is turned off.
    valor->PropertiesChanged();
    EXPECT_EQ(view->Model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Qtde Prevista");
    // The format ",0" shows the value 100 without decimals.
    EXPECT_EQ(view->Model()->index(0, 2).data().toString(), "100");
    EXPECT_FALSE(view->Model()->flags(view->Model()->index(0, 2)) & Qt::ItemIsEditable);
    valor->Properties().ReadOnly = false;
    valor->PropertiesChanged();
    EXPECT_TRUE(view->Model()->flags(view->Model()->index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(GridEntry, EscInAnOpenEditorCancelsTheEditAndOnlyThenReachesTheWindow)
{
    auto *menu = new TPopupMenu(&form);
    auto *sair = new TMenuItem(&form, menu);
    sair->SetCaption("&Sair");
    // Gives the window a competing use for Esc, so the test can tell which of the two received the
    // key.
    sair->SetShortCut(TextToShortCut("Esc"));
    int sairClicks = 0;
    sair->OnClick = [&](TObject *) { ++sairClicks; };
    form.SetPopupMenu(menu);

    TypeInFirstName("Peru");
    ASSERT_FALSE(HasFailure());
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(sairClicks, 0) << "the editor takes its Esc";
    EXPECT_EQ(ShownEditor(view), nullptr) << "the edit is cancelled";
    // The typed "Peru" reached neither the record nor the displayed cell.
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Carne");
    EXPECT_EQ(view->Model()->index(0, 1).data().toString(), "Carne");

    PressKey(Qt::Key_Escape);
    EXPECT_EQ(sairClicks, 1) << "no editor open: the window's shortcut";
}

// Tracks the view's complaint of an editor closed that it no longer owns.
class ForeignEditorWarning
{
public:
    // Installs the handler for the lifetime of the object and puts the earlier one back at the
    // end. Count is not reset here, so a test sets it to 0 first. The state is static because Qt
    // takes a plain function pointer, which also means that only one of these may exist at a time.
    ForeignEditorWarning() { Previous_ = qInstallMessageHandler(&ForeignEditorWarning::Handle); }
    ~ForeignEditorWarning() { qInstallMessageHandler(Previous_); }
    static inline int Count = 0;

private:
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // The awaited complaint is counted and goes no further; other messages pass on to the
        // earlier handler, if there was one.
        if (text.contains(QStringLiteral("does not belong to this view")))
            ++Count;
        else if (Previous_)
            Previous_(type, context, text);
    }
    static inline QtMessageHandler Previous_ = nullptr;
};

TEST_F(GridEntry, ImmediatePostCellClosesItsEditorOnceWithoutComplaint)
{
    // Set before the editor opens, so the edit that follows runs with it.
    view->Columns(1)->Properties().ImmediatePost = true;
    view->Columns(1)->PropertiesChanged();
    ForeignEditorWarning::Count = 0;
    const ForeignEditorWarning watch;
    TypeInFirstName("Peru");
    ASSERT_FALSE(HasFailure());
    PressKey(Qt::Key_Return);
    ProcessPending();
    EXPECT_EQ(query.State(), dsBrowse) << "posted at once";
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Peru");
    EXPECT_EQ(ShownEditor(view), nullptr);
    EXPECT_TRUE(view->hasFocus()) << "back on the view";
    // Closing the same editor a second time, after the post has rebuilt the rows, would show up
    // here.
    EXPECT_EQ(ForeignEditorWarning::Count, 0);
}

// A band fixed at the side shows its columns in a table of its own: an edit
// in the view or in that table is its own, and neither complains of the
// other's editor.
class FixedBandEntry : public DBFixture
{
};

TEST_F(FixedBandEntry, EditsBesideAFixedBandGoWithoutComplaint)
{
    AddOrder(1, "Carne", 100, 1, "PR");
    OpenOrders();
    auto *grid = new TcxGrid(&form);
    grid->SetBounds(0, 0, 480, 300);
    auto *view = new TcxGridDBBandedTableView(grid, &form);
    view->SetDataSource(&source);
    // The first band is fixed at the left and the second scrolls. NOME goes into band 0 and VALOR
    // into band 1, so each table has one column to edit.
    view->AddBand()->SetFixedKind(fkLeft);
    view->AddBand();
    int position = 0;
    for (const char *f : {"NOME", "VALOR"}) {
        TcxGridDBBandedColumn *c = view->CreateBandedColumn();
        c->SetFieldName(f);
        c->SetPosition(position++, 0);
    }
    ShowForm();
    ForeignEditorWarning::Count = 0;
    const ForeignEditorWarning watch;
    // Edits VALOR in the view first, then NOME in the side table. The column numbers are those of
    // the view's model, which serves both tables.
    for (auto [table, column, text] :
         {std::tuple<QTableView *, int, const char *>{view, 1, "250"}, {view->FixedLeftTable(), 0, "Peru"}}) {
        ASSERT_NE(table, nullptr);
        table->edit(view->Model()->index(0, column));
        ProcessPending();
        ASSERT_NE(ShownEditor(table), nullptr) << text;
        ShownEditor(table)->setFocus();
        // Selects the old text so that the typed value replaces it.
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeText(QString::fromLatin1(text));
        PressKey(Qt::Key_Return);
        ProcessPending();
        EXPECT_EQ(ShownEditor(table), nullptr) << text;
    }
    // Read after both edits, so the second must not have undone the first.
    EXPECT_EQ(query.FieldByName("VALOR")->AsFloat(), 250);
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Peru");
    EXPECT_EQ(ForeignEditorWarning::Count, 0);
}

// A name cell that writes at once (the rows are rebuilt under its editor)
// or, for comparison, one that does not: Tab and Shift+Tab move to the
// next and previous cell in editing after the write, Enter stays on the
// cell, and a refused value keeps the cell in editing.
struct WrittenAtOnceCase : casetable::NamedCase
{
    // Configures the name column before the test body; the query is passed for cases whose handler
    // needs it.
    std::function<void(TcxGridDBColumn *name, TQuery &query)> setUp;
};

class CellWrittenAtOnce : public GridEntry, public ::testing::WithParamInterface<WrittenAtOnceCase>
{
protected:
    void SetUp() override
    {
        // The fixture's constructor has already built the columns by the time SetUp runs. The view
        // is told of the new settings here, so a case need not do it.
        GetParam().setUp(view->Columns(1), query);
        view->Columns(1)->PropertiesChanged();
    }
    void ExpectEditing(int column)
    {
        ProcessPending();
        // A write can rebuild the rows, so this also checks that the cursor is still on the first
        // one.
        EXPECT_EQ(view->currentIndex().row(), 0);
        EXPECT_EQ(view->FocusedColumn(), view->Columns(column));
        EXPECT_NE(ShownEditor(view), nullptr) << "the cell is in editing";
    }
    ScriptedDialogs dialogs;
};

TEST_P(CellWrittenAtOnce, TabMovesOnAfterTheWriteAndEnterStays)
{
    TypeInFirstName("Peru");
    ASSERT_FALSE(HasFailure());
    PressKey(Qt::Key_Tab);
    ExpectEditing(2);
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Peru");
    // Qt delivers Shift+Tab as a key of its own, Backtab. It goes from VALOR back to NOME, which
    // opens in editing again.
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ExpectEditing(1);

    // Without selecting first, "Pato" might be added to the "Peru" already in the cell.
    PressKey(Qt::Key_A, Qt::ControlModifier);
    TypeText("Pato");
    PressKey(Qt::Key_Return);
    ProcessPending();
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Pato");
    EXPECT_EQ(view->FocusedColumn(), view->Columns(1));
    EXPECT_EQ(ShownEditor(view), nullptr);
    EXPECT_TRUE(view->hasFocus());
}

TEST_P(CellWrittenAtOnce, ARefusedValueKeepsTheCellInEditing)
{
    // Refuses an empty value; the text is what the message box shows when error is set.
    view->Columns(1)->Properties().OnValidate = [](TObject *, Variant &value, QString &text, bool &error) {
        error = value.ToString().isEmpty();
        text = QStringLiteral("Informe o nome.");
    };
    view->Columns(1)->PropertiesChanged();
    // Opens the editor without typing; the two keys below then empty it.
    TypeInFirstName("");
    ASSERT_FALSE(HasFailure());
    PressKey(Qt::Key_A, Qt::ControlModifier);
    PressKey(Qt::Key_Delete);
    // The answer is lined up before Tab, because the message box opens while that key is being
    // handled.
    dialogs.Answer(mrOk);
    PressKey(Qt::Key_Tab);
    // Focus has not moved on to VALOR, and the record below still holds the old name.
    ExpectEditing(1);
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Informe o nome.")});
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Carne");
    PressKey(Qt::Key_Escape);
    ProcessPending();
    EXPECT_EQ(ShownEditor(view), nullptr) << "Esc drops the refused text";
}

// Runs both tests three times: with a plain cell, with a cell that posts by itself, and with a
// handler that posts the query from inside the value change.
INSTANTIATE_TEST_SUITE_P(Cells, CellWrittenAtOnce,
                         ::testing::Values(WrittenAtOnceCase{{"PlainCell"},
                                                             [](TcxGridDBColumn *, TQuery &) {}},
                                           WrittenAtOnceCase{{"ImmediatePost"},
                                                             [](TcxGridDBColumn *name, TQuery &) {
                                                                 name->Properties().ImmediatePost = true;
                                                             }},
                                           WrittenAtOnceCase{{"EditValueChangedPosts"},
                                                             [](TcxGridDBColumn *name, TQuery &query) {
                                                                 // The captured reference is to the fixture's query,
                                                                 // not to the lambda's parameter, so it stays valid
                                                                 // after the set-up returns.
                                                                 name->Properties().OnEditValueChanged =
                                                                     [&query](TObject *) { query.Post(); };
                                                             }}),
                         casetable::CaseName);

} // namespace
