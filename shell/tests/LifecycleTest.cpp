/*
 * Drives the module through its life: load, taking over the host's connection or opening its own,
 * opening windows, exit and unload, and the settings file that feeds the load. The fixture
 * supplies the test database, a host folder for the files to be read and a log in which window
 * globals note being set and cleared; comparing that log is how the tests check order. Units and
 * windows are registered before Load, and SyncWithHost comes after it, when the data module
 * exists. Tests that skip SyncWithHost and run a query make the module connect by itself.
 */
#include "ShellFixture.h"
#include "Email.h"
#include "HttpClient.h"
#include "LocalClock.h"

#include "DBGrids.h"
#include "Exceptions.h"
#include "GridStyles.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "ShellSettings.h"
#include "StoredCode.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TForm.h"
#include "ServerConnection.h"
#include "TQuery.h"
#include "Translation.h"
#include "U_RotinasBanco.h"
#include "cxGrid.h"

#include <QFile>
#include <QHeaderView>

using testdb::num;
using testdb::text;

namespace {

// --- Load -----------------------------------------------------------------

TEST_F(ShellFixture, LoadCreatesStartupUnitsGlobalWindowsThenTheDataModuleWithoutConnecting)
{
    // Registration has to come before Load, which runs the start-up units and then creates the
    // global windows. The main window is registered too but does not appear in the log, because it
    // is created when it is opened.
    shell::RegisterStartupUnit([this] { log.push_back("startup"); });
    RegisterAllWindows();
    Load();
    EXPECT_EQ(log, (std::vector<std::string>{"startup", "F_PesquisaGlobal set", "F_PesquisaGlobal2 set",
                                             "F_PesquisaGlobal5 set", "F_PesquisaGlobal5Report set",
                                             "F_Erro set"}));
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_EQ(DataModule_Library->Database1->DatabaseName(), QStringLiteral("Data_Base"));
    // The database component exists after Load but is still closed; it connects at the hand-over
    // or at the first query.
    EXPECT_FALSE(DataModule_Library->Database1->Connected());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 1);
    // No grid text file was written to the host folder here, so the localizer stays off; the next
    // test writes one and finds it on.
    EXPECT_FALSE(DataModule_Library->cxLocalizer->Active());
    EXPECT_EQ(DataModule_Library->Main_StyleRepository.Content.Font.family(), QStringLiteral("Verdana"));
}

