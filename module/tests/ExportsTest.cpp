#include "ShellFixture.h"

#include "ModuleLibrary.h"

#include "ContractModules.h"

#include "Translation.h"

#include <optional>
#include <string>

namespace {

// The module library loaded as the host loads it, with its exports.
class ExportsTest : public ShellFixture
{
protected:
    ExportsTest()
    {
        std::string error;
        module = ModuleLibrary::Load(BOLETIM_MODULE_PATH, error);
        EXPECT_TRUE(module) << error;
        if (!module)
            return;
        // The module's own windows register when it loads; these tests put
        // their recording windows in the slots instead.
        shell::ClearRegistry();
    }

    std::optional<ModuleLibrary> module;
};

TEST_F(ExportsTest, HostCallsTheThreeExportsAndFindsTheHandOverDone)
{
    ASSERT_TRUE(module);
    EXPECT_EQ(shell::State(), shell::ModuleState::Loaded); // loading the library loaded the module
    shell::RegisterMainWindow(Slot("F_BoletimOcorrencia", mainWindow));
    AddSessionRow("*BDE*LANGUAGE", 1, "3");
    AddSessionRow("*BDE*USER NAME", 2, "TESTE");

    std::shared_ptr<dbserver::Connection> hostConnection = db.connection();
    ASSERT_EQ(module->dbSync(nullptr, &hostConnection, nullptr), 1) << module->lastError();
    EXPECT_EQ(db.count("TELVO.TELVO_SESSION"), 0);
    EXPECT_EQ(DataModule_Library->Database1->Params->Lines(), (QStringList{"LANGUAGE=3", "USER NAME=TESTE"}));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 3);

    ASSERT_EQ(module->open(nullptr, 0), 1) << module->lastError();
    ASSERT_FALSE(mainWindow.isNull());
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_STREQ(module->lastError(), "");

    ASSERT_EQ(module->libExit(), 1) << module->lastError();
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(hostConnection.use_count(), 2); // the host's and the fixture's: the module let go
}

TEST_F(ExportsTest, LoadingTheLibraryStartsTheFiveContractModules)
{
    ASSERT_TRUE(module);
    QStringList started;
    for (const transporte::ContractModule *contract : transporte::ContractModulesByRank()) {
        started << contract->Name();
        EXPECT_LT(contract->Counter(), 0) << contract->Name().toStdString();
    }
    EXPECT_EQ(started, (QStringList{"WSCargas", "WSNFe", "WSCTe", "WSMDFe", "VizidezIzodServices1"}));
    EXPECT_GT(transporte::ContractModuleNamed(QStringLiteral("WSCargas")).Registry().Size(), 0);
}

TEST_F(ExportsTest, FailuresComeBackAsResultAndTextAndTheModuleStaysUsable)
{
    ASSERT_TRUE(module);
    EXPECT_EQ(module->dbSync(nullptr, nullptr, nullptr), 0);
    EXPECT_STRNE(module->lastError(), "");

    std::shared_ptr<dbserver::Connection> hostConnection = db.connection();
    ASSERT_EQ(module->dbSync(nullptr, &hostConnection, nullptr), 1) << module->lastError();
    EXPECT_EQ(module->open(nullptr, 1), 0);
    EXPECT_EQ(QString::fromUtf8(module->lastError()), shell::NoMainWindow);

    shell::RegisterMainWindow(Slot("F_BoletimOcorrencia", mainWindow));
    EXPECT_EQ(module->open(nullptr, 0), 1) << module->lastError();

    EXPECT_EQ(module->libExit(), 1);
    EXPECT_EQ(module->open(nullptr, 0), 0);
    EXPECT_STRNE(module->lastError(), "");
}

// The developer's door opens a window registered by name, and says which
// names there are when it meets an unknown one.
TEST_F(ExportsTest, TheDevelopersDoorOpensAWindowByNameOrListsTheNames)
{
    ASSERT_TRUE(module);
    shell::RegisterNamedWindow(QStringLiteral("lista"), {Slot("F_Lista", mainWindow), nullptr, {}});
    std::shared_ptr<dbserver::Connection> hostConnection = db.connection();
    ASSERT_EQ(module->dbSync(nullptr, &hostConnection, nullptr), 1) << module->lastError();

    EXPECT_EQ(module->openWindow("nada", 0), 0);
    EXPECT_EQ(QString::fromUtf8(module->lastError()),
              QStringLiteral("janela desconhecida \"nada\"; as janelas são: lista"));
    EXPECT_EQ(module->openWindow(nullptr, 0), 0);
    EXPECT_STRNE(module->lastError(), "");
    ASSERT_EQ(module->openWindow("lista", 0), 1) << module->lastError();
    ASSERT_FALSE(mainWindow.isNull());
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_EQ(module->libExit(), 1);
}

// A file that does not load, or a library without the exports, is refused
// with the reason: the host prints it and ends.
TEST_F(ExportsTest, ALibraryThatIsMissingOrLacksTheExportsIsRefusedWithTheReason)
{
    std::string error;
    EXPECT_FALSE(ModuleLibrary::Load("/nonexistent/libboletim.so", error));
    EXPECT_NE(error.find("/nonexistent/libboletim.so"), std::string::npos) << error;
    EXPECT_FALSE(ModuleLibrary::Load("libm.so.6", error));
    EXPECT_EQ(error, "a biblioteca libm.so.6 não exporta DBSync");
}

} // namespace
