/*
 * Checks how data-bound controls show a field and write it back, against two orders in a test
 * table. A control reaches its field through a data source and a field name; moving the query's
 * current record changes what it shows, and a change by the user puts the dataset into edit. Typed
 * text stays in the edit until the focus leaves it or the dataset is posted, while a radio choice
 * goes to the field at once. The shared fixture supplies the rows, the open query and a spare edit
 * to move the focus to.
 */
#include "DBCtrls.h"
#include "DBFixture.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TClientDataSet.h"
#include "TField.h"

#include <QRadioButton>
#include <QTest>

namespace {

// Collects what reaches the application's error handler.
class ErrorCatcher
{
public:
    // Installs itself as the application's one error handler, so only one catcher can be in use at
    // a time.
    ErrorCatcher()
    {
        Application.OnException = [this](TObject *, const std::exception &e) {
            Messages << QString::fromUtf8(e.what());
        };
    }
    // The handler captures this object, so it must be taken out before the object goes; a later
    // error would otherwise call into a dead catcher.
    ~ErrorCatcher() { Application.OnException = nullptr; }
    QStringList Messages;
};

} // namespace

// Order 1 has its fields filled in, and order 2 has NULL for name, closed flag and date, so a test
// gets from values to empties with one query.Next(). Tests bind their controls first and then call
// ShowForm when they need focus or mouse input.
class DBControls : public DBFixture
{
protected:
    DBControls()
    {
        AddOrder(1, "Carne", 1234.5, 1, "TE");
        AddOrder(2, "Frango", 10, 0, "PR");
        // Runs before OpenOrders so that the query already reads the NULLs when it opens.
        db.exec("UPDATE TELVO.TESTE_PEDIDO SET NOME = NULL, FECHADO = NULL, DATA = NULL WHERE ID = 2");
        OpenOrders();
        other = new TEdit(&form);
        other->SetBounds(10, 300, 100, 22);
    }

    // Moves the focus as the Tab key would and then runs pending events, so that what the focus
    // change triggers is done before the test looks.
    void Focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // The order's kind as two radio items.
    TDBRadioGroup *TipoRadio()
    {
        auto *radio = new TDBRadioGroup(&form);
        radio->SetItems({"Próprio", "Terceiros"});
        radio->SetValues({"PR", "TE"});
        radio->SetDataSource(&source);
        radio->SetDataField("TIPO");
        radio->SetBounds(10, 10, 200, 80);
        return radio;
    }

    // Clicks near the left edge, at half height, where the radio mark is; the middle of a wide
    // button may lie outside its clickable part. A failed ASSERT_GT returns from this helper only,
    // and the calling test goes on.
    static void ClickItem(TRadioGroup &radio, int index)
    {
        const auto buttons = radio.findChildren<QRadioButton *>();
        ASSERT_GT(buttons.size(), index);
        QTest::mouseClick(buttons[index], Qt::LeftButton, {}, QPoint(5, buttons[index]->height() / 2));
    }

    TEdit *other = nullptr;
};

TEST_F(DBControls, EditShowsDisplayFormatAndEditFormatWhileFocused)
{
    TField *valor = query.FieldByName("VALOR");
    valor->DisplayFormat = "#,0.00";
    valor->EditFormat = "0.00";
    auto *edit = new TDBEdit(&form);
    edit->SetDataSource(&source);
    edit->SetDataField("VALOR");
    ShowForm();
    // The value 1234.5 shows with thousands and decimal marks through DisplayFormat. With the
    // focus it changes to the plain EditFormat, and the next record's 10 then appears as "10,00"
    // because the edit is still focused.
    EXPECT_EQ(edit->Text(), "1.234,50");
    Focus(edit);
    EXPECT_EQ(edit->Text(), "1234,50");
    query.Next();
    EXPECT_EQ(edit->Text(), "10,00");
}

