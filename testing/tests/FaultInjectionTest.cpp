// The fault helper: which write fails, what the failure undoes, and that the
// snapshot sees what a unit left behind.

#include "CaseTable.h"
#include "FaultInjection.h"
#include "TestDatabase.h"

#include "TTransaction.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using testdb::FaultEffect;
using testdb::FaultRepeat;
using testdb::num;
using testdb::text;

// Three writes inside one transaction: two inserts and an update.
int RunThreeWrites(testdb::TestDatabase &db)
{
    int failures = 0;
    db.connection()->begin();
    for (const std::string &sql :
         {std::string("INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')"),
          std::string("INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'B')"),
          std::string("UPDATE TELVO_FIS.EMPRESA SET RAZAO_SOCIAL = 'X'")}) {
        try {
            db.exec(sql);
        } catch (const dbserver::OracleError &e) {
            if (e.code() == 2091) {
                // The engine ended it: nothing more belongs to the unit.
                db.connection()->rollback();
                return failures;
            }
            EXPECT_EQ(e.code(), 20999);
            ++failures;
        }
    }
    if (db.connection()->inTransaction())
        db.connection()->commit();
    return failures;
}

struct FaultWalkCase : casetable::NamedCase
{
    int n;
    FaultRepeat repeat;
    FaultEffect effect;
    int failures;
    std::int64_t companiesLeft;
};

class FaultWalk : public testing::TestWithParam<FaultWalkCase>
{
};

TEST_P(FaultWalk, FailsTheWriteItIsToldAndUndoesWhatItsEffectSays)
{
    const FaultWalkCase &c = GetParam();
    testdb::TestDatabase db;
    testdb::WriteFault fault(db, c.n, c.repeat, c.effect);
    EXPECT_EQ(RunThreeWrites(db), c.failures);
    EXPECT_EQ(fault.fired(), c.failures > 0);
    EXPECT_EQ(db.count("TELVO_FIS.EMPRESA"), c.companiesLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, FaultWalk,
    testing::Values(
        FaultWalkCase{{"CountsOnly"}, 0, FaultRepeat::Once, FaultEffect::AbortStatement, 0, 2},
        FaultWalkCase{{"SecondInsertOnce"}, 2, FaultRepeat::Once, FaultEffect::AbortStatement, 1, 1},
        // The update finds no row to write, so it does not fail.
        FaultWalkCase{
            {"FirstInsertFromThenOn"}, 1, FaultRepeat::FromThenOn, FaultEffect::AbortStatement, 2, 0},
        // The transaction ends at the second insert, the first
        // insert undone with it.
        FaultWalkCase{
            {"SecondInsertEndsTheTransaction"}, 2, FaultRepeat::Once, FaultEffect::EndTransaction, 1, 0}),
    casetable::CaseName);

TEST(FaultCount, CountsEveryWriteOfTheModuleTablesAndNoneAfterItGoes)
{
    testdb::TestDatabase db;
    {
        testdb::WriteFault fault(db, 0);
        RunThreeWrites(db);
        // The update touches both rows: SQLite's row trigger counts each.
        EXPECT_EQ(fault.writes(), 4);
    }
    db.exec("DELETE FROM TELVO_FIS.EMPRESA");
    EXPECT_EQ(db.count("TELVO_FIS.EMPRESA"), 0);
}

// One write to each of three tables of different owners, each on its own:
// whether each failed.
std::vector<bool> FailuresOfThreeTables(testdb::TestDatabase &db)
{
    std::vector<bool> failed;
    for (const std::string &sql :
         {std::string("INSERT INTO TELVO.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM) "
                      "VALUES (1, 'TESTE', 'F')"),
          std::string("INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')"),
          std::string("INSERT INTO TELVO_PEC.ESPECIE (ID_ESPECIE, DESCRICAO) VALUES (1, 'Bovina')")}) {
        try {
            db.exec(sql);
            failed.push_back(false);
        } catch (const dbserver::OracleError &e) {
            EXPECT_EQ(e.code(), 20999) << e.what();
            failed.push_back(true);
        }
    }
    return failed;
}

struct TablesCase : casetable::NamedCase
{
    int n;
    FaultRepeat repeat;
    std::vector<bool> failed;
};

class FaultOnEveryTable : public testing::TestWithParam<TablesCase>
{
};

// A fault's triggers are on every table of the module, whichever the unit
// wrote first, and all of them go with the fault.
TEST_P(FaultOnEveryTable, FailsTheWritesOfAnyTableAndLeavesNoTriggerBehind)
{
    const TablesCase &c = GetParam();
    testdb::TestDatabase db;
    {
        testdb::WriteFault fault(db, c.n, c.repeat);
        EXPECT_EQ(FailuresOfThreeTables(db), c.failed);
        EXPECT_EQ(fault.writes(), 3);
    }
    EXPECT_EQ(db.count("TELVO_PEC.ESPECIE"), c.failed.back() ? 0 : 1);
    db.exec("DELETE FROM TELVO.PREFERENCIA_USUARIO");
    db.exec("DELETE FROM TELVO_FIS.EMPRESA");
    db.exec("DELETE FROM TELVO_PEC.ESPECIE");
    EXPECT_EQ(FailuresOfThreeTables(db), std::vector<bool>(3, false)) << "the fault is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FaultOnEveryTable,
    testing::Values(TablesCase{{"CountsOnly"}, 0, FaultRepeat::Once, {false, false, false}},
                    TablesCase{{"LastTableOnce"}, 3, FaultRepeat::Once, {false, false, true}},
                    TablesCase{{"MiddleTableOnce"}, 2, FaultRepeat::Once, {false, true, false}},
                    TablesCase{{"FirstTableFromThenOn"}, 1, FaultRepeat::FromThenOn, {true, true, true}}),
    casetable::CaseName);

// A fault on some tables counts and fails their writes alone, and names the
// tables it saw written, as a walk's count tells its steps.
TEST(FaultCount, AFaultOnSomeTablesLeavesTheOthersAlone)
{
    testdb::TestDatabase db;
    testdb::WriteFault fault(db.session(), 1, FaultRepeat::FromThenOn, FaultEffect::AbortStatement,
                             {"TELVO_FIS.EMPRESA", "TELVO_PEC.GRUPO_ESPECIE"});
    EXPECT_EQ(FailuresOfThreeTables(db), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(fault.writes(), 1);
    EXPECT_EQ(fault.writtenTables(), std::set<std::string>{"TELVO_FIS.EMPRESA"});
}

TEST(FaultCount, NamesEveryTableWrittenOnce)
{
    testdb::TestDatabase db;
    testdb::WriteFault fault(db, 0);
    FailuresOfThreeTables(db);
    db.exec("UPDATE TELVO_FIS.EMPRESA SET RAZAO_SOCIAL = 'B'");
    EXPECT_EQ(fault.writtenTables(),
              (std::set<std::string>{"TELVO.PREFERENCIA_USUARIO", "TELVO_FIS.EMPRESA", "TELVO_PEC.ESPECIE"}));
}

// A window keeps its queries open between one fault and the next.
TEST(FaultCount, ANewFaultCountsWhileTheSessionHasAQueryOpen)
{
    testdb::TestDatabase db;
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("A")}});
    auto open = db.connection()->prepare("SELECT RAZAO_SOCIAL FROM TELVO_FIS.EMPRESA");
    open->execute();
    ASSERT_TRUE(open->next());
    const std::string update = "UPDATE TELVO_FIS.EMPRESA SET RAZAO_SOCIAL = 'B'";
    {
        testdb::WriteFault count(db, 0);
        db.exec(update);
        EXPECT_EQ(count.writes(), 1);
    }
    testdb::WriteFault fault(db, 1);
    EXPECT_THROW(db.exec(update), dbserver::OracleError);
    EXPECT_TRUE(fault.fired());
}

