// Sessions, accounts, clock, stored code and blocks.

#include "CaseTable.h"
#include "Server.h"
#include "ServerConnection.h"
#include "StoredCode.h"
#include "TestDatabase.h"
#include "TestValues.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <string_view>

namespace {

using dbtest::code;
using testdb::num;
using testdb::text;

// Checks what one session keeps to itself and what a server's sessions share, then logins, copied
// images, anonymous blocks, row triggers and script splitting. Most tests change something through
// the fixture's own connection and read it back there, through a second session or through a copy,
// so each result shows how far the change reaches. Refusals are compared as error numbers, where 0
// stands for a call that raised nothing. The helper here serves sessions other than the fixture's
// own: it gives the first column of the first row, and a null when there is no row, so an empty
// result and a stored NULL look alike.
dbserver::Value first(dbserver::Connection &c, const std::string &sql)
{
    auto s = c.prepare(sql);
    s->execute();
    return s->next() ? s->value(0) : dbserver::Value::null();
}

class Sessions : public ::testing::Test
{
protected:
    // The account has to exist before the second session can log in with it. Both sessions work on
    // one server, so a value one of them cannot see is private to the other, not in another
    // database.
    Sessions()
    {
        db.addUser("OUTRO", "Senha");
        other = db.connect("OUTRO", "Senha");
    }
    // Declared before the second session because members are destroyed in reverse order: that
    // session is released while the database object is still there.
    testdb::TestDatabase db;
    std::shared_ptr<dbserver::Connection> other;
};

// The getter is called in mixed case without parentheses, then in capitals with them, and both
// forms must resolve to the same function. After this session sets 3, the other one still reads
// null.
TEST_F(Sessions, CompanyIsPerSessionAndNullUntilSet)
{
    EXPECT_TRUE(db.value("select TELVO.PKG_TELVO.Get_Empresa EMPRESA from dual").isNull());
    db.exec("BEGIN TELVO.PKG_TELVO.SET_EMPRESA(:empresa); END;", {{"empresa", num(3)}});
    EXPECT_EQ(db.value("SELECT TELVO.PKG_TELVO.GET_EMPRESA() FROM DUAL").number, 3);
    EXPECT_TRUE(first(*other, "SELECT TELVO.PKG_TELVO.GET_EMPRESA FROM DUAL").isNull());
}

TEST_F(Sessions, RightsFollowUserAndProgram)
{
    // The three values are the insert, update and delete rights of this user in this program; an
    // absent one reads back as NULL, not as 0.
    db.setProgram("BOLETIM", {1, 2, std::nullopt});
    EXPECT_EQ(db.value("SELECT telvo.pkg_telvo.get_NO_INSERT FROM DUAL").number, 1);
    EXPECT_EQ(db.value("SELECT telvo.pkg_telvo.get_NO_UPDATE FROM DUAL").number, 2);
    EXPECT_TRUE(db.value("SELECT telvo.pkg_telvo.get_NO_DELETE FROM DUAL").isNull());
    // The same program name under another user finds no rights, so user and program are matched
    // together. The cast is unchecked and relies on the server handing out ServerConnection
    // objects.
    static_cast<dbserver::ServerConnection &>(*other).setProgram("BOLETIM");
    EXPECT_TRUE(first(*other, "SELECT telvo.pkg_telvo.get_NO_INSERT FROM DUAL").isNull());
}

TEST_F(Sessions, WorkTableRowsArePrivate)
{
    db.exec("INSERT INTO TELVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)");
    db.exec("INSERT INTO telvo.telvo_session (name, n_value, c_value) VALUES ('*BDE*LANGUAGE', 1, '2')");
    EXPECT_EQ(first(*other, "SELECT COUNT(*) FROM TELVO.CLAUSULA_IN").number, 0);
    EXPECT_EQ(first(*other, "SELECT COUNT(*) FROM TELVO.TELVO_SESSION").number, 0);
    // Counting the row in the session that wrote it shows that the zeros above come from privacy
    // and not from an insert that stored nothing.
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN"), 1);
}

// CURRVAL raises 8002 until its own session has taken a NEXTVAL. The other session then moves the
// shared sequence on to 2, but this session's CURRVAL stays at the 1 it took itself.
TEST_F(Sessions, CurrvalIsPerSession)
{
    EXPECT_EQ(code([&] { db.value("SELECT TELVO.SQ_PREFERENCIA_USUARIO.CURRVAL FROM DUAL"); }), 8002);
    EXPECT_EQ(db.value("SELECT TELVO.SQ_PREFERENCIA_USUARIO.NEXTVAL FROM DUAL").number, 1);
    EXPECT_EQ(first(*other, "SELECT TELVO.SQ_PREFERENCIA_USUARIO.NEXTVAL FROM DUAL").number, 2);
    EXPECT_EQ(db.value("SELECT TELVO.SQ_PREFERENCIA_USUARIO.CURRVAL FROM DUAL").number, 1);
    EXPECT_EQ(first(*other, "SELECT TELVO.SQ_PREFERENCIA_USUARIO.CURRVAL FROM DUAL").number, 2);
}

// The session steps every sequence through one kept statement: each row of
// an insert gets the next key, another sequence keeps its own count, and a
// missing one leaves the statement ready for the next call.
TEST_F(Sessions, NextvalStepsEachSequenceRowByRow)
{
    for (int n : {10, 20, 30})
        db.exec("INSERT INTO TELVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :N)", {{"N", num(n)}});
    // Reads and fills the same table: the filter on CHAVE = 1 keeps the new rows, which carry 2,
    // out of the source. Three source rows take the keys 1, 2 and 3, and their sum is the same in
    // whatever order the rows come.
    db.exec("INSERT INTO TELVO.CLAUSULA_IN (CHAVE, NUMERO) "
            "SELECT 2, TELVO.SQ_PREFERENCIA_USUARIO.NEXTVAL FROM TELVO.CLAUSULA_IN WHERE CHAVE = 1");
    EXPECT_EQ(db.value("SELECT SUM(NUMERO) FROM TELVO.CLAUSULA_IN WHERE CHAVE = 2").number, 1 + 2 + 3);
    EXPECT_EQ(db.value("SELECT TELVO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL").number, 1);
    EXPECT_EQ(code([&] { db.value("SELECT TELVO.SQ_NAO_EXISTE.NEXTVAL FROM DUAL"); }), 2289);
    // The insert used up 1 to 3, so 4 shows that neither the step of the other sequence nor the
    // failed call for a missing one took a key from this one.
    EXPECT_EQ(db.value("SELECT TELVO.SQ_PREFERENCIA_USUARIO.NEXTVAL FROM DUAL").number, 4);
    EXPECT_EQ(first(*other, "SELECT TELVO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL").number, 2);
}

TEST_F(Sessions, UserAndUidOfTheSession)
{
    EXPECT_EQ(first(*other, "SELECT USER FROM DUAL").bytes, "OUTRO");
    EXPECT_NE(first(*other, "SELECT UID FROM DUAL").number, db.value("SELECT UID FROM DUAL").number);
    EXPECT_NE(other->sessionId(), db.connection()->sessionId());
}

// Off before the engine starts (nothing reads them): after a schema load and
// statements the counters are still at nothing, so no allocation took their
// lock.
TEST_F(Sessions, EngineKeepsNoMemoryStatistics)
{
    EXPECT_EQ(db.value("SELECT 1 FROM DUAL").number, 1);
    // Both start at -1 so that the zero checked below must have been written by sqlite3_status and
    // cannot be a leftover initial value.
    int allocations = -1, highest = -1;
    ASSERT_EQ(sqlite3_status(SQLITE_STATUS_MALLOC_COUNT, &allocations, &highest, 0), SQLITE_OK);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(sqlite3_memory_used(), 0);
}

struct LoginCase
{
    const char *name;
    const char *user;
    const char *password;
    int code;
};

class Logins : public ::testing::TestWithParam<LoginCase>
{
protected:
    testdb::TestDatabase db{"JOAO", "Segredo1"};
};

TEST_P(Logins, CheckUserAndPassword)
{
    // Logs in again on a connection that is already open, under the account the case names. A code
    // of 0 means the login was accepted.
    EXPECT_EQ(code([&] { db.connection()->connectAs(GetParam().user, GetParam().password); }),
              GetParam().code);
}

// The user name matches whatever its case, the password only exactly. An unknown user gets the
// same 1017 as a wrong password, so the error does not tell which of the two was wrong.
INSTANTIATE_TEST_SUITE_P(Accounts, Logins,
                         ::testing::Values(LoginCase{"RightPassword", "joao", "Segredo1", 0},
                                           LoginCase{"PasswordCaseMatters", "JOAO", "segredo1", 1017},
                                           LoginCase{"WrongPassword", "JOAO", "x", 1017},
                                           LoginCase{"UnknownUser", "MARIA", "Segredo1", 1017}),
                         [](const auto &info) { return std::string(info.param.name); });

// A copy of an image logs in with the accounts and work tables the image
// had when copied, and with what is done to the copy afterwards, never with
// what is done to the image.
struct CopyLoginCase
{
    const char *name;
    // May be empty, for cases that test the copy as it was made; the test checks for that before
    // the call, since calling an empty std::function throws.
    std::function<void(dbserver::Server &image, dbserver::Server &copy)> change;
    const char *user;
    const char *password;
    int code;
};

class CopyLogins : public ::testing::TestWithParam<CopyLoginCase>
{
protected:
    // The image is declared below but already open here: member initializers run before the
    // constructor's body.
    CopyLogins() { image->createUser("JOAO", "Segredo1"); }
    std::shared_ptr<dbserver::Server> image = dbserver::Server::openMemory();
};

TEST_P(CopyLogins, LogInWithWhatTheCopyHas)
{
    const CopyLoginCase &c = GetParam();
    // The copy has to be made before the case's change runs. Otherwise an account added to the
    // image would be copied along, and MARIA could log in.
    auto copy = dbserver::Server::openMemoryCopyOf(*image);
    if (c.change)
        c.change(*image, *copy);
    EXPECT_EQ(code([&] { copy->connect(c.user, c.password); }), c.code);
    // Separates a missing account from a wrong password, which raise the same code. MARIA, added
    // to the image after copying, is the one user the copy lacks; JOAO is found even where his
    // login is refused.
    EXPECT_EQ(copy->hasUser(c.user), std::string_view(c.user) != "MARIA");
}

// Creating a user that already exists replaces its password. Two cases make the same change and
// then try one password each: Segredo1 must now fail with 1017 and Outra2 must work.
INSTANTIATE_TEST_SUITE_P(
    Accounts, CopyLogins,
    ::testing::Values(
        CopyLoginCase{"ImagesAccount", nullptr, "joao", "Segredo1", 0},
        CopyLoginCase{"ImagesAccountWrongPassword", nullptr, "JOAO", "segredo1", 1017},
        CopyLoginCase{"AddedToTheCopy",
                      [](dbserver::Server &, dbserver::Server &copy) { copy.createUser("ANA", "Nova1"); },
                      "ANA", "Nova1", 0},
        CopyLoginCase{"PasswordChangedOnTheCopy",
                      [](dbserver::Server &, dbserver::Server &copy) { copy.createUser("JOAO", "Outra2"); },
                      "JOAO", "Segredo1", 1017},
        CopyLoginCase{"NewPasswordOnTheCopy",
                      [](dbserver::Server &, dbserver::Server &copy) { copy.createUser("JOAO", "Outra2"); },
                      "JOAO", "Outra2", 0},
        CopyLoginCase{"AddedToTheImageAfterTheCopy",
                      [](dbserver::Server &image, dbserver::Server &) { image.createUser("MARIA", "Nova1"); },
                      "MARIA", "Nova1", 1017}),
    [](const auto &info) { return std::string(info.param.name); });

// A work table a session of a copy makes is made by the copy's later
// sessions, and by none of the image's.
TEST(CopyWorkTables, ATableMadeOnTheCopyReachesItsLaterSessionsOnly)
{
    auto image = dbserver::Server::openMemory();
    image->createUser("JOAO", "Segredo1");
    auto copy = dbserver::Server::openMemoryCopyOf(*image);
    const std::string create = "CREATE GLOBAL TEMPORARY TABLE TELVO.T_TRABALHO (A NUMBER(10))";
    const std::string select = "SELECT COUNT(*) FROM TELVO.T_TRABALHO";
    auto maker = copy->connect("JOAO", "Segredo1");
    maker->prepare(create)->execute();
    // The count is 0 instead of an error because the later session has the table, empty. The
    // image's session is also opened after the table was made, so its 942 comes from being on
    // another server and not from having logged in too early. Each temporary connection lives
    // until its whole expression ends, long enough for the query.
    EXPECT_EQ(first(*copy->connect("JOAO", "Segredo1"), select).number, 0);
    EXPECT_EQ(code([&] { first(*image->connect("JOAO", "Segredo1"), select); }), 942);
}

// A saved image copied into memory: the file's accounts and rows, writes
// that stay in the copy, and no copy of what is not a whole database.
TEST(CopyOfFile, HoldsTheFilesAccountsAndRowsAndWritesOnlyToItself)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("imagem.db")).toStdString();
    auto image = dbserver::Server::openMemory();
    image->createUser("JOAO", "Segredo1");
    image->runScript("CREATE TABLE TELVO.T_IMAGEM (A NUMBER(10)); INSERT INTO TELVO.T_IMAGEM (A) VALUES (7)");
    // Saved as the tests save their images: a backup into a new file.
    sqlite3 *raw = nullptr;
    // This plain SQLite handle stays open after the backup, so that the file can be read further
    // down without going through the server.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    sqlite3_backup *backup = sqlite3_backup_init(raw, "main", image->admin(), "main");
    ASSERT_NE(backup, nullptr);
    // A page count of -1 copies the whole database in one step, so SQLITE_DONE is expected at
    // once. Finishing the backup then releases it before the file is opened for copying.
    EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
    EXPECT_EQ(sqlite3_backup_finish(backup), SQLITE_OK);

    auto copy = dbserver::Server::openMemoryCopyOfFile(path);
    ASSERT_NE(copy, nullptr);
    auto session = copy->connect("JOAO", "Segredo1");
    EXPECT_EQ(first(*session, "SELECT SUM(A) FROM TELVO.T_IMAGEM").number, 7);
    session->prepare("INSERT INTO TELVO.T_IMAGEM (A) VALUES (5)")->execute();
    EXPECT_EQ(first(*session, "SELECT SUM(A) FROM TELVO.T_IMAGEM").number, 12);
    sqlite3_stmt *sum = nullptr;
    // The quotes make the owner, the dot and the table one SQLite table name; unquoted, SQLite
    // would take TELVO for an attached database. The file must still sum to 7 although the copy
    // now holds 7 + 5 = 12.
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT SUM(A) FROM \"TELVO.T_IMAGEM\"", -1, &sum, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(sum), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(sum, 0), 7);
    // The statement must be finalized before the close: sqlite3_close refuses with SQLITE_BUSY
    // while a prepared statement remains.
    sqlite3_finalize(sum);
    sqlite3_close(raw);

    // A path with no file gives a null server, not a new empty database. The file of 8192 x
    // characters below covers the other refusal, one that exists and can be read but has no SQLite
    // header.
    EXPECT_EQ(dbserver::Server::openMemoryCopyOfFile(dir.filePath(QStringLiteral("nenhum.db")).toStdString()),
              nullptr);
    QFile garbage(dir.filePath(QStringLiteral("lixo.db")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(8192, 'x'));
    // Closing flushes the buffered bytes, so the server finds the full garbage on disk and not an
    // empty file.
    garbage.close();
    EXPECT_EQ(dbserver::Server::openMemoryCopyOfFile(garbage.fileName().toStdString()), nullptr);
}

