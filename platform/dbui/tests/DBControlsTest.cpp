/*
 * Drives data-aware edits, labels, check boxes, radio groups, combo boxes and date pickers with
 * simulated keys, clicks and focus changes, and checks both directions: what a control shows of
 * its field, and what user input leaves in the field. The tests share a form, a query over two
 * seeded orders and the data source between them. A typical test binds a control, shows the form,
 * acts on it and then reads the control, the field and the dataset state. Typed text and dates
 * wait in the control until it loses focus or the dataset posts, so the order of focus changes and
 * Post calls matters throughout.
 */
#include "CaseTable.h"
#include "DBCtrls.h"
#include "DBFixture.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TClientDataSet.h"
#include "TField.h"

#include <QClipboard>
#include <QDateTimeEdit>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

// Collects what reaches the application's error handler.
class ErrorCatcher
{
public:
    // The handler captures this object, so the catcher must stay alive while errors can arrive.
    // Use one at a time: a second would replace the first one's handler.
    ErrorCatcher()
    {
        Application.OnException = [this](TObject *, const std::exception &e) {
            Messages << QString::fromUtf8(e.what());
        };
    }
    // Clears the handler so that it cannot outlive the list it writes to.
    ~ErrorCatcher() { Application.OnException = nullptr; }
    QStringList Messages;
};

} // namespace

// Order 1 is fully filled: Carne, 1234.5, flag 1, kind TE. Order 2 has NULL in name, flag and
// date, with value 10 and kind PR. Tests start on order 1 and reach the NULLs with Next.
class DBControls : public DBFixture
{
protected:
    DBControls()
    {
        AddOrder(1, "Carne", 1234.5, 1, "TE");
        AddOrder(2, "Frango", 10, 0, "PR");
        // Runs before OpenOrders, so the query already reads the NULLs when it opens.
        db.exec("UPDATE TELVO.TESTE_PEDIDO SET NOME = NULL, FECHADO = NULL, DATA = NULL WHERE ID = 2");
        OpenOrders();
        // A plain edit with no field, used as the place to send the focus when a test has to leave
        // the control it checks.
        other = new TEdit(&form);
        other->SetBounds(10, 300, 100, 22);
    }

    void Focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        // Handles the events the focus change has queued before the caller looks at any result.
        QApplication::processEvents();
    }

    // The order's kind as two radio items.
    TDBRadioGroup *TipoRadio()
    {
        auto *radio = new TDBRadioGroup(&form);
        radio->SetItems({"Próprio", "Terceiros"});
        // Items and values pair up by position: index 0 shows Próprio and stores PR, index 1 shows
        // Terceiros and stores TE.
        radio->SetValues({"PR", "TE"});
        radio->SetDataSource(&source);
        radio->SetDataField("TIPO");
        radio->SetBounds(10, 10, 200, 80);
        return radio;
    }

    // Returns void because ASSERT_GT can only be used in a function that returns nothing. The
    // assertion also keeps the index below from running past the list.
    static void ClickItem(TRadioGroup &radio, int index)
    {
        const auto buttons = radio.findChildren<QRadioButton *>();
        ASSERT_GT(buttons.size(), index);
        // Clicks 5 pixels from the left edge at half height, where the round indicator sits, since
        // the space to the right of a short caption may not react.
        QTest::mouseClick(buttons[index], Qt::LeftButton, {}, QPoint(5, buttons[index]->height() / 2));
    }

    TEdit *other = nullptr;
};

// The stored 1234.5 reads 1.234,50 through DisplayFormat, and loses its thousands point once the
// focus brings in EditFormat.
TEST_F(DBControls, EditShowsDisplayFormatAndEditFormatWhileFocused)
{
    TField *valor = query.FieldByName("VALOR");
    valor->DisplayFormat = "#,0.00";
    valor->EditFormat = "0.00";
    auto *edit = new TDBEdit(&form);
    edit->SetDataSource(&source);
    edit->SetDataField("VALOR");
    ShowForm();
    EXPECT_EQ(edit->Text(), "1.234,50");
    Focus(edit);
    EXPECT_EQ(edit->Text(), "1234,50");
    query.Next();
    // The focused edit follows the row change. Both masks give 10,00 here, so this checks the new
    // row and not the choice of mask.
    EXPECT_EQ(edit->Text(), "10,00");
}

