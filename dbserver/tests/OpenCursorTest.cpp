// A query left part read, as a window keeps its list open, never fails its
// session's writes: once another session's transaction is over the write
// runs, and the cursor reads on with the rows it had when it opened, its
// fetched texts as they were, also across a rollback.

#include "OracleCode.h"
#include "Server.h"
#include "ServerConnection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using dbserver::Value;

// A database file (the writers' journal lets a reader read while another
// session writes) with 20 rows and two sessions of one user.
class OpenCursor : public ::testing::Test
{
protected:
    OpenCursor()
    {
        const std::string path = dir.filePath(QStringLiteral("cursores.db")).toStdString();
        auto server = dbserver::Server::openFileWithTestHashes(path);
        server->runScript("CREATE TABLE TELVO.T_CURSOR (ID NUMBER(10), TEXTO VARCHAR2(40))");
        server->createUser("TESTE", "teste");
        window = server->connect("TESTE", "teste");
        other = dbserver::Server::openFile(path)->connect("TESTE", "teste");
        auto insert = window->prepare("INSERT INTO TELVO.T_CURSOR (ID, TEXTO) VALUES (:I, :T)");
        for (int i = 1; i <= 20; ++i) {
            insert->bind("I", Value::fromNumber(i));
            insert->bind("T", Value::fromText("linha " + std::to_string(i) + std::string(20, '.')));
            insert->execute();
        }
        list = window->prepare("SELECT ID, TEXTO FROM TELVO.T_CURSOR ORDER BY ID");
    }

    // Opens the list and reads its first row, as a window's dataset does
    // (one row read ahead).
    void OpenList()
    {
        list->execute();
        ASSERT_TRUE(list->fetch(row));
    }
    // The rest of the list: ids, and each text as fetched.
    std::vector<std::string> RestOfList()
    {
        std::vector<std::string> texts;
        while (list->fetch(row))
            texts.emplace_back(row[1].bytes);
        return texts;
    }
    void OtherSessionAdds(int id)
    {
        other->begin();
        auto s = other->prepare("INSERT INTO TELVO.T_CURSOR (ID, TEXTO) VALUES (:I, 'outra')");
        s->bind("I", Value::fromNumber(id));
        s->execute();
    }
    int WindowWrites()
    {
        return oracleCode([&] {
            window->prepare("BEGIN UPDATE TELVO.T_CURSOR SET TEXTO = 'alterada ' || ID WHERE ID = 1; END;")
                ->execute();
        });
    }

    QTemporaryDir dir;
    std::shared_ptr<dbserver::Connection> window, other;
    std::unique_ptr<dbserver::Statement> list;
    std::vector<dbserver::ValueView> row{2};
};

TEST_F(OpenCursor, WriteRunsOnceTheOtherSessionHasCommitted)
{
    OpenList();
    OtherSessionAdds(21);
    other->commit();
    // A write that waited on a lock nobody holds any more would end in the
    // busy error, not 0.
    EXPECT_EQ(WindowWrites(), 0);
    // The list reads on as it was when it opened: the other session's row
    // is not in it, nor the window's own change.
    const std::vector<std::string> rest = RestOfList();
    ASSERT_EQ(rest.size(), 19u);
    EXPECT_EQ(rest.front(), "linha 2" + std::string(20, '.'));
    EXPECT_EQ(rest.back(), "linha 20" + std::string(20, '.'));
}

TEST_F(OpenCursor, WriteWaitsForTheOtherSessionsTransaction)
{
    OpenList();
    OtherSessionAdds(21);
    std::thread commit([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->commit();
    });
    const int failure = WindowWrites();
    commit.join();
    EXPECT_EQ(failure, 0);
    EXPECT_EQ(RestOfList().size(), 19u);
}

// The row fetched before the write is still there to be read: its texts
// are the fetch's own, not the engine's that the write let go.
TEST_F(OpenCursor, FetchedRowStaysValidAcrossTheSessionsWrite)
{
    OpenList();
    const std::string_view before = row[1].bytes;
    const std::string expected = "linha 1" + std::string(20, '.');
    EXPECT_EQ(WindowWrites(), 0);
    // Work that reuses the engine's memory.
    auto busy = window->prepare("SELECT TEXTO || TEXTO || TEXTO FROM TELVO.T_CURSOR ORDER BY ID DESC");
    busy->execute();
    while (busy->next())
        busy->value(0);
    EXPECT_EQ(before, expected);
    EXPECT_EQ(row[0].number, 1);
    EXPECT_EQ(RestOfList().size(), 19u);
}

// A row the cursor moved onto before the write is viewed after it as it was:
// the write read it ahead into the statement's own memory.
TEST_F(OpenCursor, RowMovedOntoBeforeTheWriteIsViewedAsItWas)
{
    list->execute();
    ASSERT_TRUE(list->next());
    EXPECT_EQ(WindowWrites(), 0);
    list->viewRow(row);
    EXPECT_EQ(row[0].number, 1);
    EXPECT_EQ(row[1].bytes, "linha 1" + std::string(20, '.'));
    EXPECT_EQ(RestOfList().size(), 19u);
}

// Rolling back ends nothing a cursor shows: it reads on with the rows it had.
TEST_F(OpenCursor, CursorReadsOnAcrossARollback)
{
    window->begin();
    window->prepare("DELETE FROM TELVO.T_CURSOR WHERE ID > 10")->execute();
    OpenList();
    window->rollback();
    EXPECT_EQ(RestOfList().size(), 9u);
    list->execute();
    EXPECT_EQ(RestOfList().size(), 20u);
}

// A failure met while reading ahead is raised where the cursor meets it,
// after the rows before it.
TEST_F(OpenCursor, FailureReadAheadIsRaisedAtItsRow)
{
    // In the order written: nothing sorts it, so each row is made as it is read.
    list = window->prepare("SELECT ID, TO_NUMBER(DECODE(ID, 15, 'x', ID)) FROM TELVO.T_CURSOR");
    OpenList();
    EXPECT_EQ(WindowWrites(), 0);
    int read = 1;
    EXPECT_EQ(oracleCode([&] {
                  while (list->fetch(row))
                      ++read;
              }),
              1722);
    EXPECT_EQ(read, 14);
}

} // namespace
