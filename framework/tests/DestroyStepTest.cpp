/*
 * Checks that a window's destroy step runs exactly once and while the members of the derived class
 * still exist, for every pairing of a base window with a way of ending it. Templates derive from
 * each base and hold a part that writes to a shared log, once when the destroy step reads it and
 * once when it is destroyed. The test builds a window, ends it, lets pending events run and
 * compares the log, where the order of the entries is the proof. Since the log is shared by all
 * tests, it must be emptied before each one.
 */
#include "C_Consult_Form5.h"
#include "C_DetailGrid2.h"
#include "C_DetailGrid5.h"
#include "C_EntryGrid2.h"
#include "C_EntryGrid5.h"
#include "C_Filter.h"
#include "C_Filter5.h"
#include "C_FiltroGlobal.h"
#include "C_FiltroGlobal2.h"
#include "C_Global_Form.h"
#include "C_Global_Form5.h"
#include "C_Print_Form5.h"
#include "C_Single_Form.h"
#include "C_Single_Form5.h"
#include "U_PesquisaGlobal.h"
#include "U_PesquisaGlobal5.h"

#include "CaseTable.h"
#include "FormDriver.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The log is a static inside a function, so it is built on first use and is ready whichever test
// runs first.
std::vector<std::string> &Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// What a derived window's destroy step does: reads members of its own class.
// Its destructor notes when those members are gone.
struct OwnParts
{
    // These members own memory or hold counted content, so that the step has something real to
    // read: a whole object logs "destroy Pedidos 3", the 3 being the size of rows.
    std::string caption = "Pedidos";
    std::vector<int> rows{1, 2, 3};

    void Read() { Heard().push_back("destroy " + caption + " " + std::to_string(rows.size())); }
    // Runs after the body of the derived window's destructor and before the destructor of its
    // base. A destroy step started from the base destructor would therefore come after this entry.
    ~OwnParts() { Heard().push_back("gone"); }
};

// A window that overrides the base's FormDestroy, as list and single windows do.
template <class Base> class OverridesFormDestroy : public Base
{
public:
    explicit OverridesFormDestroy(TComponent *owner) : Base(owner) {}
    void FormDestroy(TObject *sender) override
    {
        // The step of the base runs first and the window's own members are read after it, so the
        // base step must leave the derived object intact.
        Base::FormDestroy(sender);
        parts.Read();
    }
    OwnParts parts;
};

// A window over a base with no FormDestroy of its own binds OnDestroy.
template <class Base> class BindsOnDestroy : public Base
{
public:
    explicit BindsOnDestroy(TComponent *owner) : Base(owner)
    {
        // The handler is stored in the base part of the object but reads a member of the derived
        // part, so it could still be called after parts is gone. The explicit this-> is needed
        // because the base depends on the template parameter.
        this->OnDestroy = [this](TObject *) { parts.Read(); };
    }
    OwnParts parts;
};

// The abstract bases get the least that makes them windows.
class RecordWindow5 : public TF_DetailGrid5
{
public:
    using TF_DetailGrid5::TF_DetailGrid5;
};
class RecordWindow2 : public TF_DetailGrid2
{
public:
    using TF_DetailGrid2::TF_DetailGrid2;
};

using MakeWindow = std::function<TForm *(TComponent *owner)>;

// Hides the concrete window type behind one function signature, so that windows of unrelated bases
// fit in the same table. The window is created when the function is called, not when the table is
// built.
template <class W> MakeWindow Make()
{
    return [](TComponent *owner) { return CreateForm<W>(owner); };
}

struct BaseCase : casetable::NamedCase
{
    MakeWindow make;
};

// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
const BaseCase kBases[] = {
    {{"Global_Form5"}, Make<BindsOnDestroy<TF_Global_Form5>>()},
    {{"Global_Form"}, Make<BindsOnDestroy<TF_Global_Form>>()},
    {{"Single_Form5"}, Make<OverridesFormDestroy<TF_Single_Form5>>()},
    {{"Single_Form"}, Make<OverridesFormDestroy<TF_Single_Form>>()},
    {{"Consult_Form5"}, Make<OverridesFormDestroy<TF_Consult_Form5>>()},
    {{"Filter5"}, Make<BindsOnDestroy<TFilter5>>()},
    {{"Filter"}, Make<BindsOnDestroy<TFilter>>()},
    {{"EntryGrid5"}, Make<OverridesFormDestroy<TF_EntryGrid5>>()},
    {{"EntryGrid2"}, Make<OverridesFormDestroy<TF_EntryGrid2>>()},
    {{"DetailGrid5"}, Make<BindsOnDestroy<RecordWindow5>>()},
    {{"DetailGrid2"}, Make<BindsOnDestroy<RecordWindow2>>()},
    {{"FiltroGlobal2"}, Make<BindsOnDestroy<TF_FiltroGlobal2>>()},
    {{"FiltroGlobal"}, Make<BindsOnDestroy<TF_FiltroGlobal>>()},
    {{"Print_Form5"}, Make<BindsOnDestroy<TF_Print_Form5>>()},
    {{"PesquisaGlobal5"}, Make<BindsOnDestroy<TF_PesquisaGlobal5>>()},
    {{"PesquisaGlobal"}, Make<BindsOnDestroy<TF_PesquisaGlobal>>()},
};