// A sibling is another session of the same account, opened without a
// password, that starts as a fresh login: no role, no company, no private
// rows of its elder.
TEST_F(Sessions, ASiblingIsAFreshSessionOfTheSameAccount)
{
    db.server().setRolePassword("TELVO_USER", "RoleSecret");
    // The elder is given a role, a company and a private row first; without them, the empty values
    // read from its sibling would prove nothing.
    db.exec("SET ROLE TELVO_USER IDENTIFIED BY RoleSecret");
    db.exec("BEGIN TELVO.PKG_TELVO.SET_EMPRESA(:empresa); END;", {{"empresa", num(3)}});
    db.exec("INSERT INTO TELVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)");
    const auto sibling = other->openSibling();
    EXPECT_EQ(first(*sibling, "SELECT USER FROM DUAL").bytes, "OUTRO");
    EXPECT_EQ(first(*sibling, "SELECT UID FROM DUAL").number, first(*other, "SELECT UID FROM DUAL").number);
    EXPECT_NE(sibling->sessionId(), other->sessionId());

    // The elder is still open here, so both sessions exist at once and the sibling cannot be the
    // elder's own session handed back.
    const auto mine = db.connection()->openSibling();
    auto &session = static_cast<dbserver::ServerConnection &>(*mine).session();
    EXPECT_EQ(session.user, "TESTE");
    EXPECT_TRUE(session.enabledRoles.empty());
    EXPECT_TRUE(first(*mine, "SELECT TELVO.PKG_TELVO.GET_EMPRESA FROM DUAL").isNull());
    EXPECT_EQ(first(*mine, "SELECT COUNT(*) FROM TELVO.CLAUSULA_IN").number, 0);
}

