/*
 * Opens record windows from a list window and checks what reaches the test table, which state the
 * dataset is left in and which questions were asked. Most tests show the list, queue a script step
 * and dialog answers, and then click a list button. The step runs inside the modal record window,
 * so it has to be queued before the click, and the expectations after the click see the finished
 * result. Some tests call the record window's methods directly instead, and three suites repeat
 * one scenario over a table of cases.
 */
#include "WindowFixture.h"

#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "TApplication.h"
#include "Translation.h"

#include <QApplication>
#include <QTest>

namespace {

using RecordWindow = WindowFixture;

TEST_F(RecordWindow, NewRecordSavedAndCommittedWithCtrlS)
{
    TF_TesteLista &l = ShowList();
    ModalScript script;
    script.Then([&](TForm &) {
        TypeInto(l.Detalhe->E_Nome, "NOVO");
        PressKey(Qt::Key_S, Qt::ControlModifier);
    });
    l.B_Novo->Click();
    // The list's key counter starts at 100 and is raised before use, so the first new record is
    // stored under 101.
    EXPECT_EQ(Nome(101), "NOVO");
    EXPECT_FALSE(database.InTransaction());
    EXPECT_EQ(l.MainTable->State(), dsBrowse);
    EXPECT_FALSE(l.MainTable->UpdatesPending());
}

TEST_F(RecordWindow, CallersTransactionIsCommittedBySave)
{
    TF_TesteLista &l = ShowList();
    // The record is started on the dataset itself, not through the list's button, so the record
    // window must be handed its table before Grava() can work on it.
    l.MainTable->Insert();
    l.MainTable->FieldByName("NOME")->SetAsString("X");
    l.Detalhe->MainTable = l.MainTable;
    database.StartTransaction();
    l.Detalhe->Grava();
    EXPECT_FALSE(database.InTransaction());
    database.Rollback(); // nothing left to undo
    // The row outliving the rollback above shows that Grava() really committed the transaction
    // opened by the caller.
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), 1);
}

TEST_F(RecordWindow, FailedSaveRollsBackReturnsToEditAndRaises)
{
    // ID 101 is the key the next new record gets (100 + 1), so the primary key refuses the insert.
    AddItem(101, "EXISTE");
    TF_TesteLista &l = ShowList();
    l.UltimoId = 100; // the next new record collides with the stored one
    l.MainTable->Append();
    l.MainTable->FieldByName("NOME")->SetAsString("DUPLICADO");
    l.Detalhe->MainTable = l.MainTable;
    EXPECT_THROW(l.Detalhe->Grava(), std::exception);
    EXPECT_FALSE(database.InTransaction());
    // The record was started with Append(), yet after the failure it is expected in dsEdit, with
    // the typed name still there for another try.
    EXPECT_EQ(l.MainTable->State(), dsEdit);
    EXPECT_EQ(l.MainTable->FieldByName("NOME")->AsString(), "DUPLICADO");
    EXPECT_EQ(Nome(101), "EXISTE");
}

TEST_F(RecordWindow, BeforePostAbortKeepsWindowAndInput)
{
    TF_TesteLista &l = ShowList();
    // Only ID is filled on a new record and the step types only NOME, so VALOR is still null and
    // the post is aborted.
    l.MainTable->BeforePost = [](TDataSet *d) {
        if (d->FieldByName("VALOR")->IsNull())
            Abort();
    };
    ModalScript script;
    script.Then([&](TForm &form) {
        TypeInto(l.Detalhe->E_Nome, "SEM VALOR");
        EXPECT_THROW(l.Detalhe->B_Grava->Click(), EAbort);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(l.MainTable->State(), dsInsert);
        EXPECT_EQ(l.Detalhe->E_Nome->Text(), "SEM VALOR");
        l.MainTable->BeforePost = nullptr;
        // The answer must be queued before Close(), which asks whether to save; No discards the
        // record, hence the count of 0 at the end.
        dialogs.Answer(mrNo);
        form.Close();
    });
    l.B_Novo->Click();
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), 0);
}

