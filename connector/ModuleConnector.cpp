/*
 * Turns a module's parameters into a live connection: the file setting is checked first, then the
 * embedded server is opened on that file, and only then are the account's name and password used
 * to connect.
 */
#include "ModuleConnector.h"

#include "Exceptions.h"
#include "Server.h"

std::shared_ptr<dbserver::Connection> ConnectWithOwnParams(const TStrings &params)
{
    const QString file = params.Values(QStringLiteral("SERVER NAME"));
    if (file.isEmpty())
        throw Exception(QStringLiteral("O banco de dados do módulo não está configurado (SERVER NAME)."));
    // A mistyped name is an error, not a new empty database.
    auto server = dbserver::Server::openFile(file.toStdString(), dbserver::Server::OpenMode::MustExist);
    return server->connect(params.Values(QStringLiteral("USER NAME")).toStdString(),
                           params.Values(QStringLiteral("PASSWORD")).toStdString());
}
