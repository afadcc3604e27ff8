// The library's entry points: the load sequence when the host loads it, and
// the exported functions, each a boundary no exception crosses.

#include "BoletimExports.h"

#include "ModuleLifecycle.h"
#include "ShellSettings.h"

#include "Exceptions.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <string>

namespace {

std::string &lastError()
{
    static std::string text;
    return text;
}

// Runs one export's work; its failure becomes the result and the last
// error text.
int Boundary(const std::function<void()> &work) noexcept
{
    try {
        lastError().clear();
        work();
        return 1;
    } catch (const Exception &e) {
        lastError() = e.Message().toStdString();
    } catch (const std::exception &e) {
        lastError() = e.what();
    } catch (...) {
        lastError() = "Erro desconhecido no módulo.";
    }
    return 0;
}

void Load()
{
    shell::LoadModule(ReadShellSettings(ShellSettingsFile()), QCoreApplication::applicationDirPath());
}

// The module loads when the host loads the library; a host that has no Qt
// application yet gets the load at its first call instead.
void EnsureLoaded()
{
    if (shell::State() == shell::ModuleState::NotLoaded)
        Load();
}

__attribute__((constructor)) void LibraryLoaded()
{
    if (QCoreApplication::instance())
        Boundary(Load);
}

__attribute__((destructor)) void LibraryUnloading()
{
    // Windows can only be freed while the Qt application still exists.
    if (QCoreApplication::instance())
        Boundary(shell::UnloadModule);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int DBSync(void *, void *connection, void *)
{
    return Boundary([connection] {
        EnsureLoaded();
        if (!connection)
            throw Exception(QStringLiteral("DBSync: a conexão do programa hospedeiro não foi informada."));
        shell::SyncWithHost(*static_cast<std::shared_ptr<dbserver::Connection> *>(connection));
    });
}

__attribute__((visibility("default"))) int Ex_F_BoletimOcorrencia(void *, int modal)
{
    return Boundary([modal] {
        EnsureLoaded();
        shell::OpenMainWindow(modal != 0);
    });
}

__attribute__((visibility("default"))) int LibExit(void)
{
    return Boundary(shell::ExitModule);
}

__attribute__((visibility("default"))) int BoletimOpenWindow(const char *window, int modal)
{
    return Boundary([window, modal] {
        EnsureLoaded();
        if (!window)
            throw Exception(QStringLiteral("BoletimOpenWindow: a janela não foi informada."));
        shell::OpenNamedWindow(QString::fromUtf8(window), modal != 0);
    });
}

__attribute__((visibility("default"))) const char *BoletimLastError(void)
{
    return lastError().c_str();
}
}
