// dbserver: creates a database from the schema and demo data and runs SQL
// against it, for inspecting a database by hand.
//
//   dbserver create <file> [--password-file <file>]
//   dbserver sql <file> <user> "<statement>" [--password-file <file>]
//
// The statement may start with "--" (a comment): it is read as the
// statement, and so is everything after a "--" argument.
//
// The password (of the demo users for create, of the user for sql) is the
// first line of the password file, else the environment variable
// BOLETIM_DEMO_PASSWORD, as the host reads it: never an argument, which
// every user of the machine can see.

#include "Server.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::cerr << "usage:\n  dbserver create <file> [--password-file <file>]\n"
                 "  dbserver sql <file> <user> [--] \"<statement>\" [--password-file <file>]\n"
                 "The password is the first line of the password file, else BOLETIM_DEMO_PASSWORD.\n";
    return 2;
}

std::string readPassword(const std::string &passwordFile)
{
    if (!passwordFile.empty()) {
        std::ifstream file(passwordFile);
        std::string line;
        if (!file || !std::getline(file, line))
            throw std::runtime_error("cannot read the password file " + passwordFile);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            throw std::runtime_error("the password file " + passwordFile + " is empty");
        return line;
    }
    const char *variable = std::getenv("BOLETIM_DEMO_PASSWORD");
    if (!variable || !*variable)
        throw std::runtime_error("give the password in BOLETIM_DEMO_PASSWORD or with --password-file");
    return variable;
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

// At most this much of an error is echoed: a statement it quotes may be
// long.
constexpr std::size_t echoedError = 300;

std::string shortened(const std::string &text)
{
    return text.size() <= echoedError ? text : text.substr(0, echoedError) + "...";
}

struct Arguments
{
    std::vector<std::string> operands;
    std::string passwordFile;
    bool valid = true;
};

// Options may stand anywhere; "--" ends them. The statement of sql (its
// fourth operand) is taken as it is, also when it starts with "--".
Arguments readArguments(int argc, char **argv)
{
    Arguments read;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool statementNext = read.operands.size() == 3 && read.operands[0] == "sql";
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--password-file" && i + 1 < argc) {
            read.passwordFile = argv[++i];
        } else if (options && arg.rfind("--", 0) == 0 && !statementNext) {
            read.valid = false;
        } else {
            read.operands.push_back(arg);
        }
    }
    return read;
}

} // namespace

int main(int argc, char **argv)
{
    const Arguments read = readArguments(argc, argv);
    const std::vector<std::string> &args = read.operands;
    const std::string &passwordFile = read.passwordFile;
    if (!read.valid || args.empty())
        return usage();
    const std::string &command = args[0];
    try {
        if (command == "create" && args.size() == 2) {
            const std::string password = readPassword(passwordFile);
            dbserver::Server::createDemo(args[1], password);
            std::cout << "created " << args[1] << "\n";
            return 0;
        }
        if (command == "sql" && args.size() == 4) {
            const std::string password = readPassword(passwordFile);
            auto server = dbserver::Server::openFile(args[1], dbserver::Server::OpenMode::MustExist);
            auto connection = server->connect(args[2], password);
            auto statement = connection->prepare(args[3]);
            statement->execute();
            if (statement->isQuery())
                printRows(*statement);
            else
                std::cout << statement->rowsAffected() << " row(s)\n";
            return 0;
        }
    } catch (const dbserver::OracleError &e) {
        std::cerr << shortened(e.what()) << "\n";
        return 1;
    } catch (const std::exception &e) {
        std::cerr << "dbserver: " << shortened(e.what()) << "\n";
        return 1;
    }
    return usage();
}
