/*
 * Defines the command line of the host and turns it into a HostOptions. Two checks read the raw
 * argv and so need neither a parser nor an application object. DescribeOptions fills the parser,
 * and once the command line has been parsed with it, ReadOptions checks the combination of
 * options, lets ReadPath convert those of the headless run and copies the rest. The first problem
 * ends the reading, with its reason in error and no options returned. Option names are plain
 * strings repeated in the description and the readers, so they must change together.
 */
#include "HostOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>
#include <initializer_list>

namespace {

// A raw string, so the backslashes print as written; a closing parenthesis right before a quote
// would end it. The syntax it shows is the one ParseClickPath reads, so a change there has to be
// repeated here.
const char *const Description = R"(Abre o módulo de boletins de ocorrência.

Com --snapshot, --click segue passos separados por "/" ("\/" é uma barra dentro
de um passo, "\\" uma contrabarra), cada um na janela ativa após o anterior:
  NOME                         clica o botão, botão rápido, item de menu ou
                               rótulo de ligação NOME, ou mostra a página NOME
  GRADE[LINHA].CAMPO           clica a célula: sua linha fica corrente
  type:NOME=TEXTO              digita TEXTO no campo NOME e sai dele com Tab,
                               o que roda a verificação do campo
  type:GRADE[LINHA].CAMPO=TEXTO  digita TEXTO na célula e confirma com Enter
  pick:NOME=ITEM               escolhe ITEM num grupo de opções ou numa lista
  key:TECLA                    tecla no controle com o foco: Enter, Tab, Esc,
                               F1..F12, Ins, Del, Up, Down, Left, Right, Home,
                               End, PgUp, PgDn, Space, Backspace, letra ou
                               dígito, com Ctrl+, Alt+ ou Shift+ antes
  tick:NOME, untick:NOME       marca ou desmarca a caixa NOME
  tick:GRADE[LINHA].CAMPO      marca (untick: desmarca) a caixa da célula
LINHA é o número da linha (1 a primeira) ou CAMPO=VALOR, a linha em que o
campo tem o valor; CAMPO é o campo da coluna.
A janela ativa no fim é gravada no seu próprio tamanho; uma janela que o
módulo mostra maximizada, em 1280x720.
Os passos mudam o banco informado: use uma cópia para experimentar.)";

bool HasArgument(int argc, char **argv, std::initializer_list<const char *> names, bool withValue = false)
{
    for (int i = 1; i < argc; ++i)
        for (const char *name : names) {
            const std::size_t length = std::strlen(name);
            // With withValue, "--snapshot=a.png" matches too but "--snapshots" does not, since "="
            // must follow the name. Reading that character stays within the argument, because the
            // length characters before it have just compared equal.
            if (std::strcmp(argv[i], name) == 0 ||
                (withValue && std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '='))
                return true;
        }
    return false;
}

// The handler that SilenceHeadlessNoise replaced, which gets every message not dropped; null
// before that.
QtMessageHandler PreviousHandler = nullptr;

void QuietHeadlessHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The first message is matched by its beginning, as more text may follow; the second must
    // match whole.
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
        message == QLatin1String("This plugin does not support raise()"))
        return;
    if (PreviousHandler)
        PreviousHandler(type, context, message);
}

std::optional<QSize> ParseSize(const QString &text)
{
    // One to five digits with no leading zero: "1024x600" passes, "0x600" and "1024X600" do not.
    // The limit of five digits also keeps toInt from overflowing.
    static const QRegularExpression size(QStringLiteral("^([1-9][0-9]{0,4})x([1-9][0-9]{0,4})$"));
    const QRegularExpressionMatch m = size.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return QSize(m.captured(1).toInt(), m.captured(2).toInt());
}

