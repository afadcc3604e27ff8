#pragma once

// What the units of the module plug into the shell's load sequence, without
// the shell knowing their classes: the start-up code of the service units,
// the global windows created at load, the handler of unhandled exceptions
// installed by DBSync, the main window Ex_F_BoletimOcorrencia opens, and the
// list windows a developer opens by name. Units register before the module
// loads (from their own start-up code).

#include "TForm.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <vector>

class TComponent;
class TObject;

namespace shell {

// A window kept in a global instance of its unit (F_PesquisaGlobal5 of
// U_PesquisaGlobal5...). `create` builds it owned by the given owner;
// `store` sets the unit's global instance, and store(nullptr) clears it.
struct WindowSlot
{
    std::function<TForm *(TComponent *owner)> create;
    std::function<void(TForm *)> store;
};

// The slot of the window class Form kept in the global `instance`.
template <class Form> WindowSlot SlotOf(Form *&instance)
{
    return {[](TComponent *owner) -> TForm * { return CreateForm<Form>(owner); },
            [&instance](TForm *form) { instance = static_cast<Form *>(form); }};
}

// The module's long-lived windows, in the order the load creates them.
enum class GlobalWindow { PesquisaGlobal, PesquisaGlobal2, PesquisaGlobal5, PesquisaGlobal5Report, Erro };
inline constexpr GlobalWindow GlobalWindowsInLoadOrder[] = {
    GlobalWindow::PesquisaGlobal, GlobalWindow::PesquisaGlobal2, GlobalWindow::PesquisaGlobal5,
    GlobalWindow::PesquisaGlobal5Report, GlobalWindow::Erro};

using UnhandledExceptionHandler = std::function<void(TObject *sender, const std::exception &e)>;

// Start-up code that runs first at load (service interfaces registering
// their message classes); in registration order.
void RegisterStartupUnit(std::function<void()> startup);
// Code that runs when the library unloads, after its windows are freed:
// what a start-up unit built goes; in the reverse order of registration.
void RegisterUnloadUnit(std::function<void()> unload);
// A global window; a window type not registered is simply not created.
void RegisterGlobalWindow(GlobalWindow window, WindowSlot slot);
// The error window's handler (F_Erro.Translate), installed by DBSync.
void RegisterUnhandledExceptionHandler(UnhandledExceptionHandler handler);
// The incident-report list that Ex_F_BoletimOcorrencia opens.
void RegisterMainWindow(WindowSlot slot);

// A list window the developer's door BoletimOpenWindow opens by name as a
// window of its own (not a part of the module's contract with its host):
// "boletim", "pedido", "liberacao", "limite"... each registered by its folder.
struct NamedWindow
{
    WindowSlot slot;
    // Makes the record `key` current once the window has shown; null for a
    // window that takes no key. Raises when no record has the key.
    std::function<void(TForm &window, const QString &key)> makeCurrent;
    QString keyName; // how the names list shows the key ("N")
};
void RegisterNamedWindow(const QString &name, NamedWindow window);

// What the load sequence reads.
const std::vector<std::function<void()>> &StartupUnits();
const std::vector<std::function<void()>> &UnloadUnits();
const WindowSlot *GlobalWindowSlot(GlobalWindow window);
const UnhandledExceptionHandler &RegisteredExceptionHandler();
const WindowSlot *MainWindowSlot();
const NamedWindow *NamedWindowSlot(const QString &name);
// The names in order, a key shown after its name: "pedido", "pedido=N".
QStringList NamedWindowNames();

// Forgets every registration (tests).
void ClearRegistry();

} // namespace shell
