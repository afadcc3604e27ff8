// A folder of scripts loaded as one unit, the columns later scripts add
// folded into their table's creation while nothing between uses the table.

#include "SchemaScripts.h"
#include "Server.h"
#include "TestValues.h"

#include "CaseTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

using dbserver::ScriptStatement;
using dbtest::code;

// Keeps just the SQL of each statement, in order, so that a result can be compared with a plain
// list of strings.
std::vector<std::string> texts(const std::vector<ScriptStatement> &statements)
{
    std::vector<std::string> out;
    for (const ScriptStatement &s : statements)
        out.push_back(s.text);
    return out;
}

// A list of statements before and after folding. The name comes from the NamedCase base, which is
// why each case starts with its own inner braces.
struct FoldCase : casetable::NamedCase
{
    std::vector<std::string> statements;
    // Holds the whole list that must remain, so a folded ALTER has to be gone and the statements
    // kept must be in their old order.
    std::vector<std::string> loaded;
};

class FoldsAddedColumns : public ::testing::TestWithParam<FoldCase>
{
};

TEST_P(FoldsAddedColumns, IntoTheCreation)
{
    std::vector<ScriptStatement> statements;
    for (const std::string &s : GetParam().statements)
        statements.push_back({s, "a.sql"});
    // Works on the list in place: it rewrites the text of a CREATE TABLE and takes out the ALTER
    // statements it absorbed.
    dbserver::foldAddedColumns(statements);
    EXPECT_EQ(texts(statements), GetParam().loaded);
}

// Added columns go after the last column but before table constraints, in the order they were
// added. An index, a comment or a foreign key to the table may stand between. An INSERT into it
// may not: VALUES (1, 2) without a column list fits two columns, not three. Nor may a view, whose
// SELECT * would take in the new column. What happens to another table, as in
// OtherTablesFoldApart, holds nothing back.
INSTANTIATE_TEST_SUITE_P(
    Scripts, FoldsAddedColumns,
    ::testing::Values(
        FoldCase{{"AfterTheColumns"},
                 {"CREATE TABLE S.T (A NUMBER(10), B DATE)", "ALTER TABLE S.T ADD (C VARCHAR2(5), D NUMBER)",
                  "ALTER TABLE S.T ADD E DATE"},
                 {"CREATE TABLE S.T (A NUMBER(10), B DATE, C VARCHAR2(5), D NUMBER, E DATE)"}},
        FoldCase{{"BeforeTheTableConstraints"},
                 {"CREATE TABLE S.T (A NUMBER, CONSTRAINT PK_T PRIMARY KEY (A))",
                  "ALTER TABLE S.T ADD (B NUMBER)", "ALTER TABLE S.T ADD (C NUMBER)"},
                 {"CREATE TABLE S.T (A NUMBER, B NUMBER, C NUMBER, CONSTRAINT PK_T PRIMARY KEY (A))"}},
        FoldCase{{"PastAnIndexAndAComment"},
                 {"CREATE TABLE S.T (A NUMBER)", "CREATE INDEX S.IX_T ON S.T (A)",
                  "COMMENT ON TABLE S.T IS 'x'", "ALTER TABLE S.T ADD (B NUMBER)"},
                 {"CREATE TABLE S.T (A NUMBER, B NUMBER)", "CREATE INDEX S.IX_T ON S.T (A)",
                  "COMMENT ON TABLE S.T IS 'x'"}},
        FoldCase{{"PastATableReferringToIt"},
                 {"CREATE TABLE S.T (A NUMBER, CONSTRAINT PK_T PRIMARY KEY (A))",
                  "CREATE TABLE S.U (B NUMBER REFERENCES S.T (A))", "ALTER TABLE S.T ADD (C NUMBER)"},
                 {"CREATE TABLE S.T (A NUMBER, C NUMBER, CONSTRAINT PK_T PRIMARY KEY (A))",
                  "CREATE TABLE S.U (B NUMBER REFERENCES S.T (A))"}},
        FoldCase{{"NotPastARowWritten"},
                 {"CREATE TABLE S.T (A NUMBER)", "ALTER TABLE S.T ADD (B NUMBER)",
                  "INSERT INTO S.T VALUES (1, 2)", "ALTER TABLE S.T ADD (C NUMBER)"},
                 {"CREATE TABLE S.T (A NUMBER, B NUMBER)", "INSERT INTO S.T VALUES (1, 2)",
                  "ALTER TABLE S.T ADD (C NUMBER)"}},
        FoldCase{{"NotPastAViewOfIt"},
                 {"CREATE TABLE S.T (A NUMBER)", "CREATE VIEW S.V AS SELECT * FROM S.T",
                  "ALTER TABLE S.T ADD (B NUMBER)"},
                 {"CREATE TABLE S.T (A NUMBER)", "CREATE VIEW S.V AS SELECT * FROM S.T",
                  "ALTER TABLE S.T ADD (B NUMBER)"}},
        FoldCase{{"OtherTablesFoldApart"},
                 {"CREATE TABLE S.T (A NUMBER)", "CREATE TABLE S.U (A NUMBER)",
                  "ALTER TABLE S.U ADD (B NUMBER)", "INSERT INTO S.T (A) VALUES (1)",
                  "ALTER TABLE S.U ADD (C NUMBER)"},
                 {"CREATE TABLE S.T (A NUMBER)", "CREATE TABLE S.U (A NUMBER, B NUMBER, C NUMBER)",
                  "INSERT INTO S.T (A) VALUES (1)"}},
        FoldCase{{"AnAddedConstraintStaysAnAlter"},
                 {"CREATE TABLE S.T (A NUMBER)", "ALTER TABLE S.T ADD (CONSTRAINT U_T UNIQUE (A))"},
                 {"CREATE TABLE S.T (A NUMBER)", "ALTER TABLE S.T ADD (CONSTRAINT U_T UNIQUE (A))"}},
        FoldCase{{"ATableOfNoEarlierScript"},
                 {"ALTER TABLE S.T ADD (B NUMBER)"},
                 {"ALTER TABLE S.T ADD (B NUMBER)"}}),
    casetable::CaseName);

