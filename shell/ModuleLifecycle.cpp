/*
 * Takes the module through its states: LoadModule makes it Loaded, ExitModule Exited and
 * UnloadModule NotLoaded again. One static ModuleData holds the state, the settings and the
 * windows created, and the calls that need a loaded module begin with CheckLoaded. Windows are
 * created through a WindowSlot, whose store function keeps a global pointer in step with the
 * window's life. SyncWithHost hands the host's connection to the data module that LoadModule
 * created.
 */
#include "ModuleLifecycle.h"

#include "ModuleRegistry.h"
#include "U_DataModule_Library.h"
#include "U_RotinasBanco.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "HttpClient.h"
#include "Email.h"
#include "TApplication.h"
#include "TForm.h"

#include <QApplication>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

namespace shell {

namespace {

// A window opened modelessly, freed at unload if still there.
struct ShownWindow
{
    // A copy of the slot, so that its global can be cleared at unload.
    WindowSlot slot;
    // Turns null when the window is destroyed earlier, and FreeWindow then skips it.
    QPointer<TForm> window;
};

struct ModuleData
{
    ModuleState state = ModuleState::NotLoaded;
    std::map<GlobalWindow, QPointer<TForm>> globalWindows;
    std::vector<ShownWindow> shownWindows;
    // Per window opened (the main window is ""), the one its global refers to.
    std::map<QString, QObject *> latestWindows;
    // Set only when SyncWithHost installed a handler, so that ExitModule leaves
    // Application.OnException alone otherwise.
    bool errorHandlerInstalled = false;
    ShellSettings settings;
};

ModuleData &module()
{
    static ModuleData data;
    return data;
}

void CheckLoaded()
{
    switch (module().state) {
    case ModuleState::Loaded:
        return;
    case ModuleState::NotLoaded:
        throw Exception(QStringLiteral("O módulo não foi carregado."));
    case ModuleState::Exited:
        throw Exception(QStringLiteral("O módulo já foi finalizado (LibExit)."));
    }
}

// Clears the window's global instance, then frees the window.
void FreeWindow(const WindowSlot &slot, QPointer<TForm> &window)
{
    if (!window)
        return;
    TForm *form = window;
    window = nullptr;
    // Forgotten before the form goes, so the destroyed handler set in OpenWindow finds no entry
    // and does not clear the global a second time.
    std::erase_if(module().latestWindows, [form](const auto &entry) { return entry.second == form; });
    if (slot.store)
        slot.store(nullptr);
    form->Free();
}

// A window that is absent is skipped, which lets UnloadModule go over the windows ExitModule has
// already freed.
void FreeGlobalWindow(GlobalWindow which)
{
    auto &windows = module().globalWindows;
    const auto found = windows.find(which);
    if (found == windows.end())
        return;
    if (const WindowSlot *slot = GlobalWindowSlot(which))
        FreeWindow(*slot, found->second);
    windows.erase(found);
}

void FreeDataModule()
{
    TDataModule_Library *dataModule = DataModule_Library;
    // Cleared before the delete, so that code run by the destructor finds no half-destroyed data
    // module in the global.
    DataModule_Library = nullptr;
    delete dataModule;
}

TForm *CreateInSlot(const WindowSlot &slot)
{
    TForm *form = slot.create(&Application);
    if (!form)
        throw Exception(QStringLiteral("A janela não foi criada."));
    if (slot.store)
        slot.store(form);
    return form;
}

// Runs `then` once, after the window's own show steps, the first time it shows.
void WhenFirstShown(TForm &form, std::function<void(TForm &)> then)
{
    // Shared by pointer because copies of the OnShow function must see the same flag.
    auto pending = std::make_shared<bool>(true);
    form.OnShow = [previous = form.OnShow, then = std::move(then), pending, &form](TObject *sender) {
        if (previous)
            previous(sender);
        // The flag drops before the callback runs, so a callback that raises or shows the window
        // again is not repeated.
        if (!*pending)
            return;
        *pending = false;
        then(form);
    };
}

// Creates the window in its slot's global and shows it. Modal: when the
// server and local clocks are too far apart it warns instead; the window is
// freed (its global cleared) before the call returns, whatever happens.
// Modeless: the window stays, and a close that frees it clears its global
// (unless a newer window of the slot took it).
void OpenWindow(const WindowSlot &slot, const QString &key, bool modal,
                std::function<void(TForm &)> whenShown)
{
    QPointer<TForm> window = CreateInSlot(slot);
    module().latestWindows[key] = window.data();
    // Only the newest window under a key may clear the global. If A and then B are opened under
    // one key, closing A finds B recorded and leaves the global on B. The test compares addresses
    // only, as the TForm part is already gone when destroyed is emitted.
    QObject::connect(window.data(), &QObject::destroyed, [store = slot.store, key](QObject *gone) {
        const auto found = module().latestWindows.find(key);
        if (found == module().latestWindows.end() || found->second != gone)
            return;
        module().latestWindows.erase(found);
        if (store)
            store(nullptr);
    });
    // Hooked in before either show call, or the first show would be missed.
    if (whenShown)
        WhenFirstShown(*window, std::move(whenShown));
    try {
        // Read for modeless windows too, so a failure here also frees a window that was about to
        // be shown without a modal loop.
        const TDateTime server = DataHoraServidor();
        const TDateTime local = TDateTime::Now();
        if (!modal) {
            window->Show();
            module().shownWindows.push_back({slot, window});
            return;
        }
        // The limit is 3 * 60 * 60 = 10800 seconds: a difference of exactly 10800 still opens the
        // window, 10801 gives the warning.
        if (SecondsBetween(server, local) > MaxClockDifferenceSeconds)
            MessageDlg(ClockWarning, mtWarning, mbOKOnly);
        else
            window->ShowModal();
    } catch (...) {
        FreeWindow(slot, window);
        throw;
    }
    FreeWindow(slot, window);
}

} // namespace

ModuleState State()
{
    return module().state;
}

void LoadModule(const ShellSettings &settings, const QString &hostFolder)
{
    if (module().state == ModuleState::Loaded)
        throw Exception(QStringLiteral("O módulo já está carregado."));
    // Stored before the start-up units run, because they read it through LoadingSettings.
    module().settings = settings;
    try {
        http::SetTrustedCaFile(settings.HttpCaFile);
        mail::SetSettings({settings.MailConnectTimeoutMs, settings.MailSendTimeoutMs, settings.HttpCaFile});
        for (const auto &startup : StartupUnits())
            startup();
        for (GlobalWindow which : GlobalWindowsInLoadOrder)
            if (const WindowSlot *slot = GlobalWindowSlot(which))
                module().globalWindows[which] = CreateInSlot(*slot);
        // The global is set before DataModuleCreate runs, so a failure in there still finds the
        // object to free.
        DataModule_Library = new TDataModule_Library(&Application, settings);
        DataModule_Library->DataModuleCreate(hostFolder);
        // The short date format of the platform is already "dd/mm/yyyy".
    } catch (...) {
        FreeDataModule();
        for (GlobalWindow which : GlobalWindowsInLoadOrder)
            FreeGlobalWindow(which);
        throw;
    }
    // Set last, so that CheckLoaded refuses every call until all the parts exist.
    module().state = ModuleState::Loaded;
}

const ShellSettings &LoadingSettings()
{
    return module().settings;
}

void SyncWithHost(std::shared_ptr<dbserver::Connection> connection)
{
    CheckLoaded();
    // Checked before anything is changed, so a null connection leaves the handler and the database
    // as they were.
    if (!connection)
        throw Exception(QStringLiteral("DBSync: a conexão do programa hospedeiro não foi informada."));
    Application.SetHandle(QApplication::activeWindow());
    if (const auto &handler = RegisteredExceptionHandler()) {
        Application.OnException = handler;
        module().errorHandlerInstalled = true;
    }

    TDatabase &database = *DataModule_Library->Database1;
    const HDBIDB handle = TDatabase::MakeHandle(std::move(connection), database.Session());
    database.CloseDataSets();
    database.Close();
    // The handle is attached first so that ParametrosSessaoBDE can read the host's rows, detached
    // while Params is replaced, and then attached again.
    database.SetHandle(handle);
    const QString lines = ParametrosSessaoBDE();
    database.SetHandle(nullptr);
    database.Params->SetText(lines);
    database.SetHandle(handle);

    DataModule_Library->SetLanguage(StrToIntDef(database.Params->Values(QStringLiteral("LANGUAGE")), 1));
}

void OpenMainWindow(bool modal)
{
    CheckLoaded();
    const WindowSlot *slot = MainWindowSlot();
    if (!slot)
        throw Exception(NoMainWindow);
    // The empty key is the main window's entry in latestWindows.
    OpenWindow(*slot, QString(), modal, nullptr);
}

void OpenNamedWindow(const QString &nameAndKey, bool modal)
{
    CheckLoaded();
    // Split at the first equals sign: "NAME=A=B" gives the name "NAME" and the key "A=B".
    const qsizetype eq = nameAndKey.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? nameAndKey : nameAndKey.left(eq);
    const QString key = eq < 0 ? QString() : nameAndKey.mid(eq + 1);
    const NamedWindow *named = NamedWindowSlot(name);
    if (!named)
        throw Exception(QStringLiteral("janela desconhecida \"%1\"; as janelas são: %2")
                            .arg(nameAndKey, NamedWindowNames().join(QStringLiteral(", "))));
    // A name without an equals sign passes. "NAME=" is refused for its empty key, and "NAME=5" is
    // refused when the window has no makeCurrent.
    if (eq >= 0 && (!named->makeCurrent || key.isEmpty()))
        throw Exception(named->makeCurrent
                            ? QStringLiteral("informe a chave: %1=%2").arg(name, named->keyName)
                            : QStringLiteral("a janela %1 não recebe chave").arg(name));
    std::function<void(TForm &)> whenShown;
    if (eq >= 0)
        whenShown = [makeCurrent = named->makeCurrent, key](TForm &form) { makeCurrent(form, key); };
    OpenWindow(named->slot, name, modal, whenShown);
}

void ExitModule()
{
    // Also makes a second exit raise, since the state is then Exited.
    CheckLoaded();
    for (GlobalWindow which : {GlobalWindow::PesquisaGlobal, GlobalWindow::PesquisaGlobal2,
                               GlobalWindow::PesquisaGlobal5, GlobalWindow::Erro})
        FreeGlobalWindow(which);
    // The handler belonged to the error window just freed.
    if (module().errorHandlerInstalled) {
        Application.OnException = nullptr;
        module().errorHandlerInstalled = false;
    }
    FreeDataModule();
    module().state = ModuleState::Exited;
}

void UnloadModule()
{
    // Skipped after an earlier LibExit, where ExitModule would raise.
    if (module().state == ModuleState::Loaded)
        ExitModule();
    for (GlobalWindow which : GlobalWindowsInLoadOrder)
        FreeGlobalWindow(which);
    for (ShownWindow &shown : module().shownWindows)
        FreeWindow(shown.slot, shown.window);
    module().shownWindows.clear();
    const auto &unloads = UnloadUnits();
    // The reverse of registration: units registered as A, B, C unload as C, B, A.
    for (auto unload = unloads.rbegin(); unload != unloads.rend(); ++unload)
        (*unload)();
    module().state = ModuleState::NotLoaded;
}

} // namespace shell
