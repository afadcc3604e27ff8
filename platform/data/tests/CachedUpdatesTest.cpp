/*
 * Exercises the cached updates of a query against a real table, from edits in memory through
 * ApplyUpdates to CommitUpdates. Each test starts from the fixture's two rows, changes them
 * through the dataset and compares the cache with what NameOf or a count reads straight from the
 * table. ApplyUpdates writes the pending changes but keeps them pending; CommitUpdates then
 * confirms them in the cache. The last test replaces the update object with a handler, so that it
 * sees the order of the writes without making them.
 */
#include "DataFixture.h"
#include "TQuery.h"
#include "TUpdateSQL.h"

#include "Driver.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A list query with cached updates written through an update object, as the
// list windows keep their header rows.
class CachedUpdatesTest : public DataFixture
{
protected:
    CachedUpdatesTest()
    {
        // The rows must be in the table before Open at the end of this constructor reads them.
        AddItem(1, "A", 10);
        AddItem(2, "B", 20);
        update.InsertSQL->SetText(
            QStringLiteral("INSERT INTO TELVO.TESTE_ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)"));
        // The key is written as well and the row found by :OLD_ID, so a test can change ID itself.
        update.ModifySQL->SetText(
            QStringLiteral("UPDATE TELVO.TESTE_ITEM SET ID = :ID, NOME = :NOME, VALOR = :VALOR\n"
                           "WHERE ID = :OLD_ID"));
        update.DeleteSQL->SetText(QStringLiteral("DELETE TELVO.TESTE_ITEM WHERE ID = :OLD_ID"));
        query.Name = QStringLiteral("MainTable");
        query.DatabaseName = QStringLiteral("Data_Base");
        query.CachedUpdates = true;
        query.SetUpdateObject(&update);
        // GRITO is an expression that none of the statements above names, so a value set in it
        // stays in the buffer.
        query.SQL->SetText(
            QStringLiteral("SELECT ID, NOME, VALOR, NOME || '!' GRITO FROM TELVO.TESTE_ITEM ORDER BY ID"));
        query.Open();
    }

    std::string NameOf(double id)
    {
        const auto v =
            db.value("SELECT NOME FROM TELVO.TESTE_ITEM WHERE ID = :ID", {{"ID", testdb::num(id)}});
        return v.isNull() ? "<none>" : v.bytes;
    }

    void Set(const char *field, const Variant &value)
    {
        query.FieldByName(QString::fromUtf8(field))->SetValue(value);
    }

    // Declared before the query, so it is destroyed after it.
    TUpdateSQL update;
    TQuery query;
};

TEST_F(CachedUpdatesTest, ApplyWritesThroughTheUpdateObjectWithOldValues)
{
    query.Edit();
    Set("ID", 5);
    Set("NOME", "A5");
    Set("GRITO", "written in the buffer only");
    query.Post();
    EXPECT_EQ(query.UpdateStatus(), usModified);
    EXPECT_EQ(query.FieldByName(QStringLiteral("ID"))->OldValue(), Variant(1.0));
    // The three kinds of change are made on three records: A is modified, B deleted and C
    // inserted.
    query.Next();
    query.Delete();
    query.Append();
    Set("ID", 3);
    Set("NOME", "C");
    query.Post();
    EXPECT_TRUE(query.UpdatesPending());
    EXPECT_EQ(NameOf(1), "A") << "nothing written before ApplyUpdates";

    query.ApplyUpdates();
    // Row 1 is gone because its ID became 5, not because it was deleted.
    EXPECT_EQ(NameOf(1), "<none>");
    EXPECT_EQ(NameOf(5), "A5") << "the key changed, found by its old value";
    EXPECT_EQ(NameOf(2), "<none>");
    EXPECT_EQ(NameOf(3), "C");
    EXPECT_TRUE(query.UpdatesPending()) << "kept until confirmed";
    query.CommitUpdates();
    EXPECT_FALSE(query.UpdatesPending());
    // The deleted record has left the cache; those with ID 5 and ID 3 remain.
    EXPECT_EQ(query.RecordCount(), 2);
}