// Another user changed the record after the list read it: the save writes
// nothing, says so and keeps the window and the typing; reopened, it saves.
TEST_F(RecordWindow, StaleSaveIsRefusedAndKeepsTheWindowAndTheInput)
{
    AddItem(1, "UM");
    db.addUser("OUTRO", "outra");
    TF_TesteLista &l = ShowList();
    // ModifySQL finds the row by ID alone, which would still match after the other user's update.
    // With WhereChanged set, the save is expected to be refused instead.
    l.UPD_MainTable->WhereChanged = true;
    // This has to come after ShowList(): the list then holds VALOR 0 while the table holds 7.
    db.connect("OUTRO", "outra")->prepare("UPDATE TELVO.TESTE_ITEM SET VALOR = 7")->execute();
    // Answers are used in order: OK for the notice about the other user, then No for the save
    // question that Close() brings up.
    dialogs.Answer(mrOk).Answer(mrNo);
    ModalScript script;
    script.Then([&](TForm &form) {
        TypeInto(l.Detalhe->E_Nome, "MEU");
        EXPECT_THROW(l.Detalhe->B_Grava->Click(), EAbort);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(l.MainTable->State(), dsEdit);
        EXPECT_EQ(l.Detalhe->E_Nome->Text(), "MEU");
        form.Close();
    });
    l.B_Altera->Click();
    EXPECT_EQ(dialogs.Texts(), QStringList({"O registro foi alterado por outro usuário. Reabra-o.",
                                            "Dados alterados. Deseja gravar o registro?"}));
    EXPECT_EQ(Nome(1), "UM");
    EXPECT_FALSE(database.InTransaction());

    // Reading the rows again brings VALOR 7 into the dataset, so the second save no longer starts
    // from the outdated 0.
    l.MainTable->Close();
    l.MainTable->Open();
    script.Then([&](TForm &) {
        TypeInto(l.Detalhe->E_Nome, "MEU");
        l.Detalhe->B_Grava->Click();
    });
    l.B_Altera->Click();
    EXPECT_EQ(Nome(1), "MEU");
    // The update writes VALOR back from the dataset along with NOME, so 7 here proves that the
    // other user's change was not overwritten.
    EXPECT_EQ(db.value("SELECT VALOR FROM TELVO.TESTE_ITEM").number, 7);
}

TEST_F(RecordWindow, NewButtonWithFailingExitCheckSavesNothing)
{
    TF_TesteLista &l = ShowList();
    // OK answers the "Nome inválido" warning from the exit check, and No the save question on
    // closing.
    dialogs.Answer(mrOk).Answer(mrNo);
    ModalScript script;
    script.Then([&](TForm &form) {
        TypeInto(l.Detalhe->E_Nome, "ERRO");
        EXPECT_THROW(l.Detalhe->B_Novo->Click(), EAbort);
        EXPECT_TRUE(l.Detalhe->E_Nome->Focused());
        // Preparacoes counts the runs of FormShow. It stays at 1 because the aborted click never
        // got as far as preparing another record.
        EXPECT_EQ(l.Detalhe->Preparacoes, 1);
        TypeInto(l.Detalhe->E_Nome, "CORRIGIDO"); // the close runs the check again
        form.Close();
    });
    l.B_Novo->Click();
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), 0);
    EXPECT_EQ(dialogs.Texts().first(), "Nome inválido");
}

TEST_F(RecordWindow, NewButtonSavesAndStartsAnotherRecord)
{
    TF_TesteLista &l = ShowList();
    ModalScript script;
    script.Then([&](TForm &form) {
        TypeInto(l.Detalhe->E_Nome, "PRIMEIRO");
        l.Detalhe->B_Novo->Click();
        EXPECT_EQ(l.MainTable->State(), dsInsert);
        // One run for the opening and one for the record that B_Novo started after saving the
        // first.
        EXPECT_EQ(l.Detalhe->Preparacoes, 2);
        dialogs.Answer(mrNo); // the new record holds its key: the close asks
        form.Close();
    });
    l.B_Novo->Click();
    EXPECT_EQ(Nome(101), "PRIMEIRO");
    // The second record was given a key of its own but was dropped by the No on closing, so only
    // PRIMEIRO is stored.
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), 1);
}

// One answer to the save question, with whether the window then stays open and how many rows are
// stored in the end.
struct CloseCase
{
    const char *name;
    int answer;
    bool staysOpen;
    int rows;
};