TEST_F(ShellFixture, LoadReadsTheGridTextsBesideTheHost)
{
    // The file must be complete on disk before Load, which looks for it beside the host and reads
    // it during the load.
    QFile ini(hostFolder.filePath(QStringLiteral("traducaodevexpress.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[English]\nsGroupBy=Group by\n[Portuguese]\nsGroupBy=Agrupar por\n");
    ini.close();
    Load();
    EXPECT_TRUE(DataModule_Library->cxLocalizer->Active());
    // The language after Load is 1, so the text comes from the [Portuguese] section although
    // [English] stands first in the file.
    EXPECT_EQ(DataModule_Library->cxLocalizer->Text(QStringLiteral("sGroupBy"), {}),
              QStringLiteral("Agrupar por"));
}

// Every grid of the business windows takes the module's styles and grid
// texts through the kit; none sets them itself.
TEST_F(ShellFixture, LoadedModuleGivesEveryGridItsStylesAndTexts)
{
    QFile ini(hostFolder.filePath(QStringLiteral("traducaodevexpress.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(
        "[English]\nsGridNoDataInfo=<No data>\n[Portuguese]\nsGridNoDataInfo=<Sem dados para exibir>\n");
    ini.close();
    Load();
    const TStyleRepository &styles = DataModule_Library->Main_StyleRepository;
    // The dataset, its source and the form are declared in this order so that they are destroyed
    // in reverse: the form with its grids goes while the data it shows still exists.
    TClientDataSet rows;
    rows.FieldDefs->Add("NOME", ftString, 20);
    rows.CreateDataSet();
    // Three rows are the fewest that show all three looks: the current row covers its own stripe
    // with the selection colour, which leaves rows 1 and 2 for the odd and even styles.
    for (const char *name : {"A", "B", "C"}) {
        rows.Append();
        rows.FieldByName("NOME")->SetAsString(name);
        rows.Post();
    }
    TDataSource source(&rows);
    TForm form;
    auto *grid = new TcxGrid(&form);
    auto *view = new TcxGridDBTableView(grid, &form);
    view->SetDataSource(&source);
    view->CreateColumn()->SetFieldName("NOME");
    auto *dbgrid = new TDBGrid(&form);
    ShowAndActivate(form);
    // Both kinds of grid are checked through their common base, since the styles must arrive
    // without either being told about them.
    for (TDataTable *table : std::initializer_list<TDataTable *>{view, dbgrid}) {
        EXPECT_EQ(table->font().family(), QStringLiteral("Verdana"));
        EXPECT_EQ(table->font().pointSize(), 8);
        EXPECT_EQ(table->horizontalHeader()->font().family(), QStringLiteral("Verdana"));
    }
    // Appending left the last row current; going back to the first puts the selection on row 0 and
    // frees rows 1 and 2 to show their stripes.
    rows.First();
    EXPECT_EQ(view->CellLook(0, 0).BrushColor, styles.Selection.Color) << "the current row";
    EXPECT_EQ(view->CellLook(1, 0).BrushColor, styles.ContentOdd.Color);
    EXPECT_EQ(view->CellLook(2, 0).BrushColor, styles.ContentEven.Color);
    // With equal stripe colours the two checks above would pass even if odd and even were swapped.
    EXPECT_NE(styles.ContentEven.Color, styles.ContentOdd.Color);
    EXPECT_EQ(NoDataText(), QStringLiteral("<Sem dados para exibir>"));
}

TEST_F(ShellFixture, AFailedLoadFreesWhatItCreated)
{
    RegisterAllWindows();
    // Replaces the factory registered just above with one that throws. This window is third in the
    // creation order, so two windows already exist when the load fails and have to be freed again.
    shell::RegisterGlobalWindow(
        shell::GlobalWindow::PesquisaGlobal5,
        {[](TComponent *) -> TForm * { throw Exception(QStringLiteral("sem memória")); }, {}});
    EXPECT_THROW(Load(), Exception);
    // The state returns to what it was before the load, and both the data module and the windows
    // created earlier are gone.
    EXPECT_EQ(shell::State(), shell::ModuleState::NotLoaded);
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_TRUE(pesquisaGlobal.isNull());
    EXPECT_TRUE(pesquisaGlobal2.isNull());
}

// --- DBSync -----------------------------------------------------------------

TEST_F(ShellFixture, DBSyncReadsTheHandOverRowsInOrderDeletesThemAndSwitchesLanguage)
{
    Load();
    // The number is the position and the rows are added out of order on purpose: positions 1, 2,
    // 3, 4 must give LANGUAGE, USER NAME, SERVER NAME, XY.
    AddSessionRow("*BDE*SERVER NAME", 3, "PROD");
    AddSessionRow("*BDE*LANGUAGE", 1, "2");
    AddSessionRow("*BDE*USER NAME", 2, "DEMO");
    // The marker stands inside this name and not at its start, so the row is not part of the
    // hand-over: it becomes no parameter and stays in the table.
    AddSessionRow("OUTRO*BDE*MEIO", 0, "fica");
    // The marker is removed wherever it occurs in a hand-over name, so "*BDE*X*BDE*Y" becomes
    // "XY".
    AddSessionRow("*BDE*X*BDE*Y", 4, "v");
    shell::SyncWithHost(db.connection());

    EXPECT_EQ(DataModule_Library->Database1->Params->Lines(),
              (QStringList{"LANGUAGE=2", "USER NAME=DEMO", "SERVER NAME=PROD", "XY=v"}));
    EXPECT_EQ(db.count("TELVO.TELVO_SESSION"), 1);
    EXPECT_EQ(db.count("TELVO.TELVO_SESSION", "NAME = 'OUTRO*BDE*MEIO'"), 1);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 2);
    EXPECT_TRUE(DataModule_Library->Database1->Connected());
    // The parameters say DEMO but the connection belongs to TESTE: the user is the one of the live
    // session, not the one in the parameters.
    EXPECT_EQ(UsuarioBanco(), QStringLiteral("TESTE"));
}

// One hand-over of the language: the text stored in the row and the language number that must be
// active afterwards.
struct LanguageCase
{
    const char *name;
    const char *value; // nullptr: no LANGUAGE row
    int expected;
};

class LanguageTest : public ShellFixture, public ::testing::WithParamInterface<LanguageCase>
{
};

TEST_P(LanguageTest, FallsBackToPortuguese)
{
    Load();
    // Starts from 3 so that a fallback to 1 shows as a real change and not as the language left by
    // Load.
    DataModule_Library->SetLanguage(3);
    if (GetParam().value)
        AddSessionRow("*BDE*LANGUAGE", 1, GetParam().value);
    shell::SyncWithHost(db.connection());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), GetParam().expected);
}

// The lambda turns each case's name into the test's suffix, so the names may hold letters, digits
// and underscores but no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageTest,
                         ::testing::Values(LanguageCase{"Spanish", "2", 2}, LanguageCase{"English", "3", 3},
                                           LanguageCase{"NotANumber", "x", 1},
                                           LanguageCase{"Absent", nullptr, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShellFixture, DBSyncAgainWithoutRowsEmptiesTheParameters)
{
    Load();
    AddSessionRow("*BDE*LANGUAGE", 1, "3");
    shell::SyncWithHost(db.connection());
    // The first call deleted the rows it read, so this one finds none: the parameters are replaced
    // by an empty list, not kept, and the language goes from 3 back to 1.
    shell::SyncWithHost(db.connection());
    EXPECT_EQ(DataModule_Library->Database1->Params->Count(), 0);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 1);
}

TEST_F(ShellFixture, DBSyncInstallsTheErrorWindowsHandler)
{
    bool handled = false;
    shell::RegisterUnhandledExceptionHandler([&](TObject *, const std::exception &) { handled = true; });
    Load();
    // Registering the handler and loading do not install it; Application.OnException is filled by
    // the hand-over.
    EXPECT_FALSE(Application.OnException);
    shell::SyncWithHost(db.connection());
    ASSERT_TRUE(Application.OnException);
    // Guard catches what the function throws and passes it to OnException, which must lead to the
    // registered handler.
    Application.Guard(nullptr, [] { throw Exception(QStringLiteral("falha")); });
    EXPECT_TRUE(handled);
}

TEST_F(ShellFixture, DBSyncRefusesAMissingConnection)
{
    // The module is loaded first so that the exception comes from the null connection and not from
    // a missing load.
    Load();
    EXPECT_THROW(shell::SyncWithHost(nullptr), Exception);
}

// --- Connecting without a hand-over ------------------------------------------

// Counts the calls of a stored procedure while the test runs.
class ProcedureCounter
{
public:
    // Registers a wrapper under the procedure's own name that counts and then runs the original
    // body with the same arguments, so behaviour stays the same. The procedure must already be
    // registered, because the lookup result is dereferenced at once. The wrapper keeps a pointer
    // to this object, which therefore has to live as long as the wrapper is registered.
    explicit ProcedureCounter(const std::string &name) : name_(name)
    {
        auto &registry = dbserver::StoredCode::instance();
        // A copy, not a reference: the registration that follows replaces the entry under this
        // name.
        original_ = *registry.procedure(name);
        registry.addProcedure(name, original_.parameters,
                              [this](dbserver::CallContext &ctx, std::vector<dbserver::Value> &args) {
                                  ++calls;
                                  original_.body(ctx, args);
                              });
    }
    ~ProcedureCounter()
    {
        // The registry is one instance shared by the whole process, so the original goes back
        // here; otherwise later tests would call into a destroyed counter.
        dbserver::StoredCode::instance().addProcedure(name_, original_.parameters, original_.body);
    }

    int calls = 0;

private:
    std::string name_;
    dbserver::StoredProcedure original_;
};

// Base of the tests in which the module opens its own connection. The settings are a member, so a
// test can change them before it loads.
class SelfConnectTest : public ShellFixture
{
protected:
    SelfConnectTest()
    {
        // The server and the settings get the same role password, so enabling the role succeeds
        // unless a test changes one side.
        db.server().setRolePassword("TELVO_USER", "papel-secreto");
        settings.DatabaseParams = {"USER NAME=TESTE", "PASSWORD=teste", "DEFAULT COMPANY=7"};
        settings.RolePassword = QStringLiteral("papel-secreto");
    }

    // Loads with the current settings, then directs the module's own connecting to the fixture's
    // server. Changes to the settings must be made before this call, since Load takes them here.
    void LoadConnectingToFixture()
    {
        Load(settings);
        // The connector can be set only after Load, which creates the data module. It runs when
        // the database first needs a connection, so the count stays 0 until then.
        DataModule_Library->Database1->Connector = [this](const TStrings &params) {
            ++connections;
            auto connection = db.server().connect(params.Values(QStringLiteral("USER NAME")).toStdString(),
                                                  params.Values(QStringLiteral("PASSWORD")).toStdString());
            // The connection is also kept under its concrete type, which gives access to the
            // session so that a test can look at the enabled roles and formats.
            opened = std::static_pointer_cast<dbserver::ServerConnection>(connection);
            return connection;
        };
    }

    ShellSettings settings;
    int connections = 0;
    std::shared_ptr<dbserver::ServerConnection> opened;
    // The counters are built after the fixture's base and destroyed before it, so they wrap and
    // restore the procedures while the fixture is in place.
    ProcedureCounter nls{"TELVO.SET_NLS_PARAMETERS"};
    ProcedureCounter company{"TELVO.PKG_TELVO.SET_EMPRESA"};
};

TEST_F(SelfConnectTest, FirstQueryEnablesRoleFormatsAndCompanyOnce)
{
    LoadConnectingToFixture();
    // This first query triggers the connection and its set-up, and the 7 comes from DEFAULT
    // COMPANY. The user query after it reuses the connection, which is why each count is 1 and not
    // 2.
    EXPECT_EQ(EmpresaAtual(), Variant(7));
    EXPECT_EQ(UsuarioBanco(), QStringLiteral("TESTE"));
    EXPECT_EQ(connections, 1);
    EXPECT_EQ(nls.calls, 1);
    EXPECT_EQ(company.calls, 1);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->session().enabledRoles.count("TELVO_USER"));
    EXPECT_TRUE(opened->session().nlsSet);
}