TEST_F(DBControls, EditPostsTypedTextIntoFieldOnExitThroughOnSetText)
{
    TField *nome = query.FieldByName("NOME");
    QStringList received;
    // The handler takes over the storing of the text, so it has to call SetAsString itself. It
    // receives the text as typed and stores it in upper case, and the edit then shows the stored
    // form.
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
    Focus(other);
    EXPECT_EQ(received, QStringList{"bovino"});
    EXPECT_EQ(nome->AsString(), "BOVINO");
    EXPECT_EQ(edit->Text(), "BOVINO");
}

TEST_F(DBControls, EditTextReachesFieldThroughDataSetPost)
{
    auto *edit = new TDBEdit(&form);
    edit->SetDataSource(&source);
    edit->SetDataField("NOME");
    ShowForm();
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "Suino");
    // The focus is still in the edit, so it is the post that has to collect the pending text
    // before the record is stored.
    query.Post();
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Suino");
    // The post goes into the query's cache of updates, where it is still waiting to be applied.
    EXPECT_TRUE(query.UpdatesPending());
}

TEST_F(DBControls, RefusedTextOnExitKeepsTextAndFocusAndLeavesField)
{
    ErrorCatcher errors;
    auto *edit = new TDBEdit(&form);
    edit->SetDataSource(&source);
    edit->SetDataField("VALOR");
    ShowForm();
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "abc");
    // Leaving the edit tries to store "abc" in a number field. The error reaches the application's
    // handler once, the field keeps 1234.5, and the focus comes back to the edit with the wrong
    // text still there for the user to correct.
    Focus(other);
    QApplication::processEvents();
    ASSERT_EQ(errors.Messages.size(), 1);
    EXPECT_DOUBLE_EQ(query.FieldByName("VALOR")->AsFloat(), 1234.5);
    EXPECT_EQ(edit->Text(), "abc");
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_THROW(query.Post(), std::exception) << "the pending text still refuses the post";
}

TEST_F(DBControls, TypingIntoReadOnlyDataSetShowsFieldAgain)
{
    query.Close();
    query.CachedUpdates = false; // no update object: the query cannot be modified
    query.Open();
    auto *edit = new TDBEdit(&form);
    edit->SetDataSource(&source);
    edit->SetDataField("NOME");
    ShowForm();
    Focus(edit);
    QTest::keyClicks(edit, "x");
    // The keystroke could not open an edit, so the dataset stays in browse and the edit shows the
    // field's text instead of keeping the "x".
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
    // Order 1 has a date; checking it first proves that the empty state after query.Next() comes
    // from the NULL and not from a control that was never filled.
    EXPECT_FALSE(date->IsEmpty());
    query.Next();
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(text->Caption(), "");
    EXPECT_TRUE(date->IsEmpty());
}

// One order, the tick it must show and the code one click must store: 1 shows ticked and becomes
// "0", while NULL shows unticked and becomes "1".
struct CheckCase
{
    const char *name;
    double id; // order 1 is stored with FECHADO 1, order 2 with NULL
    bool expectTicked;
    const char *storedAfterClick;
};

// Takes the parameter through WithParamInterface, because the fixture already derives from the
// test base class and TestWithParam would bring that in a second time.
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
    // Moves to the order under test; stopping here on failure keeps the click from changing
    // another row.
    ASSERT_TRUE(query.Locate("ID", GetParam().id));
    EXPECT_EQ(box->Checked(), GetParam().expectTicked);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(query.State(), dsEdit);
    query.Post();
    EXPECT_EQ(query.FieldByName("FECHADO")->AsString(), GetParam().storedAfterClick);
}

