/*
 * Drives the kit's visual controls on a real form and checks what the user would see and which
 * events fire. Colours and edit masks run as tables of cases, the tab control has a fixture with
 * three pages, and the rest are single tests. Tests that need layout, focus, mouse or keys first
 * call ShowAndActivate, since a control on a form that is not shown cannot take the focus. A
 * recurring theme is whether an event handler runs for changes made by code, for those made by the
 * user, or for both.
 */
#include "ComCtrls.h"
#include "UiExceptions.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "TAlignLayout.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TForm.h"

#include <QCalendarWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The expected value is written as Qt's red-green-blue, while a TColor literal holds blue in its
// high byte. The "Literal" case shows the swap: 0x00FF8040 has blue FF, green 80 and red 40, which
// gives 0x4080FF.
struct ColourCase
{
    const char *name;
    TColor color;
    QRgb rgb;
};

class Colours : public ::testing::TestWithParam<ColourCase>
{
};

} // namespace

TEST_P(Colours, ShowAsTheClassicDesktopDrawsThem)
{
    // QColor::rgb() puts the alpha byte at the top, so the mask keeps only the three colour bytes
    // for the comparison.
    EXPECT_EQ(ToQColor(GetParam().color).rgb() & 0xFFFFFF, GetParam().rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Named, Colours,
    ::testing::Values(ColourCase{"Red", clRed, 0xFF0000}, ColourCase{"Navy", clNavy, 0x000080},
                      ColourCase{"Silver", clSilver, 0xC0C0C0}, ColourCase{"Literal", 0x00FF8040, 0x4080FF},
                      ColourCase{"Window", clWindow, 0xFFFFFF}, ColourCase{"Menu", clMenu, 0xF0F0F0},
                      ColourCase{"BtnFace", clBtnFace, 0xF0F0F0}, ColourCase{"InfoBk", clInfoBk, 0xFFFFE1}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// `mask` has three parts split by semicolons, `qtMask` is the Qt input mask expected from it,
// `typed` goes in as keystrokes and `text` is what the edit must then report.
struct MaskCase
{
    const char *name;
    const char *mask;
    const char *qtMask;
    const char *typed;
    const char *text;
};

class EditMasks : public ::testing::TestWithParam<MaskCase>
{
};

} // namespace

TEST_P(EditMasks, ConvertAndKeepOrDropTheLiterals)
{
    EXPECT_EQ(QtInputMask(GetParam().mask), GetParam().qtMask);
    TForm form;
    auto *edit = new TMaskEdit(&form);
    edit->SetEditMask(GetParam().mask);
    ShowAndActivate(form);
    edit->SetFocus();
    // Typing has to start at the first place of the mask, wherever taking the focus left the
    // cursor.
    edit->setCursorPosition(0);
    TypeText(GetParam().typed);
    EXPECT_EQ(edit->Text(), GetParam().text);
}

// The second part of a mask decides about literals: with 1, typing 88010100 reads back as
// 88010-100, and with 0 it reads back bare. A mask 9 becomes Qt's 0 and a mask 0 becomes Qt's 9,
// as the two notations use these digits the other way round. The N of the last case must be
// escaped, since Qt would otherwise take it for a place to type in.
INSTANTIATE_TEST_SUITE_P(
    Masks, EditMasks,
    ::testing::Values(MaskCase{"Date", "!99/99/9999;1;_", "00/00/0000", "31122026", "31/12/2026"},
                      MaskCase{"PostalCodeBare", "00000-000;0;_", "99999-999", "88010100", "88010100"},
                      MaskCase{"PostalCodeLiterals", "00000-000;1;_", "99999-999", "88010100", "88010-100"},
                      MaskCase{"UpperLetters", ">LL;1;_", ">AA", "sc", "SC"},
                      MaskCase{"QtLetterAsLiteral", "N-00;1;_", "\\N-99", "12", "N-12"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AlignLayout, StripsTakeTheEdgesInCreationOrderAndTheClientTheRest)
{
    TForm form;
    form.resize(400, 300);
    auto *toolbar = new TToolBar(&form);
    toolbar->SetHeight(50);
    toolbar->SetAlign(alTop);
    auto *status = new TStatusBar(&form);
    auto *left = new TPanel(&form);
    left->SetWidth(100);
    left->SetAlign(alLeft);
    auto *client = new TMemo(&form);
    client->SetAlign(alClient);
    auto *fixed = new TEdit(&form);
    fixed->SetBounds(150, 100, 80, 24);
    ShowAndActivate(form);

    // On a 400 by 300 form the toolbar takes the top 50 and the status bar the bottom 22, so the
    // status bar starts at 278. That leaves 278 - 50 = 228 in height for the left panel, and 400 -
    // 100 = 300 in width for the client memo. The status bar goes to the bottom without being
    // given an alignment, and the edit with none keeps its bounds.
    EXPECT_EQ(toolbar->Widget()->geometry(), QRect(0, 0, 400, 50));
    EXPECT_EQ(status->Widget()->geometry(), QRect(0, 278, 400, 22));
    EXPECT_EQ(left->Widget()->geometry(), QRect(0, 50, 100, 228));
    EXPECT_EQ(client->Widget()->geometry(), QRect(100, 50, 300, 228));
    EXPECT_EQ(fixed->Widget()->geometry(), QRect(150, 100, 80, 24));

    left->SetVisible(false);
    // Runs the layout now instead of waiting for the event loop. The hidden panel gives up its 100
    // pixels, and the memo grows from 300 to 400 wide.
    form.AlignLayout()->activate();
    EXPECT_EQ(client->Widget()->geometry(), QRect(0, 50, 400, 228));
}

TEST(ToolBar, LinesItsButtonsUpFromTheLeft)
{
    TForm form;
    auto *bar = new TToolBar(&form);
    bar->SetAlign(alTop);
    bar->SetHeight(44);
    auto *a = new TSpeedButton(&form, bar);
    a->SetCaption("&Novo");
    auto *b = new TSpeedButton(&form, bar);
    b->SetCaption("&Sair");
    ShowAndActivate(form);
    // The button's alignment was never set here; being placed on a toolbar makes it alLeft. That
    // is what lines the buttons up edge to edge, with no gap between them.
    EXPECT_EQ(a->Align(), alLeft);
    EXPECT_LT(a->Left(), b->Left());
    EXPECT_EQ(b->Left(), a->Left() + a->Width());
    EXPECT_EQ(bar->Color(), clWhite);
}

namespace {

// A page control filling a shown form, with three captioned sheets and a counter of OnChange
// calls. The first sheet is the active one when a test starts.
class Pages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pages = new TPageControl(&form);
        pages->SetAlign(alClient);
        for (const char *caption : {"Geral", "Itens", "Anexos"}) {
            auto *sheet = new TTabSheet(&form, pages);
            sheet->SetCaption(caption);
            sheets.push_back(sheet);
        }
        // Set only after the sheets are added, so the counter cannot include anything the adding
        // might report.
        pages->OnChange = [this](TObject *) { ++changes; };
        ShowAndActivate(form);
    }

    TForm form;
    TPageControl *pages = nullptr;
    std::vector<TTabSheet *> sheets;
    int changes = 0;
};

} // namespace

TEST_F(Pages, CodeChoosesThePageSilentlyTheUserWithOnChange)
{
    // Choosing a page from code moves to it but leaves OnChange silent, so the counter stays at 0
    // until the mouse click below raises it to 1.
    pages->SetActivePage(sheets[2]);
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    EXPECT_EQ(changes, 0);

    QTabBar *bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sheets[1]->PageIndex(), 1);
    EXPECT_EQ(sheets[1]->Caption(), "Itens");
}

TEST_F(Pages, OnChangingCanRefuseTheUsersChoice)
{
    // `allow` is passed by reference; setting it to false keeps the first page active, and
    // OnChange does not run either.
    pages->OnChanging = [](TObject *, bool &allow) { allow = false; };
    QTabBar *bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    ProcessPending();
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    EXPECT_EQ(changes, 0);
}

TEST_F(Pages, HiddenTabKeepsItsPage)
{
    sheets[1]->SetTabVisible(false);
    EXPECT_FALSE(pages->tabBar()->isTabVisible(1));
    // Hiding a tab does not remove its page: the count stays at 3 and index 1 still means the same
    // sheet when the tab is shown again.
    EXPECT_EQ(pages->PageCount(), 3);
    sheets[1]->SetTabVisible(true);
    EXPECT_TRUE(pages->tabBar()->isTabVisible(1));
    EXPECT_THROW(pages->Pages(5), EInvalidOperation);
}

// A log on a page takes the focus as each line is added; the next click on
// another tab moves the focus to that page's field, and the click after it
// runs the field's exit, which applies a tab's rule again as windows' exit
// checks do. Each click must still tell its change.
TEST_F(Pages, ChangeFollowsEveryClickAfterALogOnAPageTookTheFocus)
{
    auto *campo = new TEdit(&form, sheets[0]);
    int saidas = 0;
    // The rule it applies changes nothing visible, since the third tab is already shown. What
    // matters is that it runs during the focus change that a tab click causes.
    campo->OnExit = [&](TObject *) {
        ++saidas;
        sheets[2]->SetTabVisible(true);
    };
    auto *log = new TRichEdit(&form, sheets[1]);
    pages->OnChange = [&](TObject *) {
        ++changes;
        if (pages->ActivePage() == sheets[1]) {
            log->AddLine("Entrou", clBlue);
            // Takes the focus away from the tab bar while the change is still being reported, and
            // the events are then run from inside the handler.
            log->SetFocus();
            ProcessPending();
        }
    };
    campo->SetFocus();
    QTabBar *bar = pages->tabBar();
    // The order makes the focus cross between the log and the field: 1 leaves the field's page for
    // the log, 0 goes back, 1 leaves the field again, 2 leaves the log, and the last 1 returns to
    // it. The first page is left twice, hence at least two exits below.
    for (int tab : {1, 0, 1, 2, 1}) {
        // Taken anew for each click, so a lost change and a doubled one both fail, and the message
        // names the tab.
        const int before = changes;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        ProcessPending();
        EXPECT_EQ(pages->ActivePageIndex(), tab);
        EXPECT_EQ(changes, before + 1) << "click on tab " << tab;
    }
    EXPECT_GE(saidas, 2);
    EXPECT_TRUE(log->hasFocus());
}

TEST(RichEdit, ProgressLogKeepsLineColoursAndTickerDots)
{
    TForm form;
    auto *log = new TRichEdit(&form);
    log->AddLine("Gerando arquivo", clBlue);
    // Extends the last line instead of starting another, so the list still has two lines at the
    // end and the first keeps its blue.
    log->AppendToLastLine("...");
    log->AddLine("Erro ao enviar", clRed);
    EXPECT_EQ(log->Lines(), QStringList({"Gerando arquivo...", "Erro ao enviar"}));
    EXPECT_EQ(log->LineColor(0), clBlue);
    EXPECT_EQ(log->LineColor(1), clRed);
    EXPECT_THROW(log->LineColor(5), EInvalidOperation);
}

TEST(CheckBox, ClickFollowsEveryChangeOfState)
{
    TForm form;
    auto *box = new TCheckBox(&form);
    int clicks = 0;
    box->OnClick = [&](TObject *) { ++clicks; };
    box->SetChecked(true);
    // Setting the state it already has is no change, so the counter stays at 1. Going on to grayed
    // is one and makes it 2, although no user clicked.
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    box->SetState(cbGrayed);
    EXPECT_EQ(box->State(), cbGrayed);
    EXPECT_EQ(clicks, 2);
}

TEST(Lists, ComboAndListReportUserChangesOnly)
{
    TForm form;
    auto *combo = new TComboBox(&form);
    combo->SetStyle(csDropDownList);
    combo->SetItems({"Iniciado", "Finalizado", "Contendo"});
    int changes = 0;
    combo->OnChange = [&](TObject *) { ++changes; };
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->Text(), "Contendo");
    EXPECT_EQ(changes, 0);
    // Three items have the indexes 0 to 2, so 3 is the first one refused.
    EXPECT_THROW(combo->SetItemIndex(3), EInvalidOperation);

    auto *list = new TCheckListBox(&form);
    list->SetItems({"a", "b"});
    int clicks = 0;
    list->OnClick = [&](TObject *) { ++clicks; };
    list->SetItemIndex(1);
    // Ticking an item is separate from selecting it: item 0 gets the tick while item 1 is
    // selected, and neither call runs OnClick.
    list->SetChecked(0, true);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(list->Checked(0));
    EXPECT_FALSE(list->Checked(1));
}