// What the headless run does; false, with the reason, for options that do
// not parse.
bool ReadPath(const QCommandLineParser &parser, HostOptions &options, QString &error)
{
    if (parser.isSet(QStringLiteral("boletim"))) {
        bool ok = false;
        const QString text = parser.value(QStringLiteral("boletim"));
        const double n = text.toDouble(&ok);
        // The cast drops the fraction, so "12.5" compares 12 with 12.5 and is refused; zero and
        // negative numbers are refused before it.
        if (!ok || n <= 0 || n != static_cast<qint64>(n)) {
            error = QStringLiteral("--boletim inválido: \"%1\" (informe o número do boletim)").arg(text);
            return false;
        }
        options.path.boletim = n;
    }
    if (parser.isSet(QStringLiteral("click"))) {
        // ParseClickPath has already written its reason to error, so a failure is passed on as it
        // stands.
        std::optional<std::vector<ClickStep>> steps =
            ParseClickPath(parser.value(QStringLiteral("click")), error);
        if (!steps)
            return false;
        options.path.steps = std::move(*steps);
    }
    if (parser.isSet(QStringLiteral("answer"))) {
        const QString text = parser.value(QStringLiteral("answer"));
        std::optional<std::vector<bool>> answers = ParseAnswers(text);
        if (!answers) {
            error =
                QStringLiteral("--answer inválido: \"%1\" (yes, no ou uma lista como yes,no,yes)").arg(text);
            return false;
        }
        options.path.answers = std::move(*answers);
    }
    // A file is saved where the run stands, as a user's dialog would show it.
    for (const QString &file : parser.values(QStringLiteral("save-as")))
        options.path.saveAs << QFileInfo(file).absoluteFilePath();
    if (parser.isSet(QStringLiteral("size"))) {
        const QString text = parser.value(QStringLiteral("size"));
        options.size = ParseSize(text);
        if (!options.size) {
            error = QStringLiteral("--size inválido: \"%1\" (LARGURAxALTURA, como 1024x600)").arg(text);
            return false;
        }
    }
    return true;
}

} // namespace

bool AsksOnlyForText(int argc, char **argv)
{
    return HasArgument(argc, argv, {"-h", "--help", "-?", "--help-all", "-v", "--version"});
}

// Both the separate form, --snapshot FILE.png, and the joined one, --snapshot=FILE.png, count.
bool HasSnapshotOption(int argc, char **argv)
{
    return HasArgument(argc, argv, {"--snapshot", "-snapshot"}, true);
}

void SilenceHeadlessNoise()
{
    // To be done once: a second call would get QuietHeadlessHandler back as the previous handler,
    // which would then call itself without end.
    PreviousHandler = qInstallMessageHandler(QuietHeadlessHandler);
}

