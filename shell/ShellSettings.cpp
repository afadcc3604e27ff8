#include "ShellSettings.h"

#include "Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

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
        QString section;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
                continue;
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                section = line.mid(1, line.size() - 2).trimmed();
                continue;
            }
            if (section.compare(QLatin1String("Database1"), Qt::CaseInsensitive) == 0)
                settings.DatabaseParams.append(line);
            else if (section.compare(QLatin1String("Roles"), Qt::CaseInsensitive) == 0 &&
                     line.section(QLatin1Char('='), 0, 0).trimmed() == QLatin1String("RolePassword"))
                settings.RolePassword = line.section(QLatin1Char('='), 1);
        }
    }
    ReplaceFromEnvironment(settings.DatabaseParams, "BOLETIM_DB_PASSWORD", QStringLiteral("PASSWORD"));
    if (qEnvironmentVariableIsSet("BOLETIM_ROLE_PASSWORD"))
        settings.RolePassword = qEnvironmentVariable("BOLETIM_ROLE_PASSWORD");
    return settings;
}

QString ShellSettingsFile()
{
    if (qEnvironmentVariableIsSet("BOLETIM_SETTINGS"))
        return qEnvironmentVariable("BOLETIM_SETTINGS");
    const QString folder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(folder).filePath(QStringLiteral("boletim.ini"));
}
