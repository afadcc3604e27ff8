// A query's Locate and Lookup over rows not read yet, and its reads to the
// end (Last, RecordCount, Append): rows passed on the way read back, by
// navigation, by grid and after a change, as a plain scan reads them.
#include "CaseTable.h"
#include "DataFixture.h"
#include "TDataSet.h"
#include "TQuery.h"

#include "Driver.h"
#include "DriverValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int LocateRows = 8;

// Rows of every kind of column; the CLOB of row 5 is larger than a record
// block, the NOME of row 7 is not ASCII, row 8 has nulls only.
class QueryLocate : public DataFixture
{
protected:
    QueryLocate()
        : DataFixture(R"(
            CREATE TABLE TELVO.TESTE_LOCALIZA (
              ID    NUMBER(10) NOT NULL,
              NOME  VARCHAR2(40),
              VALOR NUMBER(12,2),
              DATA  DATE,
              TEXTO CLOB,
              DADOS BLOB,
              CONSTRAINT PK_TESTE_LOCALIZA PRIMARY KEY (ID));
        )")
    {
        const char *const names[] = {"Alface", "Banana", "Cenoura", "banana", "Damasco", "Ervilha", "Ação"};
        for (int i = 0; i < LocateRows - 1; ++i) {
            const std::string text = i == 4 ? std::string(200000, 'x') : "texto " + std::to_string(i);
            db.insert("TELVO.TESTE_LOCALIZA",
                      {{"ID", testdb::num(i + 1)},
                       {"NOME", testdb::text(names[i])},
                       {"VALOR", testdb::num(i * 1.5)},
                       {"DATA", testdb::date(2024, 3, i + 1, 8, 30)},
                       {"TEXTO", testdb::text(text)},
                       {"DADOS", dbserver::Value::fromBlob(std::string("\0\1b", 3) + names[i])}});
        }
        db.insert("TELVO.TESTE_LOCALIZA", {{"ID", testdb::num(LocateRows)}});
    }

    static std::unique_ptr<TQuery> Query(const char *sql)
    {
        auto q = std::make_unique<TQuery>();
        q->DatabaseName = QStringLiteral("Data_Base");
        q->SQL->SetText(QString::fromLatin1(sql));
        return q;
    }

    static std::unique_ptr<TQuery> OpenRows()
    {
        auto q = Query("SELECT ID, NOME, VALOR, DATA, TEXTO, DADOS FROM TELVO.TESTE_LOCALIZA ORDER BY ID");
        q->Open();
        return q;
    }

    // Every field's value of every record, read by moving the cursor.
    static std::vector<std::vector<Variant>> Scan(TQuery &q)
    {
        std::vector<std::vector<Variant>> rows;
        for (q.First(); !q.Eof(); q.Next())
            rows.push_back(Current(q));
        return rows;
    }

    static std::vector<Variant> Current(TDataSet &q)
    {
        std::vector<Variant> row;
        for (int f = 0; f < q.FieldCount(); ++f)
            row.push_back(q.Fields(f)->Value());
        return row;
    }

    static int Id(TDataSet &q) { return q.FieldByName(QStringLiteral("ID"))->AsInteger(); }
};

struct QueryLocateCase : casetable::NamedCase
{
    QString keys;
    std::vector<Variant> values;
    TLocateOptions options;
    int found; // the ID located; 0 when none matches
};

class QueryLocateKeys : public QueryLocate, public ::testing::WithParamInterface<QueryLocateCase>
{
};

// The located record is current at its place, its neighbours read as a scan
// reads them; a search that fails leaves the cursor where it was, on the
// second record.
TEST_P(QueryLocateKeys, LocatesAndKeepsTheRowsItPassed)
{
    const std::vector<std::vector<Variant>> expected = Scan(*OpenRows());
    auto q = OpenRows();
    q->Next();
    const QueryLocateCase &c = GetParam();
    EXPECT_EQ(q->Locate(c.keys, c.values, c.options), c.found != 0);
    const int at = c.found ? c.found : 2;
    EXPECT_EQ(Id(*q), at);
    EXPECT_EQ(q->RecNo(), at);
    EXPECT_EQ(Current(*q), expected[at - 1]);
    if (at > 1) {
        q->Prior();
        EXPECT_EQ(q->RecNo(), at - 1);
        EXPECT_EQ(Current(*q), expected[at - 2]);
        q->Next();
    }
    q->Next();
    if (at < LocateRows) {
        EXPECT_EQ(q->RecNo(), at + 1);
        EXPECT_EQ(Current(*q), expected[at]);
    } else {
        EXPECT_TRUE(q->Eof());
    }
    EXPECT_EQ(q->RecordCount(), LocateRows);
}

