// boletim-host: the host program of the incident-report module. It opens the
// database (creating the demo database when the file is missing), logs in,
// hands its connection over to the module library and opens the module's
// main window.
//
//   boletim-host [--database PATH] [--user NAME] [--language 1|2|3]
//                [--company CODE] [--modal | --modeless] [--module PATH]
//                [--snapshot FILE.png [--boletim N] [--click A/B/C] [--answer yes|no]]
//
// The password comes from the environment (BOLETIM_DEMO_PASSWORD) or from
// the first line of --password-file; it is never printed.

#include "BoletimExports.h"
#include "ClickPath.h"
#include "FirstPaint.h"
#include "HostSession.h"
#include "ModuleLibrary.h"
#include "StartTimes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPixmap>
#include <QFile>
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

// Renders the window shown on top (modal or not) to the file, then closes it.
void SaveAndClose(const QString &file, bool &saved)
{
    QWidget *window = ActiveWindow();
    if (!window) {
        Report(QStringLiteral("nenhuma janela aberta para gravar em %1").arg(file));
        QApplication::quit();
        return;
    }
    // A headless screen is small; render at a common desktop size so the
    // picture shows the window as a user sees it.
    window->resize(window->size().expandedTo(QSize(1280, 720)));
    QCoreApplication::processEvents();
    const QPixmap picture = window->grab();
    HostStartTimes().End(StartTimes::Grab);
    saved = picture.save(file, "PNG");
    HostStartTimes().End(StartTimes::Png);
    if (!saved)
        Report(QStringLiteral("não foi possível gravar %1").arg(file));
    window->close();
    QuitWhenNothingShown();
}

// What the headless run does; nothing, with the reason, for options that do
// not go together or do not parse.
std::optional<ClickPathOptions> PathOptions(const QCommandLineParser &parser,
                                            const QCommandLineOption &snapshot,
                                            const QCommandLineOption &boletim,
                                            const QCommandLineOption &click, const QCommandLineOption &answer,
                                            QString &error)
{
    ClickPathOptions options;
    if (!parser.isSet(snapshot) && (parser.isSet(boletim) || parser.isSet(click) || parser.isSet(answer))) {
        error = QStringLiteral("--boletim, --click e --answer valem só com --snapshot");
        return std::nullopt;
    }
    if (parser.isSet(boletim)) {
        bool ok = false;
        const double n = parser.value(boletim).toDouble(&ok);
        if (!ok || n <= 0 || n != static_cast<qint64>(n)) {
            error = QStringLiteral("--boletim inválido: \"%1\" (informe o número do boletim)")
                        .arg(parser.value(boletim));
            return std::nullopt;
        }
        options.boletim = n;
    }
    if (parser.isSet(click)) {
        std::optional<QStringList> steps = ParseClickPath(parser.value(click), error);
        if (!steps)
            return std::nullopt;
        options.steps = *steps;
    }
    if (parser.isSet(answer)) {
        options.answer = ParseAnswer(parser.value(answer));
        if (!options.answer) {
            error = QStringLiteral("--answer inválido: \"%1\" (yes ou no)").arg(parser.value(answer));
            return std::nullopt;
        }
    }
    return options;
}

bool AnyWindowVisible()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    HostStartTimes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("boletim-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Abre o módulo de boletins de ocorrência."));
    parser.addHelpOption();
    const QCommandLineOption database(
        QStringLiteral("database"), QStringLiteral("Arquivo do banco de dados."), QStringLiteral("PATH"),
        QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("../demo.db")));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Usuário do banco."),
                                  QStringLiteral("NAME"), QStringLiteral("DEMO"));
    const QCommandLineOption passwordFile(
        QStringLiteral("password-file"),
        QStringLiteral("Arquivo cuja primeira linha é a senha (senão BOLETIM_DEMO_PASSWORD)."),
        QStringLiteral("FILE"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("1 português, 2 espanhol, 3 inglês."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Empresa da sessão."),
                                     QStringLiteral("CODE"), QStringLiteral("1"));
    const QCommandLineOption modal(QStringLiteral("modal"),
                                   QStringLiteral("Abre a janela principal modal (padrão)."));
    const QCommandLineOption modeless(QStringLiteral("modeless"),
                                      QStringLiteral("Abre a janela principal não modal."));
    const QCommandLineOption snapshot(
        QStringLiteral("snapshot"),
        QStringLiteral("Grava em FILE.png a janela ativa no fim (a principal, sem --click) e termina."),
        QStringLiteral("FILE.png"));
    const QCommandLineOption boletim(
        QStringLiteral("boletim"),
        QStringLiteral("Com --snapshot: o boletim N passa a ser a linha corrente da janela principal."),
        QStringLiteral("N"));
    const QCommandLineOption click(
        QStringLiteral("click"),
        QStringLiteral(
            "Com --snapshot: aciona os controles A, B, C... (botões, itens de menu, páginas), cada um "
            "da janela ativa após o anterior, e grava a janela ativa no fim."),
        QStringLiteral("A/B/C"));
    const QCommandLineOption answer(QStringLiteral("answer"),
                                    QStringLiteral("Com --snapshot: a resposta às confirmações (yes ou no)."),
                                    QStringLiteral("yes|no"));
    const QCommandLineOption modulePath(
        QStringLiteral("module"), QStringLiteral("A biblioteca do módulo."), QStringLiteral("PATH"),
        QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("../lib/libboletim.so")));
    parser.addOptions({database, user, passwordFile, language, company, modal, modeless, snapshot, boletim,
                       click, answer, modulePath});
    parser.process(app);
    if (parser.isSet(modal) && parser.isSet(modeless)) {
        Report(QStringLiteral("use --modal ou --modeless, não os dois"));
        return Usage;
    }
    QString usage;
    const std::optional<ClickPathOptions> path = PathOptions(parser, snapshot, boletim, click, answer, usage);
    if (!path) {
        Report(usage);
        return Usage;
    }

    HostParams params;
    params.DatabaseFile = parser.value(database);
    params.User = parser.value(user);
    params.Language = parser.value(language);
    params.Company = parser.value(company);
    const bool isModal = !parser.isSet(modeless);

    try {
        params.Password = ReadPassword(parser.value(passwordFile));
        HostSession session(params);
        HostStartTimes().End(StartTimes::Schema);
        std::string error;
        std::optional<ModuleLibrary> module =
            ModuleLibrary::Load(QFile::encodeName(parser.value(modulePath)).toStdString(), error);
        HostStartTimes().End(StartTimes::Loading);
        if (!module) {
            Report(
                QStringLiteral("não foi possível carregar o módulo: %1").arg(QString::fromStdString(error)));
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
        if (parser.isSet(snapshot)) {
            run.emplace(
                *path, [file = parser.value(snapshot), &saved] { SaveAndClose(file, saved); },
                QuitWhenNothingShown);
            // The path starts once the main window has been laid out and painted.
            WhenPainted(nullptr, [&run] {
                HostStartTimes().End(StartTimes::Window);
                run->Start();
            });
        }
        int result = Ok;
        if (!module->open(nullptr, isModal ? 1 : 0)) {
            Report(ModuleError(*module));
            result = NoWindow;
        } else if (!isModal && AnyWindowVisible()) {
            app.exec();
        }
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
    } catch (const std::exception &e) {
        Report(QString::fromUtf8(e.what()));
        return Failed;
    }
}
