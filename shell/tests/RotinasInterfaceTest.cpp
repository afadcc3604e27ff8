/*
 * Checks the helpers that act on forms, using real controls and, where data is involved, a test
 * database. A control test builds a small tree under a TForm, calls one helper on a control or its
 * container, and reads the state back from the control and in places from the Qt widget beneath
 * it. The database tests share a fixture that registers "Data_Base" with three companies, and the
 * export tests put a grid over its query. Dialogs are answered from a script, so the answers must
 * be queued, in order, before the call that shows them.
 */
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TForm.h"
#include "TDatabase.h"
#include "TDataSource.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct ControlCase
{
    const char *kind;
    bool readOnlyWhenOff; // else disabled
};

// Builds the control named by the case, with the form as owner and the given panel as parent.
TControl *MakeControl(const QString &kind, TForm &form, TWinControl *parent)
{
    if (kind == "TEdit")
        return new TEdit(&form, parent);
    if (kind == "TDBEdit")
        return new TDBEdit(&form, parent);
    if (kind == "TMemo")
        return new TMemo(&form, parent);
    if (kind == "TMaskEdit")
        return new TMaskEdit(&form, parent);
    if (kind == "TButton")
        return new TButton(&form, parent);
    if (kind == "TSpeedButton")
        return new TSpeedButton(&form, parent);
    if (kind == "TCheckBox")
        return new TCheckBox(&form, parent);
    if (kind == "TRadioGroup")
        return new TRadioGroup(&form, parent);
    // Any name not listed above ends up here, so a misspelled kind in the case table would test a
    // label.
    return new TLabel(&form, parent);
}

class Habilita : public ::testing::TestWithParam<ControlCase>
{
};

// The control sits two panels deep while the helper is given the outer one, so the walk has to go
// down into nested containers. A TEdit must stay enabled and become read-only; a TButton must end
// up disabled.
TEST_P(Habilita, SwitchingOffMakesEditsReadOnlyAndDisablesTheRest)
{
    TForm form;
    auto *outer = new TPanel(&form);
    auto *inner = new TPanel(&form, outer);
    TControl *control = MakeControl(GetParam().kind, form, inner);
    HabilitaControles(outer, false);
    EXPECT_EQ(control->Enabled(), GetParam().readOnlyWhenOff) << "nested containers are entered";
    if (GetParam().readOnlyWhenOff) {
        EXPECT_TRUE(control->Widget()->property("readOnly").toBool());
    }
    HabilitaControles(outer, true);
    EXPECT_TRUE(control->Enabled());
    // For a widget without such a property, Qt returns an invalid QVariant, which converts to
    // false, so the check also holds for buttons and boxes.
    EXPECT_FALSE(control->Widget()->property("readOnly").toBool());
}

// TMemo and TMaskEdit take text as well, yet are disabled outright; the read-only treatment is for
// TEdit and TDBEdit.
INSTANTIATE_TEST_SUITE_P(Classes, Habilita,
                         ::testing::Values(ControlCase{"TEdit", true}, ControlCase{"TDBEdit", true},
                                           ControlCase{"TMemo", false}, ControlCase{"TMaskEdit", false},
                                           ControlCase{"TButton", false}, ControlCase{"TSpeedButton", false},
                                           ControlCase{"TCheckBox", false},
                                           ControlCase{"TRadioGroup", false}),
                         [](const auto &info) { return std::string(info.param.kind); });

TEST(Habilita, LeavesOtherControlsAlone)
{
    TForm form;
    auto *panel = new TPanel(&form);
    auto *label = new TLabel(&form, panel);
    HabilitaControles(panel, false);
    EXPECT_TRUE(label->Enabled());
}

// A read-only memo can still be reached with the Tab key, so its text can be scrolled from the
// keyboard, whereas a read-only edit drops out of the tab order. Both stay apart from
// HabilitaControles, which disables a memo.
TEST(ModoEdicao, ReadOnlyMemoKeepsItsTabStopAndEditLosesIt)
{
    TForm form;
    auto *memo = new TMemo(&form);
    auto *edit = new TEdit(&form);
    ModoEdicaoControle(memo, false);
    ModoEdicaoControle(edit, false);
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_TRUE(memo->TabStop());
    EXPECT_EQ(memo->Color(), clMenu);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_FALSE(edit->TabStop());
    EXPECT_TRUE(edit->Enabled());
    ModoEdicaoControle(edit, true);
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_TRUE(edit->TabStop());
    EXPECT_EQ(edit->Color(), clWhite);
}