// A closed sibling leaves its handle (its schema read) for the next one,
// which still starts as a fresh login: no role, no company, none of its
// elder's private rows, nothing of a write its elder left uncommitted. One
// whose elder made a temporary object gets a handle of its own.
TEST_F(Sessions, ASiblingAfterAClosedOneStartsAsAFreshLogin)
{
    db.server().setRolePassword("TELVO_USER", "RoleSecret");
    const auto run = [](dbserver::Connection &c, const std::string &sql) { c.prepare(sql)->execute(); };
    {
        const auto elder = db.connection()->openSibling();
        run(*elder, "SET ROLE TELVO_USER IDENTIFIED BY RoleSecret");
        run(*elder, "BEGIN TELVO.PKG_TELVO.SET_EMPRESA(3); END;");
        run(*elder, "INSERT INTO TELVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)");
        // The transaction is left open on purpose: the elder goes out of scope at the end of this
        // block with row 77 uncommitted, and the next session must not find that row. The three
        // statements before it ran outside this transaction.
        elder->begin();
        run(*elder,
            "INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (77, 'Nao gravada')");
    }
    const auto next = db.connection()->openSibling();
    auto &connection = static_cast<dbserver::ServerConnection &>(*next);
    // Its handle counts the rows its elder wrote: the kept one, not a new one.
    EXPECT_GT(sqlite3_total_changes64(connection.handle()), 0);
    EXPECT_TRUE(connection.session().enabledRoles.empty());
    EXPECT_TRUE(first(*next, "SELECT TELVO.PKG_TELVO.GET_EMPRESA FROM DUAL").isNull());
    EXPECT_EQ(first(*next, "SELECT COUNT(*) FROM TELVO.CLAUSULA_IN").number, 0);
    EXPECT_EQ(first(*next, "SELECT COUNT(*) FROM TELVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 77").number, 0);

    run(*next, "CREATE GLOBAL TEMPORARY TABLE TELVO.T_IRMAO (A NUMBER(10))");
    run(*next, "INSERT INTO TELVO.T_IRMAO (A) VALUES (1)");
    next->commit();
    const auto last = db.connection()->openSibling();
    // The session that made the table is still open. A count of 0 without an error means that this
    // one has the table but not the row the other put in it.
    EXPECT_EQ(first(*last, "SELECT COUNT(*) FROM TELVO.T_IRMAO").number, 0);
    EXPECT_EQ(first(*last, "SELECT COUNT(*) FROM TELVO.CLAUSULA_IN").number, 0);
}

