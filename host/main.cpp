// boletim-host: the host program of the incident-report module. It opens the
// database (creating the demo database when the file is missing), logs in,
// hands its connection over to the module library and opens the module's
// main window, or the list window --window names.
//
// The password comes from the environment (BOLETIM_DEMO_PASSWORD) or from
// the first line of --password-file; it is never printed.

#include "BoletimExports.h"
#include "ClickPath.h"
#include "FirstPaint.h"
#include "HostApplication.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "ModuleLibrary.h"
#include "StartTimes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

enum ExitCode { Ok = 0, Failed = 1, Usage = 2, NoWindow = 3 };

void Report(const QString &text)
{
    std::fprintf(stderr, "boletim-host: %s\n", text.toLocal8Bit().constData());
}

void Announce(const QString &text)
{
    std::printf("boletim-host: %s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

QString ModuleError(const ModuleLibrary &module)
{
    return QString::fromUtf8(module.lastError());
}

// A form's close hides it, which Qt does not count as the last window
// closing: end the host's loop once nothing is shown.
void QuitWhenNothingShown()
{
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                return;
        QApplication::quit();
    });
}

// A window shown maximised takes the whole screen, which is small on a
// headless run: it is rendered at a common desktop size instead.
const QSize MaximisedSize(1280, 720);

// Renders the window shown on top (modal or not) at its own size to the
// file, then closes it.
void SaveAndClose(const QString &file, const std::optional<QSize> &size, bool &saved)
{
    QWidget *window = ActiveWindow();
    if (!window) {
        Report(QStringLiteral("nenhuma janela aberta para gravar em %1").arg(file));
        QApplication::quit();
        return;
    }
    // What showing the window queued (its layout, a maximised state) runs first.
    QCoreApplication::processEvents();
    const bool maximised = window->windowState() & Qt::WindowMaximized;
    if (maximised)
        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    if (size || maximised) {
        window->resize(size.value_or(MaximisedSize));
        QCoreApplication::processEvents();
    }
    const QPixmap picture = window->grab();
    HostStartTimes().End(StartTimes::Grab);
    saved = picture.save(file, "PNG");
    HostStartTimes().End(StartTimes::Png);
    if (!saved)
        Report(QStringLiteral("não foi possível gravar %1").arg(file));
    window->close();
    QuitWhenNothingShown();
}

bool AnyWindowVisible()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            return true;
    return false;
}

// Opens the window asked for; false, with the reason said, when the module
// could not.
bool OpenFirstWindow(const ModuleLibrary &module, const HostOptions &options, int &result)
{
    if (options.window.isEmpty()) {
        if (module.open(nullptr, options.modal ? 1 : 0))
            return true;
        Report(ModuleError(module));
        result = NoWindow;
        return false;
    }
    if (module.openWindow(QFile::encodeName(options.window).constData(), options.modal ? 1 : 0))
        return true;
    Report(QStringLiteral("--window %1: %2").arg(options.window, ModuleError(module)));
    result = Failed;
    return false;
}

int Run(QApplication &app, const HostOptions &options)
{
    HostParams params = options.session;
    params.Password = ReadPassword(options.passwordFile);
    HostSession session(params, [](const QString &file) {
        Announce(
            QStringLiteral("criando o banco de demonstração %1 (só na primeira vez; leva alguns segundos)")
                .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
    });
    HostStartTimes().End(StartTimes::Schema);
    // The demo database's application role has the demo password; a role
    // password set for the module stands.
    if (!qEnvironmentVariableIsSet("BOLETIM_ROLE_PASSWORD"))
        qputenv("BOLETIM_ROLE_PASSWORD", params.Password.toUtf8());
    std::string error;
    std::optional<ModuleLibrary> module =
        ModuleLibrary::Load(QFile::encodeName(options.module).toStdString(), error);
    HostStartTimes().End(StartTimes::Loading);
    if (!module) {
        Report(QStringLiteral("não foi possível carregar o módulo: %1").arg(QString::fromStdString(error)));
        return Failed;
    }
    session.WriteHandOverRows();
    std::shared_ptr<dbserver::Connection> connection = session.Connection();
    if (!module->dbSync(nullptr, &connection, nullptr)) {
        Report(QStringLiteral("DBSync falhou: %1").arg(ModuleError(*module)));
        module->libExit();
        return Failed;
    }
    HostStartTimes().End(StartTimes::Schema);

    bool saved = false;
    std::optional<ClickPath> run;
    if (!options.snapshot.isEmpty()) {
        run.emplace(
            options.path, [&options, &saved] { SaveAndClose(options.snapshot, options.size, saved); },
            QuitWhenNothingShown);
        // The path starts once the first window has been laid out and painted.
        WhenPainted(nullptr, [&run] {
            HostStartTimes().End(StartTimes::Window);
            run->Start();
        });
    }
    int result = Ok;
    if (OpenFirstWindow(*module, options, result) && !options.modal && AnyWindowVisible())
        app.exec();
    if (result == Ok && run && !run->Failed() && !saved)
        Report(QStringLiteral("as janelas fecharam antes do fim do caminho; nada foi gravado"));
    if (result == Ok && run && (run->Failed() || !saved))
        result = Failed;
    if (saved)
        HostStartTimes().Print();
    // The run hands the module's exception handler back before the module unloads.
    run.reset();
    if (!module->libExit()) {
        Report(QStringLiteral("LibExit falhou: %1").arg(ModuleError(*module)));
        result = Failed;
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    HostStartTimes();
    // Help and version need no display: they are answered before the
    // widgets' application, which needs one, exists.
    if (AsksOnlyForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        DescribeOptions(parser);
        parser.process(app);
        return Ok;
    }
    if (HasSnapshotOption(argc, argv))
        SilenceHeadlessNoise();
    HostApplication app(argc, argv);
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(app);
    QString usage;
    const std::optional<HostOptions> options = ReadOptions(parser, usage);
    if (!options) {
        Report(usage);
        return Usage;
    }
    try {
        return Run(app, *options);
    } catch (const std::exception &e) {
        Report(QString::fromUtf8(e.what()));
        return Failed;
    }
}