// The read-only look of the combo boxes and date edits: the menu colour,
// out of the tab order and really read-only, down to the data link; the
// editable look gives all of it back.
struct LookCase
{
    const char *name;
    // A factory, because the control needs a form and that exists only while the test runs.
    std::function<TWinControl *(TForm &form)> make;
};

class ModoEdicaoCombos : public ::testing::TestWithParam<LookCase>
{
};

// Sets the control on a one-record dataset and types into it in both modes. In read-only mode
// neither the field nor the dataset's state may change; in editable mode a single key must open
// the record for editing.
TEST_P(ModoEdicaoCombos, ReadOnlyLookIsARealReadOnlyMode)
{
    TClientDataSet data;
    data.FieldDefs->Add("UF", ftString, 2);
    data.FieldDefs->Add("DATA", ftDateTime);
    data.CreateDataSet();
    data.Append();
    data.FieldByName("UF")->SetAsString("SP");
    data.FieldByName("DATA")->SetAsDateTime(TDateTime::EncodeDate(2026, 3, 2));
    data.Post();
    TDataSource source(&data);
    TClientDataSet ufs;
    ufs.FieldDefs->Add("UF", ftString, 2);
    ufs.CreateDataSet();
    for (const char *uf : {"SP", "RS", "PR"}) {
        ufs.Append();
        ufs.FieldByName("UF")->SetAsString(uf);
        ufs.Post();
    }
    TDataSource ufsSource(&ufs);
    TForm form;
    TWinControl *control = GetParam().make(form);
    // Only the lookup combo takes its choices from a second dataset; the plain one brings its own
    // items.
    if (auto *lookup = dynamic_cast<TDBLookupComboBox *>(control)) {
        lookup->SetListSource(&ufsSource);
        lookup->SetKeyField("UF");
        lookup->SetListField("UF");
    }
    // A cast across to the data-link interface, which the three classes share, so the rest of the
    // test needs no branch for each class.
    auto *linked = dynamic_cast<TDBLinked *>(control);
    ASSERT_NE(linked, nullptr);
    linked->SetDataSource(&source);
    // Both combos are drawn by a QComboBox and are bound to the text field; the date edit gets the
    // date field.
    linked->SetDataField(qobject_cast<QComboBox *>(control->Widget()) ? "UF" : "DATA");
    ShowAndActivate(form);
    const QString stored = linked->Field()->AsString();

    ModoEdicaoControle(control, false);
    EXPECT_EQ(control->Color(), clMenu);
    // The widget paints from its palette, so the colour property alone wouldn't prove what the
    // user sees.
    EXPECT_EQ(control->Widget()->palette().color(QPalette::Base), ToQColor(clMenu));
    EXPECT_FALSE(control->TabStop());
    EXPECT_TRUE(control->Enabled());
    EXPECT_TRUE(linked->ReadOnly());
    // Focus is set directly, since TabStop false only takes the control out of the tab order. The
    // keys below then really reach the widget.
    control->SetFocus();
    QTest::keyClick(control->Widget(), Qt::Key_Down);
    QTest::keyClicks(control->Widget(), "RS");
    EXPECT_EQ(linked->Field()->AsString(), stored);
    // Catches a key that opens the record for editing without changing its text, which the
    // comparison above would miss.
    EXPECT_EQ(data.State(), dsBrowse);

    ModoEdicaoControle(control, true);
    EXPECT_EQ(control->Color(), clWhite);
    EXPECT_TRUE(control->TabStop());
    EXPECT_FALSE(linked->ReadOnly());
    QTest::keyClick(control->Widget(), Qt::Key_Down);
    EXPECT_EQ(data.State(), dsEdit) << "editable again, the key changes the field";
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ModoEdicaoCombos,
    ::testing::Values(
        LookCase{"TDBComboBox",
                 [](TForm &form) {
                     auto *c = new TDBComboBox(&form);
                     c->SetItems({"SP", "RS", "PR"});
                     return static_cast<TWinControl *>(c);
                 }},
        LookCase{"TDBLookupComboBox",
                 [](TForm &form) { return static_cast<TWinControl *>(new TDBLookupComboBox(&form)); }},
        LookCase{"TDBDateEdit",
                 [](TForm &form) { return static_cast<TWinControl *>(new TDBDateEdit(&form)); }}),
    [](const auto &info) { return std::string(info.param.name); });