TEST_F(CachedUpdatesTest, AFailingRowWritesNothingAndKeepsTheCache)
{
    query.Edit();
    Set("NOME", "changed");
    query.Post();
    query.Append();
    // B already has ID 2, and the new row comes after A's in the cache, so the update of A has run
    // when the insert fails.
    Set("ID", 2); // duplicate key: the insert fails after the update ran
    query.Post();
    EXPECT_THROW(query.ApplyUpdates(), dbserver::OracleError);
    EXPECT_EQ(NameOf(1), "A") << "the update before the failing row was rolled back";
    EXPECT_TRUE(query.UpdatesPending());

    // The failed insert is still the last record of the cache and can be edited like any other.
    query.Last(); // fixing the row makes the same cache apply
    query.Edit();
    Set("ID", 4);
    query.Post();
    query.ApplyUpdates();
    EXPECT_EQ(NameOf(1), "changed");
    EXPECT_EQ(NameOf(4), "<none>") << "NOME was never set on the new row";
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM", "ID = 4"), 1);
}

TEST_F(CachedUpdatesTest, FailureInsideTheCallersTransactionLeavesItsOtherWork)
{
    database.StartTransaction();
    // Stands for work the caller did in the same transaction before saving; it must survive the
    // failed save.
    db.exec("INSERT INTO TELVO.TESTE_ITEM_LOG (ID, TEXTO) VALUES (1, 'before')");
    query.Append();
    // ID 1 belongs to A, so the insert breaks the key.
    Set("ID", 1);
    query.Post();
    EXPECT_THROW(query.ApplyUpdates(), dbserver::OracleError);
    // The failure undid only the save's own work: the transaction is still open, and ending it is
    // left to the caller.
    EXPECT_TRUE(database.InTransaction());
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM_LOG"), 1);
    database.Rollback();
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM_LOG"), 0);
}

TEST_F(CachedUpdatesTest, RollbackOfTheSaveLeavesTheDatabaseUnchanged)
{
    database.StartTransaction();
    query.Edit();
    Set("NOME", "in transaction");
    query.Post();
    query.ApplyUpdates();
    // The change is visible before any commit because this read runs in the same session as the
    // write.
    EXPECT_EQ(NameOf(1), "in transaction");
    database.Rollback();
    EXPECT_EQ(NameOf(1), "A");
    // A database rollback does not touch the cache; only CommitUpdates, or cancelling, would
    // settle the change.
    EXPECT_TRUE(query.UpdatesPending()) << "a retry can apply the same changes";

    database.StartTransaction();
    query.ApplyUpdates();
    database.Commit();
    query.CommitUpdates();
    EXPECT_EQ(NameOf(1), "in transaction");
}

TEST_F(CachedUpdatesTest, CancelAndRevertRestoreStoredValues)
{
    query.Edit();
    Set("NOME", "x");
    query.Post();
    query.Next();
    query.Delete();
    query.Append();
    Set("ID", 9);
    query.Post();
    // One change of each kind is pending here. Cancelling restores the edited value, brings back
    // the deleted record and removes the inserted one, which gives the two records expected.
    query.CancelUpdates();
    EXPECT_FALSE(query.UpdatesPending());
    EXPECT_EQ(query.RecordCount(), 2);
    query.First();
    EXPECT_EQ(query.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("A"));

    query.Edit();
    Set("NOME", "y");
    query.Post();
    // RevertRecord undoes the current record alone, where CancelUpdates undoes them all.
    query.RevertRecord();
    EXPECT_EQ(query.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("A"));
    EXPECT_EQ(query.UpdateStatus(), usUnmodified);
}

TEST_F(CachedUpdatesTest, CommitRecordKeepsTheValueAndLeavesTheOtherRowsPending)
{
    query.Edit();
    Set("NOME", "changed");
    query.Post();
    query.Next();
    query.Edit();
    Set("NOME", "kept in memory");
    query.Post();
    // Confirms only the current record, without writing it: its new value becomes the stored one
    // in the cache, and ApplyUpdates then passes it over.
    query.CommitRecord();
    EXPECT_EQ(query.UpdateStatus(), usUnmodified);
    EXPECT_EQ(query.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("kept in memory"));
    EXPECT_TRUE(query.UpdatesPending()) << "the first row's change is still to be written";
    query.ApplyUpdates();
    query.CommitUpdates();
    EXPECT_EQ(NameOf(1), "changed");
    // The table still has the old name, though the cache shows "kept in memory".
    EXPECT_EQ(NameOf(2), "B");
}