TEST(DateEdit, CanBeEmptyAndHoldsADayNumber)
{
    TForm form;
    auto *date = new TDateEdit(&form);
    EXPECT_TRUE(date->IsEmpty());
    EXPECT_EQ(date->Date().Days(), 0.0);
    // The added 0.5 is half a day, that is noon. The edit keeps only the day, so the date read
    // back equals the one without the fraction.
    date->SetDate(TDateTime::EncodeDate(2026, 12, 14) + 0.5);
    EXPECT_FALSE(date->IsEmpty());
    EXPECT_EQ(date->Date(), TDateTime::EncodeDate(2026, 12, 14));
    EXPECT_EQ(date->text(), "14/12/2026");
}

// A window of many date fields builds no calendar until one is opened; a day
// picked in it still reports the close-up, with the date already set.
TEST(DateEdit, MakesItsCalendarWhenOpenedAndReportsTheDayPicked)
{
    TForm form;
    auto *date = new TDateEdit(&form);
    int closeUps = 0;
    date->OnCloseUp = [&](TObject *) { ++closeUps; };
    EXPECT_EQ(date->findChild<QCalendarWidget *>(), nullptr);
    ShowAndActivate(form);
    date->setFocus();
    // F4 opens the drop-down, which is the moment the calendar comes into being.
    QTest::keyClick(date, Qt::Key_F4);
    auto *calendar = date->findChild<QCalendarWidget *>();
    ASSERT_NE(calendar, nullptr);
    const QDate day(2026, 12, 10);
    calendar->setSelectedDate(day);
    // Selecting a date from code does not emit QCalendarWidget's clicked signal, so the test emits
    // it to stand for the user's pick.
    emit calendar->clicked(day);
    EXPECT_EQ(closeUps, 1);
    EXPECT_EQ(date->Date(), TDateTime::EncodeDate(2026, 12, 10));
}