// The box's own mask wins over the field's, for a number field and for a
// number read as text; other texts show as they are.
TEST_F(DBControls, EditsOwnNumberMaskReplacesTheFieldsOne)
{
    // Six decimals here against three in the box make the winner visible: the field's mask would
    // give 1.234,500000.
    query.FieldByName("VALOR")->DisplayFormat = "#,0.000000";
    auto *valor = new TDBEdit(&form);
    valor->SetDataSource(&source);
    valor->SetDataField("VALOR");
    valor->SetDisplayFormat(",0.000");
    auto *nome = new TDBEdit(&form);
    nome->SetDataSource(&source);
    nome->SetDataField("NOME");
    nome->SetDisplayFormat(",0.000");
    nome->SetTop(40);
    ShowForm();
    EXPECT_EQ(valor->Text(), "1.234,500");
    Focus(valor);
    // Focus removes the grouping but keeps the box's three decimals.
    EXPECT_EQ(valor->Text(), "1234,500");
    EXPECT_EQ(nome->Text(), "Carne");
    query.Edit();
    // This text reads as a number, and the mask gives back the same 66,001. The later 1234,5,
    // shown as 1.234,500, is the value that proves the mask is applied to text.
    query.FieldByName("NOME")->SetAsString("66,001");
    EXPECT_EQ(nome->Text(), "66,001");
    Focus(other);
    EXPECT_EQ(nome->Text(), "66,001");
    query.FieldByName("NOME")->SetAsString("1234,5");
    EXPECT_EQ(nome->Text(), "1.234,500");
    // Drops the two test values, which were never posted.
    query.Cancel();
}

TEST_F(DBControls, EditPostsTypedTextIntoFieldOnExitThroughOnSetText)
{
    TField *nome = query.FieldByName("NOME");
    QStringList received;
    // With OnSetText assigned, the handler itself has to store the value. That received ends with
    // a single entry shows that SetAsString inside the handler does not call it again.
    nome->OnSetText = [&](TField *f, const QString &text) {
        received << text;
        f->SetAsString(text.toUpper());
    };
    auto *edit = new TDBEdit(&form);
    edit->SetDataSource(&source);
    edit->SetDataField("NOME");
    ShowForm();
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "bovino");
    EXPECT_EQ(query.State(), dsEdit) << "typing puts the dataset into edit";
    EXPECT_EQ(nome->AsString(), "Carne") << "the field waits for the exit";
    // Leaving the edit hands the text over: bovino goes through the handler, is stored as BOVINO,
    // and the edit then shows the stored form.
    Focus(other);
    EXPECT_EQ(received, QStringList{"bovino"});
    EXPECT_EQ(nome->AsString(), "BOVINO");
    EXPECT_EQ(edit->Text(), "BOVINO");
}

// The edit still has the focus when Post runs, so the text cannot have arrived through the exit.
// Post itself has to collect it from the control.
TEST_F(DBControls, EditTextReachesFieldThroughDataSetPost)
{
    auto *edit = new TDBEdit(&form);
    edit->SetDataSource(&source);
    edit->SetDataField("NOME");
    ShowForm();
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "Suino");
    query.Post();
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Suino");
    // Posting goes to the query's cache, so the change still counts as a pending update.
    EXPECT_TRUE(query.UpdatesPending());
}

TEST_F(DBControls, RefusedTextOnExitKeepsTextAndFocusAndLeavesField)
{
    // Takes in the conversion error, which is raised during a focus change where the test could
    // not catch it.
    ErrorCatcher errors;
    auto *edit = new TDBEdit(&form);
    edit->SetDataSource(&source);
    edit->SetDataField("VALOR");
    ShowForm();
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "abc");
    Focus(other);
    // A second round of events after the one in Focus, so that focus handed back to the edit has
    // settled before hasFocus is read.
    QApplication::processEvents();
    // Exactly one message: the refusal must not be reported again when the focus returns. It is an
    // ASSERT because the rest makes no sense without the refusal.
    ASSERT_EQ(errors.Messages.size(), 1);
    EXPECT_DOUBLE_EQ(query.FieldByName("VALOR")->AsFloat(), 1234.5);
    EXPECT_EQ(edit->Text(), "abc");
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_THROW(query.Post(), std::exception) << "the pending text still refuses the post";
}