// HabilitaControles handles a TMaskEdit but this helper passes it by, so the two aren't
// interchangeable.
TEST(ModoEdicao, ActsOnExactClassesOnly)
{
    TForm form;
    auto *masked = new TMaskEdit(&form);
    ModoEdicaoControle(masked, false);
    EXPECT_FALSE(masked->ReadOnly());
}

// The inner panel holds one edit at first and is skipped, while the button beside it is disabled.
// With a second edit in it, the same call enters the panel. A lone control in a panel therefore
// has to be switched by the caller.
TEST(ModoEdicao, ContainerWithASingleControlIsNotEntered)
{
    TForm form;
    auto *outer = new TPanel(&form);
    auto *inner = new TPanel(&form, outer);
    auto *edit = new TEdit(&form, inner);
    auto *button = new TButton(&form, outer);
    ModoEdicaoControles(outer, 0);
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_FALSE(button->Enabled());
    new TEdit(&form, inner);
    ModoEdicaoControles(outer, 0);
    EXPECT_TRUE(edit->ReadOnly());
}

// The edit lies on the second sheet of a page control that itself lies on the second sheet of
// another. A control on a hidden sheet can't take the focus, so both sheets must be brought
// forward first.
TEST(FocaControle, ActivatesTheTabSheetsOnTheWay)
{
    TForm form;
    auto *pages = new TPageControl(&form);
    new TTabSheet(&form, pages);
    auto *second = new TTabSheet(&form, pages);
    auto *innerPages = new TPageControl(&form, second);
    new TTabSheet(&form, innerPages);
    auto *deep = new TTabSheet(&form, innerPages);
    auto *edit = new TEdit(&form, deep);
    ShowAndActivate(form);
    FocaControle(edit);
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_EQ(innerPages->ActivePage(), deep);
    EXPECT_TRUE(edit->Focused());
}

struct MoedaCase
{
    double amount;
    std::int64_t rounded;
};

class Moeda : public ::testing::TestWithParam<MoedaCase>
{
};

// Positive halves go up, so 2.5 gives 3 and 2.4999 gives 2. Negative amounts lose their fraction:
// -2.7 gives -2, where rounding to the nearest would give -3.
TEST_P(Moeda, RoundsHalvesUpAndCutsNegatives)
{
    EXPECT_EQ(ArredondaMoeda(GetParam().amount), GetParam().rounded);
}

INSTANTIATE_TEST_SUITE_P(Amounts, Moeda,
                         ::testing::Values(MoedaCase{2.5, 3}, MoedaCase{2.4999, 2}, MoedaCase{-2.5, -2},
                                           MoedaCase{0, 0}, MoedaCase{0.5, 1}, MoedaCase{-2.7, -2},
                                           MoedaCase{1234.56, 1235}));

struct EstacaoCase
{
    const char *name;
    const char *clientName; // nullptr: unset
    bool usesClient;
};

class Estacao : public ::testing::TestWithParam<EstacaoCase>
{
protected:
    // The environment belongs to the whole process, so the variable is removed even after a failed
    // case; otherwise later tests would inherit it.
    ~Estacao() override { qunsetenv("ClientName"); }
};

TEST_P(Estacao, UsesTheClientNameOnlyWhenItIsARealOne)
{
    const EstacaoCase &c = GetParam();
    if (c.clientName)
        qputenv("ClientName", QByteArray(c.clientName));
    else
        qunsetenv("ClientName");
    // Without a usable client name, the machine's own name is expected, cut to 15 characters. Both
    // come in capitals.
    const QString expected = c.usesClient ? QString::fromUtf8(c.clientName).toUpper()
                                          : QSysInfo::machineHostName().left(15).toUpper();
    EXPECT_EQ(NomeEstacao(), expected);
}

// "abc" is too short, "caix?01" holds a question mark and four blanks hold no name; "Console" and
// the font name are refused as whole values. Each of these has to fall back to the machine's name.
INSTANTIATE_TEST_SUITE_P(
    Names, Estacao,
    ::testing::Values(EstacaoCase{"Real", "caixa01", true}, EstacaoCase{"Unset", nullptr, false},
                      EstacaoCase{"ThreeCharacters", "abc", false}, EstacaoCase{"Console", "Console", false},
                      EstacaoCase{"Font", "MS Sans Serif", false}, EstacaoCase{"Question", "caix?01", false},
                      EstacaoCase{"Blank", "    ", false}),
    [](const auto &info) { return std::string(info.param.name); });