TEST_F(SelfConnectTest, DefaultCompanyFallsBackToOne)
{
    // A company that is not a number does not stop the connection; company 1 is used instead.
    settings.DatabaseParams = {"USER NAME=TESTE", "PASSWORD=teste", "DEFAULT COMPANY=x"};
    LoadConnectingToFixture();
    EXPECT_EQ(EmpresaAtual(), Variant(1));
}

TEST_F(SelfConnectTest, AWrongRolePasswordFailsWithoutKeepingTheConnectionOrShowingIt)
{
    settings.RolePassword = QStringLiteral("errada");
    LoadConnectingToFixture();
    try {
        EmpresaAtual();
        FAIL() << "a wrong role password must fail";
    } catch (const std::exception &e) {
        // The message may name the role, which helps to find the cause, but must not contain the
        // password that was tried.
        EXPECT_EQ(std::string(e.what()).find("errada"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("TELVO_USER"), std::string::npos);
    }
    // The server accepted the user and only the role failed; such a half-prepared connection is
    // dropped and not left open for the next query.
    EXPECT_FALSE(DataModule_Library->Database1->Connected());
    // The role is enabled before the formats are set, so a failure there means the format
    // procedure has not run.
    EXPECT_EQ(nls.calls, 0);
}

TEST_F(SelfConnectTest, AMissingDatabaseFileIsReportedNotCreated)
{
    const QString missing = hostFolder.filePath(QStringLiteral("nao-existe.db"));
    settings.DatabaseParams = {"SERVER NAME=" + missing, "USER NAME=TESTE", "PASSWORD=teste"};
    // Uses plain Load without the fixture's connector, so SERVER NAME is taken as the path of a
    // database file.
    Load(settings);
    try {
        EmpresaAtual();
        FAIL() << "a missing database must fail";
    } catch (const std::exception &e) {
        EXPECT_NE(std::string(e.what()).find("não existe"), std::string::npos) << e.what();
    }
    // The failed attempt must not leave a new file at that path, which a later start would take
    // for a real database.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(SelfConnectTest, NothingRunsAfterDBSync)
{
    LoadConnectingToFixture();
    shell::SyncWithHost(db.connection());
    // A handed-over connection is used as it is. The settings still say company 7, but the
    // session's own value, 0, is returned because the set-up is not run on it.
    EXPECT_EQ(EmpresaAtual(), Variant(0));
    EXPECT_EQ(connections, 0);
    EXPECT_EQ(nls.calls, 0);
    EXPECT_EQ(company.calls, 0);
    EXPECT_FALSE(db.session().session().nlsSet);
}

TEST_F(SelfConnectTest, SetEmpresaSetsTheSessionsCompany)
{
    Load();
    shell::SyncWithHost(db.connection());
    DataModule_Library->SetEmpresa(4);
    EXPECT_EQ(EmpresaAtual(), Variant(4));
    // The hand-over calls the company procedure zero times, so the single call counted is the one
    // made by SetEmpresa.
    EXPECT_EQ(company.calls, 1);
}

// --- Opening the main window --------------------------------------------------

TDateTime At(int hour, int minute = 0, int second = 0)
{
    // The day is the one the tests give to the server's clock, so the two clocks differ by their
    // time alone. Days() is the time as a fraction of a day: 12:00 adds 0.5.
    return TDateTime::EncodeDate(2024, 5, 10) + TDateTime::EncodeTime(hour, minute, second).Days();
}

// One comparison of the server's clock with the local one. When warned is true the clock warning
// must appear and the window must not be shown.
struct ClockCase
{
    const char *name;
    bool modal;
    int serverHour, serverMinute, serverSecond; // local clock: 12:00:00
    bool warned;
};

class OpenMainWindowTest : public ShellFixture, public ::testing::WithParamInterface<ClockCase>
{
protected:
    // Loads, takes over the connection and fixes the local clock at noon. The log is cleared last
    // so that it holds just the entries made by opening the main window.
    OpenMainWindowTest()
    {
        RegisterAllWindows();
        Load();
        shell::SyncWithHost(db.connection());
        SetLocalClock([] { return At(12); });
        log.clear();
    }
};

TEST_P(OpenMainWindowTest, ChecksTheClocksOnlyWhenModal)
{
    const ClockCase &c = GetParam();
    db.setClock(2024, 5, 10, c.serverHour, c.serverMinute, c.serverSecond);
    ScriptedDialogs dialogs;
    ModalScript modal;
    bool shown = false;
    // Scripts exactly what the case should run into: the warning's dialog, or the modal window, or
    // nothing for a modeless one.
    if (c.warned)
        dialogs.Answer(mrOk);
    else if (c.modal)
        modal.Then([&](TForm &form) {
            // Looked at before Close, because the window is freed and its global cleared by the
            // time the call returns.
            shown = form.isVisible() && &form == mainWindow.data();
            form.Close();
        });

    shell::OpenMainWindow(c.modal);

    EXPECT_EQ(dialogs.Texts(), c.warned ? QStringList{shell::ClockWarning} : QStringList{});
    if (c.modal) {
        EXPECT_EQ(shown, !c.warned);
        EXPECT_TRUE(mainWindow.isNull());
        // The log is the same with and without the warning: the window is created and its global
        // set before the clocks are compared, so a refusal also has to free it.
        EXPECT_EQ(log, (std::vector<std::string>{"F_BoletimOcorrencia set", "F_BoletimOcorrencia cleared"}));
    } else {
        ASSERT_FALSE(mainWindow.isNull());
        EXPECT_TRUE(mainWindow->isVisible());
    }
}

// The limit is three hours in either direction and is itself allowed: 15:00:00 against 12:00:00 is
// 10800 seconds and passes, 15:00:01 is 10801 and warns, and so does 08:59:59. The modeless case
// is five hours apart and must stay silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenMainWindowTest,
    ::testing::Values(ClockCase{"ModalSameTime", true, 12, 0, 0, false},
                      ClockCase{"ModalServerExactlyThreeHoursAhead", true, 15, 0, 0, false},
                      ClockCase{"ModalServerExactlyThreeHoursBehind", true, 9, 0, 0, false},
                      ClockCase{"ModalServerThreeHoursOneSecondAhead", true, 15, 0, 1, true},
                      ClockCase{"ModalServerThreeHoursOneSecondBehind", true, 8, 59, 59, true},
                      ClockCase{"ModelessFiveHoursApart", false, 17, 0, 0, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OpenMainWindowTest, AFailedClockReadFreesTheWindowAndClearsItsGlobal)
{
    // A database whose own connection cannot be made: the clock read fails.
    DataModule_Library->Database1->SetHandle(nullptr);
    // Without a handle the database has to connect by itself, and without parameters it cannot.
    DataModule_Library->Database1->Params->Clear();
    // The modeless open fails here as well, so it also depends on the database although it gives
    // no clock warning.
    for (bool modal : {true, false}) {
        // Each round must start from an empty log, or the second would also hold the entries of
        // the first.
        log.clear();
        EXPECT_THROW(shell::OpenMainWindow(modal), std::exception);
        EXPECT_TRUE(mainWindow.isNull());
        EXPECT_EQ(log, (std::vector<std::string>{"F_BoletimOcorrencia set", "F_BoletimOcorrencia cleared"}));
    }
}

// This test shares the parameterized fixture but has no case of its own, so GetParam must not be
// called in it.
TEST_F(OpenMainWindowTest, AModelessWindowFreedLaterClearsItsGlobalUnlessANewerOneHoldsIt)
{
    db.setClock(2024, 5, 10, 12, 0, 0);
    shell::OpenMainWindow(false);
    QPointer<TForm> first = mainWindow;
    // A second modeless open does not reuse the first window: both exist, and the global moves to
    // the newer one.
    shell::OpenMainWindow(false);
    QPointer<TForm> second = mainWindow;
    ASSERT_NE(first, second);
    first->Free();
    // The first window no longer owns the global, so freeing it must leave the pointer to the
    // second untouched.
    EXPECT_EQ(mainWindow, second);
    second->Free();
    EXPECT_TRUE(mainWindow.isNull());
    EXPECT_EQ(log.back(), "F_BoletimOcorrencia cleared");
}

// --- Windows a developer opens by name -----------------------------------------

// A list "lista" that takes a key, made current once the window shows, and a
// list "simples" without one.
class NamedWindowTest : public ShellFixture
{
protected:
    NamedWindowTest()
    {
        RegisterAllWindows();
        Load();
        shell::SyncWithHost(db.connection());
        db.setClock(2024, 5, 10, 12, 0, 0);
        SetLocalClock([] { return At(12); });
        log.clear();
        // The registration holds the slot that creates the window and tracks its global, the
        // function that makes a key current, and the placeholder shown for the key in messages, as
        // in "lista=N".
        shell::RegisterNamedWindow(QStringLiteral("lista"), {Slot("F_Lista", lista),
                                                             [this](TForm &form, const QString &key) {
                                                                 madeCurrent << key;
                                                                 shownWhenMadeCurrent = form.isVisible();
                                                             },
                                                             QStringLiteral("N")});
        // A null function marks a window that takes no key; asking for "simples=3" is then
        // refused.
        shell::RegisterNamedWindow(QStringLiteral("simples"), {Slot("F_Simples", simples), nullptr, {}});
    }

    QPointer<TForm> lista, simples;
    QStringList madeCurrent;
    bool shownWhenMadeCurrent = false;
};

TEST_F(NamedWindowTest, OpensInItsSlotAndMakesTheKeyCurrentOnceShown)
{
    // The text before "=" names the window and the text after it is the key, handed over as the
    // string "42".
    shell::OpenNamedWindow(QStringLiteral("lista=42"), false);
    ASSERT_FALSE(lista.isNull());
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(madeCurrent, QStringList{QStringLiteral("42")});
    // The key is applied after the window becomes visible, not between its creation and its show.
    EXPECT_TRUE(shownWhenMadeCurrent);
    lista->Hide();
    lista->Show();
    EXPECT_EQ(madeCurrent.size(), 1) << "only the first show makes the key current";
    lista->Free();
    EXPECT_TRUE(lista.isNull());
    EXPECT_EQ(log, (std::vector<std::string>{"F_Lista set", "F_Lista cleared"}));
}

TEST_F(NamedWindowTest, AModalWindowIsFreedAndItsGlobalClearedBeforeTheCallReturns)
{
    ModalScript modal;
    bool shown = false;
    modal.Then([&](TForm &form) {
        shown = &form == simples.data();
        form.Close();
    });
    // Returns after the scripted Close; by then the window is freed and its slot is empty.
    shell::OpenNamedWindow(QStringLiteral("simples"), true);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(simples.isNull());
    EXPECT_EQ(log, (std::vector<std::string>{"F_Simples set", "F_Simples cleared"}));
    EXPECT_TRUE(madeCurrent.isEmpty());
}

TEST_F(NamedWindowTest, AnUnknownNameAKeyNotTakenOrAnEmptyKeyIsRefusedAndOpensNothing)
{
    // The unknown-name message lists each registered window, and one that takes a key twice, since
    // the key may be left out. "lista=" differs from "lista": once "=" is written, a key is
    // required.
    const struct
    {
        const char *asked;
        const char *message;
    } refusals[] = {
        {"nada", "janela desconhecida \"nada\"; as janelas são: lista, lista=N, simples"},
        {"simples=3", "a janela simples não recebe chave"},
        {"lista=", "informe a chave: lista=N"},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.asked);
        try {
            shell::OpenNamedWindow(QString::fromUtf8(c.asked), false);
            ADD_FAILURE() << "opened " << c.asked;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
    }
    // The name and key are checked before any window is created, so not even a set followed by a
    // clear is logged.
    EXPECT_TRUE(log.empty());
}

TEST_F(ShellFixture, OpenMainWindowWithoutARegisteredWindowSaysSo)
{
    // Loads without registering windows, so the main window is missing and the call must raise the
    // message for that case.
    Load();
    try {
        shell::OpenMainWindow(true);
        FAIL() << "no main window is registered";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), shell::NoMainWindow);
    }
}

// --- LibExit ------------------------------------------------------------------

TEST_F(ShellFixture, LibExitFreesInOrderKeepsTheReportSearchAndTheHostsConnection)
{
    RegisterAllWindows();
    shell::RegisterUnhandledExceptionHandler([](TObject *, const std::exception &) {});
    Load();
    shell::SyncWithHost(db.connection());
    // The data module has no slot that writes to the log, so its destroyed signal adds the entry
    // that shows its place in the order.
    QObject::connect(DataModule_Library, &QObject::destroyed,
                     [this] { log.push_back("DataModule_Library freed"); });
    log.clear();

    shell::ExitModule();

    // The windows go in the order they were created and the data module last, so it still exists
    // while they are being freed.
    EXPECT_EQ(log, (std::vector<std::string>{"F_PesquisaGlobal cleared", "F_PesquisaGlobal2 cleared",
                                             "F_PesquisaGlobal5 cleared", "F_Erro cleared",
                                             "DataModule_Library freed"}));
    EXPECT_TRUE(pesquisaGlobal.isNull() && pesquisaGlobal2.isNull() && pesquisaGlobal5.isNull() &&
                erro.isNull());
    // Exit leaves the report search window alive; UnloadModule below is what frees it.
    EXPECT_FALSE(pesquisaGlobal5Report.isNull());
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_FALSE(Application.OnException);
    // The connection belongs to the host: it must still answer queries after the module has let go
    // of it.
    EXPECT_EQ(db.value("SELECT USER FROM DUAL").bytes, "TESTE");
    EXPECT_THROW(shell::OpenMainWindow(false), Exception);

    shell::UnloadModule();
    EXPECT_TRUE(pesquisaGlobal5Report.isNull());
}

// What start-up units built goes at unload, the last registered first, once
// the windows are freed.
TEST_F(ShellFixture, UnloadRunsTheUnloadUnitsInReverseAfterTheWindows)
{
    RegisterAllWindows();
    shell::RegisterUnloadUnit([this] { log.push_back("first unit"); });
    shell::RegisterUnloadUnit([this] { log.push_back("second unit"); });
    Load();
    log.clear();
    shell::UnloadModule();
    // Must stop the test when it fails, because the check below steps back two entries from the
    // end of the log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "F_PesquisaGlobal cleared");
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"second unit", "first unit"}));
}

