#include "ShellFixture.h"

#include "BoletimExports.h"

#include "Translation.h"

#include <dlfcn.h>

#include <memory>

namespace {

// The module library loaded as the host loads it, with its exports.
class ExportsTest : public ShellFixture
{
protected:
    ExportsTest()
    {
        library.reset(dlopen(BOLETIM_MODULE_PATH, RTLD_NOW | RTLD_LOCAL));
        EXPECT_TRUE(library) << dlerror();
        if (!library)
            return;
        // The module's own windows register when it loads; these tests put
        // their recording windows in the slots instead.
        shell::ClearRegistry();
        dbSync = reinterpret_cast<DBSyncFunction>(dlsym(library.get(), "DBSync"));
        open =
            reinterpret_cast<Ex_F_BoletimOcorrenciaFunction>(dlsym(library.get(), "Ex_F_BoletimOcorrencia"));
        libExit = reinterpret_cast<LibExitFunction>(dlsym(library.get(), "LibExit"));
        lastError = reinterpret_cast<BoletimLastErrorFunction>(dlsym(library.get(), "BoletimLastError"));
    }

    struct Closer
    {
        void operator()(void *handle) const { dlclose(handle); }
    };
    std::unique_ptr<void, Closer> library;
    DBSyncFunction dbSync = nullptr;
    Ex_F_BoletimOcorrenciaFunction open = nullptr;
    LibExitFunction libExit = nullptr;
    BoletimLastErrorFunction lastError = nullptr;
};

TEST_F(ExportsTest, HostCallsTheThreeExportsAndFindsTheHandOverDone)
{
    ASSERT_TRUE(dbSync && open && libExit && lastError);
    EXPECT_EQ(shell::State(), shell::ModuleState::Loaded); // loading the library loaded the module
    shell::RegisterMainWindow(Slot("F_BoletimOcorrencia", mainWindow));
    AddSessionRow("*BDE*LANGUAGE", 1, "3");
    AddSessionRow("*BDE*USER NAME", 2, "TESTE");

    std::shared_ptr<dbserver::Connection> hostConnection = db.connection();
    ASSERT_EQ(dbSync(nullptr, &hostConnection, nullptr), 1) << lastError();
    EXPECT_EQ(db.count("TELVO.TELVO_SESSION"), 0);
    EXPECT_EQ(DataModule_Library->Database1->Params->Lines(), (QStringList{"LANGUAGE=3", "USER NAME=TESTE"}));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 3);

    ASSERT_EQ(open(nullptr, 0), 1) << lastError();
    ASSERT_FALSE(mainWindow.isNull());
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_STREQ(lastError(), "");

    ASSERT_EQ(libExit(), 1) << lastError();
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(hostConnection.use_count(), 2); // the host's and the fixture's: the module let go
}

TEST_F(ExportsTest, FailuresComeBackAsResultAndTextAndTheModuleStaysUsable)
{
    ASSERT_TRUE(dbSync && open && libExit && lastError);
    EXPECT_EQ(dbSync(nullptr, nullptr, nullptr), 0);
    EXPECT_STRNE(lastError(), "");

    std::shared_ptr<dbserver::Connection> hostConnection = db.connection();
    ASSERT_EQ(dbSync(nullptr, &hostConnection, nullptr), 1) << lastError();
    EXPECT_EQ(open(nullptr, 1), 0);
    EXPECT_EQ(QString::fromUtf8(lastError()), shell::NoMainWindow);

    shell::RegisterMainWindow(Slot("F_BoletimOcorrencia", mainWindow));
    EXPECT_EQ(open(nullptr, 0), 1) << lastError();

    EXPECT_EQ(libExit(), 1);
    EXPECT_EQ(open(nullptr, 0), 0);
    EXPECT_STRNE(lastError(), "");
}

} // namespace