INSTANTIATE_TEST_SUITE_P(Flags, DBCheckBoxCodes,
                         ::testing::Values(CheckCase{"TickedAtOne", 1, true, "0"},
                                           CheckCase{"NullIsUnticked", 2, false, "1"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DBControls, RadioGroupShowsItemOfStoredCodeAndWritesCodeOfChosenItem)
{
    auto *radio = TipoRadio();
    ShowForm();
    // Order 1 stores "TE", the second of the values, so item 1 is chosen; order 2 stores "PR" and
    // gives item 0.
    EXPECT_EQ(radio->ItemIndex(), 1);
    query.Next();
    EXPECT_EQ(radio->ItemIndex(), 0);
    ClickItem(*radio, 1);
    query.Post();
    EXPECT_EQ(query.FieldByName("TIPO")->AsString(), "TE");
}

// Click handlers read the chosen code from the field: the buttons keep the
// focus, so waiting for the group's exit would leave the field behind.
TEST_F(DBControls, RadioGroupWritesTheChosenCodeBeforeItsClickHandlerRuns)
{
    auto *radio = TipoRadio();
    QStringList seen;
    radio->OnClick = [&](TObject *) { seen << query.FieldByName("TIPO")->AsString(); };
    ShowForm();
    query.Next();
    ClickItem(*radio, 1);
    EXPECT_EQ(seen, QStringList{"TE"});
    query.Post();
    // Goes to the other row and back, so the group shows a different item twice without a user's
    // choice; `seen` must not grow.
    query.Prior();
    query.Next();
    EXPECT_EQ(query.FieldByName("TIPO")->AsString(), "TE");
    EXPECT_EQ(seen.size(), 1) << "showing another row's code is no choice";
}

TEST_F(DBControls, RadioGroupShowsNoItemForUnknownCode)
{
    db.exec("UPDATE TELVO.TESTE_PEDIDO SET TIPO = 'XX' WHERE ID = 1");
    // The row was changed behind the open query, so it must be read again before the group is
    // bound to it.
    query.Refresh();
    auto *radio = new TDBRadioGroup(&form);
    radio->SetItems({"Próprio", "Terceiros"});
    radio->SetValues({"PR", "TE"});
    radio->SetDataSource(&source);
    radio->SetDataField("TIPO");
    // A code that is in none of the values leaves no item chosen rather than falling back to the
    // first one.
    EXPECT_EQ(radio->ItemIndex(), -1);
    EXPECT_EQ(radio->Value(), "");
}

TEST_F(DBControls, LookupComboShowsListFieldOfKeyAndWritesPickedKey)
{
    // The combo works with two datasets: this one holds the chosen key in a single record, and the
    // orders query supplies the list of keys and names.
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
    main.FieldByName("CODIGO_PEDIDO")->SetAsFloat(1);
    EXPECT_EQ(combo->Text(), "Carne");

    int closeUps = 0;
    combo->OnCloseUp = [&](TObject *) { ++closeUps; };
    // Puts the list dataset on order 2 first. Picking entry 0 then has to move it to order 1 and
    // entry 1 back to order 2, so both datasets end on key 2. The signals are emitted directly, in
    // place of a user opening the list, and each pick reports one close-up.
    query.Last();
    emit combo->activated(0);
    emit combo->activated(1);
    EXPECT_EQ(closeUps, 2);
    EXPECT_DOUBLE_EQ(main.FieldByName("CODIGO_PEDIDO")->AsFloat(), 2);
    EXPECT_DOUBLE_EQ(query.FieldByName("ID")->AsFloat(), 2) << "the list dataset moves to the picked record";
}

TEST_F(DBControls, UnboundLookupComboTakesKeyValue)
{
    auto *combo = new TDBLookupComboBox(&form);
    combo->SetListSource(&source);
    combo->SetKeyField("ID");
    combo->SetListField("NOME");
    combo->SetKeyValue(Variant(1.0));
    EXPECT_EQ(combo->Text(), "Carne");
    // No order has the key 7, so the text is cleared instead of keeping the name of the key before
    // it.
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
    date->setDate(QDate(2026, 5, 17));
    // A date set on the focused control opens the edit by itself; the test did not call
    // query.Edit().
    EXPECT_EQ(query.State(), dsEdit);
    query.Post();
    EXPECT_EQ(query.FieldByName("DATA")->AsDateTime(), TDateTime::FromQDate(QDate(2026, 5, 17)));
    query.Edit();
    // Clearing the control stores NULL in the field, not a zero date.
    date->Clear();
    query.Post();
    EXPECT_TRUE(query.FieldByName("DATA")->IsNull());
}
