/*
 * Checks how the base windows treat Enter, Esc, their dialog buttons and the record of the current
 * window. Most tests run once for each base in a list: BaseWindow creates the base with a small
 * in-memory table, First adds the control under test, and Show adds a following edit and gives the
 * first control the focus. Modal tests queue their actions in a ModalScript before calling
 * ShowModal, which blocks until the window closes. The last test checks the captions and named
 * parts of the two single windows.
 */
#include "C_Consult_Form5.h"
#include "C_Filter.h"
#include "C_Filter5.h"
#include "C_Single_Form.h"
#include "C_Single_Form5.h"
#include "FormAtual.h"

#include "DBCtrls.h"
#include "DBGrids.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "cxGrid.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Base { Single5, Single, Filter5, Filter, Consult5 };

// Used in the names of the generated tests, so each text must be unique and hold only letters,
// digits and underscores.
const char *BaseName(Base base)
{
    switch (base) {
    case Base::Single5:
        return "TF_Single_Form5";
    case Base::Single:
        return "TF_Single_Form";
    case Base::Filter5:
        return "TFilter5";
    case Base::Filter:
        return "TFilter";
    case Base::Consult5:
        return "TF_Consult_Form5";
    }
    return "";
}

// The caller owns the window and must free it; BaseWindow does so in its destructor.
TForm *MakeBase(Base base)
{
    switch (base) {
    case Base::Single5:
        return CreateForm<TF_Single_Form5>();
    case Base::Single:
        return CreateForm<TF_Single_Form>();
    case Base::Filter5:
        return CreateForm<TFilter5>();
    case Base::Filter:
        return CreateForm<TFilter>();
    case Base::Consult5:
        return CreateForm<TF_Consult_Form5>();
    }
    return nullptr;
}

// A base window with a control to press Enter in, followed by an edit the
// focus goes to when Enter moves on; three in-memory columns for the grids.
class BaseWindow
{
public:
    explicit BaseWindow(Base base) : form(MakeBase(base))
    {
        form->resize(520, 400);
        data.FieldDefs->Add("CODIGO", ftInteger);
        data.FieldDefs->Add("NOME", ftString, 20);
        data.FieldDefs->Add("CIDADE", ftString, 20);
        data.CreateDataSet();
        // One posted row gives the bound controls a record to show.
        data.Append();
        data.FieldByName("CODIGO")->SetAsInteger(1);
        data.FieldByName("NOME")->SetAsString("Ana");
        data.Post();
        source.SetDataSet(&data);
    }

    // The body runs before the members are destroyed, so the bound controls go before the source
    // and data they use. The pointer is a QPointer and turns null if the window has already been
    // destroyed, which avoids freeing it twice.
    ~BaseWindow()
    {
        if (form)
            form->Free();
    }

    // Makes the form both owner and parent, so the control is freed with it.
    template <class T> T *Place(int top, int height = 24)
    {
        auto *control = new T(form, form);
        control->SetBounds(10, top, 300, height);
        return control;
    }

    // Creates the control named by a test case. Any text that matches none of the tests below
    // yields the cxGrid, so "cxgrid" has no check of its own.
    TWinControl *First(const QString &kind)
    {
        if (kind == "edit")
            return Place<TEdit>(70);
        if (kind == "memo") {
            auto *memo = Place<TMemo>(70, 60);
            // The starting text has no line break, so one found later must come from the key
            // press.
            memo->SetText("linha");
            return memo;
        }
        if (kind == "dbmemo") {
            auto *memo = Place<TDBMemo>(70, 60);
            memo->SetDataSource(&source);
            memo->SetDataField("NOME");
            return memo;
        }
        if (kind == "dbgrid") {
            auto *grid = Place<TDBGrid>(70, 120);
            grid->SetDataSource(&source);
            return grid;
        }
        auto *grid = Place<TcxGrid>(70, 120);
        auto *view = new TcxGridDBTableView(grid, form);
        view->SetDataSource(&source);
        view->CreateColumn()->SetFieldName("CODIGO");
        view->CreateColumn()->SetFieldName("NOME");
        return grid;
    }

    // Call it after First, so that the edit Enter should move to is created behind the control
    // under test.
    void Show(TWinControl *focused)
    {
        after = Place<TEdit>(200);
        after->SetName("E_Depois");
        ShowAndActivate(*form);
        if (auto *grid = dynamic_cast<TcxGrid *>(focused))
            grid->ActiveView()->setFocus(); // the view inside takes the focus
        else
            focused->SetFocus();
    }

    QPointer<TForm> form;
    TClientDataSet data;
    TDataSource source;
    TEdit *after = nullptr;
};

// What one press of Enter should do: move the focus to the following edit, add a line to the memo,
// leave the focus in the grid, or step to the grid's next column.
enum class Outcome { MovesOn, LineBreak, KeptByGrid, NextColumn };

struct EnterCase
{
    Base base;
    const char *control;
    Outcome outcome;
};

class EnterKey : public ::testing::TestWithParam<EnterCase>
{
};

