/*
 * Checks TQuery from its text to its rows: finding parameter names, binding values, making fields,
 * reading rows and following a master. Most tests build a query with the fixture's Query helper,
 * bind parameters by name, open it and compare fields with rows inserted beforehand. Setting or
 * changing the SQL text rebuilds the parameter list, so values are bound after it. An open query
 * holds one row read ahead, and many tests write, fail or search around that row to show that it
 * keeps its place and values.
 */
#include "DataFixture.h"
#include "SqlText.h"
#include "TDataSource.h"
#include "TQuery.h"

#include "Driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct ParseCase
{
    const char *name;
    const char *sql;
    QStringList params;
};

class ParamParsing : public ::testing::TestWithParam<ParseCase>
{
};

// The whole list is compared, so the order of first appearance and the spelling count as well as
// the names.
TEST_P(ParamParsing, FindsEachNameOnce)
{
    EXPECT_EQ(ParseParamNames(QString::fromUtf8(GetParam().sql)), GetParam().params);
}

// A name used twice is listed once, as first written: :EMP and then :emp give EMP. A doubled colon
// starts no name, so X ::= :VAL gives VAL only, and a colon inside single or double quotes is part
// of the text.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParamParsing,
    ::testing::Values(ParseCase{"Named", "SELECT * FROM T WHERE A = :A AND B = :Bee", {"A", "Bee"}},
                      ParseCase{"Positional", "SELECT X FROM T WHERE K = :1", {"1"}},
                      ParseCase{"RepeatedNameIsOne", "WHERE E = DECODE(NVL(:EMP,0),0,1,:emp)", {"EMP"}},
                      ParseCase{"DoubledColonIsLiteral", "BEGIN X ::= :VAL; END;", {"VAL"}},
                      ParseCase{
                          "InsideQuotesSkipped", "SELECT ':NAO', \"A:B\" FROM T WHERE C = :SIM", {"SIM"}},
                      ParseCase{"LoneColon", "SELECT 'a' || : FROM DUAL", {}},
                      ParseCase{"NameWithUnderscore", "WHERE OLD_ID = :OLD_ID", {"OLD_ID"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A parameter is found by its name in any case, and only by it.
TEST(ParamLookup, MatchesTheNameInAnyCaseOnly)
{
    struct Case
    {
        const char *name;
        const char *asked;
        bool found;
    };
    // The near misses guard against folding case by ignoring one bit. The characters @ and ` are
    // 0x40 and 0x60, _ and \x7f are 0x5F and 0x7F, 1 and \x11 are 0x31 and 0x11: each pair differs
    // in 0x20 only, yet none is a letter in two cases. Accented letters do fold, but an accent is
    // never dropped.
    const Case cases[] = {
        {"preco_liberado", "PRECO_LIBERADO", true},
        {"Preco1", "pRECO1", true},
        {"preco", "preco1", false},
        {"preco_a", "preco_b", false},
        {"a@", "a`", false}, // differ only in the bit that makes a letter's case
        {"a_", "a\x7f", false},
        {"a1", "a\x11", false},
        {"ação", "AÇÃO", true},
        {"ação", "acao", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        // A new list for each case holds one parameter, so no earlier name can be found by
        // mistake.
        TParams params;
        params.CreateParam(ftUnknown, QString::fromUtf8(c.name), ptInput);
        EXPECT_EQ(params.FindParam(QString::fromUtf8(c.asked)) != nullptr, c.found);
    }
}

TEST(SqlText, OnlyCommentsWritesNothing)
{
    // Text of this kind has nothing to run; one statement after a comment, as in the last check,
    // is enough to make it count.
    EXPECT_TRUE(IsOnlyComments(QStringLiteral("/* inserido para permitir inserir */")));
    EXPECT_TRUE(IsOnlyComments(QStringLiteral("  -- nada\n /* x */ ")));
    EXPECT_FALSE(IsOnlyComments(QStringLiteral("/* x */ DELETE T")));
}

class QueryTest : public DataFixture
{
protected:
    // Returns the query closed, so that a test can bind parameters first. The database name is
    // given in lower case and still has to resolve.
    std::unique_ptr<TQuery> Query(const QString &sql)
    {
        auto q = std::make_unique<TQuery>();
        q->DatabaseName = QStringLiteral("data_base");
        q->SQL->SetText(sql);
        return q;
    }
};

struct BindCase
{
    const char *name;
    std::function<void(TQuery &)> bind;
    // The text is compared as the field shows it, with a decimal comma.
    const char *expected; // VALOR of the inserted row, as text; "" for NULL
};

class ParamBinding : public QueryTest, public ::testing::WithParamInterface<BindCase>
{
};

TEST_P(ParamBinding, InsertsTheBoundValue)
{
    // No case binds NOME, so each run also sends an unbound parameter, which must not stop the
    // insert.
    auto q =
        Query(QStringLiteral("INSERT INTO TELVO.TESTE_ITEM (ID, NOME, VALOR) VALUES (1, :NOME, :VALOR)"));
    GetParam().bind(*q);
    q->ExecSQL();
    EXPECT_EQ(q->RowsAffected(), 1);
    // The value is read back by a second query, so the check covers what the server stored and not
    // what the parameter holds.
    auto check = Query(QStringLiteral("SELECT NOME, VALOR FROM TELVO.TESTE_ITEM WHERE ID = 1"));
    check->Open();
    EXPECT_EQ(check->FieldByName(QStringLiteral("VALOR"))->AsString(),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParamBinding,
    ::testing::Values(
        BindCase{"Float", [](TQuery &q) { q.ParamByName("VALOR")->SetAsFloat(12.5); }, "12,5"},
        BindCase{"Integer", [](TQuery &q) { q.ParamByName("valor")->SetAsInteger(7); }, "7"},
        BindCase{"VariantValue", [](TQuery &q) { q.ParamByName("VALOR")->SetValue(Variant(3.25)); }, "3,25"},
        BindCase{"UnboundIsNull", [](TQuery &) {}, ""},
        BindCase{"ClearedIsNull",
                 [](TQuery &q) {
                     // The value set first must be gone after Clear; a leftover would insert 1.
                     q.ParamByName("VALOR")->SetAsFloat(1);
                     q.ParamByName("VALOR")->Clear();
                 },
                 ""},
        BindCase{"EmptyTextIsNull", [](TQuery &q) { q.ParamByName("VALOR")->SetAsString(""); }, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QueryTest, RepeatedNameCarriesOneValue)
{
    AddItem(1, "A", 10);
    AddItem(2, "B", 20);
    // With K = 2 the first condition asks for ID 2 and the second for VALOR 20, which is the same
    // row, so one record comes back.
    auto q = Query(QStringLiteral("SELECT ID FROM TELVO.TESTE_ITEM WHERE ID = :K OR VALOR = :K * 10"));
    // Both markers share one parameter; setting it once must be enough.
    ASSERT_EQ(q->ParamCount(), 1);
    q->ParamByName(QStringLiteral("k"))->SetAsFloat(2);
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
}

// The ID of the one row the query opens to (0 when it finds none).
int IdOfTheOneRow(TQuery &q)
{
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    // An empty result is guarded here, so a failed search gives 0 and the caller's comparison
    // reports it.
    const int id = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("ID"))->AsInteger();
    // Closing lets the caller change the parameters and open the same query again.
    q.Close();
    return id;
}

TEST_F(QueryTest, EachParameterReachesItsMarkerWhateverItsCaseAndPlace)
{
    AddItem(1, "A", 10);
    AddItem(2, "B", 20);
    // The markers are in lower and mixed case while the parameters are asked for in upper case.
    // Only row 2 has both B and 20, so a value sent to the wrong marker finds nothing.
    auto q = Query(QStringLiteral("SELECT ID FROM TELVO.TESTE_ITEM WHERE NOME = :nome AND VALOR = :Valor"));
    q->ParamByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("B"));
    q->ParamByName(QStringLiteral("VALOR"))->SetAsFloat(20);
    EXPECT_EQ(IdOfTheOneRow(*q), 2);
    // The same statement opened again with its parameters made anew in
    // another order than the text's.
    q->Params->Clear();
    // VALOR now comes first in the list but second in the text. Binding by position would compare
    // NOME with 10, so the right row shows that binding goes by name.
    q->Params->CreateParam(ftFloat, QStringLiteral("VALOR"))->SetAsFloat(10);
    q->Params->CreateParam(ftString, QStringLiteral("NOME"))->SetAsString(QStringLiteral("A"));
    EXPECT_EQ(IdOfTheOneRow(*q), 1);
}

// What each marker takes is found once for a prepared statement; a
// parameter renamed between two runs of it is bound under its new name.
TEST_F(QueryTest, AParameterRenamedBetweenRunsReachesItsNewMarker)
{
    AddItem(1, "A", 10);
    AddItem(2, "B", 20);
    auto q = Query(QStringLiteral("SELECT ID FROM TELVO.TESTE_ITEM WHERE NOME = :NOME AND VALOR = :VALOR"));
    // Preparing first keeps one statement through both runs, so what was found for the first run
    // is there to be wrongly reused in the second.
    q->Prepare();
    // The pointers are kept across opening and closing, so the parameter objects must survive
    // both.
    TParam *primeiro = q->Params->Items(0), *segundo = q->Params->Items(1);
    primeiro->SetAsString(QStringLiteral("B"));
    segundo->SetAsFloat(20);
    EXPECT_EQ(IdOfTheOneRow(*q), 2);
    // Until the other parameter is renamed below, both are called VALOR; nothing runs in between,
    // so the clash is never bound. Afterwards the first in the list feeds the second marker.
    primeiro->Name = QStringLiteral("VALOR");
    primeiro->SetAsFloat(10);
    segundo->Name = QStringLiteral("NOME");
    segundo->SetAsString(QStringLiteral("A"));
    EXPECT_EQ(IdOfTheOneRow(*q), 1);
}

TEST_F(QueryTest, UnknownParameterRaises)
{
    auto q = Query(QStringLiteral("SELECT 1 FROM DUAL WHERE 1 = :A"));
    try {
        // Asking for a missing name raises and does not return null, and the message repeats the
        // name as it was asked.
        q->ParamByName(QStringLiteral("B"));
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Parameter 'B' not found"));
    }
}

TEST_F(QueryTest, ChangingSqlClosesAndKeepsValuesOfRemainingParams)
{
    auto q = Query(QStringLiteral("SELECT * FROM TELVO.TESTE_ITEM WHERE ID = :ID"));
    q->ParamByName(QStringLiteral("ID"))->SetAsInteger(5);
    // The table is empty, but the query still counts as open, which is what the change of text has
    // to end.
    q->Open();
    // The added line changes the text, so its names are found again: ID is still there and keeps
    // 5, while NOME is new and starts unbound.
    q->SQL->Add(QStringLiteral("AND NOME = :NOME"));
    EXPECT_FALSE(q->Active());
    ASSERT_EQ(q->ParamCount(), 2);
    EXPECT_EQ(q->ParamByName(QStringLiteral("ID"))->AsInteger(), 5);
    EXPECT_FALSE(q->ParamByName(QStringLiteral("NOME"))->Bound());
}

// Queries given one text share its split lines until one of them changes its
// own: the changed one runs its lines, the others the text as written.
TEST_F(QueryTest, ALineChangedInOneQueryOfASharedTextChangesThatQueryAlone)
{
    for (int id = 1; id <= 3; ++id)
        db.insert("TELVO.TESTE_ITEM", {{"ID", testdb::num(id)}});
    // The lines end in \n here, while Text gives them back joined and ended by \r\n, as the last
    // check below expects.
    const QString text = QStringLiteral("SELECT ID FROM TELVO.TESTE_ITEM\nWHERE ID >= :DE\nORDER BY ID");
    auto ids = [](TQuery &q) {
        std::vector<int> out;
        for (q.Open(); !q.Eof(); q.Next())
            out.push_back(q.Fields(0)->AsInteger());
        q.Close();
        return out;
    };
    struct Change
    {
        const char *name;
        std::function<void(TStrings &)> apply;
        std::vector<int> expected;
    };
    // With DE = 2 the shared text finds 2 and 3. The line inserted before ORDER BY adds ID < 3 and
    // leaves 2; the replaced line asks for ID > 2 and leaves 3.
    const std::vector<Change> changes{
        {"a line added", [](TStrings &sql) { sql.Insert(2, QStringLiteral("AND ID < :DE + 1")); }, {2}},
        {"a line replaced", [](TStrings &sql) { sql.SetStrings(1, QStringLiteral("WHERE ID > :DE")); }, {3}},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        auto changed = Query(text);
        c.apply(*changed->SQL);
        // The second query is given the text after the first has changed its lines, so a change
        // written into the shared lines would show up here.
        auto same = Query(text);
        for (TQuery *q : {changed.get(), same.get()})
            q->ParamByName(QStringLiteral("DE"))->SetAsInteger(2);
        EXPECT_EQ(ids(*changed), c.expected);
        EXPECT_EQ(ids(*same), (std::vector<int>{2, 3}));
        EXPECT_EQ(same->SQL->Text(),
                  QStringLiteral("SELECT ID FROM TELVO.TESTE_ITEM\r\nWHERE ID >= :DE\r\nORDER BY ID\r\n"));
    }
}

TEST_F(QueryTest, FieldTypesComeFromDeclaredColumnTypes)
{
    db.insert("TELVO.TESTE_ITEM", {{"ID", testdb::num(1)},
                                   {"NOME", testdb::text("Caixa")},
                                   {"VALOR", testdb::num(1234.5)},
                                   {"DATA", testdb::date(2026, 12, 15, 8, 30)}});
    // The doubled column has no declared type, so it shows what a computed expression gives next
    // to the table's own columns.
    auto q = Query(QStringLiteral("SELECT ID, NOME, VALOR, DATA, VALOR * 2 DOBRO FROM TELVO.TESTE_ITEM"));
    q->Open();
    EXPECT_EQ(q->FieldByName(QStringLiteral("id"))->DataType(), ftFloat)
        << "NUMBER reaches the client as float";
    EXPECT_EQ(q->FieldByName(QStringLiteral("Nome"))->DataType(), ftString);
    EXPECT_EQ(q->FieldByName(QStringLiteral("DATA"))->DataType(), ftDateTime);
    EXPECT_EQ(q->FieldByName(QStringLiteral("DATA"))->AsDateTime().ToQDateTime(),
              QDateTime(QDate(2026, 12, 15), QTime(8, 30)));
    TField *valor = q->FieldByName(QStringLiteral("VALOR"));
    // The part after the semicolon is for negative values. The mask is written with a comma for
    // thousands and a point for decimals, but the shown text has them the other way round,
    // 1.234,50.
    valor->DisplayFormat = QStringLiteral("#,0.00;(#,0.00)");
    EXPECT_EQ(valor->DisplayText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(valor->Text(), QStringLiteral("1.234,50")) << "edit text falls back to the display mask";
    // Once set, the edit format replaces the display mask for Text, and without a thousands sign
    // in it 1234.5 is edited as 1234,50.
    valor->EditFormat = QStringLiteral("0.00");
    EXPECT_EQ(valor->Text(), QStringLiteral("1234,50"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("DOBRO"))->AsFloat(), 2469.0);
    // Index counts from zero, so the fifth column has 4.
    EXPECT_EQ(q->FieldByName(QStringLiteral("DOBRO"))->Index(), 4);
}

// More rows than one storage block holds: every record reads back its own
// values and Nulls, in order, also through a bookmark taken in the first
// block and after a refresh.
TEST_F(QueryTest, RowsOverManyBlocksKeepTheirOwnValues)
{
    const int rows = 1500;
    // Nulls fall on each seventh name and each fifth value, so row 35 has both and its neighbours
    // have neither. A null flag kept for the wrong row or column would be seen.
    db.insertRows("TELVO.TESTE_ITEM", {"ID", "NOME", "VALOR"}, rows, [](int i) {
        const int id = i + 1;
        return testdb::Row{testdb::num(id),
                           id % 7 == 0 ? dbserver::Value::null() : testdb::text("Item " + std::to_string(id)),
                           id % 5 == 0 ? dbserver::Value::null() : testdb::num(id * 1.25)};
    });
    auto q = Query(QStringLiteral("SELECT ID, NOME, VALOR FROM TELVO.TESTE_ITEM ORDER BY ID"));
    q->Open();
    // The fields are fetched once and follow the cursor, so the loop reads all the rows through
    // the same three objects.
    TField *id = q->FieldByName(QStringLiteral("ID"));
    TField *nome = q->FieldByName(QStringLiteral("NOME"));
    TField *valor = q->FieldByName(QStringLiteral("VALOR"));
    TBookmark third = 0;
    int n = 0;
    for (; !q->Eof(); q->Next()) {
        ++n;
        if (n == 3)
            third = q->GetBookmark();
        // The ID equals the row's place in the order, so this check stops at the first row that is
        // lost, doubled or out of place.
        ASSERT_EQ(id->AsInteger(), n);
        // A null reads as empty text, and below as 0.0; IsNull is checked apart to tell it from a
        // real empty or zero value.
        ASSERT_EQ(nome->AsString(), n % 7 == 0 ? QString() : QStringLiteral("Item %1").arg(n));
        ASSERT_EQ(nome->IsNull(), n % 7 == 0);
        ASSERT_EQ(valor->AsFloat(), n % 5 == 0 ? 0.0 : n * 1.25);
        ASSERT_EQ(valor->IsNull(), n % 5 == 0);
    }
    EXPECT_EQ(n, rows);
    q->GotoBookmark(third);
    EXPECT_EQ(nome->AsString(), QStringLiteral("Item 3"));
    // Record numbers start at 1, so record 1234 has ID 1234. The refresh must come back to it, and
    // 1234 is a multiple of neither 5 nor 7, so it has a value to compare.
    q->SetRecNo(1234);
    q->Refresh();
    EXPECT_EQ(id->AsInteger(), 1234);
    EXPECT_EQ(valor->AsFloat(), 1234 * 1.25);
}

TEST_F(QueryTest, OpeningAStatementThatIsNotAQueryWritesNothing)
{
    auto q = Query(QStringLiteral("INSERT INTO TELVO.TESTE_ITEM (ID) VALUES (9)"));
    EXPECT_THROW(q->Open(), EDatabaseError);
    EXPECT_FALSE(q->Active());
    // The count shows that the insert was never run, and not merely that opening it raised.
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), 0);
}

TEST_F(QueryTest, ServerErrorsKeepTheirOracleCode)
{
    auto q = Query(QStringLiteral("SELECT * FROM TELVO.NAO_EXISTE"));
    try {
        q->Open();
        FAIL();
    } catch (const dbserver::OracleError &e) {
        // ORA-00942 says that the table or view does not exist. It arrives as the driver's own
        // error, so callers can still test the code.
        EXPECT_EQ(e.code(), 942);
    }
    EXPECT_FALSE(q->Active());
}

// A one-row lookup left open on its row has read its result to the end: it
// holds no read another session's write waits on (the stand-in in memory
// would make it wait, then fail).
TEST_F(QueryTest, AnOpenOneRowLookupKeepsNoOtherSessionWaiting)
{
    AddItem(1, "A", 10);
    auto lookup = Query(QStringLiteral("SELECT NOME FROM TELVO.TESTE_ITEM WHERE ID = 1"));
    lookup->Open();
    db.addUser("OUTRO", "outra");
    auto other = db.connect("OUTRO", "outra");
    // The other session updates the very row the lookup stands on. It succeeds only if the lookup
    // has finished its read on the server.
    EXPECT_NO_THROW(other->prepare("UPDATE TELVO.TESTE_ITEM SET NOME = 'B'")->execute());
    // The lookup still shows the value it read, not the one written since.
    EXPECT_EQ(lookup->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("A"));
    // Having met the end of the result while reading ahead does not move the dataset past its row.
    EXPECT_FALSE(lookup->Eof());
}

// The row read ahead fails only when the dataset moves to it.
TEST_F(QueryTest, AFailingRowFailsWhenItIsReached)
{
    AddItem(1, "A", 10);
    AddItem(2, "B", 20);
    // The expression is 1 / 1 for row 1 and 1 / 0 for row 2. Opening already reads ahead to row 2,
    // so its error has to be kept until Next asks for that row.
    auto q = Query(QStringLiteral("SELECT ID, 1 / (2 - ID) INVERSO FROM TELVO.TESTE_ITEM ORDER BY ID"));
    q->Open();
    EXPECT_EQ(q->FieldByName(QStringLiteral("INVERSO"))->AsFloat(), 1);
    try {
        q->Next();
        FAIL() << "the second row divides by zero";
    } catch (const dbserver::OracleError &e) {
        EXPECT_EQ(e.code(), 1476);
    }
}

// Each row is read where the driver holds it: the row read ahead keeps the
// values it had when the query opened across the session's own writes and
// reads in between, a text repeated from the row before included.
TEST_F(QueryTest, RowsReadAheadKeepTheirValuesAcrossTheSessionsWork)
{
    // Two equal neighbours, the same word without its accents, é next to e, and a text seen six
    // rows earlier: each could be taken for another if rows were compared loosely.
    const std::vector<std::string> names = {"Item 10", "Item 11", "ação", "ação",
                                            "acao",    "é",       "e",    "Item 11"};
    for (std::size_t i = 0; i < names.size(); ++i)
        AddItem(double(i + 1), names[i], double(i));
    auto q = Query(QStringLiteral("SELECT ID, NOME FROM TELVO.TESTE_ITEM ORDER BY ID"));
    q->Open();
    // Run with the ID after the current one, this overwrites the row that has been read ahead but
    // not yet shown.
    auto write = Query(QStringLiteral("UPDATE TELVO.TESTE_ITEM SET NOME = 'alterado ' || ID WHERE ID = :ID"));
    // A longer text in the opposite order makes the session read other rows and sizes between two
    // steps of the first query.
    auto busy = Query(QStringLiteral("SELECT NOME || NOME || NOME FROM TELVO.TESTE_ITEM ORDER BY ID DESC"));
    std::vector<std::string> read;
    for (int id = 1; !q->Eof(); ++id, q->Next()) {
        read.push_back(q->FieldByName(QStringLiteral("NOME"))->AsString().toStdString());
        // On row 1 this changes row 2, and so on; on the last row, 8, it asks for 9 and changes
        // nothing.
        write->ParamByName(QStringLiteral("ID"))->SetAsInteger(id + 1);
        write->ExecSQL();
        busy->Open();
        busy->Last();
        busy->Close();
    }
    // No text beginning with alterado may appear, although all the rows but the first were
    // rewritten before they were reached.
    EXPECT_EQ(read, names);
}

// A search tests the rows not read yet as the driver views them, across a
// write the session made after the query opened.
TEST_F(QueryTest, LocatePastAWriteFindsTheRowAsItWasRead)
{
    for (int i = 1; i <= 20; ++i)
        AddItem(i, "Nome " + std::to_string(i), i);
    auto q = Query(QStringLiteral("SELECT ID, NOME FROM TELVO.TESTE_ITEM ORDER BY ID"));
    q->Open();
    // All the names are overwritten while most rows are still unread, so a search that looked at
    // the table's present contents would find neither name.
    Query(QStringLiteral("UPDATE TELVO.TESTE_ITEM SET NOME = 'outro'"))->ExecSQL();
    // Row 2 is the one read ahead at opening; row 15, searched for next, is well beyond it. The
    // two searches cover both ways a row can be held.
    ASSERT_TRUE(q->Locate(QStringLiteral("NOME"), Variant(QStringLiteral("Nome 2"))));
    EXPECT_EQ(q->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    ASSERT_TRUE(q->Locate(QStringLiteral("NOME"), Variant(QStringLiteral("Nome 15"))));
    EXPECT_EQ(q->FieldByName(QStringLiteral("ID"))->AsInteger(), 15);
    // Row 14 was only passed by the search, so its values must have been kept as well.
    q->Prior();
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Nome 14"));
}

TEST_F(QueryTest, DetailReopensWhenTheMasterScrolls)
{
    AddItem(1, "A", 10);
    AddItem(2, "B", 20);
    // Two lines for item 1 and one for item 2, so the record count tells which master row the
    // detail was opened for.
    db.insert("TELVO.TESTE_ITEM_LOG", {{"ID", testdb::num(1)}, {"TEXTO", testdb::text("a1")}});
    db.insert("TELVO.TESTE_ITEM_LOG", {{"ID", testdb::num(1)}, {"TEXTO", testdb::text("a2")}});
    db.insert("TELVO.TESTE_ITEM_LOG", {{"ID", testdb::num(2)}, {"TEXTO", testdb::text("b1")}});

    auto master = Query(QStringLiteral("SELECT ID, NOME FROM TELVO.TESTE_ITEM ORDER BY ID"));
    TDataSource source(master.get());
    auto detail =
        Query(QStringLiteral("SELECT TEXTO FROM TELVO.TESTE_ITEM_LOG WHERE ID = :ID ORDER BY TEXTO"));
    // The detail's ID is left unbound, so its value comes from the master's field of the same
    // name.
    detail->SetDataSource(&source);
    int opens = 0;
    detail->AfterOpen = [&](TDataSet *) { ++opens; };
    master->Open();
    detail->Open();
    EXPECT_EQ(detail->RecordCount(), 2);

    master->Next();
    // One opening was asked for above, and the step of the master caused the other.
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(detail->RecordCount(), 1);
    EXPECT_EQ(detail->FieldByName(QStringLiteral("TEXTO"))->AsString(), QStringLiteral("b1"));

    detail->ParamByName(QStringLiteral("ID"))->SetAsInteger(1);
    master->First();
    EXPECT_EQ(detail->RecordCount(), 2) << "a bound parameter wins over the master's field";
}

// A control's link finds its field again whenever the field list changes:
// a reopened query makes new fields, and the old ones are gone.
TEST_F(QueryTest, DataLinkFollowsTheFieldsOfEachOpening)
{
    AddItem(1, "A", 10);
    auto query = Query(QStringLiteral("SELECT ID, NOME FROM TELVO.TESTE_ITEM"));
    TDataSource source(query.get());
    TFieldDataLink link;
    // The name is kept in lower case and matched to the field in any case.
    link.FieldName = QStringLiteral("nome");
    link.SetDataSource(&source);
    EXPECT_EQ(link.Field(), nullptr) << "closed";

    query->Open();
    ASSERT_EQ(link.Field(), query->FieldByName(QStringLiteral("NOME")));
    EXPECT_EQ(link.Field()->AsString(), QStringLiteral("A"));

    query->Close();
    // The new text swaps the columns and computes the name, so a link that kept the old field or
    // its position would show the wrong value.
    query->SQL->SetText(QStringLiteral("SELECT NOME || 'x' NOME, ID FROM TELVO.TESTE_ITEM"));
    query->Open();
    ASSERT_EQ(link.Field(), query->FieldByName(QStringLiteral("NOME")));
    EXPECT_EQ(link.Field()->AsString(), QStringLiteral("Ax"));

    link.FieldName = QStringLiteral("ID");
    EXPECT_EQ(link.Field(), query->FieldByName(QStringLiteral("ID")));
    // A name the dataset does not have gives no field and raises nothing.
    link.FieldName = QStringLiteral("NADA");
    EXPECT_EQ(link.Field(), nullptr);

    link.FieldName = QStringLiteral("ID");
    auto other = Query(QStringLiteral("SELECT ID FROM TELVO.TESTE_ITEM"));
    other->Open();
    // The link stays on the same source, which now points to another dataset; the field must come
    // from that one.
    source.SetDataSet(other.get());
    EXPECT_EQ(link.Field(), other->FieldByName(QStringLiteral("ID"))) << "another dataset";
}

// A query opened again on the same statement reads through fields as a first
// opening makes them: whatever was set on a field of the last opening is
// gone, and the values are the rows' as they stand now; a field created
// while closed takes its column over.
TEST_F(QueryTest, AReopenedQueryHasFieldsAsNew)
{
    AddItem(1, "A", 10);
    const QString sql = QStringLiteral("SELECT ID, NOME, VALOR FROM TELVO.TESTE_ITEM");
    // Opened once and never altered, this query gives the values that untouched fields have, for
    // comparison.
    auto fresh = Query(sql);
    fresh->Open();
    // Both ways are tried, as a prepared query keeps its statement between openings.
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "not prepared");
        auto q = Query(sql);
        if (prepared)
            q->Prepare();
        q->Open();
        for (int i = 0; i < q->FieldCount(); ++i) {
            TField *f = q->Fields(i);
            // From here on each property gets a value that differs from a new field's, so anything
            // carried over to the next opening is noticed.
            f->Size = 99;
            f->Origin = f->DisplayLabel = f->DisplayFormat = f->EditFormat = f->EditMask =
                QStringLiteral("x");
            f->Required = f->ReadOnly = true;
            f->Visible = false;
            f->Tag = 7;
            f->LookupDataSet = fresh.get();
            f->LookupKeyFields = f->LookupResultField = f->KeyFields = QStringLiteral("ID");
            f->OnChange = f->OnValidate = [](TField *) {};
            f->OnGetText = [](TField *, QString &text, bool) { text = QStringLiteral("y"); };
            f->OnSetText = [](TField *, const QString &) {};
        }
        q->Close();
        EXPECT_EQ(q->FieldCount(), 0) << "a closed query shows no default fields";
        // The row changes while the query is closed, so the next opening must read it again and
        // not show rows it kept.
        db.exec("UPDATE TELVO.TESTE_ITEM SET NOME = 'B'");
        q->Open();
        ASSERT_EQ(q->FieldCount(), fresh->FieldCount());
        for (int i = 0; i < q->FieldCount(); ++i) {
            const TField *f = q->Fields(i);
            const TField *n = fresh->Fields(i);
            SCOPED_TRACE(n->FieldName().toStdString());
            EXPECT_EQ(f->FieldName(), n->FieldName());
            EXPECT_EQ(f->DataType(), n->DataType());
            EXPECT_EQ(f->FieldNo(), n->FieldNo());
            EXPECT_EQ(f->Size, n->Size);
            EXPECT_EQ(f->Origin, n->Origin);
            // The joined texts are empty only if each part is, so one comparison covers all four.
            EXPECT_EQ(f->DisplayLabel + f->DisplayFormat + f->EditFormat + f->EditMask, QString());
            EXPECT_EQ(f->Required, n->Required);
            EXPECT_FALSE(f->ReadOnly);
            EXPECT_TRUE(f->Visible);
            EXPECT_EQ(f->Tag, 0);
            EXPECT_EQ(f->LookupDataSet, nullptr);
            EXPECT_EQ(f->LookupKeyFields + f->LookupResultField + f->KeyFields, QString());
            EXPECT_FALSE(f->OnChange || f->OnValidate || f->OnGetText || f->OnSetText);
            // The handler that answered y for any text would show here if it had stayed.
            EXPECT_EQ(f->DisplayText(), f->AsString());
        }
        EXPECT_EQ(q->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("B"));
        // The name is put back so that the second round starts from the same data.
        db.exec("UPDATE TELVO.TESTE_ITEM SET NOME = 'A'");

        q->Close();
        // Created while the query is closed, this field is used for its column at the next
        // opening, the same object with its label. VALOR, for which nothing was created, must
        // still be readable.
        TField *nome = q->CreateField(ftString, QStringLiteral("NOME"), fkData, 40);
        nome->DisplayLabel = QStringLiteral("Nome");
        q->Open();
        EXPECT_EQ(q->FieldByName(QStringLiteral("NOME")), nome);
        EXPECT_EQ(nome->DisplayName(), QStringLiteral("Nome"));
        EXPECT_EQ(q->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 10.0);
    }
}

// Other columns, other fields: the same text that now reads other columns (a
// column added to the table) gets fields for what it reads.
TEST_F(QueryTest, AReopenedQueryFollowsItsStatementsColumns)
{
    AddItem(1, "A", 10);
    auto q = Query(QStringLiteral("SELECT * FROM TELVO.TESTE_ITEM"));
    q->Open();
    const int before = q->FieldCount();
    q->Close();
    // The column is added while the query is closed, and the query's own text stays as it is.
    db.server().runScript("ALTER TABLE TELVO.TESTE_ITEM ADD (OBS VARCHAR2(10))");
    db.exec("UPDATE TELVO.TESTE_ITEM SET OBS = 'novo'");
    q->Open();
    // The missing field would make the checks below raise, so the test stops here if the count is
    // wrong.
    ASSERT_EQ(q->FieldCount(), before + 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("OBS"))->AsString(), QStringLiteral("novo"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("A"));
}

// Rows that read the same text share it; a change to one row stays there.
TEST_F(QueryTest, EqualTextsOfRowsStayApartWhenOneChanges)
{
    for (double id : {1, 2, 3})
        AddItem(id, id == 3 ? "Outro" : "Mesmo", id);
    auto query = Query(QStringLiteral("SELECT ID, NOME FROM TELVO.TESTE_ITEM ORDER BY ID"));
    // With cached updates the posted change stays in the dataset, so the loop below compares rows
    // held in memory and not rows read again.
    query->CachedUpdates = true;
    query->Open();
    query->Edit();
    // Rows 1 and 2 were read with the same text, and only row 1 is edited; row 2 must still read
    // Mesmo.
    query->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Mudado"));
    query->Post();
    QStringList names;
    for (query->First(); !query->Eof(); query->Next())
        names << query->FieldByName(QStringLiteral("NOME"))->AsString();
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Mudado"), QStringLiteral("Mesmo"), QStringLiteral("Outro")}));
}

// Long and short texts in any order read back as stored, whether a row
// repeats the one before, differs from it only in its last character, or
// follows a long one with a short one.
TEST_F(QueryTest, TextsOfEveryLengthReadBackAsStoredRowAfterRow)
{
    db.server().runScript("CREATE TABLE TELVO.TESTE_DOCUMENTO (ID NUMBER(10) NOT NULL, TEXTO CLOB);");
    const std::string longo(300000, 'x');
    const std::string acentuado = std::string(200000, 'a') + "ção";
    // The fourth text is as long as the one before and differs in its last character alone. The
    // long accented one is plain ASCII for 200000 characters, so a look at its start would not
    // show that it needs decoding. The lengths 256 and 257 come twice each, to cover a repeat as
    // well as a step of one character.
    const std::vector<std::string> textos{"A",
                                          longo,
                                          longo,
                                          longo.substr(1) + "y",
                                          "A",
                                          "A",
                                          acentuado,
                                          "ção",
                                          std::string(256, 'b'),
                                          std::string(256, 'b'),
                                          std::string(257, 'b'),
                                          std::string(257, 'b')};
    for (std::size_t i = 0; i < textos.size(); ++i)
        db.insert("TELVO.TESTE_DOCUMENTO",
                  {{"ID", testdb::num(double(i))}, {"TEXTO", testdb::text(textos[i])}});
    auto query = Query(QStringLiteral("SELECT TEXTO FROM TELVO.TESTE_DOCUMENTO ORDER BY ID"));
    query->Open();
    std::size_t linha = 0;
    for (; !query->Eof(); query->Next(), ++linha) {
        // More rows than texts would read beyond the list, so the loop stops first; the check
        // after it covers too few rows.
        ASSERT_LT(linha, textos.size());
        EXPECT_EQ(query->Fields(0)->AsString(), QString::fromStdString(textos[linha])) << "row " << linha;
    }
    EXPECT_EQ(linha, textos.size());
}

} // namespace