// "Data_Base" over a fresh stand-in database with one query of test rows.
class WithDatabase : public ::testing::Test
{
protected:
    WithDatabase()
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        query.DatabaseName = QStringLiteral("Data_Base");
        query.SQL->SetText(
            "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM TELVO_FIS.EMPRESA ORDER BY CODIGO_EMPRESA");
        // With the ORDER BY in the query, record n is company n, which the position test relies
        // on.
        for (int i = 1; i <= 3; ++i)
            db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", testdb::num(i)},
                                            {"RAZAO_SOCIAL", testdb::text("Empresa " + std::to_string(i))}});
    }

    // The order of these members matters: the query is destroyed first, then the database it is
    // opened on, then the test server behind both.
    testdb::TestDatabase db;
    TDatabase database;
    TQuery query;
};

// Walks one record through its states. Being in edit mode isn't a change, and neither is assigning
// the text already there; a different value is. A null or closed dataset answers false.
TEST_F(WithDatabase, RegistroAlteradoFollowsTheRecordsState)
{
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&query)) << "closed";
    query.CachedUpdates = true;
    query.Open();
    EXPECT_FALSE(RegistroAlterado(&query)) << "browsing";
    query.Edit();
    EXPECT_FALSE(RegistroAlterado(&query)) << "edit without change";
    query.FieldByName("RAZAO_SOCIAL")->SetAsString("Empresa 1");
    EXPECT_FALSE(RegistroAlterado(&query)) << "same text assigned";
    query.FieldByName("RAZAO_SOCIAL")->SetAsString("Outra");
    EXPECT_TRUE(RegistroAlterado(&query));
    query.Cancel();
    // Fills a field as part of the insert itself, so a new record counts as changed before the
    // user has typed anything.
    query.AfterInsert = [](TDataSet *ds) { ds->FieldByName("CODIGO_EMPRESA")->SetAsInteger(9); };
    query.Insert();
    EXPECT_TRUE(RegistroAlterado(&query)) << "defaults filled after insert";
}

TEST_F(WithDatabase, AtualizaMantendoPosicaoReturnsToTheSameRecord)
{
    query.Open();
    query.Next();
    TQuery *q = &query;
    // Changes the row behind the open query's back, so the new name can only appear if the data
    // was read again.
    db.exec("UPDATE TELVO_FIS.EMPRESA SET RAZAO_SOCIAL = 'Nova' WHERE CODIGO_EMPRESA = 2");
    AtualizaMantendoPosicao(q);
    EXPECT_EQ(query.RecNo(), 2);
    EXPECT_EQ(query.FieldByName("RAZAO_SOCIAL")->AsString(), "Nova");
}