// A wrong password raises 1979, and a role that was given no password here raises 1919. The last
// check comes after that second refusal, so it also shows that a refused SET ROLE leaves the role
// enabled before it in place.
TEST_F(Sessions, RoleNeedsItsPassword)
{
    db.server().setRolePassword("TELVO_USER", "RoleSecret");
    EXPECT_EQ(code([&] { db.exec("SET ROLE TELVO_USER IDENTIFIED BY wrong"); }), 1979);
    EXPECT_EQ(code([&] { db.exec("SET ROLE TELVO_USER IDENTIFIED BY RoleSecret"); }), 0);
    EXPECT_EQ(code([&] { db.exec("SET ROLE OUTRA IDENTIFIED BY x"); }), 1919);
    EXPECT_TRUE(db.session().session().enabledRoles.count("TELVO_USER"));
}

TEST_F(Sessions, ClockCanBeSetAndShifted)
{
    db.setClock(2026, 12, 14, 8, 0, 0);
    EXPECT_EQ(db.value("SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS') FROM DUAL").bytes,
              "14/12/2026 08:00:00");
    // The shift is in days: 0.125 of a day is 3 hours, which takes 08:00 to 11:00. It is read
    // through the other session because the clock belongs to the server, not to a session.
    db.server().shiftClock(0.125);
    EXPECT_EQ(first(*other, "SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS') FROM DUAL").bytes,
              "14/12/2026 11:00:00");
}