class CloseQuestion : public WindowFixture, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(CloseQuestion, EscAsksAboutTypedRecord)
{
    const CloseCase &c = GetParam();
    TF_TesteLista &l = ShowList();
    dialogs.Answer(c.answer);
    // If the first answer keeps the window open, the form.Close() in the step asks again and needs
    // its own answer. No is used, so the row count still reflects the first one.
    if (c.staysOpen)
        dialogs.Answer(mrNo);
    ModalScript script;
    script.Then([&](TForm &form) {
        TypeInto(l.Detalhe->E_Nome, "DIGITADO");
        PressKey(Qt::Key_Escape);
        // Lets the events queued by the key run before the window's visibility is read.
        ProcessPending();
        EXPECT_EQ(form.isVisible(), c.staysOpen);
        if (form.isVisible())
            form.Close();
    });
    l.B_Novo->Click();
    EXPECT_EQ(dialogs.Texts().first(), "Dados alterados. Deseja gravar o registro?");
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), c.rows);
    EXPECT_EQ(l.MainTable->State(), dsBrowse);
}

// The last argument turns each case's name into the end of the test name, as in
// Answers/CloseQuestion.EscAsksAboutTypedRecord/Yes, so names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestion,
                         ::testing::Values(CloseCase{"Yes", mrYes, false, 1}, CloseCase{"No", mrNo, false, 0},
                                           CloseCase{"Cancel", mrCancel, true, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// A value for the update right and whether the record window must then open read-only.
struct RightCase
{
    const char *name;
    std::optional<int> noUpdate;
    bool readOnly;
};

class UpdateRight : public WindowFixture, public ::testing::WithParamInterface<RightCase>
{
};

// Only the value 1 locks the window: null and 2 both leave saving enabled. The exit controls stay
// enabled in every case, so the window can be left.
TEST_P(UpdateRight, OnlyExactlyOneOpensReadOnly)
{
    AddItem(1, "UM");
    Rights(std::nullopt, GetParam().noUpdate, std::nullopt);
    TF_TesteLista &l = ShowList();
    // A button added at run time shows that the locking also reaches speed buttons that the window
    // class has no member for.
    TSpeedButton *extra = new TSpeedButton(l.Detalhe, l.Detalhe->ToolBar1); // exactly a speed button
    ModalScript script;
    script.Then([&](TForm &form) {
        const bool ro = GetParam().readOnly;
        EXPECT_EQ(l.Detalhe->B_Grava->Enabled(), !ro);
        EXPECT_EQ(l.Detalhe->B_Novo->Enabled(), !ro);
        EXPECT_EQ(extra->Enabled(), !ro);
        EXPECT_EQ(l.Detalhe->Grava1->Enabled(), !ro);
        EXPECT_EQ(l.Detalhe->Adiciona1->Enabled(), !ro);
        EXPECT_EQ(l.Detalhe->G_Itens->ReadOnly(), ro);
        EXPECT_TRUE(l.Detalhe->B_Sair->Enabled());
        EXPECT_TRUE(l.Detalhe->Sair1->Enabled());
        EXPECT_FALSE(l.Detalhe->E_Nome->TDBLinked::ReadOnly());
        TypeInto(l.Detalhe->E_Nome, "MUDADO");
        // A locked window is expected to close without a question, so an answer is queued only for
        // the editable cases.
        if (!ro)
            dialogs.Answer(mrNo);
        form.Close();
    });
    l.B_Altera->Click();
    EXPECT_EQ(Nome(1), "UM");
    // The dataset is checked as well as the table, because the typed MUDADO must not linger in the
    // list either.
    EXPECT_EQ(l.MainTable->FieldByName("NOME")->AsString(), "UM");
}

INSTANTIATE_TEST_SUITE_P(Values, UpdateRight,
                         ::testing::Values(RightCase{"One", 1, true}, RightCase{"Null", std::nullopt, false},
                                           RightCase{"Two", 2, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecordWindow, NewRecordAfterTwoReadOnlyOpeningsCanBeSaved)
{
    AddItem(1, "UM");
    Rights(std::nullopt, 1, std::nullopt);
    TF_TesteLista &l = ShowList();
    ModalScript script;
    // One step for each of the two clicks below. If the second opening took the already disabled
    // controls for their normal state, the new record would open locked too.
    for (int i = 0; i < 2; ++i)
        script.Then([](TForm &form) { form.Close(); });
    l.B_Altera->Click();
    l.B_Altera->Click();
    script.Then([&](TForm &form) {
        EXPECT_TRUE(l.Detalhe->B_Grava->Enabled());
        EXPECT_TRUE(l.Detalhe->B_Novo->Enabled());
        EXPECT_TRUE(l.Detalhe->Grava1->Enabled());
        EXPECT_FALSE(l.Detalhe->G_Itens->ReadOnly());
        TypeInto(l.Detalhe->E_Nome, "NOVO");
        l.Detalhe->B_Grava->Click();
        (void)form;
    });
    l.B_Novo->Click();
    EXPECT_EQ(Nome(101), "NOVO");
}

TEST_F(RecordWindow, ConsultaDisablesSavingAndGivesStatesBack)
{
    AddItem(1, "UM");
    TF_TesteLista &l = ShowList();
    // Disabled beforehand so that the checks at the end can tell giving the earlier states back
    // from simply enabling everything: B_Grava returns enabled, B_Novo disabled.
    l.Detalhe->B_Novo->SetEnabled(false);
    ModalScript script;
    script.Then([&](TForm &form) {
        EXPECT_FALSE(l.Detalhe->B_Grava->Enabled());
        EXPECT_FALSE(l.Detalhe->Novo1->Enabled());
        EXPECT_EQ(l.MainTable->State(), dsBrowse);
        form.Close();
    });
    l.Detalhe->ConsultaRegistro(l.MainTable);
    EXPECT_TRUE(l.Detalhe->B_Grava->Enabled());
    EXPECT_FALSE(l.Detalhe->B_Novo->Enabled());
}

// Arguments for ExcluiRegistro, the user's answer if a question is expected, and the rows left
// afterwards.
struct DeleteCase
{
    const char *name;
    bool pergunta;
    // Stands in for the user's answer when pergunta is false.
    int retorno;
    std::optional<int> answer;
    int rowsLeft;
};

class DeleteRecord : public WindowFixture, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(DeleteRecord, AsksOrUsesTheGivenAnswer)
{
    const DeleteCase &c = GetParam();
    AddItem(1, "UM");
    TF_TesteLista &l = ShowList();
    if (c.answer)
        dialogs.Answer(*c.answer);
    l.Detalhe->ExcluiRegistro(l.MainTable, c.pergunta, c.retorno);
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), c.rowsLeft);
    // Exactly one dialog when an answer was queued and none otherwise, so an unexpected question
    // fails the case.
    EXPECT_EQ(dialogs.Messages().size(), c.answer ? 1u : 0u);
}

// AskedNo passes mrYes as retorno but answers No, and the row stays: once the question is asked,
// the user decides. In NotAskedZero, 0 is not mrYes, so nothing is deleted.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteRecord,
                         ::testing::Values(DeleteCase{"AskedYes", true, 0, mrYes, 0},
                                           DeleteCase{"AskedNo", true, mrYes, mrNo, 1},
                                           DeleteCase{"NotAskedYes", false, mrYes, std::nullopt, 0},
                                           DeleteCase{"NotAskedZero", false, 0, std::nullopt, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecordWindow, RefusedDeleteRollsBackAndDropsCachedUpdates)
{
    AddItem(1, "UM");
    // The child row refers to item 1, so the foreign key makes the database refuse the delete.
    db.exec("INSERT INTO TELVO.TESTE_FILHO (ID_ITEM) VALUES (1)");
    TF_TesteLista &l = ShowList();
    EXPECT_THROW(l.Detalhe->ExcluiRegistro(l.MainTable, false, mrYes), std::exception);
    EXPECT_FALSE(database.InTransaction());
    // A delete left in the cache would be sent again with the next update, so it has to be dropped
    // along with the rollback.
    EXPECT_FALSE(l.MainTable->UpdatesPending());
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), 1);
    l.MainTable->Close();
    l.MainTable->Open();
    EXPECT_EQ(l.MainTable->FieldByName("NOME")->AsString(), "UM");
}

TEST_F(RecordWindow, QuestionsInEnglish)
{
    TsiLangDispatcher dispatcher;
    AddItem(1, "UM");
    TF_TesteLista &l = ShowList();
    l.Detalhe->siLang_F_DetailGrid5->SetDispatcher(&dispatcher);
    dispatcher.SetActiveLanguage(3);
    // No keeps the row, which B_Altera needs further down; Cancel then keeps the record window
    // open at the first Close().
    dialogs.Answer(mrNo).Answer(mrCancel);
    l.Detalhe->ExcluiRegistro(l.MainTable, true, 0);
    ModalScript script;
    script.Then([&](TForm &form) {
        TypeInto(l.Detalhe->E_Nome, "X");
        form.Close();
        form.SetModalResult(mrCancel);
        ProcessPending();
        // Dropping the edit leaves the last Close() nothing to ask about, which is why just two
        // questions are expected.
        l.MainTable->Cancel();
        form.Close();
    });
    l.B_Altera->Click();
    EXPECT_EQ(dialogs.Texts(), QStringList({"Do you delete record?", "Do you save record?"}));
}

} // namespace