// A document stored as bare digits shows through its field's mask, in the
// edit and in a label; focused, the edit shows and takes the bare digits.
TEST_F(DBControls, EditAndLabelShowTheFieldThroughItsMaskAndEditItAsStored)
{
    TField *nome = query.FieldByName("NOME");
    query.Edit();
    // Stored as 14 bare digits before the mask is set. The mask then shows them as 18 characters,
    // with the two points, slash and dash added for display only.
    nome->SetAsString("34567890000113");
    query.Post();
    nome->EditMask = "99.999.999/9999-99;0;_";
    auto *edit = new TDBEdit(&form);
    edit->SetDataSource(&source);
    edit->SetDataField("NOME");
    auto *label = new TDBText(&form);
    label->SetDataSource(&source);
    label->SetDataField("NOME");
    label->SetBounds(10, 40, 200, 20);
    ShowForm();
    EXPECT_EQ(edit->Text(), "34.567.890/0001-13");
    EXPECT_EQ(label->Caption(), "34.567.890/0001-13");

    Focus(edit);
    EXPECT_EQ(edit->Text(), "34567890000113");
    edit->selectAll();
    QTest::keyClicks(edit, "12345678000195");
    // On exit the new digits are stored without punctuation, and edit and label, bound to the same
    // field, both show them masked again.
    Focus(other);
    EXPECT_EQ(nome->AsString(), "12345678000195");
    EXPECT_EQ(edit->Text(), "12.345.678/0001-95");
    EXPECT_EQ(label->Caption(), "12.345.678/0001-95");
}

TEST_F(DBControls, TypingIntoReadOnlyDataSetShowsFieldAgain)
{
    // The query is closed while CachedUpdates changes and opened again, so that it opens under the
    // new setting.
    query.Close();
    query.CachedUpdates = false; // no update object: the query cannot be modified
    query.Open();
    auto *edit = new TDBEdit(&form);
    edit->SetDataSource(&source);
    edit->SetDataField("NOME");
    ShowForm();
    Focus(edit);
    // The dataset refuses to go into edit, so the keystroke is lost and the edit shows the field's
    // value again instead of keeping text that could never be stored.
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(edit->Text(), "Carne");
}

TEST_F(DBControls, NullFieldsShowEmpty)
{
    auto *edit = new TDBEdit(&form);
    edit->SetDataSource(&source);
    edit->SetDataField("NOME");
    auto *text = new TDBText(&form);
    text->SetDataSource(&source);
    text->SetDataField("NOME");
    auto *date = new TDBDateEdit(&form);
    date->SetDataSource(&source);
    date->SetDataField("DATA");
    // Checked on order 1 first, so that the empty date after Next is known to come from the NULL
    // and not from a control that is always empty.
    EXPECT_FALSE(date->IsEmpty());
    query.Next();
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(text->Caption(), "");
    EXPECT_TRUE(date->IsEmpty());
}

struct CheckCase
{
    const char *name;
    double id; // order 1 is stored with FECHADO 1, order 2 with NULL
    bool expectTicked;
    // The code expected in the field after one click and a post. A stored 1 is ticked, so the
    // click writes 0; NULL counts as unticked, so the click writes 1.
    const char *storedAfterClick;
};

// Joins the two seeded orders with the table of cases, so each case runs on freshly prepared rows.
class DBCheckBoxCodes : public DBControls, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(DBCheckBoxCodes, MapsStoredFlagsAndWritesTheOtherCode)
{
    auto *box = new TDBCheckBox(&form);
    box->SetValueChecked("1");
    box->SetValueUnchecked("0");
    box->SetDataSource(&source);
    box->SetDataField("FECHADO");
    ShowForm();
    // An ASSERT, because on the wrong row the expectations below would compare against the other
    // order's flag.
    ASSERT_TRUE(query.Locate("ID", GetParam().id));
    EXPECT_EQ(box->Checked(), GetParam().expectTicked);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    // The click alone opens the edit; the test never calls Edit itself.
    EXPECT_EQ(query.State(), dsEdit);
    query.Post();
    EXPECT_EQ(query.FieldByName("FECHADO")->AsString(), GetParam().storedAfterClick);
}