// Gives each test an empty temporary folder for its scripts and an in-memory server to load them
// into.
class ScriptFolder : public ::testing::Test
{
protected:
    // The assertion returns from this helper only; the test goes on after recording the failure.
    // The file is closed when f goes out of scope, so its content is on disk before the folder is
    // loaded.
    void write(const char *file, const char *text)
    {
        QFile f(QDir(folder.path()).filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Opens a new admin session for each call and gives -1 when the query has no row. Errors pass
    // through to the caller, which lets the tests below also use it to read the code of a missing
    // table or sequence.
    std::int64_t count(const std::string &sql)
    {
        auto session = server->adminSession();
        auto s = session->prepare(sql);
        s->execute();
        return s->next() ? static_cast<std::int64_t>(s->value(0).number) : -1;
    }

    QTemporaryDir folder;
    std::shared_ptr<dbserver::Server> server = dbserver::Server::openMemory();
};

TEST_F(ScriptFolder, LoadsTheWidenedTableWithItsChecks)
{
    write("01_a.sql", "CREATE TABLE TELVO.T_A (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(3));\n");
    // VALOR and DATA arrive by an ALTER in the second file and must behave as if declared from the
    // start. 1.005 has to be rounded to the two decimals of NUMBER(5,2), giving 1.01, although the
    // nearest double lies just below 1.005.
    write("02_b.sql",
          "ALTER TABLE TELVO.T_A ADD (VALOR NUMBER(5,2), DATA DATE);\n"
          "INSERT INTO TELVO.T_A (ID, NOME, VALOR, DATA) VALUES (1, 'abc', 1.005, '02/01/2026');\n");
    server->runScriptFolder(folder.path().toStdString());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TELVO.T_A WHERE VALOR = 1.01 AND DATA IS NOT NULL"), 1);
    // The length limit of a column from the original CREATE must still hold after the table was
    // widened: four characters do not fit VARCHAR2(3).
    EXPECT_EQ(code([&] { server->runScript("INSERT INTO TELVO.T_A (ID, NOME) VALUES (2, 'abcd')"); }), 12899);
}

// The first file succeeds and the second fails, so the table and the sequence already exist when
// the error comes and have to be undone.
TEST_F(ScriptFolder, ThatFailsLeavesNothingOfItself)
{
    write("01_a.sql", "CREATE TABLE TELVO.T_A (ID NUMBER);\nCREATE SEQUENCE TELVO.SQ_A;\n");
    write("02_b.sql", "INSERT INTO TELVO.T_A (ID) VALUES ('x');\n");
    // Caught by hand because the message matters as well as the code: it must name the script that
    // failed.
    try {
        server->runScriptFolder(folder.path().toStdString());
        FAIL() << "loaded";
    } catch (const dbserver::OracleError &e) {
        EXPECT_EQ(e.code(), 1722);
        EXPECT_NE(std::string(e.what()).find("02_b.sql"), std::string::npos) << e.what();
    }
    // 942 is Oracle's code for a missing table and 2289 for a missing sequence, so neither
    // outlived the failed load.
    EXPECT_EQ(code([&] { count("SELECT COUNT(*) FROM TELVO.T_A"); }), 942);
    EXPECT_EQ(code([&] { count("SELECT TELVO.SQ_A.NEXTVAL FROM DUAL"); }), 2289);
}

// As on the server, an all-NULL key has no index entry; a key that is never NULL needs no such clause.
TEST_F(ScriptFolder, IndexesLeaveAllNullKeysOut)
{
    // Both rows leave OUTRA NULL, which the unique index has to accept. In the first row LIGA is
    // NULL too, so the whole key of IX_A_LIGA is NULL there.
    server->runScript("CREATE TABLE TELVO.T_A (ID NUMBER(10) NOT NULL, LIGA NUMBER(10), OUTRA NUMBER(10));\n"
                      "CREATE INDEX TELVO.IX_A_LIGA ON TELVO.T_A (LIGA, OUTRA DESC);\n"
                      "CREATE INDEX TELVO.IX_A_ID ON TELVO.T_A (ID, LIGA);\n"
                      "CREATE UNIQUE INDEX TELVO.UK_A_OUTRA ON TELVO.T_A (OUTRA);\n"
                      "INSERT INTO TELVO.T_A (ID, LIGA) VALUES (1, NULL);\n"
                      "INSERT INTO TELVO.T_A (ID, LIGA) VALUES (2, 7);");
    // Reads the index as SQLite stores it, since the clause shows only there. The text is copied
    // into a string before the statement is finalized, because the pointer SQLite gives ends with
    // it.
    const auto definition = [&](const char *index) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(server->admin(), "SELECT sql FROM sqlite_master WHERE name = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, index, -1, SQLITE_STATIC);
        std::string sql =
            sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char *>(sqlite3_column_text(s, 0)) : "";
        sqlite3_finalize(s);
        return sql;
    };
    EXPECT_NE(definition("TELVO.IX_A_LIGA").find("WHERE LIGA IS NOT NULL OR OUTRA IS NOT NULL"),
              std::string::npos);
    // ID is NOT NULL, so a key that contains it can never be all NULL, whatever LIGA holds. The
    // unique index is expected without the clause as well.
    EXPECT_EQ(definition("TELVO.IX_A_ID").find("WHERE"), std::string::npos);
    EXPECT_EQ(definition("TELVO.UK_A_OUTRA").find("WHERE"), std::string::npos);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TELVO.T_A WHERE LIGA = 7"), 1);
    // The row the index leaves out must still be found when a query asks for it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TELVO.T_A WHERE LIGA IS NULL"), 1);
}

// A link one row in a hundred has: once statistics are gathered, a join on
// it still reads the few linked rows through the index, not every row.
TEST_F(ScriptFolder, MostlyNullLinkKeepsItsIndexAfterStatistics)
{
    server->runScript("CREATE TABLE TELVO.T_P (ID NUMBER(10) PRIMARY KEY, X NUMBER(2));\n"
                      "CREATE TABLE TELVO.T_L (ID NUMBER(10) PRIMARY KEY, LIGA NUMBER(10), V NUMBER);\n"
                      "CREATE INDEX TELVO.IX_P_X ON TELVO.T_P (X);\n"
                      "CREATE INDEX TELVO.IX_L_LIGA ON TELVO.T_L (LIGA);\n"
                      "INSERT INTO TELVO.T_P (ID, X) VALUES (1, 1);");
    // Each pass copies the table onto itself with the keys moved up by its current row count, so
    // no key repeats. Eleven passes, from 1 to 1024, turn one row into keys 1 to 2048, with X the
    // last digit of the key.
    for (int rows = 1; rows < 2048; rows *= 2)
        server->runScript("INSERT INTO TELVO.T_P (ID, X) SELECT ID + " + std::to_string(rows) +
                          ", MOD(ID + " + std::to_string(rows) + ", 10) FROM TELVO.T_P");
    // A CASE without ELSE gives NULL, so only the multiples of 100 get a link: 20 rows out of
    // 2048.
    server->runScript("INSERT INTO TELVO.T_L (ID, LIGA, V) "
                      "SELECT ID, CASE WHEN MOD(ID, 100) = 0 THEN ID END, 0 FROM TELVO.T_P");
    ASSERT_EQ(sqlite3_exec(server->admin(), "ANALYZE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt *s = nullptr;
    // Goes to SQLite directly, past the translator, so each table is written as one quoted name
    // with the dot inside. The join is only planned, never run, so it does not matter whether X =
    // 5 meets a linked row.
    sqlite3_prepare_v2(server->admin(),
                       "EXPLAIN QUERY PLAN SELECT L.V FROM \"TELVO.T_P\" P "
                       "JOIN \"TELVO.T_L\" L ON L.LIGA = P.ID WHERE P.X = 5",
                       -1, &s, nullptr);
    std::string plan;
    // The fourth column of a query plan row is its description; the steps are joined so that a
    // failing check can print the whole plan.
    while (sqlite3_step(s) == SQLITE_ROW)
        plan += std::string(reinterpret_cast<const char *>(sqlite3_column_text(s, 3))) + "; ";
    sqlite3_finalize(s);
    EXPECT_NE(plan.find("L USING INDEX TELVO.IX_L_LIGA"), std::string::npos) << plan;
}

} // namespace
