// Database links: TABLE@LINK reads the table in another database the server
// defines the link to; local names stay local.

#include "Server.h"
#include "ServerConnection.h"
#include "TestDatabase.h"
#include "TestValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using dbtest::code;
using dbtest::show;
using testdb::num;

// Links one test database to another and checks which of the two a table name reaches. Both hold a
// SAFETRACE row with the same id, 7, and differ in USUARIO_GERACAO, so the text read back tells
// which database answered. The constructor fills both and defines the link first; the tests then
// query through local alone.
class DatabaseLinks : public ::testing::Test
{
protected:
    DatabaseLinks()
    {
        plant.exec(
            "INSERT INTO TELVO_VEN.SAFETRACE (ID_SAFETRACE, SEQUENCIAL_ROMANEIO, DATA_GERACAO, "
            "USUARIO_GERACAO) VALUES (7, 900, TO_DATE('2026-03-04 05:06:07', 'YYYY-MM-DD HH24:MI:SS'), "
            "'FRIGORIFICO')");
        // This row leaves DATA_GERACAO out, so a date read in a test can only have come from the
        // plant's row.
        local.exec("INSERT INTO TELVO_VEN.SAFETRACE (ID_SAFETRACE, SEQUENCIAL_ROMANEIO, USUARIO_GERACAO) "
                   "VALUES (7, 900, 'LOCAL')");
        // The link is defined in lower case while the queries write both FRIGO and frigo: its name
        // is matched without regard to case.
        local.server().defineLink("frigo", plant.server().uri());
    }
    testdb::TestDatabase local;
    testdb::TestDatabase plant;
};

TEST_F(DatabaseLinks, ReadsTheLinkedDatabaseWithItsColumnTypes)
{
    struct Case
    {
        const char *sql;
        const char *expected;
    };
    // The last case counts one local and one linked row. Both ids are 7, so UNION ALL is needed to
    // reach 2; a plain UNION would merge them into 1.
    const Case cases[] = {
        {"SELECT USUARIO_GERACAO FROM TELVO_VEN.SAFETRACE@FRIGO", "FRIGORIFICO"},
        {"SELECT S.USUARIO_GERACAO FROM TELVO_VEN.SAFETRACE@frigo S WHERE S.ID_SAFETRACE = 7", "FRIGORIFICO"},
        {"SELECT USUARIO_GERACAO FROM TELVO_VEN.SAFETRACE", "LOCAL"},
        // A date column keeps its type through the link.
        {"SELECT TO_CHAR(S.DATA_GERACAO, 'YYYY-MM-DD HH24:MI:SS') FROM TELVO_VEN.SAFETRACE@FRIGO S",
         "2026-03-04 05:06:07"},
        // Local and linked rows in one statement.
        {"SELECT L.USUARIO_GERACAO || '/' || R.USUARIO_GERACAO FROM TELVO_VEN.SAFETRACE L "
         "JOIN TELVO_VEN.SAFETRACE@FRIGO R ON R.ID_SAFETRACE = L.ID_SAFETRACE",
         "LOCAL/FRIGORIFICO"},
        {"SELECT COUNT(*) FROM (SELECT ID_SAFETRACE FROM TELVO_VEN.SAFETRACE UNION ALL "
         "SELECT ID_SAFETRACE FROM TELVO_VEN.SAFETRACE@FRIGO WHERE SEQUENCIAL_ROMANEIO IN "
         "(SELECT X.SEQUENCIAL_ROMANEIO FROM TELVO_VEN.SAFETRACE@FRIGO X))",
         "2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(show(local.value(c.sql)), c.expected) << c.sql;
}

TEST_F(DatabaseLinks, EverySessionReachesTheLinkAndBindsItsValues)
{
    local.addUser("OUTRO", "Senha");
    // The link was defined on the server, not in a session, so a user who logs in afterwards
    // reaches it without any setup.
    auto other = local.connect("OUTRO", "Senha");
    auto s = other->prepare("SELECT USUARIO_GERACAO FROM TELVO_VEN.SAFETRACE@FRIGO WHERE ID_SAFETRACE = :ID");
    s->bind("ID", num(7));
    s->execute();
    ASSERT_TRUE(s->next());
    EXPECT_EQ(s->value(0).bytes, "FRIGORIFICO");
}

TEST_F(DatabaseLinks, RefusesUnknownLinksAndLinksOfAnythingButATable)
{
    struct Case
    {
        const char *sql;
        int code;
    };
    // Only an undefined link gives 2019. With FRIGO defined, DUAL and a function call are still
    // refused with 900, as is an @ with no name after it.
    const Case cases[] = {
        {"SELECT COUNT(*) FROM TELVO_VEN.SAFETRACE@OUTRA", 2019},
        {"SELECT COUNT(*) FROM DUAL@FRIGO", 900},
        {"SELECT TELVO.SO_NUMERO@FRIGO('1') FROM DUAL", 900},
        {"SELECT COUNT(*) FROM TELVO_VEN.SAFETRACE @", 900},
    };
    for (const Case &c : cases)
        EXPECT_EQ(code([&] { local.value(c.sql); }), c.code) << c.sql;
    // The failed statement left the session usable.
    EXPECT_EQ(local.count("TELVO_VEN.SAFETRACE"), 1);
}

TEST_F(DatabaseLinks, UnknownLinkNamesTheLink)
{
    // The exception is caught here because the message matters too: it has to carry the link's
    // name, which the code alone does not show.
    try {
        local.value("SELECT 1 FROM TELVO_VEN.SAFETRACE@OUTRA");
        FAIL() << "no error";
    } catch (const dbserver::OracleError &e) {
        EXPECT_NE(std::string(e.what()).find("ORA-02019"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("OUTRA"), std::string::npos) << e.what();
    }
}

} // namespace
