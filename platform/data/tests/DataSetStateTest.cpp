/*
 * Exercises the dataset layer on in-memory client datasets: state changes and the events they
 * raise, error texts, derived fields, searching, filtering, data links, value conversion and
 * record storage. Most tests share a fixture whose dataset holds two rows and stands on the first,
 * with handlers that append their names to one list in firing order. The table-driven suites pair
 * a case struct with a parameterised test body and a list of instances. Each case's name becomes
 * part of the test's name, so it must be unique in its suite and hold only letters, digits or
 * underscores. The locate, reader and storage suites build their own datasets because they need
 * other columns.
 */
#include "TClientDataSet.h"
#include "TDataSource.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

// An in-memory dataset of two rows that records its events in order.
class StateFixture : public ::testing::Test
{
protected:
    // Fills the dataset before any handler is attached, so the list is empty when a test body
    // starts and holds just what the test itself causes.
    StateFixture()
    {
        // Dataset errors carry this name as a prefix, and the misuse cases compare the whole text,
        // "CDS: " included.
        cds.Name = QStringLiteral("CDS");
        cds.FieldDefs->Add(QStringLiteral("CODIGO"), ftInteger);
        cds.FieldDefs->Add(QStringLiteral("NOME"), ftString, 30);
        cds.CreateDataSet();
        // Leaves the rows (1, "N1") and (2, "N2"); the tests below rely on these values.
        for (int i = 1; i <= 2; ++i) {
            cds.Append();
            cds.FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(i);
            cds.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("N%1").arg(i));
            cds.Post();
        }
        // The appends leave the last row current. Going back to the first one here, ahead of the
        // handlers, keeps this scroll out of the list.
        cds.First();
        // Builds one handler per event. Each keeps the bare pointer to its name, which is fine for
        // string literals because they last as long as the program.
        auto record = [this](const char *name) {
            return [this, name](TDataSet *) { events.push_back(name); };
        };
        cds.BeforeInsert = record("BeforeInsert");
        cds.AfterInsert = record("AfterInsert");
        cds.OnNewRecord = record("OnNewRecord");
        cds.BeforeEdit = record("BeforeEdit");
        cds.AfterEdit = record("AfterEdit");
        cds.BeforePost = record("BeforePost");
        cds.AfterPost = record("AfterPost");
        cds.BeforeCancel = record("BeforeCancel");
        cds.AfterCancel = record("AfterCancel");
        cds.BeforeDelete = record("BeforeDelete");
        cds.AfterDelete = record("AfterDelete");
        cds.BeforeScroll = record("BeforeScroll");
        cds.AfterScroll = record("AfterScroll");
    }

    TClientDataSet cds;
    // Nothing empties this list between actions, so a test that runs several steps sees the events
    // of all of them.
    std::vector<std::string> events;
};

// One action on the fresh fixture, with the state, the exact event order and the row count it must
// leave.
struct TransitionCase
{
    const char *name;
    std::function<void(TDataSet &)> action;
    TDataSetState state;
    std::vector<std::string> events;
    // Counts a pending insert too: after Insert alone the two stored rows read as 3.
    int recordCount;
};

// gtest builds a new fixture for each case, so no action sees the rows or state left by another.
class DataSetTransitions : public StateFixture, public ::testing::WithParamInterface<TransitionCase>
{
};

// Runs the case's action once from browse state on row 1, then compares the state, the full event
// list and the count. An extra, missing or reordered event fails the case.
TEST_P(DataSetTransitions, StateAndEventOrder)
{
    const auto &c = GetParam();
    c.action(cds);
    EXPECT_EQ(cds.State(), c.state);
    EXPECT_EQ(events, c.events);
    // The list has already been compared, so nothing from here on can affect the event check.
    cds.BeforeScroll = nullptr;
    cds.AfterScroll = nullptr;
    EXPECT_EQ(cds.RecordCount(), c.recordCount);
}

// Writes a value that differs from both "N1" and "N2", so a test can tell a kept change from a
// restored one. The dataset must be in edit or insert state, otherwise the assignment raises,
// which the AssignInBrowse case uses.
void setName(TDataSet &ds)
{
    ds.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("X"));
}

