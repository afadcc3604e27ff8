#pragma once

// The module's life in the host: load, hand-over of the host's connection,
// opening the main window, exit and unload. The exported functions of the
// library call these and turn their exceptions into failure results.

#include "ShellSettings.h"

#include "TDateTime.h"

#include <QString>

#include <functional>
#include <memory>

namespace dbserver {
class Connection;
}

namespace shell {

enum class ModuleState { NotLoaded, Loaded, Exited };
ModuleState State();

// Load: the registered start-up units, the global windows in load order,
// the data module (DataModuleCreate reads the grid texts from the host's
// folder). Nothing connects. A failure frees what was created and leaves
// the module unloaded.
void LoadModule(const ShellSettings &settings, const QString &hostFolder);

// The settings of the load in progress (or of the last one): the start-up
// units read the partner roots from them.
const ShellSettings &LoadingSettings();

// DBSync: installs the registered error handler, adopts the host's
// connection, replaces Database1's parameters by the host's hand-over rows
// (which are deleted) and switches to the language of LANGUAGE (1 when
// absent or not a number).
void SyncWithHost(std::shared_ptr<dbserver::Connection> connection);

// Ex_F_BoletimOcorrencia: creates the main window in its global instance.
// Modal: when the server and local clocks are more than 3 hours apart it
// warns instead of showing the window; the window is freed (and its global
// cleared) before the call returns, whatever happens. Modeless: the window
// is shown and stays. Raises when no main window is registered.
void OpenMainWindow(bool modal);

// BoletimOpenWindow: opens the named window ("NAME" or "NAME=KEY", the
// names of ModuleRegistry's NamedWindow) as OpenMainWindow opens the main
// window; with a key, the window makes that record current once shown.
// Raises for an unknown name (naming the names known), a key the window does
// not take or a missing one.
void OpenNamedWindow(const QString &nameAndKey, bool modal);

// LibExit: frees F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
// F_Erro and DataModule_Library in that order, each global cleared first;
// the host's connection stays open.
void ExitModule();

// The library unloads: frees what is left (F_PesquisaGlobal5Report, main
// windows still open), then runs the registered unload units. The module may
// be loaded again afterwards.
void UnloadModule();

// The largest difference of the two clocks that still lets the modal
// window open, in seconds.
inline constexpr std::int64_t MaxClockDifferenceSeconds = 3 * 60 * 60;

inline const QString ClockWarning =
    QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
inline const QString NoMainWindow =
    QStringLiteral("A janela principal ainda não está disponível neste módulo.");

} // namespace shell