TEST_F(CachedUpdatesTest, CommentOnlyStatementsKeepRowsInMemory)
{
    TUpdateSQL memoryOnly;
    memoryOnly.InsertSQL->SetText(QStringLiteral("/* inserido para permitir inserir */"));
    memoryOnly.ModifySQL->SetText(QStringLiteral("/* inserido para permitir alterar */"));
    memoryOnly.DeleteSQL->SetText(QStringLiteral("/* inserido para permitir excluir */"));
    query.SetUpdateObject(&memoryOnly);
    query.Edit();
    Set("NOME", "memory");
    query.Post();
    // Applying succeeds without running a statement, so the commit below confirms the new value in
    // the cache alone.
    query.ApplyUpdates();
    query.CommitUpdates();
    EXPECT_EQ(NameOf(1), "A");
    EXPECT_EQ(query.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("memory"));

    // Its ModifySQL is blank rather than a comment, which Apply treats as an error. Being attached
    // when the test ends, this object detaches itself from the fixture's query in its destructor.
    TUpdateSQL empty;
    query.SetUpdateObject(&empty);
    query.Edit();
    Set("NOME", "lost?");
    query.Post();
    EXPECT_THROW(query.ApplyUpdates(), EDatabaseError)
        << "a missing statement is an error, not a silent success";
}

TEST_F(CachedUpdatesTest, OnUpdateErrorCanSkipAFailingRow)
{
    query.Append();
    Set("ID", 1);
    query.Post();
    std::vector<TUpdateKind> failed;
    query.OnUpdateError = [&](TDataSet *, const std::exception &, TUpdateKind kind, TUpdateAction &action) {
        failed.push_back(kind);
        // With uaSkip the error is not raised from ApplyUpdates, so the call below returns
        // normally.
        action = uaSkip;
    };
    query.ApplyUpdates();
    // The handler ran once, for the insert whose ID 1 was already taken.
    EXPECT_EQ(failed, std::vector<TUpdateKind>{ukInsert});
}

TEST_F(CachedUpdatesTest, WithoutCachedUpdatesEachPostWritesAtOnce)
{
    // The query is closed while the mode changes and opened again in the new one.
    query.Close();
    query.CachedUpdates = false;
    query.Open();
    query.Edit();
    Set("NOME", "now");
    query.Post();
    EXPECT_EQ(NameOf(1), "now");
    query.Edit();
    // Row B has ID 2, so the write fails on the key, and here Post itself raises, as there is no
    // later ApplyUpdates to do so.
    Set("ID", 2);
    EXPECT_THROW(query.Post(), dbserver::OracleError);
    EXPECT_EQ(query.State(), dsEdit) << "a failed write keeps the edit";
}

TEST_F(CachedUpdatesTest, QueryWithoutUpdateObjectIsReadOnly)
{
    TQuery plain;
    plain.DatabaseName = QStringLiteral("DATA_BASE");
    plain.SQL->SetText(QStringLiteral("SELECT * FROM TELVO.TESTE_ITEM"));
    plain.Open();
    // With no update object there is nothing to write a change with, so the edit is refused at its
    // start and the state stays dsBrowse.
    EXPECT_THROW(plain.Edit(), EDatabaseError);
    EXPECT_EQ(plain.State(), dsBrowse);
    EXPECT_THROW(plain.SetCommittedValue(0, plain.FieldByName(QStringLiteral("NOME")), Variant("x")),
                 EDatabaseError);
}

