#include "ModuleLifecycle.h"

#include "ModuleRegistry.h"
#include "U_DataModule_Library.h"
#include "U_RotinasBanco.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "TApplication.h"
#include "TForm.h"

#include <QApplication>
#include <QPointer>

#include <map>
#include <vector>

namespace shell {

namespace {

struct ModuleData
{
    ModuleState state = ModuleState::NotLoaded;
    std::map<GlobalWindow, QPointer<TForm>> globalWindows;
    std::vector<QPointer<TForm>> mainWindows;
    QObject *latestMainWindow = nullptr; // what the main window's global refers to
    bool errorHandlerInstalled = false;
    std::function<TDateTime()> localClock = [] { return TDateTime::Now(); };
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
    if (module().latestMainWindow == form)
        module().latestMainWindow = nullptr;
    if (slot.store)
        slot.store(nullptr);
    form->Free();
}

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

} // namespace

ModuleState State()
{
    return module().state;
}

void LoadModule(const ShellSettings &settings, const QString &hostFolder)
{
    if (module().state == ModuleState::Loaded)
        throw Exception(QStringLiteral("O módulo já está carregado."));
    try {
        for (const auto &startup : StartupUnits())
            startup();
        for (GlobalWindow which : GlobalWindowsInLoadOrder)
            if (const WindowSlot *slot = GlobalWindowSlot(which))
                module().globalWindows[which] = CreateInSlot(*slot);
        DataModule_Library = new TDataModule_Library(&Application, settings);
        DataModule_Library->DataModuleCreate(hostFolder);
        // The short date format of the platform is already "dd/mm/yyyy".
    } catch (...) {
        FreeDataModule();
        for (GlobalWindow which : GlobalWindowsInLoadOrder)
            FreeGlobalWindow(which);
        throw;
    }
    module().state = ModuleState::Loaded;
}

void SyncWithHost(std::shared_ptr<dbserver::Connection> connection)
{
    CheckLoaded();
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

    QPointer<TForm> window = CreateInSlot(*slot);
    module().latestMainWindow = window.data();
    // A modeless window may be freed by its own close later; the global
    // must not keep pointing at it then (unless a newer window took it).
    QObject::connect(window.data(), &QObject::destroyed, [store = slot->store](QObject *gone) {
        if (module().latestMainWindow != gone)
            return;
        module().latestMainWindow = nullptr;
        if (store)
            store(nullptr);
    });
    try {
        const TDateTime server = DataHoraServidor();
        const TDateTime local = module().localClock();
        if (!modal) {
            window->Show();
            module().mainWindows.push_back(window);
            return;
        }
        if (SecondsBetween(server, local) > MaxClockDifferenceSeconds)
            MessageDlg(ClockWarning, mtWarning, mbOKOnly);
        else
            window->ShowModal();
    } catch (...) {
        FreeWindow(*slot, window);
        throw;
    }
    FreeWindow(*slot, window);
}

void ExitModule()
{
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
    if (module().state == ModuleState::Loaded)
        ExitModule();
    for (GlobalWindow which : GlobalWindowsInLoadOrder)
        FreeGlobalWindow(which);
    if (const WindowSlot *slot = MainWindowSlot())
        for (QPointer<TForm> &window : module().mainWindows)
            FreeWindow(*slot, window);
    module().mainWindows.clear();
    module().state = ModuleState::NotLoaded;
}

void SetLocalClock(std::function<TDateTime()> clock)
{
    module().localClock = clock ? std::move(clock) : [] { return TDateTime::Now(); };
}

} // namespace shell
