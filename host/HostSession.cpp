/*
 * Opens the host's own database session and writes the rows that hand its connection parameters
 * over. The constructor checks the options, opens the file or creates the demo database, logs in,
 * and then runs two blocks on the new connection. WriteHandOverRows uses that same connection.
 * Errors the code detects itself leave as std::runtime_error with a Portuguese message, while what
 * the login or a statement throws passes through unchanged.
 */
#include "HostSession.h"

#include "Driver.h"
#include "Server.h"
#include "StartTimes.h"

#include <QFile>
#include <QTextStream>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

std::runtime_error Error(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

// toInt clears ok for empty text, for stray letters and for values beyond int, so "", "2x" and
// "99999999999" raise here instead of going on as 0.
int CheckedNumber(const QString &value, const QString &what)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("%1 inválido: \"%2\" (informe um número)").arg(what, value));
    return number;
}

std::shared_ptr<dbserver::Server> CreateDemoDatabase(const QString &file, const QString &password)
{
    try {
        return dbserver::Server::createDemo(file.toStdString(), password.toStdString());
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("não foi possível criar o banco de demonstração %1: %2")
                        .arg(file, QString::fromUtf8(e.what())));
    }
}

// A file the server refuses: one the host may make again (empty, or of
// another version) says so; any other is left for its owner to look at.
std::shared_ptr<dbserver::Server> OpenDatabase(const QString &file)
{
    using Reason = dbserver::DatabaseFileError::Reason;
    try {
        return dbserver::Server::openFile(file.toStdString(), dbserver::Server::OpenMode::MustExist);
    } catch (const dbserver::DatabaseFileError &e) {
        const QString refused = QString::fromUtf8(e.what());
        if (e.reason() != Reason::OtherVersion && e.reason() != Reason::Empty)
            throw Error(refused);
        throw Error(
            QStringLiteral("%1\nPara a demonstração, apague o arquivo %2: o host cria de novo o banco "
                           "de demonstração quando ele não existe.")
                .arg(refused, file));
    }
}

// Parameter names come without the colon: "EMPRESA" fills :EMPRESA. No result is handed back, so
// this suits blocks and inserts, not queries.
void Run(dbserver::Connection &connection, const std::string &sql,
         const std::vector<std::pair<std::string, dbserver::Value>> &params = {})
{
    auto statement = connection.prepare(sql);
    for (const auto &[name, value] : params)
        statement->bind(name, value);
    statement->execute();
}

} // namespace

QString ReadPassword(const QString &passwordFile)
{
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw Error(QStringLiteral("não foi possível ler o arquivo de senha %1").arg(passwordFile));
        // readLine drops the line end, so a file saved with a final newline still gives the bare
        // password. Only the first line counts: a blank one raises even when text follows it.
        const QString line = QTextStream(&file).readLine();
        if (line.isEmpty())
            throw Error(QStringLiteral("o arquivo de senha %1 está vazio").arg(passwordFile));
        return line;
    }
    // A variable that is set but empty counts as missing.
    if (qEnvironmentVariableIsEmpty("BOLETIM_DEMO_PASSWORD"))
        throw Error(QStringLiteral("informe a senha em BOLETIM_DEMO_PASSWORD ou com --password-file"));
    return qEnvironmentVariable("BOLETIM_DEMO_PASSWORD");
}

HostSession::HostSession(const HostParams &params, const std::function<void(const QString &)> &creatingDemo)
    : params_(params)
{
    // These checks come before the database is touched, so a mistyped language or company raises
    // before a demo file is created.
    const int language = CheckedNumber(params.Language, QStringLiteral("Idioma"));
    if (language < 1 || language > 3)
        throw Error(QStringLiteral("Idioma inválido: %1 (1 português, 2 espanhol, 3 inglês)").arg(language));
    const int company = CheckedNumber(params.Company, QStringLiteral("Empresa"));
    if (params.DatabaseFile.isEmpty())
        throw Error(QStringLiteral("informe o arquivo do banco com --database"));

    // Asked once and kept: the answer picks the branch here and the step charged with the time
    // below, when the file would exist either way.
    const bool exists = QFile::exists(params.DatabaseFile);
    if (exists) {
        server_ = OpenDatabase(params.DatabaseFile);
    } else {
        if (creatingDemo)
            creatingDemo(params.DatabaseFile);
        server_ = CreateDemoDatabase(params.DatabaseFile, params.Password);
    }
    // Ended before connect, or the time of opening or creating the file would be counted as login.
    HostStartTimes().End(exists ? StartTimes::Schema : StartTimes::Creation);
    connection_ = server_->connect(params.User.toStdString(), params.Password.toStdString());
    HostStartTimes().End(StartTimes::Login);
    Run(*connection_, "BEGIN TELVO.SET_NLS_PARAMETERS; END;");
    Run(*connection_, "BEGIN TELVO.PKG_TELVO.SET_EMPRESA(:EMPRESA); END;",
        {{"EMPRESA", dbserver::Value::fromNumber(company)}});
}

HostSession::~HostSession() = default;

void HostSession::WriteHandOverRows()
{
    const std::vector<std::pair<QString, QString>> rows{
        {QStringLiteral("SERVER NAME"), params_.DatabaseFile},
        {QStringLiteral("USER NAME"), params_.User.toUpper()},
        {QStringLiteral("LANGUAGE"), params_.Language},
        {QStringLiteral("DEFAULT COMPANY"), params_.Company},
        {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
    };
    // Raised before use, so the rows are numbered from 1 in list order: "*BDE*SERVER NAME" gets 1
    // and "*BDE*SQLPASSTHRU MODE" gets 5.
    double order = 0;
    for (const auto &[name, value] : rows)
        Run(*connection_,
            "INSERT INTO TELVO.TELVO_SESSION (NAME, N_VALUE, C_VALUE) VALUES (:NAME, :N_VALUE, :C_VALUE)",
            {{"NAME", dbserver::Value::fromText(("*BDE*" + name).toStdString())},
             {"N_VALUE", dbserver::Value::fromNumber(++order)},
             {"C_VALUE", dbserver::Value::fromText(value.toStdString())}});
}