// The live clock is the local one as Qt reads it, in whichever zone the
// process is set to while the server runs.
TEST_F(Sessions, LiveClockIsTheLocalClockOfTheZoneOfTheMoment)
{
    const QByteArray saved = qgetenv("TZ");
    // Kept apart from the value because qgetenv returns an empty array both for an unset variable
    // and for an empty one, and the two must be restored differently.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // In POSIX zone strings the offset is what is added to local time to get UTC, so its sign is
    // reversed: the first zone is three hours behind UTC, the last one 5:45 ahead.
    for (const char *zone : {"<-03>3", "UTC0", "<+0545>-5:45"}) {
        qputenv("TZ", zone);
        // The server's reading first, Qt's after it: a second apart at most.
        const QString sysdate = QString::fromStdString(
            db.value("SELECT TO_CHAR(SYSDATE, 'YYYY-MM-DD HH24:MI:SS') FROM DUAL").bytes);
        const QDateTime after = QDateTime::currentDateTime();
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        // The second may turn between the two readings: a server reading of 07:59:59 followed by
        // 08:00:00 from Qt is still right. One second back is enough, and since Qt reads last, no
        // second forward is allowed for.
        EXPECT_TRUE(sysdate == after.toString(format) || sysdate == after.addSecs(-1).toString(format))
            << zone << ": " << sysdate.toStdString();
    }
    // The variable belongs to the whole process, so a zone left behind would change the local time
    // seen by the tests that run after this one.
    if (hadZone)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
}

