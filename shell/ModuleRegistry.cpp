#include "ModuleRegistry.h"

#include <map>
#include <optional>

namespace shell {

namespace {

struct Registry
{
    std::vector<std::function<void()>> startupUnits;
    std::map<GlobalWindow, WindowSlot> globalWindows;
    UnhandledExceptionHandler exceptionHandler;
    std::optional<WindowSlot> mainWindow;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void RegisterStartupUnit(std::function<void()> startup)
{
    registry().startupUnits.push_back(std::move(startup));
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

const std::vector<std::function<void()>> &StartupUnits()
{
    return registry().startupUnits;
}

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

void ClearRegistry()
{
    registry() = Registry{};
}

} // namespace shell
