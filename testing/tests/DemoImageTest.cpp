// The tests' demo database: every copy, in memory or as a file, starts as
// the demo and is its test's own; the demo users log in with the demo
// password only.

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The table name is joined into the SQL because a bind parameter cannot stand for an identifier.
// The result is -1 if no row comes back, a value no real count can equal.
double DemoCount(dbserver::Connection &session, const std::string &table)
{
    auto statement = session.prepare("SELECT COUNT(*) FROM " + table);
    statement->execute();
    return statement->next() ? statement->value(0).number : -1;
}

// The one column of a table's primary key, if the table exists and has one.
std::optional<std::string> SingleKeyColumn(sqlite3 *db, const std::string &table)
{
    sqlite3_stmt *raw = nullptr;
    // pk is 0 for a column outside the primary key and otherwise its position in the key, starting
    // at 1. An unknown table yields no rows and a two-column key yields two names, so both end as
    // nullopt.
    sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1) WHERE pk > 0", -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> columns(raw, &sqlite3_finalize);
    sqlite3_bind_text(raw, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> names;
    while (sqlite3_step(raw) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
    return names.size() == 1 ? std::optional(names.front()) : std::nullopt;
}

sqlite3_int64 DemoKeysFrom(sqlite3 *db, const std::string &table, const std::string &key, sqlite3_int64 first)
{
    sqlite3_stmt *raw = nullptr;
    // The quotes make owner and table one SQLite identifier, dot included; unquoted, SQLite would
    // take the owner for a schema name.
    const std::string sql = "SELECT COUNT(*) FROM \"" + table + "\" WHERE \"" + key + "\" >= ?1";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> count(raw, &sqlite3_finalize);
    sqlite3_bind_int64(raw, 1, first);
    // A query that could not run gives -1, which the caller's comparison with 0 reports as a
    // failure instead of passing as "no keys".
    return sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : -1;
}

TEST(DemoImage, EachCopyIsItsTestsOwn)
{
    const auto first = testdb::openDemo()->connect("DEMO", testdb::DemoPassword);
    const auto second = testdb::openDemo()->connect("DEMO", testdb::DemoPassword);
    const std::string items = "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM";
    const double demoItems = DemoCount(*first, items);
    // With an empty table the delete would change nothing and the comparisons below would prove
    // nothing.
    ASSERT_GT(demoItems, 0);
    first->prepare("DELETE FROM " + items)->execute();
    EXPECT_EQ(DemoCount(*first, items), 0);
    EXPECT_EQ(DemoCount(*second, items), demoItems);

    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "demo-image-test";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "demo.db").string();
    testdb::copyDemoFile(file);
    // The mask drops the special mode bits; what remains must be exactly owner read and write,
    // with nothing for group or others.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto copy = dbserver::Server::openFile(file, dbserver::Server::OpenMode::MustExist);
    EXPECT_EQ(copy->databaseVersion(), dbserver::Server::version());
    // The file was written after the first session emptied its table, so a full count shows that
    // the deletion did not reach it.
    EXPECT_EQ(DemoCount(*copy->connect("DEMO", testdb::DemoPassword), items), demoItems);
    std::filesystem::remove_all(folder);
}

TEST(DemoImage, TheDemoUsersLogInWithTheDemoPasswordOnly)
{
    const auto demo = testdb::openDemo();
    EXPECT_NO_THROW(demo->connect("DEMO", testdb::DemoPassword));
    try {
        demo->connect("DEMO", "outra");
        ADD_FAILURE() << "a wrong password logged in";
    } catch (const dbserver::OracleError &e) {
        // 1017 is Oracle's code for an invalid username or password, so a login that fails for
        // another reason does not pass.
        EXPECT_EQ(e.code(), 1017);
    }
}

// A sequence named after a table (SQ_ROMANEIO numbers TELVO_VEN.ROMANEIO)
// must not hand out a key the demo scripts already wrote by hand, or the
// demo's users meet ORA-00001 a few new rows in.
TEST(DemoImage, EverySequenceStartsPastTheKeysOfItsTable)
{
    const auto demo = testdb::openDemo();
    sqlite3 *db = demo->admin();
    sqlite3_stmt *raw = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT NAME, NEXT_VALUE FROM DBSERVER_SEQUENCES", -1, &raw, nullptr),
              SQLITE_OK);
    // Declared after demo, so the statement is finalized before the server goes.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> sequences(raw, &sqlite3_finalize);
    int checked = 0;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char *>(sqlite3_column_text(raw, 0));
        const sqlite3_int64 next = sqlite3_column_int64(raw, 1);
        const std::size_t dot = name.find('.');
        if (name.compare(dot + 1, 3, "SQ_") != 0)
            continue;
        // For TELVO_VEN.SQ_ROMANEIO the dot is at 9: the first 10 characters plus those from 13 on
        // give TELVO_VEN.ROMANEIO. Without a dot, npos wraps round and SQ_X gives X.
        const std::string table = name.substr(0, dot + 1) + name.substr(dot + 4);
        const std::optional<std::string> key = SingleKeyColumn(db, table);
        if (!key)
            continue;
        ++checked;
        // Keys above the next value count too, since the sequence would reach them later: with
        // next at 41, a key of 40 passes and one of 45 fails.
        EXPECT_EQ(DemoKeysFrom(db, table, *key, next), 0)
            << name << " hands out " << next << " next, and " << table << " holds keys from there on";
    }
    // Skipped sequences raise no failure, so this keeps the loop from passing with little or
    // nothing compared.
    EXPECT_GT(checked, 10) << "the sequences no longer name their tables";
}

} // namespace
