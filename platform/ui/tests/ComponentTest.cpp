/*
 * Checks the rules that components keep about their class name, their owner and their own name.
 * One parameterized test builds a component of each listed class through a factory and compares
 * the class name it reports with the literal. The other tests work on a single form and look at
 * its component list, at name lookup, at refused names and at refused indexes. Components are
 * created with the form as owner and are not deleted by the tests, except where a deletion is
 * itself what is being checked.
 */
#include "ComCtrls.h"
#include "UiExceptions.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TForm.h"
#include "Translation.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pairs an expected class name with a factory. The factory returns the common base pointer, so
// classes unrelated to each other fit in one parameter list.
struct ClassCase
{
    const char *name;
    std::function<TComponent *(TForm *)> make;
};

class ExactClassName : public ::testing::TestWithParam<ClassCase>
{
};

// Builds the factory for T. The lambda captures nothing and is given its form when it is called,
// so a case can be built during static initialization, before any form exists.
template <class T> ClassCase Case(const char *name)
{
    return {name, [](TForm *f) -> TComponent * { return new T(f); }};
}

} // namespace

TEST_P(ExactClassName, ReportsItsOwnClassNotItsBase)
{
    TForm form;
    TComponent *c = GetParam().make(&form);
    EXPECT_EQ(c->ClassName(), QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Kit, ExactClassName,
    ::testing::Values(
        Case<TSpeedButton>("TSpeedButton"), Case<TButton>("TButton"), Case<TBitBtn>("TBitBtn"),
        Case<TLabel>("TLabel"), Case<TCustomEdit>("TCustomEdit"), Case<TEdit>("TEdit"),
        Case<TMaskEdit>("TMaskEdit"), Case<TMemo>("TMemo"), Case<TRichEdit>("TRichEdit"),
        Case<TCheckBox>("TCheckBox"), Case<TRadioButton>("TRadioButton"), Case<TRadioGroup>("TRadioGroup"),
        Case<TComboBox>("TComboBox"), Case<TListBox>("TListBox"), Case<TCheckListBox>("TCheckListBox"),
        Case<TDateTimePicker>("TDateTimePicker"), Case<TDateEdit>("TDateEdit"), Case<TPanel>("TPanel"),
        Case<TBevel>("TBevel"), Case<TGroupBox>("TGroupBox"), Case<TToolBar>("TToolBar"),
        Case<TImage>("TImage"), Case<TProgressBar>("TProgressBar"), Case<TStatusBar>("TStatusBar"),
        Case<TPageControl>("TPageControl"), Case<TScrollBox>("TScrollBox"), Case<TSplitter>("TSplitter"),
        Case<TTimer>("TTimer"), Case<TPopupMenu>("TPopupMenu"), Case<TMainMenu>("TMainMenu"),
        Case<TMenuItem>("TMenuItem"), Case<TOpenDialog>("TOpenDialog"), Case<TSaveDialog>("TSaveDialog"),
        Case<TPrintDialog>("TPrintDialog"), Case<TsiLang>("TsiLang"), Case<TForm>("TForm")),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// A form class of a business window reports its own name too.
class TF_Exemplo : public TForm
{
    Q_OBJECT
public:
    using TForm::TForm;
};

} // namespace

TEST(Component, DerivedFormReportsItsOwnClassName)
{
    TF_Exemplo form;
    EXPECT_EQ(form.ClassName(), "TF_Exemplo");
    EXPECT_FALSE(form.ClassNameIs("TForm"));
}

TEST(Component, OwnerListsItsComponentsInCreationOrderWhereverTheyArePlaced)
{
    TForm form;
    auto *panel = new TPanel(&form);
    panel->SetName("Panel1");
    auto *edit = new TEdit(&form, panel);
    edit->SetName("Edit1");
    auto *timer = new TTimer(&form);
    timer->SetName("Timer1");
    auto *menu = new TPopupMenu(&form);
    menu->SetName("PopupMenu1");
    auto *item = new TMenuItem(&form, menu);
    item->SetName("Sair1");
    auto *button = new TSpeedButton(&form, panel);
    button->SetName("B_Sair");

    // The edit and the speed button sit on the panel and the menu item sits in the popup menu, yet
    // the form lists them among its own components, in the order they were created.
    QStringList names;
    for (int i = 0; i < form.ComponentCount(); ++i)
        names << form.Components(i)->Name();
    EXPECT_EQ(names, QStringList({"Panel1", "Edit1", "Timer1", "PopupMenu1", "Sair1", "B_Sair"}));
    EXPECT_EQ(edit->Owner(), &form);
    EXPECT_EQ(edit->Parent(), panel);
    // Placement is counted apart from ownership: the panel holds the edit at index 0 and the
    // button at index 1, while the form owns six components.
    EXPECT_EQ(panel->ControlCount(), 2);
    EXPECT_EQ(panel->Controls(1), button);
    // The item was named "Sair1", so finding it as "sair1" shows that lookup ignores case.
    EXPECT_EQ(form.FindComponent("sair1"), item);
    EXPECT_EQ(menu->Items(0), item);

    // Deleting a component takes it off its owner's list at once: the count drops from six to five
    // and its name is no longer found.
    delete edit;
    EXPECT_EQ(form.ComponentCount(), 5);
    EXPECT_EQ(form.FindComponent("Edit1"), nullptr);
}

TEST(Component, DuplicateNameUnderOneOwnerIsRefused)
{
    TForm form;
    auto *a = new TEdit(&form);
    a->SetName("Edit1");
    auto *b = new TEdit(&form);
    // "EDIT1" clashes with "Edit1" because names are compared without regard to case. The refusal
    // leaves the second edit without a name.
    EXPECT_THROW(b->SetName("EDIT1"), EInvalidOperation);
    EXPECT_EQ(b->Name(), "");
    // A component may be given the name it already has; it does not count as its own duplicate.
    EXPECT_NO_THROW(a->SetName("Edit1"));
}

TEST(Component, TagAndOutOfRangeIndexes)
{
    TForm form;
    auto *e = new TEdit(&form);
    e->SetTag(42);
    EXPECT_EQ(e->Tag(), 42);
    // The form owns one component, so 1 is the first index past the end; the next line tries the
    // one below the start.
    EXPECT_THROW(form.Components(1), EInvalidOperation);
    EXPECT_THROW(form.Controls(-1), EInvalidOperation);
}

#include "ComponentTest.moc"
