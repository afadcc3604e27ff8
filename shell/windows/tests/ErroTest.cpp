/*
 * Drives the error window through the application's exception handler, with scripted steps
 * standing in for the user. Each step is queued before the error is raised, because the modal
 * window opens inside that call. The tests then check the text shown, the text copied and the rows
 * left in the accounting tables.
 */
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "FormDriver.h"
#include "ReportDocument.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// The error window over a fresh database reached as "Data_Base", installed
// as the application's handler as DBSync installs it.
class ErrorWindow : public ::testing::Test
{
protected:
    ErrorWindow()
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        // Binds the "Data_Base" name to this test's own database, so the window's queries see the
        // rows inserted here.
        database.SetHandle(TDatabase::MakeHandle(db.connection()));
        // A raw message containing ORA-00001 is shown as this text; ORA-01400 has no row and is
        // shown unchanged.
        db.insert("TELVO.MENSAGEM_ERRO_TRADUCAO", {{"TRECHO", testdb::text("ORA-00001")},
                                                   {"MENSAGEM", testdb::text("Registro já cadastrado.")}});
        db.insert("TELVO_FIS.EMPRESA",
                  {{"CODIGO_EMPRESA", testdb::num(1)}, {"RAZAO_SOCIAL", testdb::text("Frigorífico Sul")}});
        db.setCompany(1);
        // The fixed day matches the DATA of the pending rows and the period expected on the
        // report.
        db.setClock(2026, 12, 14, 9, 30);
        F_Erro = CreateForm<TF_Erro>();
        Application.OnException = [](TObject *sender, const std::exception &e) {
            F_Erro->Translate(sender, e);
        };
    }

    ~ErrorWindow() override
    {
        // Removed before the window is freed, because this handler uses F_Erro without testing it.
        Application.OnException = nullptr;
        if (F_Erro)
            F_Erro->Free();
        F_Erro = nullptr;
    }

    void AddPendingInconsistency(const std::string &document, const std::string &description)
    {
        // Rows start in the pending table, and the window's recording block runs before the list
        // is read. Document "1001" gets the key "NF-1001".
        db.insert("TELVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE",
                  {{"CODIGO_EMPRESA", testdb::num(1)},
                   {"DATA", testdb::date(2026, 12, 14)},
                   {"CHAVE", testdb::text("NF-" + document)},
                   {"ESPECIE", testdb::text("NFE")},
                   {"DOCUMENTO", testdb::text(document)},
                   {"DESCRICAO_ERRO", testdb::text(description)}});
    }

    void Raise(const QString &message)
    {
        // Hands over a ready-made exception pointer, so the handler's path runs without anything
        // being thrown through the test.
        Application.HandleException(nullptr, std::make_exception_ptr(Exception(message)));
    }

    std::int64_t InconsistencyRows()
    {
        // Adds up both tables, so zero means that neither the pending nor the recorded rows
        // remain.
        return db.count("TELVO_FIS.INCONSISTENCIA_CONTABILIZACAO") +
               db.count("TELVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE");
    }

    // Members are destroyed in reverse order, so the TDatabase holding a handle to this connection
    // goes before the database itself.
    testdb::TestDatabase db;
    TDatabase database;
    ModalScript script;
};

struct TextCase
{
    const char *name;
    const char *raw;
    const char *shown;
};