TEST_F(Sessions, NlsAndReplicationProceduresExist)
{
    db.exec("BEGIN TELVO.SET_NLS_PARAMETERS; END;");
    db.exec("BEGIN TELVO.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
    EXPECT_TRUE(db.session().session().replicationMode);
    db.exec("BEGIN TELVO.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
    EXPECT_FALSE(db.session().session().replicationMode);
}

TEST_F(Sessions, ErrorMessageTranslationDefaultsToRawText)
{
    db.insert("TELVO.MENSAGEM_ERRO_TRADUCAO",
              {{"TRECHO", text("ORA-02292")}, {"MENSAGEM", text("Possui dependentes.")}});
    // A stored fragment found inside the message replaces the whole text with its translation; a
    // message that holds no known fragment comes back unchanged.
    const char *sql = "select telvo.pkg_erro.mensagem_erro(:1) mensagem from dual";
    EXPECT_EQ(db.value(sql, {{"1", text("ORA-02292: integrity constraint violated")}}).bytes,
              "Possui dependentes.");
    EXPECT_EQ(db.value(sql, {{"1", text("outro erro")}}).bytes, "outro erro");
}

class Blocks : public ::testing::Test
{
protected:
    // Runs once, before the suite's first test, because the procedures go into one shared registry
    // and not into a test's database. The arguments reach the body by position, in the order the
    // parameters are declared.
    static void SetUpTestSuite()
    {
        dbserver::StoredCode::instance().addProcedure(
            "TELVO_TESTE.PKG_TESTE.DOBRA",
            {{"P_IN"},
             {"P_OUT", dbserver::ParamDirection::Out},
             {"P_INOUT", dbserver::ParamDirection::InOut}},
            [](dbserver::CallContext &, std::vector<dbserver::Value> &args) {
                args[1] = dbserver::Value::fromNumber(args[0].number * 2);
                args[2] = dbserver::Value::fromNumber(args[2].number + 1);
            });
        dbserver::StoredCode::instance().addProcedure(
            "TELVO_TESTE.PKG_TESTE.FALHA", {}, [](dbserver::CallContext &, std::vector<dbserver::Value> &) {
                dbserver::raiseApplicationError(20001, "Falhou!");
            });
    }
    testdb::TestDatabase db;
};

TEST_F(Blocks, ProcedureWritesOutParameters)
{
    // The first argument is an expression, worked out before the call: with A = 4 the procedure
    // gets 5 and writes 10 to B. C goes in as 10 and comes back as 11. B is given a direction but
    // no value, since it is only written.
    auto s = db.connection()->prepare("BEGIN TELVO_TESTE.PKG_TESTE.DOBRA(:A + 1, :B, :C); END;");
    s->bind("A", num(4));
    s->bind("C", num(10));
    s->setDirection("B", dbserver::ParamDirection::Out);
    s->setDirection("C", dbserver::ParamDirection::InOut);
    s->execute();
    EXPECT_EQ(s->outValue("B").number, 10);
    EXPECT_EQ(s->outValue("C").number, 11);
}

// The failure stands between the insert and the COMMIT, so the COMMIT is not reached. The row
// already inserted must be undone, and no transaction may stay open.
TEST_F(Blocks, FailingBlockLeavesNothingBehind)
{
    const int c = code([&] {
        db.exec("BEGIN INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (1); "
                "TELVO_TESTE.PKG_TESTE.FALHA; COMMIT; END;");
    });
    EXPECT_EQ(c, 20001);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 0);
    EXPECT_FALSE(db.connection()->inTransaction());
}

TEST_F(Blocks, CommitInsideBlockCommitsEarlierStatements)
{
    db.connection()->begin();
    db.exec("INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (1)");
    db.exec("BEGIN INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (2); COMMIT; END;");
    db.exec("INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (3)");
    // The block's COMMIT saved row 1, written before the block, together with row 2, yet the
    // client is still in a transaction. Row 3 falls into that one, so the rollback takes it alone
    // and 2 rows stay.
    EXPECT_TRUE(db.connection()->inTransaction());
    db.connection()->rollback();
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 2);
}

// What a block's COMMIT or ROLLBACK leaves, outside a client transaction:
// the steps after it form a unit of their own, undone alone on a failure.
TEST_F(Blocks, StepsAfterCommitOrRollbackFormTheirOwnUnit)
{
    // Each piece ends in a semicolon and a space, so that pieces can be joined with other steps
    // into the body of one block.
    auto insert = [](int n) {
        return "INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (" + std::to_string(n) + "); ";
    };
    struct Case
    {
        const char *name;
        std::string steps;
        int error;
        std::int64_t kept;
    };
    // An insert with no COMMIT after it is kept when the block ends well. In the failure case row
    // 1 was committed and stays, while row 2 goes with the error, which leaves 1. A ROLLBACK right
    // after a COMMIT finds nothing to undo.
    const Case cases[] = {
        {"commit last", insert(1) + "COMMIT;", 0, 1},
        {"commit twice", insert(1) + "COMMIT; COMMIT; " + insert(2), 0, 2},
        {"failure after commit", insert(1) + "COMMIT; " + insert(2) + "TELVO_TESTE.PKG_TESTE.FALHA;", 20001,
         1},
        {"rollback then insert", insert(1) + "ROLLBACK; " + insert(2), 0, 1},
        {"commit then rollback", insert(1) + "COMMIT; ROLLBACK;", 0, 1},
    };
    db.addUser("OUTRO", "Senha");
    auto other = db.connect("OUTRO", "Senha");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec("DELETE TELVO_VEN.ROMANEIO");
        EXPECT_EQ(code([&] { db.exec("BEGIN " + c.steps + " END;"); }), c.error);
        EXPECT_FALSE(db.connection()->inTransaction());
        EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), c.kept);
        // No lock is left behind: another session writes at once.
        EXPECT_EQ(code([&] { other->prepare("DELETE TELVO_VEN.ROMANEIO WHERE 1 = 0")->execute(); }), 0);
    }
}