// The settings file's [Files] section gives the module's file rules, which
// stay the defaults until the module loads them.
TEST_F(ShellFixture, FileRulesComeFromTheSettingsFile)
{
    EXPECT_EQ(ModuleFileRules().OpenTypes, FileRules::DefaultOpenTypes());
    const QString ini = hostFolder.filePath(QStringLiteral("boletim.ini"));
    // The assertion inside leaves only this lambda, not the test. Truncate lets the same file be
    // written again without remains of the longer first text.
    auto write = [&ini](const char *text) {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write("[Files]\nOpenTypes=PDF, .txt,*.png\nMaxSizeMiB=2\n");
    Load(ReadShellSettings(ini));
    // Each entry is trimmed, loses a leading "." or "*." and is put in lower case: "PDF", " .txt"
    // and "*.png" give pdf, txt and png.
    EXPECT_EQ(ModuleFileRules().OpenTypes, QStringList({"pdf", "txt", "png"}));
    // The limit is given in MiB and kept in bytes: 2 becomes 2097152.
    EXPECT_EQ(ModuleFileRules().MaxBytes, 2 * 1024 * 1024);

    write("[Files]\nMaxSizeMiB=muito\n");
    // A size that is not a number is refused while the file is read, before any load takes place.
    EXPECT_THROW(ReadShellSettings(ini), Exception);
}

// The [Http] section names the authorities HTTPS servers must chain to; a
// settings file without it leaves the system's store.
TEST_F(ShellFixture, TheTrustedAuthoritiesOfHttpsComeFromTheSettingsFile)
{
    const QString ini = hostFolder.filePath(QStringLiteral("boletim.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Http]\nCaFile = /etc/boletim/autoridades.pem\n");
    // Closed before the settings are read, so that the text is on disk and not still in the
    // buffer.
    file.close();
    Load(ReadShellSettings(ini));
    EXPECT_EQ(http::TrustedCaFile(), QStringLiteral("/etc/boletim/autoridades.pem"));
    shell::UnloadModule();
    // This file does not exist, which is no error. Loading with its defaults must clear the path
    // set by the first load, as the value is held outside the data module.
    Load(ReadShellSettings(hostFolder.filePath(QStringLiteral("outro.ini"))));
    EXPECT_TRUE(http::TrustedCaFile().isEmpty());
}

// The [Mail] section gives the timeouts of a send; the CA file of [Http]
// holds for mail servers too; a missing file leaves the defaults.
TEST_F(ShellFixture, TheMailSettingsComeFromTheSettingsFile)
{
    const QString ini = hostFolder.filePath(QStringLiteral("boletim.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Mail]\nConnectTimeoutMs = 2500\nSendTimeoutMs=45000\n[Http]\nCaFile=/etc/boletim/ac.pem\n");
    file.close();
    Load(ReadShellSettings(ini));
    EXPECT_EQ(mail::CurrentSettings().connectTimeoutMs, 2500);
    EXPECT_EQ(mail::CurrentSettings().sendTimeoutMs, 45000);
    EXPECT_EQ(mail::CurrentSettings().caFile, QStringLiteral("/etc/boletim/ac.pem"));
    shell::UnloadModule();
    Load(ReadShellSettings(hostFolder.filePath(QStringLiteral("outro.ini"))));
    // Compared with a freshly built Settings and not with a number, so the test holds when the
    // default changes.
    EXPECT_EQ(mail::CurrentSettings().connectTimeoutMs, mail::Settings{}.connectTimeoutMs);
    EXPECT_TRUE(mail::CurrentSettings().caFile.isEmpty());
    shell::UnloadModule();

    // The file object is reused; Truncate drops the earlier sections, leaving the unreadable
    // timeout as the sole cause of the exception.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Mail]\nSendTimeoutMs=nunca\n");
    file.close();
    EXPECT_THROW(ReadShellSettings(ini), Exception);
}

// The [ServiceRoots] section gives the partner roots, without a trailing
// "/", to the start-up units, which read them while the module loads.
TEST_F(ShellFixture, ThePartnerRootsComeFromTheSettingsFileToTheStartupUnits)
{
    const QString ini = hostFolder.filePath(QStringLiteral("boletim.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[ServiceRoots]\nTripMonitoring = https://monitor.example/ \nPostalCode=http://cep.example\n"
               "Traceability=urn:rastreio\nRiskManagement=http://risco.example//\nFreightCard=http://frete\n"
               "Outra=http://ignorada\n");
    file.close();
    ServiceRoots seen;
    // The unit copies the roots while Load runs, and seen is declared first so that the reference
    // is valid at that moment.
    shell::RegisterStartupUnit([&seen] { seen = shell::LoadingSettings().Roots; });
    Load(ReadShellSettings(ini));
    EXPECT_EQ(seen.TripMonitoring, QStringLiteral("https://monitor.example"));
    EXPECT_EQ(seen.PostalCode, QStringLiteral("http://cep.example"));
    EXPECT_EQ(seen.Traceability, QStringLiteral("urn:rastreio"));
    EXPECT_EQ(seen.RiskManagement, QStringLiteral("http://risco.example"));
    EXPECT_EQ(seen.FreightCard, QStringLiteral("http://frete"));
}

// The identity's frames and service code are read from [ClientIdentity];
// the environment replaces each one that is set, an empty value included.
TEST_F(ShellFixture, TheClientIdentityComesFromTheFileAndTheEnvironmentReplacesIt)
{
    const QString ini = hostFolder.filePath(QStringLiteral("boletim.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[ClientIdentity]\nHashPrefix = 11\nHashSuffix=2222222\nPostalCodeService=3\n");
    file.close();
    // No load is needed: the environment is looked at on each reading of the file, so the second
    // reading below sees the variables set in between.
    const ClientIdentitySettings fromFile = ReadShellSettings(ini).ClientIdentity;
    EXPECT_EQ(fromFile.HashPrefix, QStringLiteral("11"));
    EXPECT_EQ(fromFile.HashSuffix, QStringLiteral("2222222"));
    EXPECT_EQ(fromFile.PostalCodeService, QStringLiteral("3"));
    qputenv("BOLETIM_HASH_PREFIX", "44");
    // Set but empty is different from not set: it replaces the file's "3" with an empty code.
    qputenv("BOLETIM_POSTAL_CODE_SERVICE", "");
    const ClientIdentitySettings replaced = ReadShellSettings(ini).ClientIdentity;
    // The variables belong to the whole process, so they are removed before the checks; later
    // tests then read their files unaffected.
    qunsetenv("BOLETIM_HASH_PREFIX");
    qunsetenv("BOLETIM_POSTAL_CODE_SERVICE");
    EXPECT_EQ(replaced.HashPrefix, QStringLiteral("44"));
    // No variable was set for the suffix, so the file's value stays: each setting is replaced on
    // its own.
    EXPECT_EQ(replaced.HashSuffix, QStringLiteral("2222222"));
    EXPECT_EQ(replaced.PostalCodeService, QString());
}

} // namespace