TEST_P(EnterKey, MovesOnOrIsLeftToTheControlAsTheBaseSays)
{
    const EnterCase &c = GetParam();
    BaseWindow window(c.base);
    TWinControl *focused = window.First(c.control);
    window.Show(focused);
    // Null for every control but the TDBGrid; only the NextColumn outcome uses it later.
    auto *grid = dynamic_cast<TDBGrid *>(focused);
    // Starts in the middle of the three columns (0 to 2), so the first Enter should reach 2 and
    // the second should wrap round to 0.
    if (grid)
        grid->SetSelectedIndex(1);

    PressKey(Qt::Key_Return);

    switch (c.outcome) {
    case Outcome::MovesOn:
        EXPECT_EQ(window.form->ActiveControl(), window.after);
        break;
    case Outcome::LineBreak:
        EXPECT_EQ(window.form->ActiveControl(), focused);
        EXPECT_TRUE(static_cast<TCustomMemo *>(focused)->Text().contains('\n'));
        break;
    case Outcome::KeptByGrid:
        // Only the focus is checked here, not what the grid does with the key.
        EXPECT_EQ(window.form->ActiveControl(), focused);
        break;
    case Outcome::NextColumn:
        EXPECT_EQ(window.form->ActiveControl(), focused);
        EXPECT_EQ(grid->SelectedIndex(), 2);
        PressKey(Qt::Key_Return);
        EXPECT_EQ(grid->SelectedIndex(), 0) << "Enter in the last column goes back to the first";
        EXPECT_EQ(window.form->ActiveControl(), focused);
        break;
    }
}

// The bases differ on purpose in this table: a memo keeps Enter in Single5, Filter and Consult5
// but passes it on in Single and Filter5, and the cxGrid keeps it only in Single5 and Consult5.
// The DBGrid steps through its columns in each base listed with it.
INSTANTIATE_TEST_SUITE_P(Bases, EnterKey,
                         ::testing::Values(EnterCase{Base::Single5, "edit", Outcome::MovesOn},
                                           EnterCase{Base::Single5, "memo", Outcome::LineBreak},
                                           EnterCase{Base::Single5, "dbmemo", Outcome::LineBreak},
                                           EnterCase{Base::Single5, "dbgrid", Outcome::NextColumn},
                                           EnterCase{Base::Single5, "cxgrid", Outcome::KeptByGrid},
                                           EnterCase{Base::Single, "edit", Outcome::MovesOn},
                                           EnterCase{Base::Single, "memo", Outcome::MovesOn},
                                           EnterCase{Base::Single, "dbgrid", Outcome::NextColumn},
                                           EnterCase{Base::Single, "cxgrid", Outcome::MovesOn},
                                           EnterCase{Base::Filter5, "edit", Outcome::MovesOn},
                                           EnterCase{Base::Filter5, "memo", Outcome::MovesOn},
                                           EnterCase{Base::Filter5, "dbgrid", Outcome::NextColumn},
                                           EnterCase{Base::Filter5, "cxgrid", Outcome::MovesOn},
                                           EnterCase{Base::Filter, "edit", Outcome::MovesOn},
                                           EnterCase{Base::Filter, "memo", Outcome::LineBreak},
                                           EnterCase{Base::Filter, "dbgrid", Outcome::NextColumn},
                                           EnterCase{Base::Filter, "cxgrid", Outcome::MovesOn},
                                           EnterCase{Base::Consult5, "memo", Outcome::LineBreak},
                                           EnterCase{Base::Consult5, "cxgrid", Outcome::KeptByGrid}),
                         [](const auto &info) {
                             // Gives names such as TF_Single_Form5_edit; a base and control pair
                             // may therefore appear only once.
                             return std::string(BaseName(info.param.base)) + "_" + info.param.control;
                         });

class EscKey : public ::testing::TestWithParam<Base>
{
};