// The case name becomes the end of the test's name, so it must be unique and hold only characters
// googletest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Flags, DBCheckBoxCodes,
                         ::testing::Values(CheckCase{"TickedAtOne", 1, true, "0"},
                                           CheckCase{"NullIsUnticked", 2, false, "1"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DBControls, RadioGroupShowsItemOfStoredCodeAndWritesCodeOfChosenItem)
{
    auto *radio = TipoRadio();
    ShowForm();
    // Order 1 stores TE, the second entry in the values, hence index 1. Order 2 stores PR, hence
    // index 0 after Next.
    EXPECT_EQ(radio->ItemIndex(), 1);
    query.Next();
    EXPECT_EQ(radio->ItemIndex(), 0);
    ClickItem(*radio, 1);
    // Posts without leaving the group, so the chosen code must reach the field from the click or
    // from the post.
    query.Post();
    EXPECT_EQ(query.FieldByName("TIPO")->AsString(), "TE");
}

// Click handlers read the chosen code from the field: the buttons keep the
// focus, so waiting for the group's exit would leave the field behind.
TEST_F(DBControls, RadioGroupWritesTheChosenCodeBeforeItsClickHandlerRuns)
{
    auto *radio = TipoRadio();
    QStringList seen;
    // Records what the field holds at the moment the handler runs, which tells an early write from
    // a late one.
    radio->OnClick = [&](TObject *) { seen << query.FieldByName("TIPO")->AsString(); };
    ShowForm();
    // This move switches the shown item from TE to PR. If that fired OnClick, seen would begin
    // with PR.
    query.Next();
    ClickItem(*radio, 1);
    EXPECT_EQ(seen, QStringList{"TE"});
    query.Post();
    query.Prior();
    query.Next();
    EXPECT_EQ(query.FieldByName("TIPO")->AsString(), "TE");
    EXPECT_EQ(seen.size(), 1) << "showing another row's code is no choice";
}

TEST_F(DBControls, RadioGroupShowsNoItemForUnknownCode)
{
    // Changes the row directly in the database, so the open query needs the Refresh below to see
    // the code.
    db.exec("UPDATE TELVO.TESTE_PEDIDO SET TIPO = 'XX' WHERE ID = 1");
    query.Refresh();
    auto *radio = new TDBRadioGroup(&form);
    radio->SetItems({"Próprio", "Terceiros"});
    radio->SetValues({"PR", "TE"});
    radio->SetDataSource(&source);
    radio->SetDataField("TIPO");
    // A code outside the values selects nothing, rather than falling back to the first item.
    EXPECT_EQ(radio->ItemIndex(), -1);
    EXPECT_EQ(radio->Value(), "");
}

TEST_F(DBControls, LookupComboShowsListFieldOfKeyAndWritesPickedKey)
{
    // The roles are turned round here: this in-memory dataset holds the record being edited, with
    // a key pointing to order 2, while the orders query supplies the list.
    TClientDataSet main;
    main.FieldDefs->Add("CODIGO_PEDIDO", ftFloat);
    main.CreateDataSet();
    main.Append();
    main.FieldByName("CODIGO_PEDIDO")->SetAsFloat(2);
    main.Post();
    TDataSource mainSource(&main);

    auto *combo = new TDBLookupComboBox(&form);
    combo->SetListSource(&source);
    combo->SetKeyField("ID");
    combo->SetListField("NOME");
    combo->SetDataSource(&mainSource);
    combo->SetDataField("CODIGO_PEDIDO");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->Text(), "") << "order 2 has no name";

    main.Edit();
    // Assigning the field in code is enough for the combo to look up the new key; no post is
    // needed.
    main.FieldByName("CODIGO_PEDIDO")->SetAsFloat(1);
    EXPECT_EQ(combo->Text(), "Carne");

    int closeUps = 0;
    combo->OnCloseUp = [&](TObject *) { ++closeUps; };
    // Starts the list dataset on order 2. Picking index 0 has to take it to order 1, and picking
    // index 1 has to bring it back.
    query.Last();
    // QComboBox emits activated for a user's choice and not for a change made in code, so emitting
    // it stands for a pick without opening the list.
    emit combo->activated(0);
    emit combo->activated(1);
    EXPECT_EQ(closeUps, 2);
    EXPECT_DOUBLE_EQ(main.FieldByName("CODIGO_PEDIDO")->AsFloat(), 2);
    EXPECT_DOUBLE_EQ(query.FieldByName("ID")->AsFloat(), 2) << "the list dataset moves to the picked record";
}

// With no data source, the combo keeps the key itself: 1 finds Carne. Key 7 matches no order, and
// the text must empty instead of keeping the name found before.
TEST_F(DBControls, UnboundLookupComboTakesKeyValue)
{
    auto *combo = new TDBLookupComboBox(&form);
    combo->SetListSource(&source);
    combo->SetKeyField("ID");
    combo->SetListField("NOME");
    combo->SetKeyValue(Variant(1.0));
    EXPECT_EQ(combo->Text(), "Carne");
    combo->SetKeyValue(Variant(7.0));
    EXPECT_EQ(combo->Text(), "");
}

TEST_F(DBControls, DateEditWritesChosenDateAndEmptyAsNull)
{
    auto *date = new TDBDateEdit(&form);
    date->SetDataSource(&source);
    date->SetDataField("DATA");
    ShowForm();
    Focus(date);
    // Setting the date through the Qt method counts as a change by the user, so the dataset goes
    // into edit.
    date->setDate(QDate(2026, 5, 17));
    EXPECT_EQ(query.State(), dsEdit);
    query.Post();
    EXPECT_EQ(query.FieldByName("DATA")->AsDateTime(), TDateTime::FromQDate(QDate(2026, 5, 17)));
    query.Edit();
    // An emptied date must be stored as NULL, not as some zero date.
    date->Clear();
    query.Post();
    EXPECT_TRUE(query.FieldByName("DATA")->IsNull());
}