void DescribeOptions(QCommandLineParser &parser)
{
    QCoreApplication::setApplicationName(QStringLiteral("boletim-host"));
    // BOLETIM_HOST_VERSION must expand to a string literal, as QStringLiteral accepts nothing
    // else.
    QCoreApplication::setApplicationVersion(QStringLiteral(BOLETIM_HOST_VERSION));
    parser.setApplicationDescription(QString::fromUtf8(Description));
    parser.addHelpOption();
    parser.addVersionOption();
    // Needs the application object to exist, as Qt finds the program's folder through it.
    const QString programFolder = QCoreApplication::applicationDirPath();
    // Made absolute here, so the help names the full path and the default does not follow a later
    // change of the current folder.
    const QString database = QDir::current().absoluteFilePath(QStringLiteral("demo.db"));
    // For an option not given, value returns its default while isSet stays false. Those without a
    // default, such as snapshot, window and password-file, read as empty, which ReadOptions relies
    // on.
    parser.addOptions({
        {QStringLiteral("database"),
         QStringLiteral("Arquivo do banco de dados, criado com os dados de demonstração quando não existe; "
                        "sem esta opção, %1.")
             .arg(database),
         QStringLiteral("PATH"), database},
        {QStringLiteral("user"), QStringLiteral("Usuário do banco."), QStringLiteral("NAME"),
         QStringLiteral("DEMO")},
        {QStringLiteral("password-file"),
         QStringLiteral("Arquivo cuja primeira linha é a senha (senão BOLETIM_DEMO_PASSWORD)."),
         QStringLiteral("FILE")},
        {QStringLiteral("language"), QStringLiteral("1 português, 2 espanhol, 3 inglês."),
         QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("company"), QStringLiteral("Empresa da sessão."), QStringLiteral("CODE"),
         QStringLiteral("1")},
        {QStringLiteral("modal"), QStringLiteral("Abre a janela modal (padrão).")},
        {QStringLiteral("modeless"), QStringLiteral("Abre a janela não modal.")},
        {QStringLiteral("window"),
         QStringLiteral(
             "Abre a janela NAME como janela própria em vez da lista de boletins: boletim, pedido "
             "(pedido=N torna corrente o pedido número N), liberacao, limite; um nome desconhecido "
             "lista os que o módulo tem."),
         QStringLiteral("NAME[=KEY]")},
        {QStringLiteral("snapshot"),
         QStringLiteral("Grava em FILE.png a janela ativa no fim (a primeira, sem --click) e termina."),
         QStringLiteral("FILE.png")},
        {QStringLiteral("boletim"),
         QStringLiteral("Com --snapshot: o boletim N passa a ser a linha corrente da primeira janela."),
         QStringLiteral("N")},
        {QStringLiteral("click"), QStringLiteral("Com --snapshot: os passos a seguir (acima)."),
         QStringLiteral("A/B/C")},
        {QStringLiteral("answer"),
         QStringLiteral("Com --snapshot: a resposta às confirmações, yes ou no para todas, ou uma lista "
                        "(yes,no,yes) que responde cada uma na ordem."),
         QStringLiteral("yes|no|LISTA")},
        {QStringLiteral("save-as"),
         QStringLiteral("Com --snapshot: o arquivo que as janelas de salvar escolhem; repetido, cada um "
                        "responde uma delas na ordem. Sem ele são canceladas."),
         QStringLiteral("PATH")},
        {QStringLiteral("size"), QStringLiteral("Com --snapshot: grava a janela neste tamanho."),
         QStringLiteral("WxH")},
        {QStringLiteral("module"), QStringLiteral("A biblioteca do módulo."), QStringLiteral("PATH"),
         QDir(programFolder).filePath(QStringLiteral("../lib/libboletim.so"))},
    });
}

std::optional<HostOptions> ReadOptions(const QCommandLineParser &parser, QString &error)
{
    if (parser.isSet(QStringLiteral("modal")) && parser.isSet(QStringLiteral("modeless"))) {
        error = QStringLiteral("use --modal ou --modeless, não os dois");
        return std::nullopt;
    }
    HostOptions options;
    options.snapshot = parser.value(QStringLiteral("snapshot"));
    // Goes by the value, so "--snapshot=" counts as no snapshot. As this comes before ReadPath,
    // the user hears of the missing --snapshot first, even when the --click text would not parse
    // either.
    if (options.snapshot.isEmpty())
        for (const char *only : {"boletim", "click", "answer", "save-as", "size"})
            if (parser.isSet(QString::fromLatin1(only))) {
                error = QStringLiteral(
                    "--boletim, --click, --answer, --save-as e --size valem só com --snapshot");
                return std::nullopt;
            }
    // On false, options may be partly filled; it is dropped here and only error goes back.
    if (!ReadPath(parser, options, error))
        return std::nullopt;
    options.session.DatabaseFile = parser.value(QStringLiteral("database"));
    options.session.User = parser.value(QStringLiteral("user"));
    options.session.Language = parser.value(QStringLiteral("language"));
    options.session.Company = parser.value(QStringLiteral("company"));
    options.passwordFile = parser.value(QStringLiteral("password-file"));
    options.module = parser.value(QStringLiteral("module"));
    options.window = parser.value(QStringLiteral("window"));
    // isSet tells "--window=" from no option at all: both read as empty, but only the first is an
    // error.
    if (parser.isSet(QStringLiteral("window")) && options.window.isEmpty()) {
        error = QStringLiteral("--window vazio: informe o nome da janela");
        return std::nullopt;
    }
    // Modal is the default: --modal alone and neither flag both give true, as the case of both was
    // refused above.
    options.modal = !parser.isSet(QStringLiteral("modeless"));
    return options;
}