TEST_P(EscKey, ClosesTheSingleWindowShownModally)
{
    BaseWindow window(GetParam());
    TWinControl *edit = window.First("edit");
    ModalScript script;
    // The focus is set inside the script, since the window has to be showing before the edit can
    // take it and receive the key.
    script.Then([edit](TForm &) {
        edit->SetFocus();
        PressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(window.form->ShowModal(), mrCancel);
    EXPECT_FALSE(window.form->Visible());
}

TEST_P(EscKey, ClosesTheSingleWindowShownModeless)
{
    BaseWindow window(GetParam());
    // A memo has the focus here, so the test also shows that a multi-line control does not keep
    // Esc to itself.
    window.Show(window.First("memo"));
    PressKey(Qt::Key_Escape);
    // The window is hidden but still exists at this point; the fixture frees it.
    EXPECT_FALSE(window.form->Visible());
}

INSTANTIATE_TEST_SUITE_P(Bases, EscKey, ::testing::Values(Base::Single5, Base::Single, Base::Consult5),
                         [](const auto &info) { return std::string(BaseName(info.param)); });

// A button, by component name, and the modal result its click should give.
struct ButtonCase
{
    Base base;
    const char *button;
    int result;
};

class DialogButton : public ::testing::TestWithParam<ButtonCase>
{
};

TEST_P(DialogButton, EndsTheModalShowWithItsResult)
{
    const ButtonCase &c = GetParam();
    BaseWindow window(c.base);
    window.First("edit");
    ModalScript script;
    // The component is found by name and cast without a check, so each case must name a
    // TSpeedButton that exists in its base.
    script.Then([&](TForm &form) { static_cast<TSpeedButton *>(form.FindComponent(c.button))->Click(); });
    EXPECT_EQ(window.form->ShowModal(), c.result);
    EXPECT_FALSE(window.form->Visible());
}

INSTANTIATE_TEST_SUITE_P(Bases, DialogButton,
                         ::testing::Values(ButtonCase{Base::Filter5, "SpeedButton2", mrOk},
                                           ButtonCase{Base::Filter5, "SpeedButton1", mrCancel},
                                           // The older dialog only closes: its result is always Cancel.
                                           ButtonCase{Base::Filter, "B_OK", mrCancel},
                                           ButtonCase{Base::Filter, "B_Cancela", mrCancel},
                                           ButtonCase{Base::Single5, "B_Sair", mrCancel},
                                           ButtonCase{Base::Single, "B_Sair", mrCancel}),
                         [](const auto &info) {
                             return std::string(BaseName(info.param.base)) + "_" + info.param.button;
                         });

// The typed text is still being edited when OK is clicked, with no step in between that leaves the
// field. The test expects the value in the data once the dialog has closed.
TEST(Filter5, OkPostsTheValueBeingTypedIntoItsField)
{
    BaseWindow window(Base::Filter5);
    auto *edit = window.Place<TDBEdit>(70);
    edit->SetDataSource(&window.source);
    edit->SetDataField("NOME");
    // The cast holds because Base::Filter5 makes MakeBase create a TFilter5.
    auto *filter = static_cast<TFilter5 *>(window.form.data());
    ModalScript script;
    script.Then([&](TForm &) {
        edit->SetFocus();
        // Selects the "Ana" of the only row, so that typing replaces it instead of adding to it.
        edit->SelectAll();
        TypeText("Beatriz");
        filter->SpeedButton2->Click();
    });
    // An ASSERT, as the stored value says nothing useful if the dialog did not end with OK.
    ASSERT_EQ(filter->ShowModal(), mrOk);
    EXPECT_EQ(window.data.FieldByName("NOME")->AsString(), "Beatriz");
}

class CurrentForm : public ::testing::TestWithParam<Base>
{
};

TEST_P(CurrentForm, ShowRecordsTheWindowsNameAndDestroyingClearsIt)
{
    // The recorded name is shared by the whole process, so a name left by an earlier test is
    // cleared first.
    LimpaFormAtual();
    TForm *form = MakeBase(GetParam());
    form->SetName("F_Consulta");
    // Creating and naming the window records nothing; showing it does.
    EXPECT_EQ(NomeFormAtual(), "");
    ShowAndActivate(*form);
    EXPECT_EQ(NomeFormAtual(), "F_Consulta");
    // The test frees the window itself, as no BaseWindow holds it.
    form->Free();
    EXPECT_EQ(NomeFormAtual(), "");
}

TEST_P(CurrentForm, ReleasingTheWindowClearsItToo)
{
    // A QPointer, so that the test can see when the window has really been destroyed.
    QPointer<TForm> form = MakeBase(GetParam());
    form->SetName("F_Liberada");
    ShowAndActivate(*form);
    form->Release();
    // Release leaves the destruction to the event loop, so the pending events must run before the
    // checks.
    ProcessPending();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(NomeFormAtual(), "");
}

INSTANTIATE_TEST_SUITE_P(Bases, CurrentForm, ::testing::Values(Base::Single5, Base::Single, Base::Consult5),
                         [](const auto &info) { return std::string(BaseName(info.param)); });

TEST(SingleForm5, BuildsTheFrameDerivedWindowsRelyOn)
{
    TF_Single_Form5 form;
    EXPECT_EQ(form.Caption(), "<Inserir um Título>");
    EXPECT_TRUE(form.KeyPreview());
    EXPECT_EQ(form.B_Sair->Caption(), "&Sair");
    EXPECT_EQ(form.B_Sair->Hint(), "Fechar a tela");
    EXPECT_EQ(form.Sair1->ShortCut(), ShortCut(VK_ESCAPE));
    EXPECT_EQ(form.B_Sair->Parent(), form.ToolBar1);
    // These parts are looked up by their component names, so renaming one fails the test even if
    // the member stays.
    for (const char *name : {"Panel_ToolBar", "Bevel_Panel", "Panel_TopToolBar", "ToolBar1",
                             "Panel_Separator_1", "B_Sair", "PopupMenu3", "Sair1"})
        EXPECT_NE(form.FindComponent(name), nullptr) << name;
    // The older base has its own texts, in Spanish, and lacks the separator panel the newer one
    // has.
    TF_Single_Form older;
    EXPECT_EQ(older.B_Sair->Hint(), "Cerra la pantalla");
    EXPECT_EQ(older.Sair1->Caption(), "&Salir");
    EXPECT_EQ(older.FindComponent("Panel_Separator_1"), nullptr);
}

} // namespace
