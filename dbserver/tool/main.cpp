// dbserver: creates a database from the schema and demo data and runs SQL
// against it, for inspecting a database by hand.
//
//   dbserver create <file> <demo-password>
//   dbserver sql <file> <user> <password> "<statement>"

#include "Server.h"

#include <iostream>

namespace {

int usage()
{
    std::cerr << "usage:\n  dbserver create <file> <demo-password>\n"
                 "  dbserver sql <file> <user> <password> \"<statement>\"\n";
    return 2;
}

void printRows(dbserver::Statement &statement)
{
    const auto &columns = statement.columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
        std::cout << (c ? "\t" : "") << columns[c].name;
    std::cout << "\n";
    while (statement.next()) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const dbserver::Value v = statement.value(static_cast<int>(c));
            std::cout << (c ? "\t" : "");
            if (v.kind == dbserver::Value::Kind::Text)
                std::cout << v.bytes;
            else if (v.kind == dbserver::Value::Kind::Blob)
                std::cout << "<" << v.bytes.size() << " bytes>";
            else if (!v.isNull())
                std::cout << v.number;
        }
        std::cout << "\n";
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    try {
        if (command == "create" && argc == 4) {
            auto server = dbserver::Server::openFile(argv[2]);
            server->loadSchema();
            server->loadDemo(argv[3]);
            std::cout << "created " << argv[2] << "\n";
            return 0;
        }
        if (command == "sql" && argc == 6) {
            auto server = dbserver::Server::openFile(argv[2]);
            auto connection = server->connect(argv[3], argv[4]);
            auto statement = connection->prepare(argv[5]);
            statement->execute();
            if (statement->isQuery())
                printRows(*statement);
            else
                std::cout << statement->rowsAffected() << " row(s)\n";
            return 0;
        }
    } catch (const dbserver::OracleError &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return usage();
}
