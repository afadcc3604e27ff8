/*
 * Takes the search windows through the module's life: registered, created on load, mostly freed on
 * exit and fully gone after unload. The registry and the F_ window pointers are global, so the
 * fixture clears the registry before and after the test, and the three shell calls must run in
 * this order.
 */
#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"
#include "RegistroPesquisa.h"
#include "U_PesquisaGlobal.h"
#include "U_PesquisaGlobal2.h"
#include "U_PesquisaGlobal5.h"
#include "U_PesquisaGlobal5Report.h"

#include "TApplication.h"

#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RegistroPesquisaTest : public ::testing::Test
{
protected:
    RegistroPesquisaTest()
    {
        shell::ClearRegistry();
        RegistraJanelasPesquisa();
    }
    ~RegistroPesquisaTest() override
    {
        // Frees windows left behind when an assertion ends the test early; after a complete run it
        // is a second unload.
        shell::UnloadModule();
        shell::ClearRegistry();
    }
    QTemporaryDir hostFolder;
};

TEST_F(RegistroPesquisaTest, LoadCreatesTheSearchWindowsAndExitFreesAllButTheMultiSelect)
{
    shell::LoadModule({}, hostFolder.path());
    ASSERT_NE(F_PesquisaGlobal, nullptr);
    ASSERT_NE(F_PesquisaGlobal2, nullptr);
    ASSERT_NE(F_PesquisaGlobal5, nullptr);
    ASSERT_NE(F_PesquisaGlobal5Report, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5->ClassName(), QStringLiteral("TF_PesquisaGlobal5"));
    EXPECT_EQ(F_PesquisaGlobal5->Owner(), &Application);
    EXPECT_EQ(F_PesquisaGlobal5->Caption(), QStringLiteral("Pesquisa"));
    // A QPointer turns null when its object is destroyed, so it shows a real deletion and not just
    // a cleared global.
    QPointer<TForm> search5 = F_PesquisaGlobal5;
    QPointer<TForm> report = F_PesquisaGlobal5Report;

    shell::ExitModule();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_TRUE(search5.isNull());
    EXPECT_NE(F_PesquisaGlobal5Report, nullptr);
    EXPECT_FALSE(report.isNull());

    shell::UnloadModule();
    EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
    EXPECT_TRUE(report.isNull());
}

} // namespace