TDateTime MarchAtHalfPastEight(int day)
{
    return TDateTime::EncodeDate(2024, 3, day) + TDateTime::EncodeTime(8, 30, 0).Val;
}

QueryLocateCase LocateCase(const char *name, const char *keys, std::vector<Variant> values, int found,
                           TLocateOptions options = {})
{
    return {{name}, QString::fromLatin1(keys), std::move(values), options, found};
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QueryLocateKeys,
    ::testing::Values(
        LocateCase("NumberLast", "ID", {Variant(LocateRows)}, LocateRows),
        LocateCase("NumberAsText", "ID", {Variant("6")}, 6),
        LocateCase("NumberMissing", "ID", {Variant(99)}, 0),
        LocateCase("Fraction", "VALOR", {Variant(4.5)}, 4),
        LocateCase("TextExact", "NOME", {Variant("banana")}, 4),
        LocateCase("TextCaseDiffers", "NOME", {Variant("ALFACE")}, 0),
        LocateCase("TextCaseInsensitive", "NOME", {Variant("DAMASCO")}, 5, {loCaseInsensitive}),
        LocateCase("TextPartial", "NOME", {Variant("Erv")}, 6, {loPartialKey}),
        LocateCase("TextPartialNeedsCase", "NOME", {Variant("erv")}, 0, {loPartialKey}),
        LocateCase("TextPartialAnyCase", "NOME", {Variant("eRV")}, 6, {loPartialKey, loCaseInsensitive}),
        LocateCase("TextNotAscii", "NOME", {Variant("AÇÃO")}, 7, {loCaseInsensitive}),
        LocateCase("DateAndTime", "DATA", {Variant(MarchAtHalfPastEight(5))}, 5),
        LocateCase("DateWithoutTheTime", "DATA", {Variant(TDateTime::EncodeDate(2024, 3, 5))}, 0),
        LocateCase("Clob", "TEXTO", {Variant("texto 5")}, 6),
        LocateCase("LargeClob", "TEXTO", {Variant(QString(200000, QLatin1Char('x')))}, 5),
        LocateCase("Null", "NOME", {Variant()}, LocateRows),
        LocateCase("TwoKeys", "NOME;ID", {Variant("Banana"), Variant(2)}, 2),
        LocateCase("TwoKeysOneDiffers", "NOME;ID", {Variant("Banana"), Variant(4)}, 0)),
    casetable::CaseName);

TEST_F(QueryLocate, RowsPassedReadAsAScanReadsThem)
{
    const std::vector<std::vector<Variant>> expected = Scan(*OpenRows());
    auto byGrid = OpenRows();
    ASSERT_TRUE(byGrid->Locate(QStringLiteral("ID"), Variant(LocateRows)));
    ASSERT_EQ(byGrid->RecordsRead(), LocateRows);
    for (int i = 0; i < LocateRows; ++i) {
        SCOPED_TRACE(i);
        byGrid->ReadRecord(i, [&] { EXPECT_EQ(Current(*byGrid), expected[i]); });
    }
    auto backwards = OpenRows();
    ASSERT_TRUE(backwards->Locate(QStringLiteral("ID"), Variant(LocateRows)));
    for (int i = LocateRows - 1; i >= 0; --i, backwards->Prior()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(backwards->RecNo(), i + 1);
        EXPECT_EQ(Current(*backwards), expected[i]);
    }
    EXPECT_TRUE(backwards->Bof());
}