// A procedure that does not exist and a construct the server does not run, such as LOOP, are
// refused with the same number, 6550.
TEST_F(Blocks, UnknownProcedureAndLoopsAreRefused)
{
    EXPECT_EQ(code([&] { db.exec("BEGIN TELVO.NAO_EXISTE; END;"); }), 6550);
    EXPECT_EQ(code([&] { db.exec("BEGIN LOOP NULL; END LOOP; END;"); }), 6550);
}

TEST_F(Blocks, RollbackUndoesTransaction)
{
    db.connection()->begin();
    db.exec("INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (1)");
    db.connection()->savepoint("A");
    db.exec("INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (2)");
    db.connection()->rollbackToSavepoint("A");
    db.connection()->commit();
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 1);
}

// A released savepoint leaves its work to the transaction, which keeps or
// undoes it, and is gone: there is no rolling back to it. One whose
// transaction a block committed meanwhile is released without an error.
TEST_F(Blocks, ReleasedSavepointLeavesItsWorkToTheTransaction)
{
    const std::string second = "INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (2)";
    struct Case
    {
        const char *name;
        std::string work;
        bool commit;
        std::int64_t kept;
    };
    // Row 1 is written before the savepoint and row 2 after it. A rollback after the release takes
    // both, leaving 0. In the last case the block's own COMMIT has saved both, so the same
    // rollback takes none and 2 stay.
    const Case cases[] = {{"commit", second, true, 2},
                          {"rollback", second, false, 0},
                          {"after a block's commit", "BEGIN " + second + "; COMMIT; END;", false, 2}};
    auto &s = *db.connection();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec("DELETE TELVO_VEN.ROMANEIO");
        s.begin();
        db.exec("INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (1)");
        s.savepoint("A");
        db.exec(c.work);
        EXPECT_EQ(code([&] { s.releaseSavepoint("A"); }), 0);
        EXPECT_EQ(code([&] { s.rollbackToSavepoint("A"); }), 1086);
        // Holds in the last case too, where the block's COMMIT ended the transaction the savepoint
        // belonged to: the client is still in one and has to end it.
        EXPECT_TRUE(s.inTransaction());
        c.commit ? s.commit() : s.rollback();
        EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), c.kept);
    }
}

} // namespace