TEST(Focus, HiddenControlCannotTakeTheFocus)
{
    TForm form;
    auto *edit = new TEdit(&form);
    EXPECT_FALSE(edit->CanFocus()) << "the form is not shown";
    ShowAndActivate(form);
    EXPECT_TRUE(edit->CanFocus());
    edit->SetVisible(false);
    EXPECT_FALSE(edit->Visible());
    // Asking for the focus on a hidden control throws instead of being ignored, so callers have to
    // check CanFocus first.
    EXPECT_THROW(edit->SetFocus(), EInvalidOperation);
    edit->SetVisible(true);
    edit->SetEnabled(false);
    EXPECT_FALSE(edit->Enabled());
    EXPECT_FALSE(edit->CanFocus());
}

TEST(ShortCuts, TextsOfTheMenusParse)
{
    EXPECT_EQ(TextToShortCut("Ins"), ShortCut(Qt::Key_Insert));
    EXPECT_EQ(TextToShortCut("Alt+Enter"), ShortCut(Qt::Key_Return, ssAlt));
    EXPECT_EQ(TextToShortCut("Ctrl+Del"), ShortCut(Qt::Key_Delete, ssCtrl));
    EXPECT_EQ(TextToShortCut("Alt+F4"), ShortCut(Qt::Key_F4, ssAlt));
    // The text says Enter where Qt's key is Key_Return, and the conversion holds in both
    // directions.
    EXPECT_EQ(ShortCutToText(ShortCut(Qt::Key_Return, ssAlt)), "Alt+Enter");
    EXPECT_EQ(TextToShortCut(""), 0);
}

TEST(Colour, EditsPaintTheirTextAreaPanelsTheirFace)
{
    TForm form;
    auto *memo = new TMemo(&form);
    memo->SetReadOnly(true);
    memo->SetColor(clMenu);
    EXPECT_EQ(memo->Color(), clMenu);
    // An edit paints its text area with the palette's Base role and a panel its face with Window,
    // so SetColor has to reach a different role in each.
    EXPECT_EQ(memo->palette().color(QPalette::Base), ToQColor(clMenu));
    auto *panel = new TPanel(&form);
    panel->SetColor(clWhite);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form.Color(), clBtnFace);
}

TEST(ScreenState, ActiveFormAndControlFollowTheFocus)
{
    TForm form;
    auto *edit = new TEdit(&form);
    ShowAndActivate(form);
    edit->SetFocus();
    EXPECT_EQ(Screen.ActiveForm(), &form);
    EXPECT_EQ(Screen.ActiveControl(), edit);
    // Clearing the form's active control shows at once in Screen, with no need to run events.
    form.SetActiveControl(nullptr);
    EXPECT_EQ(Screen.ActiveControl(), nullptr);
}