TEST_F(QueryLocate, SecondSearchFindsARowTheFirstPassed)
{
    auto q = OpenRows();
    ASSERT_FALSE(q->Locate(QStringLiteral("NOME"), Variant("Figo")));
    EXPECT_EQ(q->RecordsRead(), LocateRows);
    EXPECT_TRUE(q->Locate(QStringLiteral("NOME"), Variant("Cenoura")));
    EXPECT_EQ(q->RecNo(), 3);
    EXPECT_EQ(q->FieldByName(QStringLiteral("TEXTO"))->AsString(), QStringLiteral("texto 2"));
    EXPECT_EQ(q->Lookup(QStringLiteral("ID"), Variant(6), QStringLiteral("NOME")), Variant("Ervilha"));
    EXPECT_EQ(q->RecNo(), 3) << "a lookup does not move";
}

TEST_F(QueryLocate, LookupReadsOnlyToItsMatchAndDoesNotMove)
{
    auto q = OpenRows();
    EXPECT_EQ(q->Lookup(QStringLiteral("ID"), Variant(4), QStringLiteral("DATA")),
              Variant(MarchAtHalfPastEight(4)));
    EXPECT_EQ(q->RecordsRead(), 4);
    EXPECT_EQ(q->RecNo(), 1);
    EXPECT_TRUE(q->Lookup(QStringLiteral("ID"), Variant(99), QStringLiteral("NOME")).IsNull());
    EXPECT_EQ(Id(*q), 1);
}

// A record the search passed is changed, deleted and restored as any other.
TEST_F(QueryLocate, RowsPassedTakeCachedChanges)
{
    auto q = OpenRows();
    q->CachedUpdates = true;
    ASSERT_TRUE(q->Locate(QStringLiteral("ID"), Variant(LocateRows)));
    q->Prior();
    q->Edit();
    q->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Outro"));
    q->Post();
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME"))->OldValue(), Variant("Ação"));
    q->Prior();
    q->Delete();
    EXPECT_EQ(Id(*q), 7) << "the record after the deleted one";
    EXPECT_EQ(q->RecordCount(), LocateRows - 1);
    q->CancelUpdates();
    EXPECT_EQ(q->RecordCount(), LocateRows);
    ASSERT_TRUE(q->Locate(QStringLiteral("ID"), Variant(7)));
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Ação"));
    q->Prior();
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Ervilha"));
}

struct QueryReadToEndCase : casetable::NamedCase
{
    std::function<void(TQuery &)> reach;
};

class QueryReadToEnd : public QueryLocate, public ::testing::WithParamInterface<QueryReadToEndCase>
{
};

// Every record read on the way to the end reads back, by grid and moving
// back from the last, as a plain scan reads it.
TEST_P(QueryReadToEnd, RowsReadOnTheWayReadAsAScanReadsThem)
{
    const std::vector<std::vector<Variant>> expected = Scan(*OpenRows());
    auto q = OpenRows();
    GetParam().reach(*q);
    ASSERT_EQ(q->RecordsRead(), LocateRows + (q->State() == dsInsert ? 1 : 0));
    for (int i = 0; i < LocateRows; ++i) {
        SCOPED_TRACE(i);
        q->ReadRecord(i, [&] { EXPECT_EQ(Current(*q), expected[i]); });
    }
    q->Cancel();
    q->Last();
    for (int i = LocateRows - 1; i >= 0; --i, q->Prior()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(q->RecNo(), i + 1);
        EXPECT_EQ(Current(*q), expected[i]);
    }
    EXPECT_TRUE(q->Bof());
}

INSTANTIATE_TEST_SUITE_P(Reads, QueryReadToEnd,
                         ::testing::Values(QueryReadToEndCase{{"Last"}, [](TQuery &q) { q.Last(); }},
                                           QueryReadToEndCase{
                                               {"RecordCount"},
                                               [](TQuery &q) { EXPECT_EQ(q.RecordCount(), LocateRows); }},
                                           QueryReadToEndCase{{"Append"},
                                                              [](TQuery &q) {
                                                                  q.CachedUpdates = true;
                                                                  q.Append();
                                                              }}),
                         casetable::CaseName);