namespace {

// A row trigger as the schema scripts write it: its body runs per row with
// :NEW and :OLD, and a script keeps the body's semicolons inside it.
class RowTriggers : public ::testing::Test
{
protected:
    RowTriggers()
    {
        // The insert trigger's second statement depends on its first: it finds the copied row by
        // its origin and turns a null V into 0. MAX over an empty table is null, so NVL makes the
        // first copy's ID 1. The mix of :NEW and :new checks that case does not matter.
        db.server().runScript(R"(
CREATE TABLE TELVO_VEN.T_ORIGEM (ID NUMBER(10), V NUMBER(10,2));
CREATE TABLE TELVO_VEN.T_COPIA (ID NUMBER(10), V NUMBER(10,2), ORIGEM NUMBER(10));
CREATE OR REPLACE TRIGGER TELVO_VEN.TRG_ORIGEM_ENTRA
AFTER INSERT ON TELVO_VEN.T_ORIGEM FOR EACH ROW
BEGIN
  INSERT INTO TELVO_VEN.T_COPIA (ID, V, ORIGEM)
  SELECT NVL(MAX(ID), 0) + 1, :NEW.V, :NEW.ID FROM TELVO_VEN.T_COPIA;
  UPDATE TELVO_VEN.T_COPIA SET V = NVL(V, 0) WHERE ORIGEM = :new.ID;
END;
CREATE TRIGGER TELVO_VEN.TRG_ORIGEM_SAI AFTER DELETE ON TELVO_VEN.T_ORIGEM FOR EACH ROW
BEGIN
  DELETE FROM TELVO_VEN.T_COPIA WHERE ORIGEM = :OLD.ID;
END;
)");
    }
    testdb::TestDatabase db;
};

TEST_F(RowTriggers, BodyRunsForEachRowWithNewAndOld)
{
    db.exec("INSERT INTO TELVO_VEN.T_ORIGEM (ID, V) VALUES (1, 2.5)");
    db.exec("INSERT INTO TELVO_VEN.T_ORIGEM (ID, V) VALUES (2, NULL)");
    EXPECT_EQ(db.count("TELVO_VEN.T_COPIA"), 2);
    EXPECT_EQ(db.value("SELECT V FROM TELVO_VEN.T_COPIA WHERE ORIGEM = 1").number, 2.5);
    EXPECT_EQ(db.value("SELECT V FROM TELVO_VEN.T_COPIA WHERE ORIGEM = 2").number, 0);
    EXPECT_EQ(db.value("SELECT MAX(ID) FROM TELVO_VEN.T_COPIA").number, 2);
    // Fires the delete trigger for row 1 alone, so the copy that came from row 2 must be the one
    // left.
    db.exec("DELETE FROM TELVO_VEN.T_ORIGEM WHERE ID = 1");
    EXPECT_EQ(db.count("TELVO_VEN.T_COPIA"), 1);
    EXPECT_EQ(db.count("TELVO_VEN.T_COPIA", "ORIGEM = 2"), 1);
}

TEST_F(RowTriggers, ReplacingKeepsOneTrigger)
{
    // Replaces a trigger that the fixture made with a plain CREATE, so OR REPLACE must find it by
    // name and not fail because it exists.
    db.exec(
        R"(CREATE OR REPLACE TRIGGER TELVO_VEN.TRG_ORIGEM_SAI AFTER DELETE ON TELVO_VEN.T_ORIGEM FOR EACH ROW
BEGIN
  DELETE FROM TELVO_VEN.T_COPIA WHERE ORIGEM = :OLD.ID OR ORIGEM IS NULL;
END;)");
    db.exec("INSERT INTO TELVO_VEN.T_ORIGEM (ID, V) VALUES (1, 1)");
    db.exec("DELETE FROM TELVO_VEN.T_ORIGEM");
    EXPECT_EQ(db.count("TELVO_VEN.T_COPIA"), 0);
}

TEST_F(RowTriggers, StatementTriggersAreRefused)
{
    // Without FOR EACH ROW this would be a trigger for the whole statement, and it is refused with
    // 900 when it is created, not when it would first fire.
    EXPECT_EQ(code([&] {
                  db.exec("CREATE TRIGGER TELVO_VEN.TRG_X AFTER INSERT ON TELVO_VEN.T_ORIGEM "
                          "BEGIN DELETE FROM TELVO_VEN.T_COPIA; END;");
              }),
              900);
}

struct SplitCase : casetable::NamedCase
{
    const char *script;
    // Taken from near the end of the body, so that a split at an earlier semicolon would leave it
    // out of the first statement.
    const char *inFirst; // text the first statement must hold whole
};

class ScriptSplitting : public ::testing::TestWithParam<SplitCase>
{
};

// A block or trigger body is one statement up to the END of its BEGIN,
// whatever it nests; the table after it is the second.
TEST_P(ScriptSplitting, ABodyStaysOneStatement)
{
    const auto statements = dbserver::Server::scriptStatements(GetParam().script);
    // An assertion that stops the test, because the checks below index both statements. The
    // message guards against an empty list before it shows the first one.
    ASSERT_EQ(statements.size(), 2u) << (statements.empty() ? "" : statements[0]);
    EXPECT_NE(statements[0].find(GetParam().inFirst), std::string::npos) << statements[0];
    EXPECT_NE(statements[1].find("CREATE TABLE A.F"), std::string::npos) << statements[1];
}

// Each body holds an END or a semicolon that must not end the statement: the END of a CASE
// expression, of a nested block, of an IF, a LOOP or a CASE statement, and the semicolon of a
// declaration before BEGIN.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ScriptSplitting,
    ::testing::Values(
        SplitCase{{"TriggerOfTwoStatements"},
                  "CREATE OR REPLACE TRIGGER A.B AFTER DELETE ON A.C FOR EACH ROW\nBEGIN\n  DELETE FROM A.D; "
                  "DELETE FROM A.E;\nEND;\nCREATE TABLE A.F (X NUMBER);\n",
                  "DELETE FROM A.E;"},
        SplitCase{
            {"TriggerWithACase"},
            "CREATE TRIGGER A.B AFTER INSERT ON A.C FOR EACH ROW\nBEGIN\n  UPDATE A.D SET X = CASE WHEN "
            ":NEW.Y > 0 THEN 1 ELSE 0 END;\n  DELETE FROM A.E;\nEND;\nCREATE TABLE A.F (X NUMBER);\n",
            "DELETE FROM A.E;"},
        SplitCase{
            {"BlockWithNestedBlockAndIf"},
            "DECLARE\n  N NUMBER;\nBEGIN\n  BEGIN\n    N := 1;\n  END;\n  IF N = 1 THEN\n    N := 2;\n  END "
            "IF;\n  N := 3;\nEND;\nCREATE TABLE A.F (X NUMBER);\n",
            "N := 3;"},
        SplitCase{
            {"BlockWithALoopAndACaseStatement"},
            "BEGIN\n  LOOP\n    EXIT;\n  END LOOP;\n  CASE 1 WHEN 1 THEN NULL; END CASE;\n  NULL;\nEND;\n"
            "CREATE TABLE A.F (X NUMBER);\n",
            "END CASE;"}),
    casetable::CaseName);

} // namespace
