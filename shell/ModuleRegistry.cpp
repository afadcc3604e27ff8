/*
 * Keeps what the units register, for the lifecycle code to look up later. The Register functions
 * write to one shared Registry and the lookups return references or pointers into it, with null
 * for a window that was not registered. Start-up and unload units accumulate in order, while a
 * window or handler registered again replaces the earlier one.
 */
#include "ModuleRegistry.h"

#include <map>
#include <optional>

namespace shell {

namespace {

struct Registry
{
    std::vector<std::function<void()>> startupUnits;
    std::vector<std::function<void()>> unloadUnits;
    std::map<GlobalWindow, WindowSlot> globalWindows;
    UnhandledExceptionHandler exceptionHandler;
    std::optional<WindowSlot> mainWindow;
    std::map<QString, NamedWindow> namedWindows;
};

Registry &registry()
{
    // Built on first use, so registering works even from the static initialisers of other files.
    static Registry instance;
    return instance;
}

} // namespace

void RegisterStartupUnit(std::function<void()> startup)
{
    registry().startupUnits.push_back(std::move(startup));
}

void RegisterUnloadUnit(std::function<void()> unload)
{
    registry().unloadUnits.push_back(std::move(unload));
}

void RegisterGlobalWindow(GlobalWindow window, WindowSlot slot)
{
    registry().globalWindows[window] = std::move(slot);
}

void RegisterUnhandledExceptionHandler(UnhandledExceptionHandler handler)
{
    registry().exceptionHandler = std::move(handler);
}

void RegisterMainWindow(WindowSlot slot)
{
    registry().mainWindow = std::move(slot);
}

void RegisterNamedWindow(const QString &name, NamedWindow window)
{
    registry().namedWindows[name] = std::move(window);
}

const std::vector<std::function<void()>> &StartupUnits()
{
    return registry().startupUnits;
}

const std::vector<std::function<void()>> &UnloadUnits()
{
    return registry().unloadUnits;
}

// The pointer stays valid while other windows are registered, as map entries do not move, but not
// past ClearRegistry.
const WindowSlot *GlobalWindowSlot(GlobalWindow window)
{
    const auto found = registry().globalWindows.find(window);
    return found == registry().globalWindows.end() ? nullptr : &found->second;
}

const UnhandledExceptionHandler &RegisteredExceptionHandler()
{
    return registry().exceptionHandler;
}

const WindowSlot *MainWindowSlot()
{
    return registry().mainWindow ? &*registry().mainWindow : nullptr;
}

const NamedWindow *NamedWindowSlot(const QString &name)
{
    const auto found = registry().namedWindows.find(name);
    return found == registry().namedWindows.end() ? nullptr : &found->second;
}

QStringList NamedWindowNames()
{
    QStringList names;
    // Listed in the map's name order. A window "X" that takes a key named "ID" gives two entries,
    // "X" and "X=ID".
    for (const auto &[name, window] : registry().namedWindows) {
        names << name;
        if (window.makeCurrent)
            names << name + QLatin1Char('=') + window.keyName;
    }
    return names;
}

void ClearRegistry()
{
    // Empties the same object in place, so references from registry() still hold.
    registry() = Registry{};
}

} // namespace shell