// The read-only mode of the combo boxes and date edits, set as the
// interface routines set it: the box shows its value but no key, wheel or
// pop-up changes it or its field; editable again, the same keys do.
struct ReadOnlyCase
{
    // Becomes the last part of the test's name.
    const char *name;
    // The control on the form, bound to `source` or listing `list`.
    std::function<QWidget *(TForm &form, TDataSource &source, TDataSource &list)> make;
    const char *field; // nullptr: not bound
};

// Adds an in-memory list of order kinds to the two orders. Order 1 stores TE, the middle of the
// three codes, so both Up and Down have another entry to move to.
class ReadOnlyControls : public DBControls, public ::testing::WithParamInterface<ReadOnlyCase>
{
protected:
    // The order kinds a lookup box offers.
    ReadOnlyControls()
    {
        kinds.FieldDefs->Add("CODIGO", ftString, 2);
        kinds.FieldDefs->Add("NOME", ftString, 20);
        kinds.CreateDataSet();
        for (const char *code : {"PR", "TE", "RS"}) {
            kinds.Append();
            kinds.FieldByName("CODIGO")->SetAsString(code);
            kinds.FieldByName("NOME")->SetAsString(QString(code) + " nome");
            kinds.Post();
        }
    }
    // Deletes the control while kinds and kindsSource still exist. Left to the form, which belongs
    // to a base class, it would be destroyed after them with its list source already gone. If no
    // control was made, deleting the null pointer does nothing.
    ~ReadOnlyControls() override { delete control; }

    // The cases make either combo boxes or date edits, so whatever is not a QComboBox is read as a
    // QDateTimeEdit. A new kind of control needs its own branch here.
    static QString Shown(QWidget *w)
    {
        if (auto *combo = qobject_cast<QComboBox *>(w))
            return combo->currentText();
        return static_cast<QDateTimeEdit *>(w)->text();
    }
    // An unbound control gives an empty text each time, which makes the comparison of stored
    // values hold trivially.
    QString FieldText() const
    {
        return GetParam().field ? query.FieldByName(GetParam().field)->AsString() : "";
    }
    static void Wheel(QWidget *w)
    {
        // An angle delta of -120 is one notch of an ordinary wheel, turned down.
        QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
    }
    // Every way a user changes the value; true when one of them opened a pop-up.
    static bool TryEveryChange(QWidget *w)
    {
        bool popup = false;
        // The first three keys step through values; Alt+Down, F4 and Space are the keys that open
        // a combo box's list.
        for (auto [key, modifiers] : {std::pair{Qt::Key_Down, Qt::NoModifier},
                                      {Qt::Key_PageDown, Qt::NoModifier},
                                      {Qt::Key_Up, Qt::NoModifier},
                                      {Qt::Key_Down, Qt::AltModifier},
                                      {Qt::Key_F4, Qt::NoModifier},
                                      {Qt::Key_Space, Qt::NoModifier}}) {
            QTest::keyClick(w, key, modifiers);
            popup = popup || QApplication::activePopupWidget();
            // Closes a pop-up before the next key, which would otherwise go to the list and not to
            // the box.
            if (QWidget *p = QApplication::activePopupWidget())
                p->close();
        }
        // The letters try the combo boxes' search by typing, the digit tries the date edits.
        QTest::keyClicks(w, "RS1");
        Wheel(w);
        // Aims 6 pixels from the right edge, where the drop-down button sits.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 6, w->height() / 2));
        popup = popup || QApplication::activePopupWidget();
        if (QWidget *p = QApplication::activePopupWidget())
            p->close();
        QApplication::processEvents();
        return popup;
    }

    TClientDataSet kinds;
    // Declared after kinds, so it is built on a finished dataset and is destroyed before it.
    TDataSource kindsSource{&kinds};
    QWidget *control = nullptr;
};

