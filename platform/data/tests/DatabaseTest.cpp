/*
 * Checks how a database component gets its connection, by adopting a handle or calling its
 * connector, and how it wraps writes in transactions. Queries are tied to a database only by name,
 * looked up in the default session, so a name must be set before a query opens. The first tests
 * run real statements on the fixture's test server. The later ones put a mock under the same
 * components: its statements add to a shared fetch counter and its expectations fix the order of
 * begin, commit, rollback and savepoint calls.
 */
#include "DataFixture.h"
#include "MockConnection.h"
#include "TQuery.h"
#include "TUpdateSQL.h"

#include "Driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::InSequence;
using ::testing::Return;
using ::testing::Throw;

TEST(TDatabaseNames, ResolveWithoutRegardToCase)
{
    testdb::TestDatabase db;
    TDatabase database;
    database.SetDatabaseName(QStringLiteral("Data_Base"));
    // FindDatabase must give back this very object for each spelling, so the comparison is by
    // address.
    for (const char *name : {"Data_Base", "data_base", "Data_base", "DATA_BASE"})
        EXPECT_EQ(TSession::Default().FindDatabase(QString::fromUtf8(name)), &database) << name;
    // A second database may not take a name that differs from a used one only in case; otherwise a
    // lookup would have two answers.
    TDatabase other;
    EXPECT_THROW(other.SetDatabaseName(QStringLiteral("DATA_BASE")), EDatabaseError);

    TQuery q;
    // No database here carries this name, so the query fails on opening and not when the name is
    // assigned.
    q.DatabaseName = QStringLiteral("Outra");
    q.SQL->SetText(QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_THROW(q.Open(), EDatabaseError);
}

class TDatabaseHandles : public DataFixture
{
};

TEST_F(TDatabaseHandles, AdoptingOpensNothingAndRunsNoAfterConnect)
{
    // Counts calls of the connector, which must stay at zero because the connection comes with the
    // handle.
    int connects = 0;
    TDatabase module;
    module.SetDatabaseName(QStringLiteral("Modulo"));
    module.Connector = [&](const TStrings &) {
        ++connects;
        return db.connection();
    };
    int afterConnect = 0;
    module.AfterConnect = [&](TDatabase *) { ++afterConnect; };
    module.SetHandle(database.Handle());
    EXPECT_TRUE(module.Connected());
    TQuery q;
    // The lower-case name still leads to the database named Modulo.
    q.DatabaseName = QStringLiteral("modulo");
    q.SQL->SetText(QStringLiteral("SELECT USER U FROM DUAL"));
    q.Open();
    // TESTE is the user of the adopted connection, which shows that the statement ran through it.
    EXPECT_EQ(q.FieldByName(QStringLiteral("U"))->AsString(), QStringLiteral("TESTE"));
    // Neither counter can go below zero, so a sum of zero proves that both are zero.
    EXPECT_EQ(connects + afterConnect, 0);

    // A null handle detaches: the open query is closed first-hand by the module, while the
    // connection itself belongs to the other database and must survive.
    module.SetHandle(nullptr);
    EXPECT_FALSE(q.Active()) << "detaching closes the datasets";
    EXPECT_FALSE(module.Connected());
    EXPECT_TRUE(database.Connected()) << "the owner's connection stays open";
    EXPECT_EQ(db.value("SELECT 7 FROM DUAL").number, 7.0);
}

TEST_F(TDatabaseHandles, HandleOfAnotherSessionIsRefused)
{
    TSession hostSession(QStringLiteral("Host"));
    // The handle wraps the same connection the other tests adopt; only the session it is made for
    // differs, so the refusal can come from nothing else.
    const HDBIDB foreign = TDatabase::MakeHandle(db.connection(), &hostSession);
    TDatabase module;
    try {
        module.SetHandle(foreign);
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Database handle owned by a different session"));
    }
    // The refused handle must leave nothing behind in the module.
    EXPECT_FALSE(module.Connected());
}

TEST_F(TDatabaseHandles, ConnectsByItselfOnFirstUseThenRunsAfterConnectOnce)
{
    db.addUser("VENDAS", "segredo");
    TDatabase own;
    own.SetDatabaseName(QStringLiteral("Proprio"));
    // ConnectAs logs in with the user and password found in these lines, one NAME=value pair to a
    // line.
    own.Params->SetText(QStringLiteral("USER NAME=VENDAS\r\nPASSWORD=segredo\r\nDEFAULT COMPANY=1"));
    own.Connector = TDatabase::ConnectAs(db.connection());
    std::vector<QString> users;
    // The callback reads the user through the database it is given, so the connection must already
    // be usable when AfterConnect runs.
    own.AfterConnect = [&](TDatabase *d) { users.push_back(QString::fromStdString(d->Connection().user())); };

    TQuery q;
    q.DatabaseName = QStringLiteral("PROPRIO");
    q.SQL->SetText(QStringLiteral("SELECT USER U FROM DUAL"));
    // Nothing opened the database before, so this opening has to connect it. The second opening
    // below finds it connected, which is why the list of users holds one entry and not two.
    q.Open();
    q.Close();
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("U"))->AsString(), QStringLiteral("VENDAS"));
    EXPECT_EQ(users, std::vector<QString>{QStringLiteral("VENDAS")});
    // The database logged in to a session of its own and does not share the fixture's.
    EXPECT_NE(own.Connection().sessionId(), db.connection()->sessionId());
}