// WithParamInterface adds the parameter to the existing fixture, so these cases share its setup
// with the plain tests.
class ErrorText : public ErrorWindow, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(ErrorText, ShowsTheDatabasesTextAndCopiesItWithTheRawMessage)
{
    const TextCase &c = GetParam();
    QString memo, clipboard;
    // Runs while the window is open. Capturing locals by reference works because Raise returns
    // only after the window has closed.
    script.Then([&](TForm &) {
        memo = F_Erro->Memo1->Text();
        F_Erro->Copiarinformaestcnicas1->Click();
        clipboard = QGuiApplication::clipboard()->text();
        // The menu belongs to the memo, so the memo takes the focus before its shortcut is
        // pressed.
        F_Erro->Memo1->SetFocus();
        PressKey(Qt::Key_Return); // the shortcut of "Fechar"
    });
    Raise(QString::fromUtf8(c.raw));
    EXPECT_EQ(memo, QString::fromUtf8(c.shown));
    EXPECT_EQ(clipboard, "****** Mensagem Exibida ******\r\n" + QString::fromUtf8(c.shown) +
                             "\r\n\r\n****** Mensagem Técnica ******\r\n" + QString::fromUtf8(c.raw) +
                             "\r\n");
    EXPECT_EQ(F_Erro->sMensagemTecnica, QString::fromUtf8(c.raw));
    EXPECT_FALSE(F_Erro->Visible());
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorText,
                         ::testing::Values(TextCase{"Translated",
                                                    "ORA-00001: unique constraint (TELVO.PK_X) violated",
                                                    "Registro já cadastrado."},
                                           TextCase{"Untranslated", "ORA-01400: cannot insert NULL",
                                                    "ORA-01400: cannot insert NULL"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ErrorWindow, WithoutTheDatabaseTheRawMessageIsShown)
{
    // Without the handle the lookup has to connect again, and the connector throws as a lost
    // connection would.
    database.SetHandle(nullptr);
    database.Connector = [](const TStrings &) -> std::shared_ptr<dbserver::Connection> {
        throw Exception("ORA-03113: end-of-file on communication channel");
    };
    QString memo;
    script.Then([&](TForm &) {
        memo = F_Erro->Memo1->Text();
        F_Erro->SpeedButton1->Click();
    });
    Raise("ORA-00001: unique constraint violated");
    EXPECT_EQ(memo, "ORA-00001: unique constraint violated");
}

TEST_F(ErrorWindow, AnErrorRaisedWhileTheWindowIsShownIsHandledAfterItCloses)
{
    QStringList shown;
    script
        .Then([&](TForm &) {
            shown << F_Erro->Memo1->Text();
            // Raised from inside the first window's modal loop. It must be held back rather than
            // open a nested window, so the count is still 1 on the next line.
            Raise("segundo erro");
            EXPECT_EQ(shown.size(), 1) << "the second error waits for the window";
            F_Erro->SpeedButton1->Click();
        })
        .Then([&](TForm &) {
            shown << F_Erro->Memo1->Text();
            F_Erro->SpeedButton1->Click();
        });
    Raise("primeiro erro");
    EXPECT_EQ(shown, QStringList({"primeiro erro", "segundo erro"}));
    EXPECT_EQ(F_Erro->sMensagemTecnica, "segundo erro");
}

TEST_F(ErrorWindow, AccountingErrorListsTheInconsistenciesAndClearsThem)
{
    AddPendingInconsistency("1001", "Conta contábil não encontrada");
    AddPendingInconsistency("1002", "Centro de custo inativo");
    // A marker: ShowTranslated would overwrite it, so finding it intact at the end proves that the
    // error went only to the list.
    F_Erro->sMensagemTecnica = "anterior";
    int rows = 0;
    QStringList reportTexts;
    QString caption;
    script.Then([&](TForm &form) {
        // Casting to a reference throws if some other window opened, so the step cannot go on with
        // the wrong form.
        auto &window = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia &>(form);
        caption = window.Caption();
        rows = window.cxGrid1DBTableView1->RecordCount();
        reportTexts = window.GeraRelatorio().Pages.at(0).Texts();
        PressKey(Qt::Key_Escape);
    });
    Raise("ORA-20001: CTB_ONLINE - lançamento recusado");
    EXPECT_EQ(caption, "Inconsistências Contábeis");
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(reportTexts.contains("14/12/2026 a 14/12/2026")) << reportTexts.join('|').toStdString();
    // Accepts the company name in either case, so the test does not depend on the report's
    // capitals.
    EXPECT_TRUE(reportTexts.contains("FRIGORÍFICO SUL") || reportTexts.contains("Frigorífico Sul"));
    EXPECT_TRUE(reportTexts.contains("Centro de custo inativo"));
    EXPECT_EQ(InconsistencyRows(), 0) << "the clearing block ran";
    EXPECT_EQ(F_Erro->sMensagemTecnica, "anterior") << "the error window was not used";
}

TEST_F(ErrorWindow, AccountingErrorWithoutInconsistenciesIsShownAsAnyOtherError)
{
    // No pending rows are added, so the list comes out empty and the message falls through to the
    // usual translation, which this row supplies.
    db.insert("TELVO.MENSAGEM_ERRO_TRADUCAO", {{"TRECHO", testdb::text("CTB_ONLINE")},
                                               {"MENSAGEM", testdb::text("Falha na contabilização.")}});
    QString memo;
    script.Then([&](TForm &form) {
        // Confirms that the error window itself opened, not the list of inconsistencies.
        EXPECT_EQ(&form, F_Erro);
        memo = F_Erro->Memo1->Text();
        F_Erro->SpeedButton1->Click();
    });
    Raise("ORA-20001: CTB_ONLINE - lançamento recusado");
    EXPECT_EQ(memo, "Falha na contabilização.");
    EXPECT_EQ(InconsistencyRows(), 0);
}

} // namespace