TEST_P(ReadOnlyControls, NoKeyWheelOrPopupChangesTheValue)
{
    // Kept in the member as well, so that the destructor can delete it even when an expectation
    // fails.
    QWidget *w = control = GetParam().make(form, source, kindsSource);
    w->setGeometry(10, 10, 160, 24);
    ShowForm();
    // Set by property name, so one line serves controls that share no interface for it.
    w->setProperty("readOnly", true);
    Focus(w);
    const QString shown = Shown(w);
    const QString stored = FieldText();
    EXPECT_FALSE(TryEveryChange(w)) << "no pop-up opens";
    EXPECT_EQ(Shown(w), shown);
    EXPECT_EQ(FieldText(), stored);
    EXPECT_EQ(query.State(), dsBrowse);
    // The unbound controls have no data link; for those the cast gives null and the check is
    // skipped.
    if (auto *linked = dynamic_cast<TDBLinked *>(w)) {
        EXPECT_TRUE(linked->ReadOnly()) << "the data link is read-only too";
    }

    // The second half guards against a false pass: a control that ignored the keys for some other
    // reason would also get through the first half.
    w->setProperty("readOnly", false);
    Focus(w);
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_NE(Shown(w), shown) << "editable, the same key changes it";
    // For bound controls the new value must also reach the record: the key opens the edit and Post
    // stores a different text.
    if (GetParam().field) {
        EXPECT_EQ(query.State(), dsEdit);
        query.Post();
        EXPECT_NE(FieldText(), stored);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ReadOnlyControls,
    ::testing::Values(ReadOnlyCase{"TComboBox",
                                   [](TForm &form, TDataSource &, TDataSource &) {
                                       auto *c = new TComboBox(&form);
                                       c->SetItems({"SP", "RS", "PR"});
                                       // Starting at SP leaves RS as the next item for the Down
                                       // key of the second half.
                                       c->SetItemIndex(0);
                                       return static_cast<QWidget *>(c);
                                   },
                                   nullptr},
                      ReadOnlyCase{"TDBComboBox",
                                   [](TForm &form, TDataSource &source, TDataSource &) {
                                       auto *c = new TDBComboBox(&form);
                                       // The stored TE is the middle item, so Down moves to RS.
                                       c->SetItems({"PR", "TE", "RS"});
                                       c->SetDataSource(&source);
                                       c->SetDataField("TIPO");
                                       return static_cast<QWidget *>(c);
                                   },
                                   "TIPO"},
                      ReadOnlyCase{"TDBLookupComboBox",
                                   [](TForm &form, TDataSource &source, TDataSource &kinds) {
                                       auto *c = new TDBLookupComboBox(&form);
                                       // Shows NOME but stores CODIGO: for order 1 the box reads
                                       // TE nome while the field keeps TE.
                                       c->SetListSource(&kinds);
                                       c->SetKeyField("CODIGO");
                                       c->SetListField("NOME");
                                       c->SetDataSource(&source);
                                       c->SetDataField("TIPO");
                                       return static_cast<QWidget *>(c);
                                   },
                                   "TIPO"},
                      ReadOnlyCase{"TDateEdit",
                                   [](TForm &form, TDataSource &, TDataSource &) {
                                       auto *d = new TDateEdit(&form);
                                       // Nothing is bound here, so the control needs a date of its
                                       // own to show and step from.
                                       d->SetDate(TDateTime::FromQDate(QDate(2026, 3, 2)));
                                       return static_cast<QWidget *>(d);
                                   },
                                   nullptr},
                      ReadOnlyCase{"TDBDateEdit",
                                   [](TForm &form, TDataSource &source, TDataSource &) {
                                       auto *d = new TDBDateEdit(&form);
                                       d->SetDataSource(&source);
                                       d->SetDataField("DATA");
                                       return static_cast<QWidget *>(d);
                                   },
                                   "DATA"}),
    [](const auto &info) { return std::string(info.param.name); });

// The read-only mode of the data-aware text boxes, set as the interface
// routines set it (the readOnly property) or as a window does (SetReadOnly):
// no key, paste, cut, undo or drop changes the text or its field, and the
// data link is read-only with the box. Editable again, a drop (which does
// not focus the box) reaches the field.
struct ReadOnlyTextCase : casetable::NamedCase
{
    std::function<QWidget *(TForm &form, TDataSource &source)> make;
    // The way the mode is switched is part of the case, so the same test covers the property and
    // the method.
    std::function<void(QWidget *box, bool readOnly)> setReadOnly;
};

class ReadOnlyText : public DBControls, public ::testing::WithParamInterface<ReadOnlyTextCase>
{
protected:
    // A box that is not a QLineEdit is taken for a QTextEdit, which holds for the edits and memos
    // made below.
    static QString Shown(QWidget *w)
    {
        if (auto *line = qobject_cast<QLineEdit *>(w))
            return line->text();
        return static_cast<QTextEdit *>(w)->toPlainText();
    }
    static void TryEveryChange(QWidget *w)
    {
        // Gives Ctrl+V and Shift+Insert something to paste; with an empty clipboard they would
        // pass without proving anything.
        QApplication::clipboard()->setText("colado");
        QTest::keyClicks(w, "xyz");
        // The order matters: Ctrl+A selects the whole text just before Ctrl+X, so a cut that got
        // through would empty the box.
        for (auto [key, modifiers] : {std::pair{Qt::Key_Backspace, Qt::NoModifier},
                                      {Qt::Key_Home, Qt::NoModifier},
                                      {Qt::Key_Delete, Qt::NoModifier},
                                      {Qt::Key_V, Qt::ControlModifier},
                                      {Qt::Key_A, Qt::ControlModifier},
                                      {Qt::Key_X, Qt::ControlModifier},
                                      {Qt::Key_Z, Qt::ControlModifier},
                                      {Qt::Key_Insert, Qt::ShiftModifier}})
            QTest::keyClick(w, key, modifiers);
        QApplication::processEvents();
    }
    QString FieldText() const { return query.FieldByName("NOME")->AsString(); }
};

TEST_P(ReadOnlyText, NoKeyPasteUndoOrDropChangesTheField)
{
    QWidget *w = GetParam().make(form, source);
    w->setGeometry(10, 10, 200, 60);
    auto *linked = dynamic_cast<TDBLinked *>(w);
    // An ASSERT, as the pointer is used from here on.
    ASSERT_NE(linked, nullptr);
    ShowForm();
    GetParam().setReadOnly(w, true);
    EXPECT_TRUE(linked->ReadOnly()) << "the data link is read-only with the box";

    Focus(w);
    TryEveryChange(w);
    // Takes the focus away first, so the drop reaches a box that is not focused and any text
    // wrongly held back would be written by the exit.
    Focus(other);
    DropText(w, "solto");
    EXPECT_EQ(Shown(w), "Carne");
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(FieldText(), "Carne");

    GetParam().setReadOnly(w, false);
    EXPECT_FALSE(linked->ReadOnly());
    // The box does not have the focus, so no exit will follow to write the text; the drop has to
    // open the edit, and Post has to collect the text.
    DropText(w, "Suino ");
    EXPECT_EQ(query.State(), dsEdit) << "editable, a drop edits the record";
    query.Post();
    // Only the start is compared, because the old name may follow the dropped text.
    EXPECT_TRUE(FieldText().startsWith("Suino ")) << FieldText().toStdString();
}

namespace {

// Returned as QWidget so that edits and memos fit the same case table. The form is the parent and
// owns the control.
QWidget *NameEdit(TForm &form, TDataSource &source)
{
    auto *e = new TDBEdit(&form);
    e->SetDataSource(&source);
    e->SetDataField("NOME");
    return e;
}

QWidget *NameMemo(TForm &form, TDataSource &source)
{
    auto *m = new TDBMemo(&form);
    m->SetDataSource(&source);
    m->SetDataField("NOME");
    return m;
}

// The route through the Qt property; the other cases call SetReadOnly on the class itself.
void ByProperty(QWidget *w, bool readOnly)
{
    w->setProperty("readOnly", readOnly);
}

} // namespace

// Two kinds of box times two ways to set the mode. Both ways must lead to the same state of box
// and data link.
INSTANTIATE_TEST_SUITE_P(Classes, ReadOnlyText,
                         ::testing::Values(ReadOnlyTextCase{{"TDBEditByProperty"}, NameEdit, ByProperty},
                                           ReadOnlyTextCase{{"TDBEditBySetReadOnly"},
                                                            NameEdit,
                                                            [](QWidget *w, bool r) {
                                                                static_cast<TDBEdit *>(w)->SetReadOnly(r);
                                                            }},
                                           ReadOnlyTextCase{{"TDBMemoByProperty"}, NameMemo, ByProperty},
                                           ReadOnlyTextCase{{"TDBMemoBySetReadOnly"},
                                                            NameMemo,
                                                            [](QWidget *w, bool r) {
                                                                static_cast<TDBMemo *>(w)->SetReadOnly(r);
                                                            }}),
                         casetable::CaseName);

// Dates typed digit by digit, as into a masked edit: a date that does not
// exist is refused with the message and the date stays as it was.
struct TypedDateCase
{
    const char *name;
    const char *format;
    const char *keys; // then Tab
    // When true, the case expects the message and the old date, and expected is left unset because
    // the test does not read it.
    bool refused;
    QDateTime expected;
};

class TypedDate : public DBControls, public ::testing::WithParamInterface<TypedDateCase>
{
protected:
    // Supplies the answers to message boxes and records their texts, so a refusal can be checked
    // without anyone at the screen.
    ScriptedDialogs dialogs;
};

TEST_P(TypedDate, ImpossibleDateIsRefusedAndTheOldOneKept)
{
    const TypedDateCase &c = GetParam();
    // The 10:30 is there to show that the time survives, even with a format that displays only the
    // date.
    const QDateTime held(QDate(2026, 1, 15), QTime(10, 30));
    auto *picker = new TDateTimePicker(&form);
    picker->setDisplayFormat(c.format);
    picker->SetDateTime(TDateTime::FromQDateTime(held));
    picker->SetBounds(10, 10, 160, 22);
    int changes = 0;
    picker->OnChange = [&](TObject *) { ++changes; };
    ShowForm();
    Focus(picker);
    // Typing has to begin at the day, whichever part the focus has selected.
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    // The answer is queued before the first key, because the message may appear while typing or on
    // Tab. Cases that should pass queue none.
    if (c.refused)
        dialogs.Answer(mrOk);
    QTest::keyClicks(picker, c.keys);
    QTest::keyClick(picker, Qt::Key_Tab);
    QApplication::processEvents();
    if (c.refused) {
        EXPECT_EQ(dialogs.Texts(), QStringList{"Data Inválida!"});
        EXPECT_EQ(picker->dateTime(), held);
        // The text is checked apart from the value: the refused digits must be gone from the
        // display too.
        EXPECT_EQ(picker->text(), held.toString(c.format));
        EXPECT_EQ(changes, 0);
    } else {
        EXPECT_TRUE(dialogs.Texts().isEmpty());
        EXPECT_EQ(picker->dateTime(), c.expected);
        // A whole date typed digit by digit reports one change, not one for each digit or part.
        EXPECT_EQ(changes, 1);
    }
}

// 31022026 fails because February 2026 has 28 days, and 010220262500 because it asks for hour 25.
// In the accepted cases the parts not typed keep their value: 20 turns 15/01/2026 10:30 into
// 20/01/2026 10:30, and 28022026 keeps the hidden 10:30. A typed separator closes a part early, so
// 3/3/2027 8:05 needs no leading zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedDate,
    ::testing::Values(TypedDateCase{"ThirtyFirstOfFebruary", "dd/MM/yyyy", "31022026", true, {}},
                      TypedDateCase{"NinesEverywhere", "dd/MM/yyyy HH:mm", "99/99/9999", true, {}},
                      TypedDateCase{"HourThatDoesNotExist", "dd/MM/yyyy HH:mm", "010220262500", true, {}},
                      TypedDateCase{"WholeDate", "dd/MM/yyyy", "28022026", false,
                                    QDateTime(QDate(2026, 2, 28), QTime(10, 30))},
                      TypedDateCase{"DayOnlyKeepsMonthYearAndHour", "dd/MM/yyyy HH:mm", "20", false,
                                    QDateTime(QDate(2026, 1, 20), QTime(10, 30))},
                      TypedDateCase{"SeparatorsSkipToTheNextPart", "dd/MM/yyyy HH:mm", "3/3/2027 8:05", false,
                                    QDateTime(QDate(2027, 3, 3), QTime(8, 5))}),
    [](const auto &info) { return std::string(info.param.name); });