// A row read past on the way to the end views its stored values as its
// fields then read them, in any order of fields; once its values are made,
// or while the dataset is being changed, it views none.
TEST_F(QueryLocate, RowsReadPastViewTheirStoredValuesUntilTheyAreMade)
{
    auto q = OpenRows();
    ASSERT_EQ(q->RecordCount(), LocateRows);
    std::vector<TField *> fields;
    for (int f = q->FieldCount() - 1; f >= 0; --f)
        fields.push_back(q->Fields(f));
    fields.push_back(q->Fields(1));
    std::vector<dbserver::ValueView> views(fields.size());
    // The first two rows were built as the query opened and read ahead.
    q->SetRecNo(3);
    for (; !q->Eof(); q->Next()) {
        SCOPED_TRACE(q->RecNo());
        ASSERT_TRUE(q->ViewStoredValues(fields, views));
        std::vector<Variant> viewed;
        for (const dbserver::ValueView &v : views)
            viewed.push_back(FromDriverValue(v));
        for (std::size_t f = 0; f < fields.size(); ++f)
            EXPECT_EQ(viewed[f], fields[f]->Value()) << fields[f]->FieldName().toStdString();
        EXPECT_FALSE(q->ViewStoredValues(fields, views));
    }
    q->CachedUpdates = true;
    q->Append();
    EXPECT_FALSE(q->ViewStoredValues(fields, views));
}

struct QueryFailingRowCase : casetable::NamedCase
{
    std::function<void(TQuery &)> read;  // meets the failing row
    std::function<void(TQuery &)> again; // then reaches the second row
};

class QueryFailingRow : public QueryLocate, public ::testing::WithParamInterface<QueryFailingRowCase>
{
};

// A row that fails to read stops a search or a read to the end with its
// error; the cursor stays where it was and the rows read before the failing
// one stay read.
TEST_P(QueryFailingRow, StopsTheReadWhereItWas)
{
    for (int id = 1; id <= 4; ++id)
        AddItem(id, "Item", 10);
    auto q = Query("SELECT ID, 1 / (3 - ID) INVERSO FROM TELVO.TESTE_ITEM ORDER BY ID");
    q->Open();
    try {
        GetParam().read(*q);
        FAIL() << "the third row divides by zero";
    } catch (const dbserver::OracleError &e) {
        EXPECT_EQ(e.code(), 1476);
    }
    EXPECT_EQ(Id(*q), 1);
    EXPECT_EQ(q->RecordsRead(), 2);
    GetParam().again(*q);
    EXPECT_EQ(Id(*q), 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("INVERSO"))->AsFloat(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, QueryFailingRow,
    ::testing::Values(
        QueryFailingRowCase{{"Locate"},
                            [](TQuery &q) { q.Locate(QStringLiteral("ID"), Variant(4)); },
                            [](TQuery &q) { EXPECT_TRUE(q.Locate(QStringLiteral("ID"), Variant(2))); }},
        QueryFailingRowCase{{"Last"}, [](TQuery &q) { q.Last(); }, [](TQuery &q) { q.Next(); }}),
    casetable::CaseName);

// Where a record must be built to be compared or seen (a calculated field,
// a filter), the search builds each record it passes.
TEST_F(QueryLocate, CalculatedFieldsAndFiltersSeeEveryRecordPassed)
{
    auto q = Query("SELECT ID, NOME FROM TELVO.TESTE_LOCALIZA ORDER BY ID");
    q->CreateField(ftFloat, QStringLiteral("ID"));
    q->CreateField(ftString, QStringLiteral("NOME"), fkData, 40);
    TField *dobro = q->CreateField(ftFloat, QStringLiteral("DOBRO"), fkCalculated);
    int calculated = 0;
    q->OnCalcFields = [&](TDataSet *d) {
        ++calculated;
        dobro->SetAsFloat(d->FieldByName(QStringLiteral("ID"))->AsFloat() * 2);
    };
    q->Open();
    EXPECT_TRUE(q->Locate(QStringLiteral("DOBRO"), Variant(10)));
    EXPECT_EQ(Id(*q), 5);
    EXPECT_EQ(calculated, 5);
    q->Prior();
    EXPECT_EQ(dobro->AsFloat(), 8);

    q->OnFilterRecord = [](TDataSet *d, bool &accept) { accept = Id(*d) % 2 != 0; };
    q->SetFiltered(true);
    EXPECT_FALSE(q->Locate(QStringLiteral("ID"), Variant(6)));
    EXPECT_TRUE(q->Locate(QStringLiteral("ID"), Variant(7)));
    EXPECT_EQ(q->RecNo(), 4);
    q->Prior();
    EXPECT_EQ(Id(*q), 5);
}

} // namespace
