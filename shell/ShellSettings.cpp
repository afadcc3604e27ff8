/*
 * Builds the module's configuration in two steps: the settings file is read line by line, each
 * section's lines going to the reader of that section, and the environment variables are then laid
 * over the result. The readers write straight into the one ShellSettings value through references
 * and pointers, and share IsKey to match key names. Because the environment comes last it wins
 * over the file, and it still applies when there is no file. A number that cannot be used raises
 * with the file and key named, while unknown sections are passed over.
 */
#include "ShellSettings.h"

#include "Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// Replaces the line of `name` in place, so the parameters keep their order, or appends one when
// the file had none. A variable set to empty text still counts as set and gives "PASSWORD=" with
// nothing after it.
void ReplaceFromEnvironment(QStringList &params, const char *variable, const QString &name)
{
    if (!qEnvironmentVariableIsSet(variable))
        return;
    const QString line = name + QLatin1Char('=') + qEnvironmentVariable(variable);
    for (QString &existing : params)
        if (existing.section(QLatin1Char('='), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            existing = line;
            return;
        }
    params.append(line);
}

// Compares what stands before the first "=", without outer spaces and ignoring case, so
// "maxsizemib = 5" matches MaxSizeMiB. A line without "=" is taken whole as the key, and its value
// reads as empty.
bool IsKey(const QString &line, QLatin1String key)
{
    return line.section(QLatin1Char('='), 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

// The value of `key` as a positive number; anything else raises.
qint64 PositiveNumber(const QString &value, QLatin1String key, const QString &fileName)
{
    bool ok = false;
    // The conversion fails on empty text, on trailing letters and on values beyond 64 bits, so "",
    // "10s" and "0" all raise.
    const qint64 number = value.toLongLong(&ok);
    if (!ok || number <= 0)
        throw Exception(
            QStringLiteral("Arquivo de configuração %1: %2 deve ser um número positivo, não \"%3\".")
                .arg(fileName, key, value));
    return number;
}

// A key of section [Files]; a size that is no positive number raises.
void ReadFileRule(FileRules &rules, const QString &line, const QString &fileName)
{
    const QString value = line.section(QLatin1Char('='), 1).trimmed();
    if (IsKey(line, QLatin1String("OpenTypes"))) {
        // The file's list replaces the earlier types instead of adding to them. "*.PDF, .Xml,txt"
        // becomes pdf, xml, txt.
        rules.OpenTypes.clear();
        for (const QString &type : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            rules.OpenTypes
                << type.trimmed().remove(QRegularExpression(QStringLiteral("^\\*?\\."))).toLower();
    } else if (IsKey(line, QLatin1String("MaxSizeMiB"))) {
        // A value of 5 gives 5 x 1024 x 1024 = 5242880 bytes.
        rules.MaxBytes = PositiveNumber(value, QLatin1String("MaxSizeMiB"), fileName) * 1024 * 1024;
    }
}

// A timeout key of a section, in milliseconds, up to an hour; another key
// is left alone.
void ReadTimeout(std::initializer_list<std::pair<QLatin1String, int *>> keys, const QString &line,
                 const QString &fileName)
{
    const QString value = line.section(QLatin1Char('='), 1).trimmed();
    // Each pair ties a key to the field it fills. The cap is applied while the number still has 64
    // bits, so 7200000 becomes 3600000 and the narrowing to int cannot overflow.
    for (const auto &[key, timeout] : keys)
        if (IsKey(line, key))
            *timeout = static_cast<int>(std::min<qint64>(PositiveNumber(value, key, fileName), 3600000));
}

// A key of section [Mail]: the timeouts of a send.
void ReadMailTimeout(ShellSettings &settings, const QString &line, const QString &fileName)
{
    ReadTimeout({{QLatin1String("ConnectTimeoutMs"), &settings.MailConnectTimeoutMs},
                 {QLatin1String("SendTimeoutMs"), &settings.MailSendTimeoutMs}},
                line, fileName);
}

// A key of section [Traceability]: the timeouts of one document's send.
void ReadTraceabilityTimeout(ShellSettings &settings, const QString &line, const QString &fileName)
{
    ReadTimeout({{QLatin1String("ConnectTimeoutMs"), &settings.TraceabilityConnectTimeoutMs},
                 {QLatin1String("AnswerTimeoutMs"), &settings.TraceabilityAnswerTimeoutMs}},
                line, fileName);
}

// The one table of identity keys and their fields, shared by the file and environment readers so
// that both fill the same fields. The pointers lead into `identity`, which must outlive the array.
std::array<std::pair<QLatin1String, QString *>, 3> ClientIdentityKeys(ClientIdentitySettings &identity)
{
    return {{{QLatin1String("HashPrefix"), &identity.HashPrefix},
             {QLatin1String("HashSuffix"), &identity.HashSuffix},
             {QLatin1String("PostalCodeService"), &identity.PostalCodeService}}};
}

// Whatever is not one of the two frames falls through to the postal-code variable, so a key added
// to ClientIdentityKeys needs a case of its own here.
const char *ClientIdentityVariable(QLatin1String key)
{
    if (key == QLatin1String("HashPrefix"))
        return "BOLETIM_HASH_PREFIX";
    if (key == QLatin1String("HashSuffix"))
        return "BOLETIM_HASH_SUFFIX";
    return "BOLETIM_POSTAL_CODE_SERVICE";
}

// A key of section [ServiceRoots]; an unknown key is left alone.
void ReadServiceRoot(ServiceRoots &roots, const QString &line)
{
    QString value = line.section(QLatin1Char('='), 1).trimmed();
    // Cuts every trailing slash, not just one: "root//" is kept as "root".
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    const std::pair<QLatin1String, QString *> keys[] = {
        {QLatin1String("TripMonitoring"), &roots.TripMonitoring},
        {QLatin1String("PostalCode"), &roots.PostalCode},
        {QLatin1String("Traceability"), &roots.Traceability},
        {QLatin1String("RiskManagement"), &roots.RiskManagement},
        {QLatin1String("FreightCard"), &roots.FreightCard}};
    for (const auto &[key, root] : keys)
        if (IsKey(line, key))
            *root = value;
}

// A key of section [ClientIdentity]; an unknown key is left alone.
void ReadClientIdentity(ClientIdentitySettings &identity, const QString &line)
{
    const QString value = line.section(QLatin1Char('='), 1).trimmed();
    for (const auto &[key, setting] : ClientIdentityKeys(identity))
        if (IsKey(line, key))
            *setting = value;
}

void ClientIdentityFromEnvironment(ClientIdentitySettings &identity)
{
    for (const auto &[key, setting] : ClientIdentityKeys(identity))
        if (const char *variable = ClientIdentityVariable(key); qEnvironmentVariableIsSet(variable))
            *setting = qEnvironmentVariable(variable);
}

} // namespace

ShellSettings ReadShellSettings(const QString &fileName)
{
    ShellSettings settings;
    QFile file(fileName);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw Exception(QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2")
                                .arg(fileName, file.errorString()));
        QTextStream in(&file);
        // Empty until the first header, so lines above it match no branch below and are dropped.
        QString section;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            // Only whole lines are comments. A ";" or "#" later in a line belongs to the value, so
            // a password may contain them.
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
                continue;
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                section = line.mid(1, line.size() - 2).trimmed();
                continue;
            }
            // Database1 lines are kept whole, whatever their names. RolePassword is matched in its
            // exact case, and its value is everything after the first "=", so a password such as
            // "a=b" stays complete.
            if (section.compare(QLatin1String("Database1"), Qt::CaseInsensitive) == 0)
                settings.DatabaseParams.append(line);
            else if (section.compare(QLatin1String("Roles"), Qt::CaseInsensitive) == 0 &&
                     line.section(QLatin1Char('='), 0, 0).trimmed() == QLatin1String("RolePassword"))
                settings.RolePassword = line.section(QLatin1Char('='), 1);
            else if (section.compare(QLatin1String("Files"), Qt::CaseInsensitive) == 0)
                ReadFileRule(settings.Files, line, fileName);
            else if (section.compare(QLatin1String("Http"), Qt::CaseInsensitive) == 0 &&
                     IsKey(line, QLatin1String("CaFile")))
                settings.HttpCaFile = line.section(QLatin1Char('='), 1).trimmed();
            else if (section.compare(QLatin1String("Mail"), Qt::CaseInsensitive) == 0)
                ReadMailTimeout(settings, line, fileName);
            else if (section.compare(QLatin1String("Traceability"), Qt::CaseInsensitive) == 0)
                ReadTraceabilityTimeout(settings, line, fileName);
            else if (section.compare(QLatin1String("ServiceRoots"), Qt::CaseInsensitive) == 0)
                ReadServiceRoot(settings.Roots, line);
            else if (section.compare(QLatin1String("ClientIdentity"), Qt::CaseInsensitive) == 0)
                ReadClientIdentity(settings.ClientIdentity, line);
        }
    }
    // Has to follow the file loop, so that it finds the PASSWORD line the file supplied; run
    // earlier, it would leave two such lines in the list.
    ReplaceFromEnvironment(settings.DatabaseParams, "BOLETIM_DB_PASSWORD", QStringLiteral("PASSWORD"));
    if (qEnvironmentVariableIsSet("BOLETIM_ROLE_PASSWORD"))
        settings.RolePassword = qEnvironmentVariable("BOLETIM_ROLE_PASSWORD");
    ClientIdentityFromEnvironment(settings.ClientIdentity);
    return settings;
}

QString ShellSettingsFile()
{
    if (qEnvironmentVariableIsSet("BOLETIM_SETTINGS"))
        return qEnvironmentVariable("BOLETIM_SETTINGS");
    // applicationDirPath needs an application object; without one the current folder is used
    // instead.
    const QString folder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(folder).filePath(QStringLiteral("boletim.ini"));
}
