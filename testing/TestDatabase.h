#pragma once

// Fixture builder: a fresh in-memory stand-in database loaded from the
// schema files, with one logged-in session, and helpers to add the rows a
// test needs and to set the clock, user, company and program rights.

#include "Driver.h"
#include "Server.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDatabase;

namespace dbserver {
class ServerConnection;
}

namespace testdb {

using Column = std::pair<std::string, dbserver::Value>;
// The values of one row, in the order of the column names they go with.
using Row = std::vector<dbserver::Value>;

dbserver::Value num(double n);
dbserver::Value text(std::string s);
dbserver::Value date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The demo database: the schema, the demo rows and the demo users, whose
// password is DemoPassword. The tests share one image of it per build of
// the scripts and the stand-in, made by ctest's TestImages fixture before
// the tests start (or by the first test that needs it), its accounts hashed
// at the minimum cost; each test works on a copy of its own.
inline constexpr const char *DemoPassword = "demo-teste";
// The image's file, made when missing.
std::string demoImageFile();
// A fresh in-memory copy of the demo database.
std::shared_ptr<dbserver::Server> openDemo();
// A copy of the image at `path`, readable by its owner only, for a test of
// a program that opens a database file.
void copyDemoFile(const std::string &path);
// Makes the schema and demo images the tests start from (the fixture).
void prepareImages();

// Tables a fixture adds to the schema for its tests (a script of DDL run as
// the administrator): run once per process into the image its tests copy,
// rather than by each test, whose session would then read the whole schema
// again.
struct FixtureTables
{
    std::string script;
};

class TestDatabase
{
public:
    // Creates the user with the password and opens its session.
    explicit TestDatabase(std::string user = "TESTE", std::string password = "teste");
    // The same over the schema with the fixture's tables added.
    explicit TestDatabase(const FixtureTables &tables, std::string user = "TESTE",
                          std::string password = "teste");

    dbserver::Server &server() { return *server_; }
    std::shared_ptr<dbserver::Server> serverHandle() { return server_; }
    const std::shared_ptr<dbserver::Connection> &connection() const { return connection_; }
    dbserver::ServerConnection &session();
    // Hands the fixture's session to a database the test made, as the host
    // hands its connection to the module's database.
    void adopt(TDatabase &database);

    // Another account and a session of it.
    void addUser(const std::string &user, const std::string &password);
    std::shared_ptr<dbserver::Connection> connect(const std::string &user, const std::string &password);

    // One row into a table ("TELVO_VEN.PEDIDO") on the fixture's session.
    TestDatabase &insert(const std::string &table, std::initializer_list<Column> columns);
    // `count` rows into a table through one prepared insert, as one unit
    // (inside the session's transaction when one is open): row(i) gives the
    // values of row i, 0 to count - 1, in the order of `columns`. A row of
    // another size, or a failed insert, leaves none of the rows.
    TestDatabase &insertRows(const std::string &table, const std::vector<std::string> &columns, int count,
                             const std::function<Row(int)> &row);

    // Runs a statement with named values on the fixture's session.
    std::int64_t exec(const std::string &sql, std::initializer_list<Column> params = {});
    // First column of the first row; NULL when there is none.
    dbserver::Value value(const std::string &sql, std::initializer_list<Column> params = {});
    std::int64_t count(const std::string &table, const std::string &where = {});

    void setClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    void setCompany(double company);
    // Sets the session's current program and the user's rights in it.
    void setProgram(const std::string &program, const dbserver::ProgramRights &rights = {});

private:
    std::shared_ptr<dbserver::Server> server_;
    std::string user_;
    std::shared_ptr<dbserver::Connection> connection_;
};

} // namespace testdb
