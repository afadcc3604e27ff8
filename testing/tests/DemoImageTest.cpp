// The tests' demo database: every copy, in memory or as a file, starts as
// the demo and is its test's own; the demo users log in with the demo
// password only.

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

double DemoCount(dbserver::Connection &session, const std::string &table)
{
    auto statement = session.prepare("SELECT COUNT(*) FROM " + table);
    statement->execute();
    return statement->next() ? statement->value(0).number : -1;
}

TEST(DemoImage, EachCopyIsItsTestsOwn)
{
    const auto first = testdb::openDemo()->connect("DEMO", testdb::DemoPassword);
    const auto second = testdb::openDemo()->connect("DEMO", testdb::DemoPassword);
    const std::string items = "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM";
    const double demoItems = DemoCount(*first, items);
    ASSERT_GT(demoItems, 0);
    first->prepare("DELETE FROM " + items)->execute();
    EXPECT_EQ(DemoCount(*first, items), 0);
    EXPECT_EQ(DemoCount(*second, items), demoItems);

    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "demo-image-test";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "demo.db").string();
    testdb::copyDemoFile(file);
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto copy = dbserver::Server::openFile(file, dbserver::Server::OpenMode::MustExist);
    EXPECT_EQ(copy->databaseVersion(), dbserver::Server::version());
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
        EXPECT_EQ(e.code(), 1017);
    }
}

} // namespace