// One box sits directly on the group and the other in a panel within it, so saving and loading
// both have to go down the tree. The second save has the opposite ticks of the first and must
// replace its row instead of adding another.
TEST_F(WithDatabase, PreferencesSavedTwiceKeepOneRowAndLoadBack)
{
    TForm form;
    auto *group = new TGroupBox(&form);
    auto *panel = new TPanel(&form, group);
    auto *pendentes = new TCheckBox(&form, group);
    pendentes->SetName("CB_Pendentes");
    auto *fechados = new TCheckBox(&form, panel);
    fechados->SetName("CB_Fechados");
    pendentes->SetChecked(true);
    SalvaPreferencias("F_Teste", group);
    fechados->SetChecked(true);
    pendentes->SetChecked(false);
    SalvaPreferencias("F_Teste", group);
    EXPECT_EQ(db.count("TELVO.PREFERENCIA_USUARIO"), 1);

    // Both boxes are set against the saved state, so the load has to change each of them.
    pendentes->SetChecked(true);
    fechados->SetChecked(false);
    CarregaPreferencias("F_Teste", group);
    EXPECT_FALSE(pendentes->Checked());
    EXPECT_TRUE(fechados->Checked());
    // The settings pass through a text file named after the window, with one section per box; the
    // control's name is the key, so renaming a box loses its stored tick.
    QFile file(QDir(PastaTemporaria()).filePath("F_Teste.INI"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("[CB_Fechados]\r\nChecked=True"));
}

TEST_F(WithDatabase, PreferencesSavedInsideTheCallersTransactionAreLeftToTheCaller)
{
    TForm form;
    auto *group = new TGroupBox(&form);
    auto *box = new TCheckBox(&form, group);
    box->SetName("CB_Pendentes");
    database.StartTransaction();
    SalvaPreferencias("F_Teste", group);
    EXPECT_TRUE(database.InTransaction()) << "the caller's transaction stays open";
    EXPECT_EQ(db.count("TELVO.PREFERENCIA_USUARIO"), 1);
    // The row disappears with the caller's rollback, which proves that the save joined the open
    // transaction and didn't commit it.
    database.Rollback();
    EXPECT_EQ(db.count("TELVO.PREFERENCIA_USUARIO"), 0);
}

TEST_F(WithDatabase, LoadingWithoutAStoredRowLeavesTheBoxesAsTheyWere)
{
    TForm form;
    auto *group = new TGroupBox(&form);
    auto *box = new TCheckBox(&form, group);
    box->SetName("CB_Periodo");
    // Ticked beforehand, so a load that cleared boxes for lack of a row would be noticed.
    box->SetChecked(true);
    CarregaPreferencias("F_SemPreferencia", group);
    EXPECT_TRUE(box->Checked());
}

// The window name becomes a file name, so one with a path separator must be refused, and before
// any row is stored.
TEST_F(WithDatabase, PreferencesRefuseAWindowNameThatIsAPath)
{
    TForm form;
    auto *group = new TGroupBox(&form);
    EXPECT_THROW(CarregaPreferencias("../fora", group), Exception);
    EXPECT_THROW(SalvaPreferencias("a/b", group), Exception);
    EXPECT_EQ(db.count("TELVO.PREFERENCIA_USUARIO"), 0);
}

// Puts a two-column grid over the open query. The base class is built first, which makes the query
// ready for the source, and the form is declared ahead of the grid and view because their
// initialisers use it.
class Export : public WithDatabase
{
protected:
    Export()
    {
        query.Open();
        view->SetDataSource(&source);
        view->CreateColumn()->SetFieldName("CODIGO_EMPRESA");
        view->CreateColumn()->SetFieldName("RAZAO_SOCIAL");
    }

    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    TDataSource source{&query};
    TForm form;
    TcxGrid *grid = new TcxGrid(&form);
    TcxGridDBTableView *view = new TcxGridDBTableView(grid, &form);
};

TEST_F(Export, WritesTheChosenSpreadsheetAndSaysSo)
{
    // The extension is matched without regard to case. Each round needs two answers: the chosen
    // file and then the closing message.
    for (const char *name : {"dados.xlsx", "dados.XLS"}) {
        const QString path = folder.filePath(name);
        dialogs.AnswerFile(path).Answer(mrOk);
        ExportaGrid(grid);
        EXPECT_TRUE(QFile::exists(path)) << name;
    }
    EXPECT_EQ(dialogs.Texts(),
              QStringList({"Exportação do grid concluída.", "Exportação do grid concluída."}));
}

TEST_F(Export, RefusesAnUnsupportedExtensionAndWritesNothing)
{
    const QString path = folder.filePath("dados.csv");
    // Only the file choice is scripted: the refusal comes as an exception, with no message box.
    dialogs.AnswerFile(path);
    try {
        ExportaGrid(grid);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Extensão de arquivo não suportada!");
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Export, CancelOrRefusingToReplaceWritesNothing)
{
    // No file name stands for a cancelled dialog, after which nothing more may be asked or said.
    dialogs.AnswerFile(std::nullopt);
    ExportaGrid(grid);
    const QString path = folder.filePath("existe.xlsx");
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("antigo");
    existing.close();
    dialogs.AnswerFile(path).Answer(mrNo);
    ExportaGrid(grid);
    // A single text over both calls: the cancelled one was silent, and the declined one asked its
    // question but didn't report a finished export.
    EXPECT_EQ(dialogs.Texts(), QStringList({"Arquivo já existe. Deseja substituí-lo?"}));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "antigo");
}

// Plain and Latin-1 characters as they are, the code page's own above 0x7F
// at their bytes, anything else a question mark; one byte for each.
TEST(ToAnsi, WritesTheCodePagesBytesAndAQuestionMarkForTheRest)
{
    EXPECT_EQ(ToAnsi(QString()), QByteArray());
    // ç and ú keep their Latin-1 bytes E7 and FA. The euro sign and the long dash lie far above
    // 0xFF in Unicode but have bytes 80 and 97 in the Windows code page. U+4E00 has none and
    // becomes "?", so eight characters give eight bytes.
    EXPECT_EQ(ToAnsi(QStringLiteral("Açú \u20AC\u2014\u4E00x")), QByteArray("A\xE7\xFA \x80\x97?x"));
}

} // namespace