TEST(TableSnapshots, NameTheTablesAUnitChanged)
{
    testdb::TestDatabase db;
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("A")}});
    const testdb::TableSnapshot before = testdb::SnapshotTables(db);
    EXPECT_TRUE(testdb::ChangedTables(before, testdb::SnapshotTables(db)).empty());
    db.exec("UPDATE TELVO_FIS.EMPRESA SET RAZAO_SOCIAL = 'B'");
    const auto changed = testdb::ChangedTables(before, testdb::SnapshotTables(db));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_NE(changed.front().find("EMPRESA"), std::string::npos);
}

// Whatever a table held before and after, the snapshots tell the change:
// a row changed (in a table early or late in the schema's order), a first
// row added to an empty table, the last row deleted.
struct SnapshotCase : casetable::NamedCase
{
    const char *change;
    std::vector<std::string> changed;
};

class TableSnapshotChanges : public testing::TestWithParam<SnapshotCase>
{
};

TEST_P(TableSnapshotChanges, NameOnlyTheTableChanged)
{
    testdb::TestDatabase db;
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("A")}});
    db.insert("TELVO_PEC.ESPECIE", {{"ID_ESPECIE", num(1)}, {"DESCRICAO", text("Bovina")}});
    db.insert("TELVO_VEN.SECAO_COMERCIAL", {{"ID_SECAO_COMERCIAL", num(1)}, {"DESCRICAO", text("Varejo")}});
    const testdb::TableSnapshot before = testdb::SnapshotTables(db);
    db.exec(GetParam().change);
    std::vector<std::string> changed = testdb::ChangedTables(before, testdb::SnapshotTables(db));
    ASSERT_EQ(changed.size(), GetParam().changed.size());
    for (std::size_t i = 0; i < changed.size(); ++i)
        EXPECT_NE(changed[i].find(GetParam().changed[i]), std::string::npos) << changed[i];
}