// The window is ended directly, through the event queue, by closing, through its owner or by a
// smart pointer.
enum class Path { Free, Release, DeleteLater, CloseToFree, OwnerFreed, OwnerReleased, FormPtrReset };

struct PathCase : casetable::NamedCase
{
    Path path;
};

const PathCase kPaths[] = {
    {{"Free"}, Path::Free},
    {{"Release"}, Path::Release},
    {{"DeleteLater"}, Path::DeleteLater},
    {{"CloseToFree"}, Path::CloseToFree},
    {{"OwnerFreed"}, Path::OwnerFreed},
    {{"OwnerReleased"}, Path::OwnerReleased},
    {{"FormPtrReset"}, Path::FormPtrReset},
};

class DestroyStep : public ::testing::TestWithParam<std::tuple<BaseCase, PathCase>>
{
protected:
    void SetUp() override { Heard().clear(); }
};

TEST_P(DestroyStep, RunsOnceWhileTheDerivedWindowIsWhole)
{
    const auto &[base, path] = GetParam();
    // Two paths end the owner and never touch the window itself; for the others the window is
    // created without an owner.
    const bool owned = path.path == Path::OwnerFreed || path.path == Path::OwnerReleased;
    QPointer<TForm> owner = owned ? CreateForm<TForm>() : nullptr;
    // A QPointer turns null when its object is destroyed, so the window can be checked later
    // without touching freed memory.
    QPointer<TForm> window = base.make(owner.data());

    switch (path.path) {
    case Path::Free:
        window->Free();
        break;
    case Path::Release:
        window->Release();
        break;
    case Path::DeleteLater:
        window->deleteLater();
        break;
    case Path::CloseToFree:
        // The close action decides what happens to a closed window; caFree asks for it to be
        // destroyed, not hidden.
        window->OnClose = [](TObject *, TCloseAction &action) { action = caFree; };
        window->Close();
        break;
    case Path::OwnerFreed:
        owner->Free();
        break;
    case Path::OwnerReleased:
        owner->Release();
        break;
    case Path::FormPtrReset:
        FormPtr<TForm>{window.data()}.reset();
        break;
    }
    // Deletion by deleteLater waits for the event loop, so pending events must run before anything
    // is checked.
    ProcessPending();

    EXPECT_TRUE(window.isNull());
    // Comparing the whole log catches each way to fail: a step that never ran leaves "gone" alone,
    // a second run adds an entry, and a late one changes the order.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"destroy Pedidos 3", "gone"}));
}

// Combines 16 bases with 7 paths into 112 tests, named like Filter5_Free.
INSTANTIATE_TEST_SUITE_P(BasesAndPaths, DestroyStep,
                         ::testing::Combine(::testing::ValuesIn(kBases), ::testing::ValuesIn(kPaths)),
                         [](const auto &info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

TEST(DestroyStepOrder, OwnerGoesFirstThenTheWindowsItOwns)
{
    // This test does not use the fixture, so it has to empty the log itself.
    Heard().clear();
    auto *owner = CreateForm<OverridesFormDestroy<TF_Single_Form5>>(nullptr);
    // Both windows have the same class, so the captions are changed to tell their entries apart.
    owner->parts.caption = "Lista";
    auto *record = CreateForm<OverridesFormDestroy<TF_Single_Form5>>(owner);
    record->parts.caption = "Registro";
    owner->Free();
    // Each part is freed with its own window; both destroy steps come first.
    ASSERT_GE(Heard().size(), 2u);
    EXPECT_EQ(Heard()[0], "destroy Lista 3");
    EXPECT_EQ(Heard()[1], "destroy Registro 3");
}

} // namespace