// The cases pin down two orderings. An insert raises BeforeInsert ahead of BeforeScroll and
// AfterInsert ahead of AfterScroll, with OnNewRecord between the two pairs. A scroll that leaves
// an edit finishes that edit, with its post or cancel events, before BeforeScroll is raised.
INSTANTIATE_TEST_SUITE_P(
    Actions, DataSetTransitions,
    ::testing::Values(
        TransitionCase{"Insert",
                       [](TDataSet &ds) { ds.Insert(); },
                       dsInsert,
                       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"},
                       3},
        TransitionCase{"InsertPost",
                       [](TDataSet &ds) {
                           ds.Insert();
                           setName(ds);
                           // Posting the new row adds only the post pair; the scroll events belong
                           // to the insert and are not repeated.
                           ds.Post();
                       },
                       dsBrowse,
                       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
                        "BeforePost", "AfterPost"},
                       3},
        TransitionCase{"InsertCancel",
                       [](TDataSet &ds) {
                           ds.Insert();
                           // Dropping the pending row brings the count from 3 back to 2, and the
                           // return to the former row raises no scroll events.
                           ds.Cancel();
                       },
                       dsBrowse,
                       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
                        "BeforeCancel", "AfterCancel"},
                       2},
        TransitionCase{"EditPost",
                       [](TDataSet &ds) {
                           ds.Edit();
                           setName(ds);
                           ds.Post();
                       },
                       dsBrowse,
                       {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"},
                       2},
        TransitionCase{"EditCancel",
                       [](TDataSet &ds) {
                           ds.Edit();
                           ds.Cancel();
                       },
                       dsBrowse,
                       {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"},
                       2},
        TransitionCase{"Delete",
                       [](TDataSet &ds) { ds.Delete(); },
                       dsBrowse,
                       {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"},
                       1},
        TransitionCase{"DeleteWhileInsertingCancels",
                       [](TDataSet &ds) {
                           // Deleting a row that was never posted amounts to a cancel: the cancel
                           // events fire, no delete events do, and both stored rows remain.
                           ds.Insert();
                           ds.Delete();
                       },
                       dsBrowse,
                       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
                        "BeforeCancel", "AfterCancel"},
                       2},
        TransitionCase{"ScrollPostsAModifiedEdit",
                       [](TDataSet &ds) {
                           ds.Edit();
                           // This assignment is what makes Next post the edit; the following case
                           // leaves it out and gets a cancel instead.
                           setName(ds);
                           ds.Next();
                       },
                       dsBrowse,
                       {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"},
                       2},
        TransitionCase{
            "ScrollCancelsAnUnchangedEdit",
            [](TDataSet &ds) {
                ds.Edit();
                ds.Next();
            },
            dsBrowse,
            {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"},
            2}),
    [](const auto &info) { return std::string(info.param.name); });

// What a data link hears from the dataset, in order.
class HeardByLink : public TDataLink
{
public:
    // Notices in the order received, as short tags that the test compares with the expected one.
    std::vector<std::string> heard;

protected:
    void RecordChanged(TField *) override { heard.push_back("record"); }
    void DataSetChanged() override { heard.push_back("dataset"); }
};

// A cancelled edit puts back the current record alone; a cancelled insert
// takes a row away, which every link must hear as a change of the rows.
TEST_F(StateFixture, CancelTellsLinksOfTheRecordOrOfTheRowsGone)
{
    TDataSource source;
    source.SetDataSet(&cds);
    HeardByLink link;
    // The link is declared after the source, so it is destroyed first and never outlives the
    // source it is attached to.
    link.SetDataSource(&source);
    const struct
    {
        const char *name;
        // A member pointer lets the edit and the insert go through the same body, so the expected
        // notice is the only difference between them.
        void (TDataSet::*start)();
        const char *heard;
    } cases[] = {{"edit", &TDataSet::Edit, "record"}, {"insert", &TDataSet::Insert, "dataset"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        (cds.*c.start)();
        // Changes the record so that the cancel has something to undo.
        setName(cds);
        // Starting the edit and assigning the name may have sent notices of their own; only those
        // from the cancel count.
        link.heard.clear();
        cds.Cancel();
        // Compares with a one-element list, so a second notice would fail as well as a wrong one.
        EXPECT_EQ(link.heard, std::vector<std::string>{c.heard});
        EXPECT_EQ(cds.RecordCount(), 2);
        // "N1" holds for different reasons: the edit gets its old value back, while the insert
        // goes away and row 1 is current again.
        EXPECT_EQ(cds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("N1"));
    }
}

// An exception from BeforePost leaves Post before anything is stored: the dataset stays in edit
// state with the typed value, and the same edit can be posted once the handler lets it through.
TEST_F(StateFixture, AbortInBeforePostKeepsTheEdit)
{
    cds.Edit();
    setName(cds);
    cds.BeforePost = [](TDataSet *) { Abort(); };
    EXPECT_THROW(cds.Post(), EAbort);
    EXPECT_EQ(cds.State(), dsEdit);
    EXPECT_EQ(cds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("X"));
    cds.BeforePost = nullptr;
    cds.Post();
    EXPECT_EQ(cds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("X"));
}

// BeforeInsert runs before a row is added, so aborting there leaves the state, the count and the
// position untouched, with nothing to cancel.
TEST_F(StateFixture, AbortInBeforeInsertLeavesTheDataSetAsItWas)
{
    cds.BeforeInsert = [](TDataSet *) { Abort(); };
    EXPECT_THROW(cds.Insert(), EAbort);
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(cds.RecordCount(), 2);
    EXPECT_EQ(cds.RecNo(), 1);
}

// A wrong use of the dataset and the complete message it must raise.
struct MisuseCase
{
    const char *name;
    std::function<void(TClientDataSet &)> action;
    const char *message;
};

class DataSetMisuse : public StateFixture, public ::testing::WithParamInterface<MisuseCase>
{
};

// Catches the exception itself, since the text matters as well as the type. An exception of
// another type passes the handler and gtest reports it as a failure.
TEST_P(DataSetMisuse, RaisesTheTextUsersSee)
{
    try {
        GetParam().action(cds);
        // Reached only when the action raised nothing. FAIL returns from the test body and does
        // not throw, so the catch below is not involved.
        FAIL() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Misuse, DataSetMisuse,
    ::testing::Values(
        MisuseCase{"PostWithoutEdit", [](TClientDataSet &ds) { ds.Post(); },
                   "CDS: Dataset not in edit or insert mode"},
        MisuseCase{"AssignInBrowse", [](TClientDataSet &ds) { setName(ds); },
                   "CDS: Dataset not in edit or insert mode"},
        MisuseCase{"UnknownField", [](TClientDataSet &ds) { ds.FieldByName(QStringLiteral("X")); },
                   "CDS: Field 'X' not found"},
        MisuseCase{"TextIntoInteger",
                   [](TClientDataSet &ds) {
                       // Edit state comes first, otherwise the assignment would fail for the state
                       // and never reach the number conversion.
                       ds.Edit();
                       ds.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("abc"));
                   },
                   "'abc' is not a valid integer value for field 'CODIGO'"},
        MisuseCase{"RequiredFieldEmpty",
                   [](TClientDataSet &ds) {
                       ds.FieldByName(QStringLiteral("NOME"))->Required = true;
                       // The message shows the display label, so the expected text says 'Nome' and
                       // not 'NOME'.
                       ds.FieldByName(QStringLiteral("NOME"))->DisplayLabel = QStringLiteral("Nome");
                       ds.Insert();
                       ds.Post();
                   },
                   "CDS: Field 'Nome' must have a value"},
        MisuseCase{"ReadOnlyField",
                   [](TClientDataSet &ds) {
                       ds.FieldByName(QStringLiteral("NOME"))->ReadOnly = true;
                       // Entering edit state is allowed with a read-only field present; the
                       // refusal comes at the assignment. No label is set here, so the message
                       // shows the field name.
                       ds.Edit();
                       setName(ds);
                   },
                   "CDS: Field 'NOME' cannot be modified"},
        MisuseCase{"ClosedDataSet",
                   [](TClientDataSet &ds) {
                       ds.Close();
                       ds.Next();
                   },
                   "CDS: Cannot perform this operation on a closed dataset"}),
    [](const auto &info) { return std::string(info.param.name); });

// The validate handler reads the proposed value through the field itself, and aborting there
// undoes the assignment: the old value is back, OnChange has not run and the record does not count
// as modified.
TEST_F(StateFixture, ValidateRefusalKeepsTheOldValue)
{
    TField *nome = cds.FieldByName(QStringLiteral("NOME"));
    nome->OnValidate = [](TField *f) {
        if (f->AsString() == QStringLiteral("bad"))
            Abort();
    };
    int changes = 0;
    nome->OnChange = [&](TField *) { ++changes; };
    cds.Edit();
    EXPECT_THROW(nome->SetAsString(QStringLiteral("bad")), EAbort);
    EXPECT_EQ(nome->AsString(), QStringLiteral("N1"));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(cds.Modified());
    // The edit is still open after the refusal, so an accepted value goes in without another Edit.
    nome->SetAsString(QStringLiteral("ok"));
    EXPECT_EQ(changes, 1);
    // The old value is the one from before the edit, even though the field now reads "ok".
    EXPECT_EQ(nome->OldValue(), Variant(QStringLiteral("N1")));
}

// With no record to edit, Edit starts an insert instead of raising.
TEST_F(StateFixture, EditOnAnEmptyDataSetInserts)
{
    cds.EmptyDataSet();
    events.clear();
    cds.Edit();
    EXPECT_EQ(cds.State(), dsInsert);
}

// Bof and Eof depend on attempted moves as well as position: landing on the last row does not end
// the walk, but a further Next sets Eof while the record number stays at 2.
TEST_F(StateFixture, NavigationSetsEofAndBof)
{
    EXPECT_TRUE(cds.Bof());
    cds.Next();
    EXPECT_FALSE(cds.Bof());
    EXPECT_EQ(cds.RecNo(), 2);
    cds.Next();
    EXPECT_TRUE(cds.Eof());
    EXPECT_EQ(cds.RecNo(), 2) << "stays on the last record";
    cds.First();
    // After the first delete the remaining row becomes current, so the second delete takes that
    // one and empties the dataset.
    cds.Delete();
    cds.Delete();
    EXPECT_TRUE(cds.IsEmpty());
    EXPECT_TRUE(cds.Eof() && cds.Bof());
}

// The calculated field follows its source without a post: assigning 21 to A makes it read "42" at
// once, and posting keeps that value.
TEST_F(StateFixture, CalculatedFieldsFollowTheRecord)
{
    TClientDataSet ds;
    ds.CreateField(ftInteger, QStringLiteral("A"));
    ds.CreateField(ftString, QStringLiteral("DOBRO"), fkCalculated, 10);
    ds.OnCalcFields = [](TDataSet *d) {
        d->FieldByName(QStringLiteral("DOBRO"))
            ->SetAsString(QString::number(d->FieldByName("A")->AsInteger() * 2));
    };
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName(QStringLiteral("A"))->SetAsInteger(21);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DOBRO"))->AsString(), QStringLiteral("42"))
        << "recalculated on change";
    ds.Post();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DOBRO"))->AsString(), QStringLiteral("42"));
    // The handler may write this field while calculating; a direct assignment here, after the
    // post, is refused.
    EXPECT_THROW(ds.FieldByName(QStringLiteral("DOBRO"))->SetAsString(QStringLiteral("1")), EDatabaseError);
}

// The lookup takes CODIGO_CLIENTE from the current order, finds the row of the other dataset with
// the same CODIGO and reads its NOME. Key 2 gives "N2"; key 3 matches no row and gives null, with
// no error.
TEST_F(StateFixture, LookupFieldReadsTheOtherDataSet)
{
    TClientDataSet orders;
    orders.CreateField(ftInteger, QStringLiteral("CODIGO_CLIENTE"));
    TField *name = orders.CreateField(ftString, QStringLiteral("NOME_CLIENTE"), fkLookup, 30);
    // The dataset looked into is a fixture member, so it outlives the local one that refers to it.
    name->LookupDataSet = &cds;
    name->LookupKeyFields = QStringLiteral("CODIGO");
    name->LookupResultField = QStringLiteral("NOME");
    // This names the key in the dataset that owns the lookup field; the two settings above name
    // fields in the dataset searched.
    name->KeyFields = QStringLiteral("CODIGO_CLIENTE");
    orders.CreateDataSet();
    orders.Append();
    orders.FieldByName(QStringLiteral("CODIGO_CLIENTE"))->SetAsInteger(2);
    EXPECT_EQ(name->AsString(), QStringLiteral("N2"));
    orders.FieldByName(QStringLiteral("CODIGO_CLIENTE"))->SetAsInteger(3);
    EXPECT_TRUE(name->IsNull());
}

struct LocateCase
{
    const char *name;
    const char *value;
    TLocateOptions options;
    bool found;
};

class DataSetLocate : public ::testing::TestWithParam<LocateCase>
{
};

// Searches three rows from the first. "Banana" is the second, so a hit shows as record 2 and a
// miss as record 1, the starting place.
TEST_P(DataSetLocate, MatchesByOptions)
{
    TClientDataSet ds;
    ds.FieldDefs->Add(QStringLiteral("NOME"), ftString, 30);
    ds.CreateDataSet();
    for (const char *n : {"Alface", "Banana", "Cenoura"}) {
        ds.Append();
        ds.FieldByName(QStringLiteral("NOME"))->SetAsString(QString::fromUtf8(n));
        ds.Post();
    }
    ds.First();
    // The field is asked for in lower case though it is defined as NOME: field names match without
    // regard to case, whatever the options say about values.
    const bool found =
        ds.Locate(QStringLiteral("nome"), Variant(QString::fromUtf8(GetParam().value)), GetParam().options);
    EXPECT_EQ(found, GetParam().found);
    EXPECT_EQ(ds.RecNo(), found ? 2 : 1) << "a failed search does not move";
}

// Each option is tried where it is needed and left out: "Ban" is found only as a partial key,
// "banana" fails without the case option, and "ban" needs both.
INSTANTIATE_TEST_SUITE_P(
    Options, DataSetLocate,
    ::testing::Values(LocateCase{"Exact", "Banana", {}, true}, LocateCase{"CaseDiffers", "banana", {}, false},
                      LocateCase{"CaseInsensitive", "BANANA", {loCaseInsensitive}, true},
                      LocateCase{"PrefixNeedsPartial", "Ban", {}, false},
                      LocateCase{"Partial", "Ban", {loPartialKey}, true},
                      LocateCase{"PartialAndCase", "ban", {loPartialKey, loCaseInsensitive}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StateFixture, FilterAndBookmarks)
{
    cds.BeforeScroll = cds.AfterScroll = nullptr;
    // Takes the bookmark of the last row while no filter is on, so that it can be tried again
    // after filtering.
    const TBookmark second = [&] {
        cds.Last();
        return cds.GetBookmark();
    }();
    // The trailing star matches any ending, so 'N*' accepts both names and the CODIGO condition
    // alone leaves row 2.
    cds.SetFilter(QStringLiteral("CODIGO >= 2 AND NOME = 'N*'"));
    cds.SetFiltered(true);
    EXPECT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds.FieldByName(QStringLiteral("CODIGO"))->AsInteger(), 2);
    // While filtering is on, the handler can refuse a record that the expression accepts, so the
    // dataset reads as empty although its rows still exist.
    cds.OnFilterRecord = [](TDataSet *, bool &accept) { accept = false; };
    cds.First();
    EXPECT_TRUE(cds.IsEmpty());
    cds.SetFiltered(false);
    // The bookmark outlasts the filtering: once the filter is off it leads back to record 2.
    cds.GotoBookmark(second);
    EXPECT_EQ(cds.RecNo(), 2);
    // The expression is parsed when it is set, so an unfinished one raises even with filtering
    // switched off.
    EXPECT_THROW(cds.SetFilter(QStringLiteral("CODIGO >")), EDatabaseError);
}

// A record reached by its index is the one the index named as the rows
// stood, also when leaving an untouched insert before it moves the rows;
// the current record stays put, an index past the rows is not found.
TEST_F(StateFixture, GotoRecordReachesTheRecordItsIndexNamed)
{
    cds.BeforeScroll = cds.AfterScroll = nullptr;
    auto codigo = [&] { return cds.FieldByName(QStringLiteral("CODIGO"))->AsInteger(); };
    // Indexes count from zero, so 1 is the second row.
    cds.GotoRecord(1);
    EXPECT_EQ(codigo(), 2);
    cds.First();
    cds.Insert();
    // With the pending insert in front, the rows are new, 1, 2, and index 2 names CODIGO 2.
    // Leaving the insert removes the new row and moves CODIGO 2 to index 1, so looking the index
    // up after the cancel would miss it.
    cds.GotoRecord(2);
    EXPECT_EQ(codigo(), 2);
    EXPECT_EQ(cds.State(), dsBrowse);
    cds.GotoRecord(cds.CurrentRecord());
    EXPECT_EQ(codigo(), 2);
    // Two rows have indexes 0 and 1, so 3 lies past the end.
    EXPECT_THROW(cds.GotoRecord(cds.RecordCount() + 1), EDatabaseError);
}

// A data link as a control uses one: it hears changes and writes its text
// when the dataset asks for it before a post.
TEST_F(StateFixture, DataLinkWritesPendingTextBeforePost)
{
    // Outlives the source, whose destructor still tells of a state change.
    int stateChanges = 0;
    TDataSource source(&cds);
    TFieldDataLink link;
    link.FieldName = QStringLiteral("NOME");
    QString shown;
    std::vector<bool> editing;
    // The link may have no field, for example while it is not attached, so the text falls back to
    // empty.
    link.OnDataChange = [&](TFieldDataLink *l) {
        shown = l->Field() ? l->Field()->DisplayText() : QString();
    };
    link.OnEditingChange = [&](TFieldDataLink *l) { editing.push_back(l->Editing()); };
    link.OnUpdateData = [&](TFieldDataLink *l) { l->Field()->SetText(QStringLiteral("typed")); };
    // Attached after its handlers are set, so the notice sent on attaching already fills the shown
    // text.
    link.SetDataSource(&source);
    EXPECT_EQ(shown, QStringLiteral("N1"));

    cds.Next();
    EXPECT_EQ(shown, QStringLiteral("N2"));
    ASSERT_TRUE(link.Edit());
    // Marks the link as holding text not yet written. The post then calls OnUpdateData, which is
    // the only place that puts "typed" into the field.
    link.Modified();
    cds.Post();
    EXPECT_EQ(cds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("typed"));
    EXPECT_EQ(shown, QStringLiteral("typed"));
    // One notice on entering the edit and one on leaving it, with no repeats.
    EXPECT_EQ(editing, (std::vector<bool>{true, false}));

    // Set only now, so the edit and post above are not counted.
    source.OnStateChange = [&](TDataSource *) { ++stateChanges; };
    cds.DisableControls();
    cds.First();
    EXPECT_EQ(shown, QStringLiteral("typed")) << "no notices while controls are disabled";
    // Enabling the controls catches up on the move made in between: the link shows row 1, and the
    // whole disabled stretch costs a single state notice.
    cds.EnableControls();
    EXPECT_EQ(shown, QStringLiteral("N1"));
    EXPECT_EQ(stateChanges, 1);
}

// The typed readers give what the value converts to, whatever the field
// holds.
struct ReaderCase
{
    const char *name;
    TFieldType type;
    // May be of another type than the field, as text put into a float field; assigning it
    // converts.
    Variant value;
    double asFloat;
    int asInteger;
    // Numbers are written with a decimal comma.
    const char *asString;
};

class TypedReaders : public ::testing::TestWithParam<ReaderCase>
{
};

TEST_P(TypedReaders, ConvertTheHeldValue)
{
    const ReaderCase &c = GetParam();
    TClientDataSet cds;
    cds.FieldDefs->Add(QStringLiteral("V"), c.type, 20);
    cds.CreateDataSet();
    cds.Append();
    cds.FieldByName(QStringLiteral("V"))->SetValue(c.value);
    cds.Post();
    const TField *v = cds.FieldByName(QStringLiteral("V"));
    // Exact comparison works because the fractions used, such as 2.5 and -7.25, have exact binary
    // forms.
    EXPECT_EQ(v->AsFloat(), c.asFloat);
    EXPECT_EQ(v->AsInteger(), c.asInteger);
    EXPECT_EQ(v->AsString(), QString::fromUtf8(c.asString));
}

// Integers are rounded, not cut off: 2.5 gives 3 and 1.5 gives 2, while -7.25 gives -7. Text with
// a decimal comma converts like the number, and null reads as zero or empty text in each field
// type.
INSTANTIATE_TEST_SUITE_P(
    Fields, TypedReaders,
    ::testing::Values(ReaderCase{"FloatRoundsToInteger", ftFloat, Variant(2.5), 2.5, 3, "2,5"},
                      ReaderCase{"FloatNull", ftFloat, Variant(), 0.0, 0, ""},
                      ReaderCase{"FloatFromText", ftFloat, Variant("-7,25"), -7.25, -7, "-7,25"},
                      ReaderCase{"Integer", ftInteger, Variant(7), 7.0, 7, "7"},
                      ReaderCase{"IntegerNull", ftInteger, Variant(), 0.0, 0, ""},
                      ReaderCase{"StringOfDigits", ftString, Variant("12"), 12.0, 12, "12"},
                      ReaderCase{"StringWithComma", ftString, Variant("2,5"), 2.5, 3, "2,5"},
                      ReaderCase{"StringFromNumber", ftString, Variant(1.5), 1.5, 2, "1,5"},
                      ReaderCase{"StringNull", ftString, Variant(), 0.0, 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Records fill blocks of the dataset's storage; a row wider than a block
// gets one of its own. Whatever the width, records keep their values through
// deletes that free records, appends that take them again, and a reopen with
// other fields.
struct StorageCase
{
    const char *name;
    // Number of fields, the ID included.
    int width;
    int rows;
};

class RecordStorage : public ::testing::TestWithParam<StorageCase>
{
protected:
    // Creates the ID and width - 1 text columns, so width 3 gives ID, C1 and C2. The width must be
    // at least 2, or the last field would be the ID itself. An open dataset has to be closed
    // before calling this again.
    void Define(int width)
    {
        cds.FieldDefs->Clear();
        cds.FieldDefs->Add(QStringLiteral("ID"), ftInteger);
        for (int k = 1; k < width; ++k)
            cds.FieldDefs->Add(QStringLiteral("C%1").arg(k), ftString, 20);
        cds.CreateDataSet();
        // Fetched anew each time, since the fields of the former layout no longer apply.
        last = cds.Fields(width - 1);
    }

    // Writes just the first and last fields, so both ends of the row are checked and the columns
    // between stay null.
    void Add(int id)
    {
        cds.Append();
        cds.Fields(0)->SetAsInteger(id);
        last->SetAsString(QStringLiteral("v%1").arg(id));
        cds.Post();
    }

    // Walks all rows and returns the IDs in order, checking on the way that each last field still
    // belongs to its ID.
    std::vector<int> ReadAll()
    {
        std::vector<int> ids;
        for (cds.First(); !cds.Eof(); cds.Next()) {
            const int id = cds.Fields(0)->AsInteger();
            ids.push_back(id);
            EXPECT_EQ(last->AsString(), QStringLiteral("v%1").arg(id));
            // With more than two fields, field 1 was never written. A value there would be left
            // over from another record or layout. With two fields it would be the last one, which
            // does hold a value.
            if (cds.FieldCount() > 2) {
                EXPECT_TRUE(cds.Fields(1)->IsNull()) << "record " << id;
            }
        }
        return ids;
    }

    TClientDataSet cds;
    TField *last = nullptr;
};

// Fills the dataset, deletes every third ID, appends as many new rows as were deleted, then
// reopens with another layout and fills again. The IDs read back must match in content and order
// both times.
TEST_P(RecordStorage, RecordsKeepTheirValues)
{
    const StorageCase &c = GetParam();
    Define(c.width);
    std::vector<int> expected;
    for (int id = 1; id <= c.rows; ++id) {
        Add(id);
        if (id % 3 != 0)
            expected.push_back(id);
    }
    // The loop has no step of its own: a delete makes the following row current, so calling Next
    // as well would skip it. After 3 is deleted, 4 is the next one tested.
    for (cds.First(); !cds.Eof();) {
        if (cds.Fields(0)->AsInteger() % 3 == 0)
            cds.Delete();
        else
            cds.Next();
    }
    // Whole division gives the number of rows deleted: of 1000 rows 333 went, so IDs 1001 to 1333
    // are added.
    for (int id = c.rows + 1; id <= c.rows + c.rows / 3; ++id) {
        Add(id);
        expected.push_back(id);
    }
    EXPECT_EQ(ReadAll(), expected);

    cds.Close();
    // Picks a width that differs from the one just used: 3 becomes 40, and 40 or 2100 becomes 3.
    Define(c.width == 3 ? 40 : 3);
    for (int id = 1; id <= c.rows; ++id)
        Add(id);
    std::vector<int> all(c.rows);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(ReadAll(), all);
}

// Four rows are enough for the widest case to go through each step: ID 3 is deleted and ID 5 is
// appended.
INSTANTIATE_TEST_SUITE_P(Widths, RecordStorage,
                         ::testing::Values(StorageCase{"Narrow", 3, 1000}, StorageCase{"Wide", 40, 200},
                                           StorageCase{"WiderThanABlock", 2100, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