INSTANTIATE_TEST_SUITE_P(
    Snapshots, TableSnapshotChanges,
    testing::Values(
        SnapshotCase{{"Nothing"}, "SELECT 1 FROM DUAL", {}},
        SnapshotCase{{"RowChanged"}, "UPDATE TELVO_PEC.ESPECIE SET DESCRICAO = 'Suína'", {"ESPECIE"}},
        SnapshotCase{{"RowChangedInALateTable"},
                     "UPDATE TELVO_VEN.SECAO_COMERCIAL SET DESCRICAO = 'Atacado'",
                     {"SECAO_COMERCIAL"}},
        SnapshotCase{{"FirstRowOfAnEmptyTable"},
                     "INSERT INTO TELVO_PEC.GRUPO_ESPECIE (ID_GRUPO_ESPECIE, DESCRICAO) VALUES (1, 'Gado')",
                     {"GRUPO_ESPECIE"}},
        SnapshotCase{{"LastRowDeleted"}, "DELETE FROM TELVO_FIS.EMPRESA", {"EMPRESA"}}),
    casetable::CaseName);

// Two companies written by a unit in one transaction, or (unsound) each
// on its own.
void WriteTwoCompanies(testdb::TestDatabase &db, bool oneUnit)
{
    std::optional<TTransaction> unit;
    if (oneUnit)
        unit.emplace(*db.connection(), TransactionPolicy::OwnOrSavepoint);
    db.exec("INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')");
    db.exec("INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'B')");
    if (unit)
        unit->Commit();
}

testdb::FaultWalk CompaniesWalk(std::optional<testdb::TestDatabase> &db, bool oneUnit, int &failures)
{
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds(db);
    walk.unit = [&db, oneUnit] { WriteTwoCompanies(*db, oneUnit); };
    walk.afterSuccess = [&db] { EXPECT_EQ(db->count("TELVO_FIS.EMPRESA"), 2); };
    walk.afterFailure = [&failures](const testdb::FaultStep &, const testdb::FaultOutcome &outcome) {
        failures += outcome.thrown.has_value();
    };
    return walk;
}

TEST(FaultWalks, WalkEveryWriteInEveryModeOnAFreshSetUp)
{
    std::optional<testdb::TestDatabase> db;
    int failures = 0;
    EXPECT_EQ(testdb::WalkWriteFaults(CompaniesWalk(db, true, failures)), 2);
    EXPECT_EQ(failures, 8) << "two writes, four modes each, every run raised";
}

// A unit that writes a species when its company fails: a table its
// success never writes.
struct ErrorPathWalk
{
    std::optional<testdb::TestDatabase> db;
    std::vector<std::string> logs; // per failing step: its mode, and whether the log was written
};

testdb::FaultWalk WalkWithAnErrorPath(ErrorPathWalk &w)
{
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds(w.db);
    walk.unit = [&w] {
        try {
            w.db->exec("INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')");
        } catch (const dbserver::OracleError &) {
            w.db->exec("INSERT INTO TELVO_PEC.ESPECIE (ID_ESPECIE, DESCRICAO) VALUES (1, 'Falhou')");
        }
    };
    walk.afterFailure = [&w](const testdb::FaultStep &step, const testdb::FaultOutcome &outcome) {
        w.logs.push_back(step.Describe() + (outcome.thrown ? ": log failed" : ": log written"));
    };
    walk.ignoredTables = {"TELVO_PEC.ESPECIE"};
    return walk;
}

TEST(FaultWalks, AFaultFromThenOnAlsoFailsWritesOnlyAnErrorPathMakes)
{
    ErrorPathWalk w;
    EXPECT_EQ(testdb::WalkWriteFaults(WalkWithAnErrorPath(w)), 1);
    EXPECT_EQ(w.logs, (std::vector<std::string>{
                          "write 1, once, statement aborted: log written",
                          "write 1, once, transaction ended: log written",
                          "write 1, from then on, statement aborted: log failed",
                          "write 1, from then on, transaction ended: log failed",
                      }));
}

TEST(FaultWalks, NameTheTablesAUnitLeftBehind)
{
    std::optional<testdb::TestDatabase> db;
    int failures = 0;
    testing::TestPartResultArray results;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        testdb::WalkWriteFaults(CompaniesWalk(db, false, failures));
    }
    // The first company stays whenever the second write fails, in all four modes.
    ASSERT_EQ(results.size(), 4);
    for (int i = 0; i < results.size(); ++i) {
        const std::string message = results.GetTestPartResult(i).message();
        EXPECT_NE(message.find("left behind in TELVO_FIS.EMPRESA"), std::string::npos) << message;
        EXPECT_NE(message.find("write 2"), std::string::npos) << message;
    }
}

} // namespace