// A value the window keeps for itself, set on records other than the
// current one: the cursor stays and no edit, post or scroll event runs;
// an unchanged record has nothing pending, a pending change stays pending.
TEST_F(CachedUpdatesTest, CommittedValueStaysInTheCacheAndLeavesPendingChangesPending)
{
    TField *nome = query.FieldByName(QStringLiteral("NOME"));
    query.Next();
    query.Edit();
    Set("VALOR", 21);
    query.Post();
    int eventos = 0;
    // Set only after the edit and post above, so the count covers just the two calls that follow.
    query.BeforeEdit = query.BeforePost = query.AfterScroll = [&](TDataSet *) { ++eventos; };
    // The record index counts from 0: 0 is A, which has no change, and 1 is B, the current record
    // with its VALOR changed.
    query.SetCommittedValue(0, nome, Variant("mantido"));
    query.SetCommittedValue(1, nome, Variant("pendente"));
    EXPECT_EQ(eventos, 0);
    EXPECT_EQ(query.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    EXPECT_EQ(nome->AsString(), QStringLiteral("pendente"));
    EXPECT_EQ(query.UpdateStatus(), usModified);
    query.First();
    EXPECT_EQ(nome->AsString(), QStringLiteral("mantido"));
    EXPECT_EQ(query.UpdateStatus(), usUnmodified);

    query.Edit();
    // The index is valid here, so the error comes from the edit in progress; below, after Cancel,
    // index 2 fails because there are only two records.
    EXPECT_THROW(query.SetCommittedValue(1, nome, Variant("x")), EDatabaseError) << "while editing";
    query.Cancel();
    EXPECT_THROW(query.SetCommittedValue(2, nome, Variant("x")), EDatabaseError) << "no such record";

    query.ApplyUpdates();
    query.CommitUpdates();
    // A had nothing pending, so its kept value was never written.
    EXPECT_EQ(NameOf(1), "A");
    // The modify statement sets every column from the record's new values, so B's NOME goes out
    // together with its changed VALOR.
    EXPECT_EQ(NameOf(2), "pendente") << "the pending change is written whole";
}

// Committing confirms every record, drops the deleted ones and leaves the
// cursor on the record it was on, or on its neighbour when that one went.
TEST_F(CachedUpdatesTest, CommitKeepsTheCursorOnItsRecordOrItsNeighbour)
{
    AddItem(3, "C", 30);
    query.Close();
    // Opened again so that the third row, added after the fixture opened the query, is read.
    query.Open();
    query.Delete(); // A, before the current record
    query.Last();
    query.Edit();
    Set("NOME", "C2");
    query.Post();
    query.ApplyUpdates();
    query.CommitUpdates();
    EXPECT_FALSE(query.UpdatesPending());
    EXPECT_EQ(query.RecordCount(), 2);
    EXPECT_EQ(query.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("C2"));
    // RecNo counts from 1 over the records left: with A dropped, C moves from third place to
    // second.
    EXPECT_EQ(query.RecNo(), 2);
    query.Delete(); // the current record itself
    query.ApplyUpdates();
    query.CommitUpdates();
    EXPECT_EQ(query.RecordCount(), 1);
    // The current record was the last one, so the cursor falls back to the one before it.
    EXPECT_EQ(query.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("B"));
    EXPECT_EQ(NameOf(1), "<none>");
    EXPECT_EQ(NameOf(3), "<none>");
}

// Whether changes are pending follows every way a row gains or loses its
// change, one sequence per row of the table, each ending on its answer.
TEST_F(CachedUpdatesTest, PendingFollowsEachRowsChange)
{
    const auto edita = [this] {
        query.Edit();
        Set("NOME", "x");
        query.Post();
    };
    const auto acrescenta = [this] {
        query.Append();
        Set("ID", 9);
        query.Post();
    };
    struct Caso
    {
        const char *nome;
        std::function<void()> passos;
        bool pendente;
    };
    // The flag is whether something is left to write. An insert deleted again never reached the
    // table and leaves nothing, while deleting an edited row still has the delete to write.
    const Caso casos[] = {
        {"a row being inserted, not posted", [&] { query.Append(); }, false},
        {"an insert cancelled before its post",
         [&] {
             query.Append();
             query.Cancel();
         },
         false},
        {"a posted insert", acrescenta, true},
        {"a posted insert deleted again",
         [&] {
             acrescenta();
             query.Delete();
         },
         false},
        {"a change deleted with its row",
         [&] {
             edita();
             query.Delete();
         },
         true},
        {"a change reverted",
         [&] {
             edita();
             query.RevertRecord();
         },
         false},
        {"a change confirmed in the cache",
         [&] {
             edita();
             query.CommitRecord();
         },
         false},
        {"changes dropped by a close",
         [&] {
             edita();
             acrescenta();
             query.Close();
             query.Open();
         },
         false},
        {"changes cancelled",
         [&] {
             edita();
             acrescenta();
             query.CancelUpdates();
         },
         false},
        {"one of two changes confirmed",
         [&] {
             edita();
             query.Next();
             edita();
             query.CommitRecord();
         },
         true},
        // Last: it writes the table.
        {"a delete and a change, both confirmed",
         [&] {
             query.Delete();
             edita();
             query.ApplyUpdates();
             query.CommitUpdates();
         },
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Closing drops whatever the case before left, so each case starts with unmodified records
        // and the cursor on the first.
        query.Close();
        query.Open();
        c.passos();
        EXPECT_EQ(query.UpdatesPending(), c.pendente);
    }
}

// Undoing the changes before the current row keeps the cursor on that row.
TEST_F(CachedUpdatesTest, CancelUpdatesKeepsTheCurrentRowPastRemovedChanges)
{
    // Two changes lie before B: an inserted row that cancelling removes and a deleted one that it
    // brings back. A cursor kept as a bare position could end on the wrong row.
    query.Insert(); // before A
    Set("ID", 0);
    query.Post();
    query.Next();
    query.Delete(); // A
    ASSERT_EQ(query.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("B"));
    query.Edit();
    Set("VALOR", 21);
    query.Post();
    query.CancelUpdates();
    EXPECT_FALSE(query.UpdatesPending());
    EXPECT_EQ(query.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("B"));
    // B's own change is undone too, from 21 back to 20.
    EXPECT_EQ(query.FieldByName(QStringLiteral("VALOR"))->AsInteger(), 20);
    EXPECT_EQ(query.RecordCount(), 2);
}

// Applying visits the pending changes in the order of their rows, however
// the rows before them came and went; a closed query's records, taken again
// for the next rows read, carry none of their changes.
TEST_F(CachedUpdatesTest, ApplyVisitsThePendingChangesInRowOrder)
{
    for (int id = 3; id <= 6; ++id)
        AddItem(id, "R", id * 10);
    // Takes a record number counted from 1. The six rows have the IDs 1 to 6 in order, so number
    // and ID agree until a case inserts or deletes a row.
    const auto edita = [this](int recNo) {
        query.SetRecNo(recNo);
        query.Edit();
        Set("NOME", "x");
        query.Post();
    };
    struct Caso
    {
        const char *nome;
        std::function<void()> passos;
        std::string aplicadas;
    };
    // The expected text has a letter for the kind and the ID for each record applied. In the first
    // case 6 is edited before 2, yet the result follows the rows: 35 was inserted in front of 4,
    // so it comes after 2 and before 6.
    const Caso casos[] = {
        {"changes spread over the rows, an insert among them",
         [&] {
             edita(6);
             edita(2);
             query.SetRecNo(4);
             query.Insert(); // before 4, after the change of 2
             Set("ID", 35);
             query.Post();
             query.SetRecNo(1);
             query.Delete();
         },
         "D1 M2 I35 M6"},
        {"rows before the changes removed again",
         [&] {
             edita(5);
             query.SetRecNo(2);
             query.Insert();
             query.Cancel();
             query.Insert();
             Set("ID", 15);
             query.Post();
             // Deleting the unwritten insert takes it out altogether, so the record numbers used
             // below match the IDs again.
             query.Delete(); // the posted insert
             edita(3);
             query.RevertRecord();
             edita(4);
         },
         "M4 M5"},
        {"after a close, only the change made since",
         [&] {
             edita(1);
             edita(3);
             query.Close();
             // The edits of 1 and 3 went with the close; only the later edit of 2 may be applied.
             query.Open();
             edita(2);
         },
         "M2"},
    };
    std::string aplicadas;
    // Without an update object each change goes to the handler below, and the table keeps its six
    // rows for the next case.
    query.SetUpdateObject(nullptr);
    query.OnUpdateRecord = [&](TDataSet *, TUpdateKind kind, TUpdateAction &action) {
        const char *letra = kind == ukInsert ? "I" : kind == ukDelete ? "D" : "M";
        // The dataset is on the record being applied while the handler runs, a deleted one
        // included, so its ID can be read here.
        aplicadas += (aplicadas.empty() ? "" : " ") + std::string(letra) +
                     std::to_string(query.FieldByName(QStringLiteral("ID"))->AsInteger());
        // Reports the record as written, so that nothing else tries to write it.
        action = uaApplied;
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        query.Close();
        query.Open();
        c.passos();
        // The text is shared by all cases through the handler's reference, so each case starts it
        // empty.
        aplicadas.clear();
        query.ApplyUpdates();
        EXPECT_EQ(aplicadas, c.aplicadas);
        query.CommitUpdates();
        EXPECT_FALSE(query.UpdatesPending());
    }
}

} // namespace