// Three rounds on one bound date: a refused one, one dropped with Esc and a good one. The first
// two must leave the dataset in browse, so the edit state after the third can only come from that
// round.
TEST_F(DBControls, RefusedTypedDateLeavesTheFieldAndEscDropsTheTyping)
{
    ScriptedDialogs dialogs;
    auto *date = new TDBDateEdit(&form);
    date->setDisplayFormat("dd/MM/yyyy HH:mm");
    date->SetDataSource(&source);
    date->SetDataField("DATA");
    date->SetBounds(10, 10, 160, 22);
    ShowForm();
    const TDateTime stored = query.FieldByName("DATA")->AsDateTime();
    Focus(date);
    date->setSelectedSection(QDateTimeEdit::DaySection);
    dialogs.Answer(mrOk);
    QTest::keyClicks(date, "99/99/9999");
    // Leaves by moving the focus rather than with Tab, so the check must hang on the exit and not
    // on the key.
    Focus(other);
    EXPECT_EQ(dialogs.Texts(), QStringList{"Data Inválida!"});
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.FieldByName("DATA")->AsDateTime(), stored);

    Focus(date);
    date->setSelectedSection(QDateTimeEdit::DaySection);
    // Only day and month are typed, so the date is still unfinished when Esc comes. No answer is
    // queued, as no message is expected.
    QTest::keyClicks(date, "2512");
    QTest::keyClick(date, Qt::Key_Escape);
    Focus(other);
    EXPECT_EQ(query.State(), dsBrowse) << "Esc drops what was typed";

    Focus(date);
    date->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(date, "25122026");
    Focus(other);
    // The exit writes the date into the field but does not post, so the record stays in edit.
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_EQ(query.FieldByName("DATA")->AsDateTime().ToQDateTime(),
              QDateTime(QDate(2026, 12, 25), QTime(0, 0)));
}