TEST_F(TDatabaseHandles, SecondDatabaseFromCopiedParamsWithAnotherAccount)
{
    db.addUser("SUPERVISOR", "chefe");
    TDatabase second;
    // Assign copies the fixture's parameters; the two changes after it must affect the copy alone.
    second.Params->Assign(*database.Params);
    second.Params->SetValues(QStringLiteral("USER NAME"), QStringLiteral("SUPERVISOR"));
    second.Params->SetValues(QStringLiteral("PASSWORD"), QStringLiteral("errada"));
    second.Connector = TDatabase::ConnectAs(db.connection());
    try {
        second.Open();
        FAIL();
    } catch (const dbserver::OracleError &e) {
        // ORA-01017 is the server's refusal of a wrong user or password, and it reaches the caller
        // with its own code.
        EXPECT_EQ(e.code(), 1017);
    }
    EXPECT_FALSE(second.Connected());
    // The same object is tried again with only the password changed, so a failed opening must
    // leave it able to connect.
    second.Params->SetValues(QStringLiteral("PASSWORD"), QStringLiteral("chefe"));
    second.Open();
    EXPECT_EQ(second.Connection().user(), "SUPERVISOR");
}

// Handed a connection without a password, a second database still connects:
// a session of the module's own account, whatever user the parameters name.
TEST_F(TDatabaseHandles, SecondDatabaseAsASiblingNeedsNoPassword)
{
    db.addUser("SUPERVISOR", "chefe");
    TDatabase second;
    // The parameters name another existing user and give no password; the sibling connector takes
    // the account from the connection it was handed.
    second.Params->SetText(QStringLiteral("USER NAME=SUPERVISOR\r\nPASSWORD="));
    second.Connector = TDatabase::ConnectSibling(db.connection());
    second.Open();
    EXPECT_EQ(second.Connection().user(), db.connection()->user());
    EXPECT_NE(second.Connection().sessionId(), db.connection()->sessionId());
    second.Close();
    EXPECT_FALSE(second.Connected());
}

TEST_F(TDatabaseHandles, OutsideATransactionEachStatementCommits)
{
    TQuery q;
    q.DatabaseName = QStringLiteral("Data_Base");
    q.SQL->SetText(QStringLiteral("INSERT INTO TELVO.TESTE_ITEM (ID) VALUES (1)"));
    q.ExecSQL();
    // The single insert is counted at once and leaves no transaction open behind it.
    EXPECT_FALSE(database.InTransaction());
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), 1);
    database.StartTransaction();
    EXPECT_TRUE(database.InTransaction());
    // Transactions do not nest: the second start raises, and the first remains open until the
    // rollback below.
    EXPECT_ANY_THROW(database.StartTransaction());
    database.Rollback();
}

// ---- a driver double, for reading and ordering paths

class CountingStatement : public dbserver::Statement
{
public:
    // The counter belongs to the fixture and is held by reference, so counts add up over several
    // statements and must outlive them.
    CountingStatement(int rows, int &fetches) : Rows_(rows), Fetches_(fetches) {}
    const std::vector<std::string> &parameterNames() const override { return Names_; }
    void bind(std::string_view, const dbserver::Value &) override {}
    void setDirection(std::string_view, dbserver::ParamDirection) override {}
    // Zero stands before the first row; next steps onto row 1.
    void execute() override { Row_ = 0; }
    bool isQuery() const override { return true; }
    const std::vector<dbserver::ColumnInfo> &columns() const override { return Columns_; }
    bool next() override
    {
        // The call that finds no more rows is counted too, so reading n rows to the end counts n +
        // 1.
        ++Fetches_;
        return ++Row_ <= Rows_;
    }
    // Each row's value is its own number, whatever column is asked for, so a test can tell from N
    // which row it is on.
    dbserver::Value value(int) const override { return dbserver::Value::fromNumber(Row_); }
    std::int64_t rowsAffected() const override { return 0; }
    dbserver::Value outValue(std::string_view) const override { return {}; }

private:
    int Rows_;
    int &Fetches_;
    int Row_ = 0;
    std::vector<std::string> Names_;
    std::vector<dbserver::ColumnInfo> Columns_{{"N", dbserver::ColumnType::Number, 0, 10, 0}};
};

// A statement that gives no rows and says it is not a query, for the updates a test applies.
class WritingStatement : public CountingStatement
{
public:
    explicit WritingStatement(int &fetches) : CountingStatement(0, fetches) {}
    bool isQuery() const override { return false; }
};

class MockedDriver : public ::testing::Test
{
protected:
    MockedDriver()
    {
        database.SetDatabaseName(QStringLiteral("Mocked"));
        // The database adopts the mock as its connection, so each statement of the query reaches
        // the mock's prepare.
        database.SetHandle(TDatabase::MakeHandle(connection));
        query.DatabaseName = QStringLiteral("Mocked");
        query.SQL->SetText(QStringLiteral("SELECT N FROM T"));
    }

