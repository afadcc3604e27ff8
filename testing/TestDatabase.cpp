#include "TestDatabase.h"

#include "Dates.h"
#include "ServerConnection.h"

#include <stdexcept>

namespace testdb {

dbserver::Value num(double n) { return dbserver::Value::fromNumber(n); }
dbserver::Value text(std::string s) { return dbserver::Value::fromText(std::move(s)); }
dbserver::Value date(int year, int month, int day, int hour, int minute, int second)
{
    return dbserver::Value::fromDate(dbserver::dayNumber({year, month, day, hour, minute, second}));
}

TestDatabase::TestDatabase(std::string user, std::string password)
    : server_(dbserver::Server::openMemory()), user_(std::move(user))
{
    server_->loadSchema();
    server_->createUser(user_, password);
    connection_ = server_->connect(user_, password);
}

dbserver::ServerConnection &TestDatabase::session() { return static_cast<dbserver::ServerConnection &>(*connection_); }

void TestDatabase::addUser(const std::string &user, const std::string &password) { server_->createUser(user, password); }

std::shared_ptr<dbserver::Connection> TestDatabase::connect(const std::string &user, const std::string &password)
{
    return server_->connect(user, password);
}

TestDatabase &TestDatabase::insert(const std::string &table, std::initializer_list<Column> columns)
{
    std::string names, markers;
    for (const auto &[name, value] : columns) {
        names += (names.empty() ? "" : ", ") + name;
        markers += (markers.empty() ? ":" : ", :") + name;
    }
    auto statement = connection_->prepare("INSERT INTO " + table + " (" + names + ") VALUES (" + markers + ")");
    for (const auto &[name, value] : columns)
        statement->bind(name, value);
    statement->execute();
    return *this;
}

TestDatabase &TestDatabase::insertRows(const std::string &table, const std::vector<std::string> &columns,
                                       int count, const std::function<Row(int)> &row)
{
    std::string names, markers;
    for (const std::string &name : columns) {
        names += (names.empty() ? "" : ", ") + name;
        markers += (markers.empty() ? ":" : ", :") + name;
    }
    auto statement =
        connection_->prepare("INSERT INTO " + table + " (" + names + ") VALUES (" + markers + ")");
    const bool ownTransaction = !connection_->inTransaction();
    if (ownTransaction)
        connection_->begin();
    try {
        for (int i = 0; i < count; ++i) {
            const Row values = row(i);
            if (values.size() != columns.size())
                throw std::invalid_argument("insertRows: row " + std::to_string(i) + " of " + table +
                                            " has " + std::to_string(values.size()) + " values for " +
                                            std::to_string(columns.size()) + " columns");
            for (std::size_t c = 0; c < columns.size(); ++c)
                statement->bind(columns[c], values[c]);
            statement->execute();
        }
    } catch (...) {
        if (ownTransaction)
            connection_->rollback();
        throw;
    }
    if (ownTransaction)
        connection_->commit();
    return *this;
}

std::int64_t TestDatabase::exec(const std::string &sql, std::initializer_list<Column> params)
{
    auto statement = connection_->prepare(sql);
    for (const auto &[name, value] : params)
        statement->bind(name, value);
    statement->execute();
    while (statement->next()) {
    }
    return statement->rowsAffected();
}

dbserver::Value TestDatabase::value(const std::string &sql, std::initializer_list<Column> params)
{
    auto statement = connection_->prepare(sql);
    for (const auto &[name, value] : params)
        statement->bind(name, value);
    statement->execute();
    if (!statement->next())
        return dbserver::Value::null();
    dbserver::Value v = statement->value(0);
    while (statement->next()) {
    }
    return v;
}

std::int64_t TestDatabase::count(const std::string &table, const std::string &where)
{
    const dbserver::Value v = value("SELECT COUNT(*) FROM " + table + (where.empty() ? "" : " WHERE " + where));
    return static_cast<std::int64_t>(v.number);
}

void TestDatabase::setClock(int year, int month, int day, int hour, int minute, int second)
{
    server_->setClock(dbserver::dayNumber({year, month, day, hour, minute, second}));
}

void TestDatabase::setCompany(double company) { session().session().company = company; }

void TestDatabase::setProgram(const std::string &program, const dbserver::ProgramRights &rights)
{
    std::string upper = program;
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    server_->setProgramRights(user_, upper, rights);
    session().setProgram(upper);
}

} // namespace testdb
