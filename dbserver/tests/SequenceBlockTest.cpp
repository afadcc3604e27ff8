// Sequence values handed out of blocks: two servers on one database file,
// as two processes, each reserving its own block of a sequence's CACHE
// values with one write of its row.

#include "CaseTable.h"
#include "OracleCode.h"
#include "Server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class SequenceBlocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string path = dir.filePath(QStringLiteral("base.db")).toStdString();
        {
            auto server = dbserver::Server::openFileWithTestHashes(path);
            server->runScript(
                "CREATE SEQUENCE TELVO.SQ_PADRAO; "
                "CREATE SEQUENCE TELVO.SQ_CINCO START WITH 1 INCREMENT BY 1 CACHE 5; "
                "CREATE SEQUENCE TELVO.SQ_SEM START WITH 1 INCREMENT BY 1 NOCACHE; "
                "CREATE TABLE TELVO.T_CHAVE (ID NUMBER(10) PRIMARY KEY, TEXTO VARCHAR2(10) NOT NULL)");
            server->createUser("TESTE", "teste");
        }
        first = dbserver::Server::openFile(path)->connect("TESTE", "teste");
        second = dbserver::Server::openFile(path)->connect("TESTE", "teste");
    }

    static double next(dbserver::Connection &c, const std::string &sequence)
    {
        auto s = c.prepare("SELECT " + sequence + ".NEXTVAL FROM DUAL");
        s->execute();
        return s->next() ? s->value(0).number : -1;
    }

    // The values both servers take in turn, first one first.
    std::vector<double> inTurn(const std::string &sequence, int each)
    {
        std::vector<double> values;
        for (int i = 0; i < each; ++i) {
            values.push_back(next(*first, sequence));
            values.push_back(next(*second, sequence));
        }
        return values;
    }

    static bool unique(const std::vector<double> &values)
    {
        return std::set<double>(values.begin(), values.end()).size() == values.size();
    }

    QTemporaryDir dir;
    std::shared_ptr<dbserver::Connection> first, second;
};

struct SequenceCacheCase : casetable::NamedCase
{
    std::string sequence;
    std::vector<double> inTurn; // first, second, first, ...
};

class SequenceCaches : public SequenceBlocks, public ::testing::WithParamInterface<SequenceCacheCase>
{
};

// Each server hands out its own block, of the sequence's CACHE size; a
// NOCACHE sequence writes its row for every value, so the servers' values
// follow one another.
TEST_P(SequenceCaches, EachServerTakesABlockOfTheCacheSize)
{
    EXPECT_EQ(inTurn(GetParam().sequence, 3), GetParam().inTurn);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SequenceCaches,
    ::testing::Values(SequenceCacheCase{{"Default"}, "TELVO.SQ_PADRAO", {1, 21, 2, 22, 3, 23}},
                      SequenceCacheCase{{"CacheFive"}, "TELVO.SQ_CINCO", {1, 6, 2, 7, 3, 8}},
                      SequenceCacheCase{{"NoCache"}, "TELVO.SQ_SEM", {1, 2, 3, 4, 5, 6}}),
    casetable::CaseName);

TEST_F(SequenceBlocks, ServersTakingInTurnNeverHandOutAValueTwice)
{
    const std::vector<double> values = inTurn("TELVO.SQ_CINCO", 40);
    EXPECT_TRUE(unique(values));
}

struct ReservationUndoCase : casetable::NamedCase
{
    // Runs on the first server: a transaction whose reserving write of the
    // block is undone.
    std::function<void(dbserver::Connection &)> undo;
};

class UndoneReservations : public SequenceBlocks, public ::testing::WithParamInterface<ReservationUndoCase>
{
};

// Once the write that reserved a block is undone, another server may
// reserve the same values: the block is not handed out any more.
TEST_P(UndoneReservations, DiscardTheBlock)
{
    GetParam().undo(*first);
    std::vector<double> values = inTurn("TELVO.SQ_CINCO", 12);
    auto keys = first->prepare("SELECT ID FROM TELVO.T_CHAVE");
    keys->execute();
    while (keys->next())
        values.push_back(keys->value(0).number);
    EXPECT_TRUE(unique(values));
}

