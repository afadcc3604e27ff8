// An update "where changed" under a second user: what each change of the
// other user does to this user's save, and which statements it can take.

#include "CaseTable.h"
#include "DataFixture.h"
#include "TQuery.h"
#include "TTransaction.h"
#include "TUpdateSQL.h"
#include "WhereChanged.h"

#include "Driver.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct OtherUserCase : casetable::NamedCase
{
    const char *otherUserSql; // run and committed by the other user; nullptr for none
    const char *field;        // this user's change
    Variant value;
    bool refused;
    const char *nomeAfter;            // nullptr when the row is gone
    std::optional<double> valorAfter; // nullopt for NULL
};

// The row (1, 'A', VALOR NULL) read by this user, whose update writes NOME
// as typed and VALOR through NVL, but not DATA.
class WhereChangedFixture : public DataFixture
{
protected:
    WhereChangedFixture()
    {
        db.insert("TELVO.TESTE_ITEM", {{"ID", testdb::num(1)}, {"NOME", testdb::text("A")}});
        db.addUser("OUTRO", "outra");
        other = db.connect("OUTRO", "outra");
        update.WhereChanged = true;
        update.ModifySQL->SetText(QStringLiteral("UPDATE /*PRG# 1*/ TELVO.TESTE_ITEM SET NOME = :NOME, VALOR "
                                                 "= NVL(:VALOR, 0) WHERE ID = :OLD_ID"));
        query.DatabaseName = QStringLiteral("Data_Base");
        query.CachedUpdates = true;
        query.SetUpdateObject(&update);
        query.SQL->SetText(QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM TELVO.TESTE_ITEM"));
        query.Open();
        // Read to its end, so its cursor holds no lock the other user waits on.
        query.Last();
    }

    void Save(const char *field, const Variant &value)
    {
        query.Edit();
        query.FieldByName(QString::fromLatin1(field))->SetValue(value);
        query.Post();
        query.ApplyUpdates();
        query.CommitUpdates();
    }

    std::shared_ptr<dbserver::Connection> other;
    TUpdateSQL update;
    TQuery query;
};

class WhereChangedSave : public WhereChangedFixture, public testing::WithParamInterface<OtherUserCase>
{
};

TEST_P(WhereChangedSave, WritesOnlyWhatChangedAndOnlyOverTheRowAsRead)
{
    const OtherUserCase &c = GetParam();
    query.Edit();
    query.FieldByName(QString::fromLatin1(c.field))->SetValue(c.value);
    query.Post();
    if (c.otherUserSql)
        other->prepare(c.otherUserSql)->execute();

    if (c.refused) {
        EXPECT_THROW(query.ApplyUpdates(), ERecordChanged);
        EXPECT_TRUE(query.UpdatesPending()) << "the user's change stays to be saved again";
        EXPECT_EQ(query.FieldByName(QString::fromLatin1(c.field))->Value(), c.value);
        EXPECT_FALSE(database.InTransaction());
    } else {
        EXPECT_NO_THROW(query.ApplyUpdates());
        query.CommitUpdates();
    }
    const dbserver::Value nome = db.value("SELECT NOME FROM TELVO.TESTE_ITEM WHERE ID = 1");
    const dbserver::Value valor = db.value("SELECT VALOR FROM TELVO.TESTE_ITEM WHERE ID = 1");
    if (!c.nomeAfter) {
        EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), 0);
        return;
    }
    EXPECT_EQ(nome.bytes, c.nomeAfter);
    EXPECT_EQ(valor.isNull(), !c.valorAfter.has_value());
    if (c.valorAfter) {
        EXPECT_EQ(valor.number, *c.valorAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OtherUser, WhereChangedSave,
    testing::Values(
        // VALOR stays NULL: the statement's NVL would have written 0.
        OtherUserCase{{"NoneWritesOnlyTheChangedColumn"}, nullptr, "NOME", Variant("B"), false, "B", {}},
        OtherUserCase{{"ChangedTheSameColumn"},
                      "UPDATE TELVO.TESTE_ITEM SET NOME = 'OUTRO'",
                      "NOME",
                      Variant("B"),
                      true,
                      "OUTRO",
                      {}},
        OtherUserCase{{"ChangedAnotherColumnTheSaveWrites"},
                      "UPDATE TELVO.TESTE_ITEM SET VALOR = 5",
                      "NOME",
                      Variant("B"),
                      true,
                      "A",
                      5},
        OtherUserCase{{"WroteTheSameValue"},
                      "UPDATE TELVO.TESTE_ITEM SET NOME = 'B'",
                      "NOME",
                      Variant("B"),
                      false,
                      "B",
                      {}},
        OtherUserCase{{"ChangedAColumnTheSaveDoesNotWrite"},
                      "UPDATE TELVO.TESTE_ITEM SET DATA = SYSDATE",
                      "NOME",
                      Variant("B"),
                      false,
                      "B",
                      {}},
        OtherUserCase{
            {"RemovedTheRow"}, "DELETE FROM TELVO.TESTE_ITEM", "NOME", Variant("B"), true, nullptr, {}},
        // Typing the value back is no change: nothing to write, nothing refused.
        OtherUserCase{{"ChangedARowThisUserLeftAsItWas"},
                      "UPDATE TELVO.TESTE_ITEM SET NOME = 'OUTRO'",
                      "NOME",
                      Variant("A"),
                      false,
                      "OUTRO",
                      {}}),
    casetable::CaseName);

// The first save clears VALOR, which its NVL stores as 0: the second save
// still finds the row as this user left it.
TEST_F(WhereChangedFixture, ASaveAfterTheUsersOwnSaveIsNotRefused)
{
    Save("VALOR", Variant(3.0));
    Save("VALOR", Variant());
    EXPECT_EQ(db.value("SELECT VALOR FROM TELVO.TESTE_ITEM").number, 0);
    EXPECT_NO_THROW(Save("NOME", Variant("C")));
    EXPECT_EQ(db.value("SELECT NOME FROM TELVO.TESTE_ITEM").bytes, "C");
}

// One save after another writes what each changed, through the update
// statement as it reads when it saves.
TEST_F(WhereChangedFixture, EachSaveWritesWhatItChangedThroughTheStatementAsItStands)
{
    Save("NOME", Variant("B"));
    Save("VALOR", Variant(3.0));
    EXPECT_EQ(db.value("SELECT VALOR FROM TELVO.TESTE_ITEM").number, 3);
    other->prepare("UPDATE TELVO.TESTE_ITEM SET NOME = 'OUTRO'")->execute();
    EXPECT_THROW(Save("VALOR", Variant(4.0)), ERecordChanged) << "the row no longer holds the name read";
    query.CancelUpdates();
    EXPECT_EQ(db.value("SELECT VALOR FROM TELVO.TESTE_ITEM").number, 3);
    update.ModifySQL->SetText(
        QStringLiteral("UPDATE TELVO.TESTE_ITEM SET NOME = UPPER(:NOME), VALOR = :VALOR WHERE ID = :OLD_ID"));
    query.Close();
    query.Open();
    Save("NOME", Variant("e"));
    EXPECT_EQ(db.value("SELECT NOME FROM TELVO.TESTE_ITEM").bytes, "E");
}

// A column read through an expression is no value read from the row: it is
// written when changed but never compared.
TEST_F(WhereChangedFixture, AColumnReadThroughAnExpressionIsNotCompared)
{
    query.Close();
    query.SQL->SetText(QStringLiteral("SELECT ID, NOME, NVL(VALOR, 0) VALOR FROM TELVO.TESTE_ITEM"));
    query.Open();
    query.Last();
    EXPECT_EQ(query.FieldByName(QStringLiteral("NOME"))->Origin, QStringLiteral("TELVO.TESTE_ITEM.NOME"));
    EXPECT_TRUE(query.FieldByName(QStringLiteral("VALOR"))->Origin.isEmpty());
    other->prepare("UPDATE TELVO.TESTE_ITEM SET VALOR = 5")->execute();
    EXPECT_NO_THROW(Save("NOME", Variant("B")));
    EXPECT_EQ(db.value("SELECT VALOR FROM TELVO.TESTE_ITEM").number, 5);
    other->prepare("UPDATE TELVO.TESTE_ITEM SET VALOR = 6")->execute();
    EXPECT_NO_THROW(Save("VALOR", Variant(7.0)));
    EXPECT_EQ(db.value("SELECT VALOR FROM TELVO.TESTE_ITEM").number, 7);
}

// A record that reads its row's version: a column it read through an
// expression is guarded by the version when this user changes it; a change
// of a column compared as read is not refused for a change elsewhere.
struct RowVersionCase : casetable::NamedCase
{
    const char *otherUserSql; // nullptr for none
    const char *field;        // this user's change
    Variant value;
    bool refused;
    const char *after; // "NOME|VALOR" afterwards
};

class RowVersionSave : public WhereChangedFixture, public testing::WithParamInterface<RowVersionCase>
{
protected:
    RowVersionSave()
    {
        query.Close();
        query.SQL->SetText(
            QStringLiteral("SELECT T.ORA_ROWSCN, ID, NOME, NVL(VALOR, 0) VALOR FROM TELVO.TESTE_ITEM T"));
        query.Open();
        query.Last();
    }

    std::string Row() { return db.value("SELECT NOME || '|' || VALOR FROM TELVO.TESTE_ITEM").bytes; }
};

TEST_P(RowVersionSave, GuardsWhatTheRecordReadThroughAnExpression)
{
    const RowVersionCase &c = GetParam();
    ASSERT_FALSE(query.FieldByName(QStringLiteral("ORA_ROWSCN"))->IsNull());
    if (c.otherUserSql)
        other->prepare(c.otherUserSql)->execute();
    if (c.refused)
        EXPECT_THROW(Save(c.field, c.value), ERecordChanged);
    else
        EXPECT_NO_THROW(Save(c.field, c.value));
    EXPECT_EQ(Row(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    OtherUser, RowVersionSave,
    testing::Values(
        RowVersionCase{{"NoneWritesTheExpressionsColumn"}, nullptr, "VALOR", Variant(7.0), false, "A|7"},
        RowVersionCase{{"ChangedTheColumnReadThroughAnExpression"},
                       "UPDATE TELVO.TESTE_ITEM SET VALOR = 5",
                       "VALOR",
                       Variant(7.0),
                       true,
                       "A|5"},
        // The version tells that the row changed, not where.
        RowVersionCase{{"ChangedAColumnTheSaveDoesNotWrite"},
                       "UPDATE TELVO.TESTE_ITEM SET DATA = SYSDATE",
                       "VALOR",
                       Variant(7.0),
                       true,
                       "A|"},
        RowVersionCase{{"ChangedTheExpressionsColumnWhileThisUserChangedAnother"},
                       "UPDATE TELVO.TESTE_ITEM SET VALOR = 5",
                       "NOME",
                       Variant("B"),
                       false,
                       "B|5"}),
    casetable::CaseName);

// The record keeps the version its own save leaves, also when the unit that
// saved it was undone: neither save after it is taken for another user's.
TEST_F(RowVersionSave, TheUsersOwnSavesAreNotTakenForAnotherUsers)
{
    Save("VALOR", Variant(3.0));
    EXPECT_NO_THROW(Save("VALOR", Variant(4.0)));
    query.Edit();
    query.FieldByName(QStringLiteral("VALOR"))->SetValue(Variant(5.0));
    query.Post();
    {
        TTransaction undone(database, TransactionPolicy::OwnOrSavepoint);
        query.ApplyUpdates();
    }
    EXPECT_EQ(Row(), "A|4");
    EXPECT_NO_THROW(query.ApplyUpdates());
    query.CommitUpdates();
    EXPECT_EQ(Row(), "A|5");
    other->prepare("UPDATE TELVO.TESTE_ITEM SET VALOR = 6")->execute();
    EXPECT_THROW(Save("VALOR", Variant(7.0)), ERecordChanged);
}

struct UpdateTextCase : casetable::NamedCase
{
    const char *sql;
    QStringList columns; // empty: not an update this can write where changed
    const char *table = "";
};

class UpdateTexts : public testing::TestWithParam<UpdateTextCase>
{
};

TEST_P(UpdateTexts, SplitAtTheTopLevelOnly)
{
    const std::optional<wherechanged::UpdateParts> parts =
        wherechanged::ParseUpdate(QString::fromUtf8(GetParam().sql));
    QStringList columns;
    if (parts)
        for (const wherechanged::Assignment &a : parts->assignments)
            columns << a.column;
    EXPECT_EQ(columns, GetParam().columns);
    EXPECT_EQ(parts ? parts->table : QString(), QString::fromLatin1(GetParam().table));
}

INSTANTIATE_TEST_SUITE_P(
    Statements, UpdateTexts,
    testing::Values(
        UpdateTextCase{{"HintAliasAndNestedCommas"},
                       "update /*PRG# 1, set*/ T b set b.A = DECODE(:A, 'x,y', 1, 2), B = 'WHERE'\n"
                       " where b.ID = :OLD_ID",
                       {"b.A", "B"},
                       "T"},
        UpdateTextCase{
            {"SubqueryWithItsOwnWhere"},
            "UPDATE TELVO.T SET A = (SELECT MAX(X) FROM U WHERE U.K = :K), B = :B WHERE ID = :OLD_ID",
            {"A", "B"},
            "TELVO.T"},
        UpdateTextCase{{"NoWhereIsRefused"}, "UPDATE T SET A = :A", {}},
        UpdateTextCase{{"ABlockIsRefused"}, "BEGIN UPDATE T SET A = :A WHERE ID = :OLD_ID; END;", {}},
        UpdateTextCase{{"AnInsertIsRefused"}, "INSERT INTO T (A) VALUES (:A)", {}}),
    casetable::CaseName);

} // namespace