    // NiceMock lets calls without an expectation pass silently, so each test states only the calls
    // it is about. Declared first, the mock is also destroyed last, after the database and the
    // query that use it.
    std::shared_ptr<::testing::NiceMock<MockConnection>> connection =
        std::make_shared<::testing::NiceMock<MockConnection>>();
    TDatabase database;
    TQuery query;
    int fetches = 0;
};

TEST_F(MockedDriver, OpeningALargeResultReadsOnlyTheFirstRows)
{
    // WillOnce allows a single prepare, so all the reads below must go on with the one statement.
    EXPECT_CALL(*connection, prepare).WillOnce([&](std::string_view) {
        return std::make_unique<CountingStatement>(100000, fetches);
    });
    // The query reads one row ahead of the dataset.
    query.Open();
    EXPECT_EQ(fetches, 2);
    for (int i = 0; i < 10; ++i)
        query.Next();
    // Each step fetches one more row: 2 + 10 = 12, with the dataset on row 11 and row 12 read
    // ahead.
    EXPECT_EQ(fetches, 12);
    EXPECT_EQ(query.FieldByName(QStringLiteral("N"))->AsInteger(), 11);
    // Rows 1 to 50 and the one ahead make 51 fetches.
    EXPECT_TRUE(query.Locate(QStringLiteral("N"), Variant(50)));
    EXPECT_EQ(fetches, 51) << "Locate reads only as far as the match";
    // Counting needs the whole result: 100000 rows and the last call that finds none make 100001
    // fetches.
    EXPECT_EQ(query.RecordCount(), 100000);
    EXPECT_EQ(fetches, 100001);
}

TEST_F(MockedDriver, ApplyWithoutTransactionCommitsItsOwnOrRollsBack)
{
    // With no transaction open, ApplyUpdates has to begin one and end it itself.
    ON_CALL(*connection, inTransaction).WillByDefault(Return(false));
    EXPECT_CALL(*connection, prepare)
        .WillRepeatedly([&](std::string_view sql) -> std::unique_ptr<dbserver::Statement> {
            if (sql.find("UPDATE") != std::string_view::npos)
                return std::make_unique<WritingStatement>(fetches);
            return std::make_unique<CountingStatement>(1, fetches);
        });
    TUpdateSQL update;
    // The OLD_ name takes the value the row was read with, here 1, and the plain name takes the
    // edited one, 2.
    update.ModifySQL->SetText(QStringLiteral("UPDATE T SET N = :N WHERE N = :OLD_N"));
    query.CachedUpdates = true;
    query.SetUpdateObject(&update);
    query.Open();
    query.Edit();
    query.FieldByName(QStringLiteral("N"))->SetAsInteger(2);
    query.Post();
    {
        // The three calls must come in this order: the failing commit has to be followed by a
        // rollback, so that the transaction does not stay open.
        InSequence order;
        EXPECT_CALL(*connection, begin());
        EXPECT_CALL(*connection, commit())
            .WillOnce(Throw(dbserver::OracleError(3113, "ORA-03113: end-of-file")));
        EXPECT_CALL(*connection, rollback());
    }
    EXPECT_THROW(query.ApplyUpdates(), dbserver::OracleError);
    // The change stays cached after the failure, so the caller can apply it again or cancel it.
    EXPECT_TRUE(query.UpdatesPending());
}

TEST_F(MockedDriver, ApplyInsideTheCallersTransactionUsesASavepoint)
{
    // The caller's transaction is open, so ApplyUpdates may undo its own work but must not end the
    // transaction.
    ON_CALL(*connection, inTransaction).WillByDefault(Return(true));
    EXPECT_CALL(*connection, prepare)
        .WillRepeatedly([&](std::string_view sql) -> std::unique_ptr<dbserver::Statement> {
            // The delete fails when it is prepared; the query itself still gets its one row.
            if (sql.find("DELETE") != std::string_view::npos)
                throw dbserver::OracleError(2292,
                                            "ORA-02292: integrity constraint violated - child record found");
            return std::make_unique<CountingStatement>(1, fetches);
        });
    TUpdateSQL update;
    update.DeleteSQL->SetText(QStringLiteral("DELETE T WHERE N = :OLD_N"));
    query.CachedUpdates = true;
    query.SetUpdateObject(&update);
    query.Open();
    query.Delete();
    {
        InSequence order;
        // Written without arguments, both expectations accept whatever name the savepoint is
        // given.
        EXPECT_CALL(*connection, savepoint);
        EXPECT_CALL(*connection, rollbackToSavepoint);
    }
    // Ending the transaction here would also commit or undo work the caller did before.
    EXPECT_CALL(*connection, begin()).Times(0);
    EXPECT_CALL(*connection, commit()).Times(0);
    EXPECT_CALL(*connection, rollback()).Times(0);
    EXPECT_THROW(query.ApplyUpdates(), dbserver::OracleError);
    query.CancelUpdates();
    EXPECT_EQ(query.RecordCount(), 1) << "the deleted row is back";
}

} // namespace