INSTANTIATE_TEST_SUITE_P(
    Undos, UndoneReservations,
    ::testing::Values(
        ReservationUndoCase{
            {"Rollback"},
            [](dbserver::Connection &c) {
                c.begin();
                c.prepare("INSERT INTO TELVO.T_CHAVE VALUES (TELVO.SQ_CINCO.NEXTVAL, 'A')")->execute();
                c.rollback();
            }},
        ReservationUndoCase{
            {"RollbackToSavepoint"},
            [](dbserver::Connection &c) {
                c.begin();
                c.savepoint("ANTES");
                c.prepare("INSERT INTO TELVO.T_CHAVE VALUES (TELVO.SQ_CINCO.NEXTVAL, 'A')")->execute();
                c.rollbackToSavepoint("ANTES");
                c.commit();
            }},
        ReservationUndoCase{
            {"FailedStatementThenCommit"},
            [](dbserver::Connection &c) {
                c.begin();
                EXPECT_EQ(oracleCode([&] {
                              // Its first row written, its second refused.
                              c.prepare("INSERT INTO TELVO.T_CHAVE SELECT TELVO.SQ_CINCO.NEXTVAL, T FROM "
                                        "(SELECT 'A' T FROM DUAL UNION ALL SELECT NULL FROM DUAL)")
                                  ->execute();
                          }),
                          1400);
                c.prepare("INSERT INTO TELVO.T_CHAVE VALUES (TELVO.SQ_CINCO.NEXTVAL, 'A')")->execute();
                c.commit();
            }}),
    casetable::CaseName);

struct SequenceDdlCase : casetable::NamedCase
{
    std::vector<std::string> ddl;
    std::vector<double> next; // the first server's next values after it
};

class SequenceDdl : public SequenceBlocks, public ::testing::WithParamInterface<SequenceDdlCase>
{
};

// An altered or dropped sequence's block goes: the values after it come
// from its row as the statement left it.
TEST_P(SequenceDdl, DiscardsTheServersBlock)
{
    ASSERT_EQ(next(*first, "TELVO.SQ_PADRAO"), 1);
    for (const std::string &statement : GetParam().ddl)
        first->prepare(statement)->execute();
    std::vector<double> values;
    for (std::size_t i = 0; i < GetParam().next.size(); ++i)
        values.push_back(next(*first, "TELVO.SQ_PADRAO"));
    EXPECT_EQ(values, GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, SequenceDdl,
    ::testing::Values(
        SequenceDdlCase{{"AlterIncrement"}, {"ALTER SEQUENCE TELVO.SQ_PADRAO INCREMENT BY 10"}, {21, 31}},
        SequenceDdlCase{{"AlterCache"}, {"ALTER SEQUENCE TELVO.SQ_PADRAO CACHE 5"}, {21, 22}},
        SequenceDdlCase{{"DropAndCreate"},
                        {"DROP SEQUENCE TELVO.SQ_PADRAO", "CREATE SEQUENCE TELVO.SQ_PADRAO START WITH 100"},
                        {100, 101}}),
    casetable::CaseName);

TEST_F(SequenceBlocks, ADroppedSequenceHandsOutNothingMore)
{
    ASSERT_EQ(next(*first, "TELVO.SQ_PADRAO"), 1);
    first->prepare("DROP SEQUENCE TELVO.SQ_PADRAO")->execute();
    EXPECT_EQ(oracleCode([&] { next(*first, "TELVO.SQ_PADRAO"); }), 2289);
}

TEST_F(SequenceBlocks, AlteringToNoCacheWritesEveryValue)
{
    ASSERT_EQ(next(*first, "TELVO.SQ_PADRAO"), 1);
    first->prepare("ALTER SEQUENCE TELVO.SQ_PADRAO NOCACHE")->execute();
    EXPECT_EQ(inTurn("TELVO.SQ_PADRAO", 2), (std::vector<double>{21, 22, 23, 24}));
}

struct RefusedSequenceCase : casetable::NamedCase
{
    std::string statement;
    int code = 0;
};

class RefusedSequenceDdl : public SequenceBlocks, public ::testing::WithParamInterface<RefusedSequenceCase>
{
};

TEST_P(RefusedSequenceDdl, RaisesItsError)
{
    EXPECT_EQ(oracleCode([&] { first->prepare(GetParam().statement)->execute(); }), GetParam().code);
    EXPECT_EQ(next(*first, "TELVO.SQ_PADRAO"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, RefusedSequenceDdl,
    ::testing::Values(RefusedSequenceCase{{"CacheOfOne"}, "CREATE SEQUENCE TELVO.SQ_UM CACHE 1", 4010},
                      RefusedSequenceCase{
                          {"AlterStart"}, "ALTER SEQUENCE TELVO.SQ_PADRAO START WITH 5", 2283},
                      RefusedSequenceCase{{"AlterNothing"}, "ALTER SEQUENCE TELVO.SQ_PADRAO", 2286},
                      RefusedSequenceCase{{"AlterMissing"}, "ALTER SEQUENCE TELVO.SQ_NAO_HA NOCACHE", 2289}),
    casetable::CaseName);

} // namespace
