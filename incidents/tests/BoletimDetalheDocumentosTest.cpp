// The attachments of a report as the user handles them on the tab
// "Documentos" of the record window, reached through the list's change
// button: adding a file through the attachment dialog, its observation,
// changing and deleting it, and opening it again with the desktop's program
// (the file chooser and the launcher scripted).

#include "DetalheFixture.h"

#include "BoletimAnexoArquivo.h"
#include "U_BoletimOcorrenciaDetalheAnexos.h"

#include "CaseTable.h"
#include "FaultInjection.h"
#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "cxGrid.h"

#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Dialogo = TF_BoletimOcorrenciaDetalheAnexos;
using AcaoDialogo = std::function<void(Dialogo &)>;

// Compared for equality with the recorded message, so it must match the dialog's text character
// for character.
const QString FaltaObservacao = QStringLiteral("Atenção! Falta preecher a Observação. Por Favor Verifique!");

// Every byte value, zeros and high bytes included, twice.
QByteArray Binario()
{
    // The result has 2 × 256 + 1 = 513 bytes. Zeros in the middle expose any step that handles the
    // content as a zero-terminated string, which would stop at the first byte.
    QByteArray bytes;
    for (int volta = 0; volta < 2; ++volta)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    // The closing zero makes a copy that drops trailing zeros differ from the original.
    bytes.append('\0');
    return bytes;
}

// A file that cannot be opened gives the marker text instead of an empty array, so a missing file
// is never taken for an empty one and the failed comparison says what happened.
QByteArray Le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// ASSERT_TRUE needs a function returning void and leaves only this function: the calling test goes
// on after a failed open. Opening with WriteOnly truncates an existing file, and the bytes are on
// disk once `f` is destroyed on return.
void Escreve(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(bytes);
}

// Drives the tab through nested modal windows. NaAba opens the record window and runs the test's
// steps inside it; NoDialogo, called from those steps, does the same for the attachment dialog.
// Answers for message boxes and for the file chooser are queued in `dialogs` before the click that
// needs them. What the user would see is checked inside the steps, what was stored after NaAba has
// returned.
class Documentos : public DetalheFixture
{
protected:
    // Members are initialised in their declared order before this body runs, so both temporary
    // folders are made under the previous TMPDIR. Origem therefore lies outside Temporaria, and a
    // listing of Temporaria shows just what the window wrote there.
    Documentos() : TmpAnterior(qgetenv("TMPDIR"))
    {
        // The temporary folder of the test alone.
        qputenv("TMPDIR", Temporaria.path().toLocal8Bit());
        // Report 1 is the one that Anexo attaches its rows to.
        Boletim(1, 100, 10, "P");
    }
    // Puts the environment back for the tests that follow in the same process. A TMPDIR that was
    // set but empty reads the same as an unset one, so both end as unset.
    ~Documentos() override
    {
        if (TmpAnterior.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", TmpAnterior);
    }

    // Writes the row straight into the table, past the window. The creator "OUTRO" and the date of
    // 19 May differ from what a save by the window gives, so a test can tell whether a change
    // touched them. An empty `nome` is stored as null.
    void Anexo(double id, const std::string &nome, const QByteArray &bytes,
               const std::string &observacao = "obs")
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ANEXOS",
                  {{"ID_BOLETIM_OCORRENCIA_ANEXOS", num(id)},
                   {"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                   {"DATA", testdb::date(2024, 5, 19, 8, 0)},
                   {"NOME_ARQUIVO", nome.empty() ? dbserver::Value::null() : text(nome)},
                   {"ANEXOS", dbserver::Value::fromBlob(bytes.toStdString())},
                   {"OBSERVACAO", text(observacao)},
                   {"USUARIO_CRIACAO", text("OUTRO")}});
    }

    // The list's change button on report `id`, the tab "Documentos" clicked,
    // `acao` run, and the window left with "Sair".
    void NaAba(double id, const Acao &acao)
    {
        // A test that needs another filter opens the list and sets it before calling this; that
        // list is then kept as it is.
        if (!lista)
            AbreLista();
        // The change button works on the current row, so the cursor must be on the report first. A
        // failed assertion leaves only this method, and the test's own checks still run.
        ASSERT_TRUE(Cabecalho().Locate(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), Variant(id)));
        // The script lives on this stack frame. Roteiro points to it just while the window is
        // open, so that NoDialogo can add steps, and is cleared before the script goes out of
        // scope.
        ModalScript roteiro;
        Roteiro = &roteiro;
        // Queued before the window opens, because the call that opens it returns only after it has
        // closed. Capturing by reference is sound for the same reason: `acao` outlives the step.
        roteiro.Then([&](TForm &) {
            TF_BoletimOcorrenciaDetalhe &j = Janela();
            // Records the path and reports success, so no desktop program starts. It is installed
            // before `acao` runs, so a test can still put in another launcher or change its rules.
            j.AbridorAnexos = FileLauncher([this](const QString &p) {
                Abertos.push_back(p);
                return true;
            });
            QTabBar *abas = j.pgcBoletimOcorrencia->tabBar();
            // A real click in the middle of the tab, so the page changes the way it does for the
            // user and not by assignment.
            QTest::mouseClick(abas, Qt::LeftButton, {},
                              abas->tabRect(j.pgcBoletimOcorrencia->indexOf(j.tbsDocumentos)).center());
            ProcessPending();
            acao(j);
            // Runs even when an assertion inside `acao` failed, since that leaves only the lambda;
            // the modal window would otherwise stay open.
            j.B_Sair->Click();
        });
        lista->B_AlteraClick(nullptr);
        Roteiro = nullptr;
    }

    // Clicks `botao` of the record window, with `acao` run in the attachment
    // dialog it opens.
    void NoDialogo(QWidget *botao, const AcaoDialogo &acao)
    {
        // The step must be queued before the click, which does not return until the dialog has
        // closed. The cast is unchecked: `botao` has to open the attachment dialog and nothing
        // else first. Usable only inside NaAba, where Roteiro is set.
        Roteiro->Then([acao](TForm &f) { acao(static_cast<Dialogo &>(f)); });
        Clica(botao);
    }

    // Chooses `arquivo` with the dialog's search button.
    void Escolhe(Dialogo &d, const QString &arquivo)
    {
        // The answer goes in first, because the chooser is asked for during the click.
        dialogs.AnswerFile(arquivo);
        Clica(d.b_BuscaArquivo);
    }

    // Appends to the text already there: Ctrl+End takes the caret to the end, so "antiga" followed
    // by " revista" gives "antiga revista". The focus change is processed first so that the keys
    // reach this field.
    static void DigitaObservacao(Dialogo &d, const QString &texto)
    {
        d.dbObservacao->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_End, Qt::ControlModifier);
        TypeText(texto);
    }

    // Makes a file for the user to choose and returns its full path. It is placed in Origem, apart
    // from the folder where opened attachments are written.
    QString Arquivo(const QString &nome, const QByteArray &bytes)
    {
        const QString caminho = Origem.filePath(nome);
        Escreve(caminho, bytes);
        return caminho;
    }

    // Works out the expected path on its own instead of asking the code under test. With an
    // effective user id of 1000 it ends in "boletim-anexos-1000".
    QString PastaPrivada() const
    {
        return Temporaria.filePath(QStringLiteral("boletim-anexos-") + QString::number(geteuid()));
    }

    // Counts the rows of the whole table, whichever report they belong to.
    int Linhas()
    {
        return int(db.value("SELECT COUNT(*) FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ANEXOS").number);
    }
    // The column name is pasted into the statement because a name cannot be bound; the id is
    // bound. The value comes back as raw bytes, which serves text and file content alike, zeros
    // included.
    std::string Coluna(const char *coluna, double id)
    {
        return db
            .value(
                "SELECT " + std::string(coluna) +
                    " FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ANEXOS WHERE ID_BOLETIM_OCORRENCIA_ANEXOS = :ID",
                {{"ID", testdb::num(id)}})
            .bytes;
    }

    // Serves as TMPDIR during the test, so the private folder is created inside it.
    QTemporaryDir Temporaria;
    // Holds the files the user picks from.
    QTemporaryDir Origem;
    QByteArray TmpAnterior;
    // Null except while NaAba has the record window open.
    ModalScript *Roteiro = nullptr;
    // Paths handed to the recording launcher, in the order they were opened.
    QStringList Abertos;
};

// Follows one attachment all the way: typed, chosen, completed, saved, opened, then compared byte
// for byte both in the table and in the file written for the launcher.
TEST_F(Documentos, ABinaryFileGoesInAndComesOutByteIdenticalUnderItsName)
{
    const QString arquivo = Arquivo(QStringLiteral("foto avaria.jpg"), Binario());
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // Without an attachment there is nothing to open; the same button must be enabled once the
        // row exists.
        EXPECT_FALSE(j.b_AbrirArquivo->Enabled());
        NoDialogo(j.b_adicionaDocumentos, [&](Dialogo &d) {
            EXPECT_EQ(d.Caption(), "Documentos Anexos");
            EXPECT_TRUE(d.b_BuscaArquivo->Enabled());
            DigitaObservacao(d, QStringLiteral("Caixas"));
            Escolhe(d, arquivo);
            // Choosing the file has already inserted the row. The query is now editing that stored
            // row, so the text typed next is an update and must follow what was typed before the
            // choice.
            EXPECT_EQ(j.qryDocumentos->State(), dsEdit);
            EXPECT_TRUE(d.dbObservacao->hasFocus());
            EXPECT_EQ(d.dbeArquivo->Text(), "foto avaria.jpg");
            EXPECT_EQ(d.dbObservacao->Text(), "Caixas");
            DigitaObservacao(d, QStringLiteral(" amassadas"));
            Clica(d.B_Grava);
        });
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('\n').toStdString();
        EXPECT_EQ(j.cxGrid3DBTableView1->model()->rowCount(), 1);
        EXPECT_TRUE(j.b_AbrirArquivo->Enabled());
        Clica(j.b_AbrirArquivo);
    });
    ASSERT_EQ(Linhas(), 1);
    // The table was empty, so the new attachment is expected to get id 1.
    EXPECT_EQ(Coluna("NOME_ARQUIVO", 1), "foto avaria.jpg");
    EXPECT_EQ(Coluna("OBSERVACAO", 1), "Caixas amassadas");
    EXPECT_EQ(Coluna("USUARIO_CRIACAO", 1), db.value("SELECT USER FROM DUAL").bytes);
    // Needs no condition because exactly one row was asserted above. The expected moment is fixed,
    // so the test relies on the clock behind DATA standing at 10:30 on 20 May 2024.
    EXPECT_EQ(db.value("SELECT DATA FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ANEXOS").number,
              testdb::date(2024, 5, 20, 10, 30).number);
    EXPECT_EQ(QByteArray::fromStdString(Coluna("ANEXOS", 1)), Binario());
    // An assertion and not an expectation, because the next line indexes the list.
    ASSERT_EQ(Abertos, QStringList{PastaPrivada() + "/foto avaria.jpg"});
    EXPECT_EQ(Le(Abertos[0]), Binario());
}

// The choice alone writes the row, together with the observation typed so far. Leaving with B_Sair
// then finds nothing pending: no question is asked and the row stays.
TEST_F(Documentos, ClosingWithoutSavingKeepsTheObservationTypedBeforeTheChoice)
{
    const QString arquivo = Arquivo(QStringLiteral("nota.txt"), "nota");
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        NoDialogo(j.b_adicionaDocumentos, [&](Dialogo &d) {
            DigitaObservacao(d, QStringLiteral("Assinada pelo cliente"));
            Escolhe(d, arquivo);
            Clica(d.B_Sair);
        });
    });
    ASSERT_EQ(Linhas(), 1);
    EXPECT_EQ(Coluna("OBSERVACAO", 1), "Assinada pelo cliente");
    EXPECT_EQ(Coluna("ANEXOS", 1), "nota");
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('\n').toStdString();
}

TEST_F(Documentos, SavingWithoutAnObservationInformsAndSaves)
{
    const QString arquivo = Arquivo(QStringLiteral("vazio.txt"), "x");
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        NoDialogo(j.b_adicionaDocumentos, [&](Dialogo &d) {
            Escolhe(d, arquivo);
            // Queued after the choice, which shows no box of its own; the only message belongs to
            // the save.
            dialogs.Answer(mrOk);
            Clica(d.B_Grava);
            // The missing observation is only a notice: once it is acknowledged, the dialog closes
            // as after any save.
            EXPECT_FALSE(d.isVisible());
        });
    });
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, FaltaObservacao);
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Information);
    EXPECT_EQ(Linhas(), 1);
}

TEST_F(Documentos, TheFileChooserSaysWhatItIsFor)
{
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        NoDialogo(j.b_adicionaDocumentos, [&](Dialogo &d) {
            // An empty optional stands for a cancelled chooser. The request is recorded all the
            // same, so its title can be checked without storing a file.
            dialogs.AnswerFile(std::nullopt);
            Clica(d.b_BuscaArquivo);
            Clica(d.B_Grava);
        });
    });
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_EQ(dialogs.FileRequests()[0].title, QStringLiteral("Anexar Arquivo"));
}

TEST_F(Documentos, CancellingTheChooserInsertsNothingAndLeavesNoPendingRow)
{
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        NoDialogo(j.b_adicionaDocumentos, [&](Dialogo &d) {
            // Typing first gives the dialog a pending new row, which the cancelled choice must
            // then discard.
            DigitaObservacao(d, QStringLiteral("Sem arquivo"));
            dialogs.AnswerFile(std::nullopt);
            Clica(d.b_BuscaArquivo);
            // Back to browsing an empty list: the pending row went together with the text typed
            // into it.
            EXPECT_EQ(j.qryDocumentos->State(), dsBrowse);
            EXPECT_TRUE(j.qryDocumentos->IsEmpty());
            // Saving now has nothing to write.
            Clica(d.B_Grava);
        });
        EXPECT_EQ(j.cxGrid3DBTableView1->model()->rowCount(), 0);
        EXPECT_FALSE(j.b_AbrirArquivo->Enabled());
    });
    EXPECT_EQ(Linhas(), 0);
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('\n').toStdString();
}

// After the cancelled choice the current row is attachment 7 again, and the dialog's field is
// still there to type in. The keys must not put that row into edit, or the save would change the
// observation of an attachment the user never asked to change.
TEST_F(Documentos, TypingAfterACancelledChoiceChangesNoOtherAttachment)
{
    Anexo(7, "laudo.pdf", "PDF", "antiga");
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        NoDialogo(j.b_adicionaDocumentos, [&](Dialogo &d) {
            dialogs.AnswerFile(std::nullopt);
            Clica(d.b_BuscaArquivo);
            DigitaObservacao(d, QStringLiteral(" trocada"));
            EXPECT_EQ(j.qryDocumentos->State(), dsBrowse);
            Clica(d.B_Grava);
        });
    });
    EXPECT_EQ(Linhas(), 1);
    EXPECT_EQ(Coluna("OBSERVACAO", 7), "antiga");
}

TEST_F(Documentos, AFailedInsertStillReopensTheListAndReachesTheErrorWindow)
{
    const QString arquivo = Arquivo(QStringLiteral("nota.txt"), "nota");
    Anexo(7, "antigo.txt", "antigo");
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        NoDialogo(j.b_adicionaDocumentos, [&](Dialogo &d) {
            // Another user deletes the report meanwhile: its attachments go
            // with it and the new one has no report to name.
            db.exec("DELETE FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = 1");
            // Two answers for one click: the file for the chooser, then OK for the error box of
            // the insert that fails.
            dialogs.AnswerFile(arquivo).Answer(mrOk);
            Clica(d.b_BuscaArquivo);
            EXPECT_EQ(dialogs.Messages().size(), 1u);
            EXPECT_EQ(j.qryDocumentos->State(), dsBrowse);
            // Attachment 7 was in the list when the window opened. An empty list here shows that
            // it was read again after the failure, and not merely left as it was.
            EXPECT_TRUE(j.qryDocumentos->IsEmpty());
            EXPECT_TRUE(d.dbObservacao->hasFocus());
            Clica(d.B_Sair);
        });
    });
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Error);
    // Zero covers both rows: the old one deleted with its report and the new one never stored.
    EXPECT_EQ(Linhas(), 0);
}

TEST_F(Documentos, ChangeEditsOnlyTheObservationUpTo512Characters)
{
    Anexo(7, "laudo.pdf", "PDF-bytes", "antiga");
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ASSERT_TRUE(j.b_ModificaDocumentos->Enabled());
        NoDialogo(j.b_ModificaDocumentos, [&](Dialogo &d) {
            EXPECT_FALSE(d.b_BuscaArquivo->Enabled());
            EXPECT_TRUE(d.dbObservacao->hasFocus());
            EXPECT_TRUE(d.dbeArquivo->TCustomEdit::ReadOnly());
            EXPECT_EQ(d.dbeArquivo->Color(), clScrollBar);
            // Selects the old text so that typing replaces it; the dialog has already put the
            // focus in this field.
            PressKey(Qt::Key_A, Qt::ControlModifier);
            TypeText(QString(600, QLatin1Char('n')));
            Clica(d.B_Grava);
        });
    });
    // Of the 600 characters typed the first 512 are kept. The three checks that follow show that
    // name, content and creator stay as they were inserted.
    EXPECT_EQ(Coluna("OBSERVACAO", 7), std::string(512, 'n'));
    EXPECT_EQ(Coluna("NOME_ARQUIVO", 7), "laudo.pdf");
    EXPECT_EQ(Coluna("ANEXOS", 7), "PDF-bytes");
    EXPECT_EQ(Coluna("USUARIO_CRIACAO", 7), "OUTRO");
}

TEST_F(Documentos, DoubleClickOnTheGridChangesTheAttachment)
{
    Anexo(7, "laudo.pdf", "PDF", "antiga");
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // Queued by hand because NoDialogo clicks a button, while here a double click on the grid
        // opens the dialog.
        Roteiro->Then([](TForm &f) {
            auto &d = static_cast<Dialogo &>(f);
            DigitaObservacao(d, QStringLiteral(" revista"));
            Clica(d.B_Grava);
        });
        TcxGridDBTableView *grade = j.cxGrid3DBTableView1;
        // Item views receive mouse events on their viewport, so the click goes there, to the
        // centre of the cell in the first row and second column.
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {},
                           grade->visualRect(grade->model()->index(0, 1)).center());
        ProcessPending();
    });
    EXPECT_EQ(Coluna("OBSERVACAO", 7), "antiga revista");
}

TEST_F(Documentos, ClosedReportLocksTheAttachmentButtonsAndTheDoubleClick)
{
    Passos fechado;
    fechado.fin = 1;
    fechado.gera = 0;
    fechado.nent = 1;
    Boletim(2, 100, 10, "P", fechado);
    using testdb::num;
    // Inserted directly because Anexo always attaches to report 1. The content is left out, as
    // this attachment is never opened.
    db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ANEXOS", {{"ID_BOLETIM_OCORRENCIA_ANEXOS", num(8)},
                                                          {"ID_BOLETIM_OCORRENCIA_DEV", num(2)},
                                                          {"NOME_ARQUIVO", testdb::text("a.txt")}});
    // Opened here and not by NaAba, so that the situation filter can be changed before report 2 is
    // looked for.
    AbreLista();
    // The closed reports, as the user picks them.
    lista->rgSituacao->SetItemIndex(0);
    lista->rgSituacaoClick(nullptr);
    NaAba(2, [&](TF_BoletimOcorrenciaDetalhe &j) {
        EXPECT_FALSE(j.b_adicionaDocumentos->Enabled());
        EXPECT_FALSE(j.b_ModificaDocumentos->Enabled());
        EXPECT_FALSE(j.B_ExcluiDocumentos->Enabled());
        // Closing a report stops changes to its attachments but not reading them.
        EXPECT_TRUE(j.b_AbrirArquivo->Enabled());
        TcxGridDBTableView *grade = j.cxGrid3DBTableView1;
        // No dialog opens: the script would fail on an unexpected modal form.
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {},
                           grade->visualRect(grade->model()->index(0, 1)).center());
        ProcessPending();
    });
}

// One answer to the confirmation and the number of rows, out of the two inserted, that must remain
// after it.
struct CasoExclusaoAnexo : casetable::NamedCase
{
    int resposta;
    int linhasDepois;
};

class ExclusaoDeAnexo : public Documentos, public ::testing::WithParamInterface<CasoExclusaoAnexo>
{
};

TEST_P(ExclusaoDeAnexo, AsksAndOnYesRemovesTheRowFromTableAndGrid)
{
    const CasoExclusaoAnexo &c = GetParam();
    Anexo(7, "a.txt", "a");
    Anexo(8, "b.txt", "b");
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // The second attachment is made current, so a deletion that took the first row instead
        // would be noticed by the check on attachment 7.
        ASSERT_TRUE(j.qryDocumentos->Locate(QStringLiteral("ID_BOLETIM_OCORRENCIA_ANEXOS"), Variant(8)));
        dialogs.Answer(c.resposta);
        Clica(j.B_ExcluiDocumentos);
        // Checked while the window is still open: the grid has to follow the deletion without
        // being reopened.
        EXPECT_EQ(j.cxGrid3DBTableView1->model()->rowCount(), c.linhasDepois);
    });
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, "Deseja excluir o arquivo?");
    // The order of the buttons counts in this comparison, not just which ones are offered.
    EXPECT_EQ(dialogs.Messages()[0].buttons, (std::vector<int>{mrYes, mrNo}));
    EXPECT_EQ(Linhas(), c.linhasDepois);
    EXPECT_EQ(Coluna("NOME_ARQUIVO", 7), "a.txt");
}

// Two rows are inserted, so Yes leaves 2 - 1 = 1 and No leaves 2.
INSTANTIATE_TEST_SUITE_P(Respostas, ExclusaoDeAnexo,
                         ::testing::Values(CasoExclusaoAnexo{{"Yes"}, mrYes, 1},
                                           CasoExclusaoAnexo{{"No"}, mrNo, 2}),
                         casetable::CaseName);

// The open button has to follow the list as it empties, not only the state found when the window
// opened.
TEST_F(Documentos, DeletingTheLastAttachmentDisablesOpening)
{
    Anexo(7, "a.txt", "a");
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        EXPECT_TRUE(j.b_AbrirArquivo->Enabled());
        dialogs.Answer(mrYes);
        Clica(j.B_ExcluiDocumentos);
        EXPECT_FALSE(j.b_AbrirArquivo->Enabled());
    });
}

// A stored name holding folders (written by another program, or with
// Windows separators) is written under its base name in the private folder.
struct CasoNome : casetable::NamedCase
{
    // The name as the table holds it; Anexo turns an empty one into null.
    std::string armazenado;
    QString escrito; // empty: a name of no type, not opened
};

class NomeDoAnexoAberto : public Documentos, public ::testing::WithParamInterface<CasoNome>
{
};

// Names that yield a usable file are opened from the private folder; the others are refused with a
// message and leave no file. Both kinds go through the same click on the open button.
TEST_P(NomeDoAnexoAberto, IsWrittenUnderItsBaseNameInThePrivateFolder)
{
    const CasoNome &c = GetParam();
    Anexo(7, c.armazenado, "conteudo");
    if (c.escrito.isEmpty())
        dialogs.Answer(mrOk);
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) { Clica(j.b_AbrirArquivo); });
    if (c.escrito.isEmpty()) {
        EXPECT_TRUE(Abertos.isEmpty());
        // All three refused names end up as "anexo_7", built on the attachment's id. value(0)
        // gives an empty string when no message came, so the check fails instead of reading past
        // the end.
        EXPECT_TRUE(dialogs.Texts().value(0).contains("anexo_7\" não foi aberto: um arquivo sem extensão"))
            << dialogs.Texts().join('\n').toStdString();
        // Also holds when the folder was never created, since listing a missing folder gives
        // nothing.
        EXPECT_TRUE(QDir(PastaPrivada()).entryList(QDir::Files).isEmpty());
        return;
    }
    ASSERT_EQ(Abertos, QStringList{PastaPrivada() + "/" + c.escrito});
    EXPECT_EQ(Le(Abertos[0]), "conteudo");
    // Nothing beside the private folder, nor above the temporary folder.
    EXPECT_EQ(QDir(Temporaria.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(PastaPrivada()).fileName()});
    // Seen from the private folder, "../x.txt" would land directly in Temporaria, which the
    // listing above would show. "..\..\x.txt" would land one level higher, which this line looks
    // at.
    EXPECT_FALSE(QFileInfo::exists(Temporaria.filePath(QStringLiteral("../x.txt"))));
    EXPECT_EQ(QDir(PastaPrivada()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{c.escrito});
    struct stat info = {};
    ASSERT_EQ(stat(QFile::encodeName(PastaPrivada()).constData(), &info), 0);
    // The mask drops the file type and keeps the permission bits with the set-id and sticky bits,
    // so the mode must be exactly 0700.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// Both kinds of slash separate folders: "..\..\x.txt" and "../x.txt" both become "x.txt". "pasta/"
// has nothing after its last separator and ".." names no file, so they are treated like an empty
// name.
INSTANTIATE_TEST_SUITE_P(Nomes, NomeDoAnexoAberto,
                         ::testing::Values(CasoNome{{"WindowsFolders"}, R"(..\..\x.txt)", "x.txt"},
                                           CasoNome{{"ParentFolder"}, "../x.txt", "x.txt"},
                                           CasoNome{{"Subfolder"}, "a/b.pdf", "b.pdf"},
                                           CasoNome{{"Plain"}, "laudo.pdf", "laudo.pdf"},
                                           CasoNome{{"Empty"}, "", ""},
                                           CasoNome{{"OnlyAFolder"}, "pasta/", ""},
                                           CasoNome{{"DotDot"}, "..", ""}),
                         casetable::CaseName);

TEST_F(Documentos, OpeningReplacesAFileOfTheSameName)
{
    Anexo(7, "laudo.pdf", "guardado");
    ASSERT_TRUE(QDir().mkpath(PastaPrivada()));
    // 22 characters against the 8 of "guardado": a write that did not truncate the file would
    // leave the old tail behind.
    Escreve(PastaPrivada() + "/laudo.pdf", "antigo e mais comprido");
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        Clica(j.b_AbrirArquivo);
        EXPECT_EQ(Le(PastaPrivada() + "/laudo.pdf"), "guardado");
        // Between the two openings the file changes as if the program had saved into it. The
        // second opening must write the stored content again and not reuse what it finds.
        Escreve(PastaPrivada() + "/laudo.pdf", "mexido pelo programa");
        Clica(j.b_AbrirArquivo);
    });
    EXPECT_EQ(Abertos.size(), 2);
    EXPECT_EQ(Le(PastaPrivada() + "/laudo.pdf"), "guardado");
}

// A program stored as an attachment is neither run nor written out.
TEST_F(Documentos, AStoredProgramIsNotOpenedAndSaysWhy)
{
    // The last extension decides: "boleto.pdf.exe" counts as ".exe", not as a PDF.
    Anexo(7, "boleto.pdf.exe", "MZ");
    dialogs.Answer(mrOk);
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) { Clica(j.b_AbrirArquivo); });
    EXPECT_TRUE(Abertos.isEmpty());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Warning);
    // Only the beginning is compared, so the list of accepted types can grow after its first two
    // without changing this test.
    EXPECT_TRUE(dialogs.Messages()[0].text.startsWith(
        "Atenção! O arquivo \"boleto.pdf.exe\" não foi aberto: o tipo \".exe\" não está entre os tipos de "
        "documento que se abrem daqui (pdf, png,"))
        << dialogs.Messages()[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(PastaPrivada() + "/boleto.pdf.exe"));
}

// A file past the size limit is refused before it is read: nothing stored,
// the dialog stays for another choice.
TEST_F(Documentos, AFileLargerThanTheLimitIsRefusedBeforeItIsRead)
{
    // With the limit set to 4 below, 5 bytes are refused and 4 are accepted, so the limit itself
    // is still allowed.
    const QString grande = Arquivo(QStringLiteral("grande.pdf"), QByteArray(5, 'x'));
    const QString pequeno = Arquivo(QStringLiteral("pequeno.pdf"), QByteArray(4, 'x'));
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // Has to come after NaAba has installed its launcher, which happens just before these
        // steps; an earlier change would be lost with the replaced object.
        j.AbridorAnexos.Rules.MaxBytes = 4;
        NoDialogo(j.b_adicionaDocumentos, [&](Dialogo &d) {
            DigitaObservacao(d, QStringLiteral("Laudo"));
            dialogs.AnswerFile(grande).Answer(mrOk);
            Clica(d.b_BuscaArquivo);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(Linhas(), 0);
            // Unlike a cancelled chooser, a refused file keeps the pending row and its
            // observation, and the next choice completes that same row.
            EXPECT_EQ(j.qryDocumentos->State(), dsInsert);
            EXPECT_EQ(d.dbObservacao->Text(), "Laudo");
            Escolhe(d, pequeno);
            Clica(d.B_Grava);
        });
    });
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    // The check stops at the first digit of the size, so it does not fix how the rest of the
    // number or its unit is written.
    EXPECT_TRUE(dialogs.Messages()[0].text.startsWith("Atenção! O arquivo \"grande.pdf\" tem 0"))
        << dialogs.Messages()[0].text.toStdString();
    ASSERT_EQ(Linhas(), 1);
    EXPECT_EQ(Coluna("NOME_ARQUIVO", 1), "pequeno.pdf");
    EXPECT_EQ(Coluna("OBSERVACAO", 1), "Laudo");
}

TEST_F(Documentos, ALauncherThatCannotOpenTheFileIsReported)
{
    Anexo(7, "laudo.odt", "x");
    NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // Takes the place of the launcher set by NaAba and reports that nothing could open the
        // file.
        j.AbridorAnexos = FileLauncher([](const QString &) { return false; });
        dialogs.Answer(mrOk);
        Clica(j.b_AbrirArquivo);
    });
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(QStringLiteral("Nenhum programa")));
    // The file is written before the launcher is called and is not removed when the launcher
    // fails.
    EXPECT_TRUE(QFileInfo::exists(PastaPrivada() + "/laudo.odt")) << "the file stays for the user";
}

// --- The private folder itself -------------------------------------------------

class PastaDeAnexos : public ::testing::Test
{
protected:
    // The same naming rule as PastaPrivada, repeated here because these tests call the folder
    // functions directly and need neither the database nor the window.
    QString Pasta() const
    {
        return Temporaria.filePath(QStringLiteral("boletim-anexos-") + QString::number(geteuid()));
    }
    QTemporaryDir Temporaria;
    // A place outside the base folder, the target of the links planted below.
    QTemporaryDir Outra;
};

TEST_F(PastaDeAnexos, IsCreatedOwnerOnlyAndTightenedWhenFoundOpen)
{
    ASSERT_TRUE(QDir().mkdir(Pasta()));
    // Set explicitly because the mode given by mkdir depends on the umask; this makes the folder
    // open to everyone whatever the environment.
    ASSERT_EQ(chmod(QFile::encodeName(Pasta()).constData(), 0777), 0);
    EXPECT_EQ(boletim::PastaAnexos(Temporaria.path()), Pasta());
    struct stat info = {};
    ASSERT_EQ(stat(QFile::encodeName(Pasta()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST_F(PastaDeAnexos, RefusesALinkPlantedUnderItsName)
{
    // The link leads to a real folder of the same user, so a check that followed it would find
    // nothing to object to. The refusal has to come from looking at the link itself.
    ASSERT_TRUE(QFile::link(Outra.path(), Pasta()));
    EXPECT_THROW(boletim::PastaAnexos(Temporaria.path()), Exception);
}

TEST_F(PastaDeAnexos, RefusesAFolderOfAnotherUser)
{
    ASSERT_TRUE(QDir().mkdir(Pasta()));
    // Changing the owner needs the superuser, so for other users the test is reported as skipped
    // and not as passed.
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a folder to another user";
    ASSERT_EQ(chown(QFile::encodeName(Pasta()).constData(), 4242, 4242), 0);
    EXPECT_THROW(boletim::PastaAnexos(Temporaria.path()), Exception);
}

TEST_F(PastaDeAnexos, ALinkUnderTheFileNameIsReplacedNotFollowed)
{
    // The folder must exist before a link can be planted in it, so it is created through the
    // function that prepares it for real use.
    const QString pasta = boletim::PastaAnexos(Temporaria.path());
    const QString alvo = Outra.filePath(QStringLiteral("alvo.txt"));
    Escreve(alvo, "intacto");
    ASSERT_TRUE(QFile::link(alvo, pasta + "/x.txt"));
    EXPECT_EQ(boletim::GravaArquivoAnexo(pasta, QStringLiteral("x.txt"), "novo"), pasta + "/x.txt");
    // Writing through the link would have put "novo" into this file. Its old content, together
    // with the plain file found under the name, shows that the link was replaced.
    EXPECT_EQ(Le(alvo), "intacto");
    EXPECT_FALSE(QFileInfo(pasta + "/x.txt").isSymLink());
    EXPECT_EQ(Le(pasta + "/x.txt"), "novo");
}

// ---- A failure half-way ----

// The report and one attachment made afresh for each failing write of a
// walk.
class DocumentosMundo : public Documentos
{
public:
    // Runs after the base class has made report 1, to which attachment 7 belongs.
    DocumentosMundo() { Anexo(7, "laudo.pdf", "PDF-bytes", "antiga"); }
    // Test classes are abstract without a body. This one is created directly by the walk, so the
    // body has nothing to do.
    void TestBody() override {}
    using Documentos::db;
    using Documentos::dialogs;
    // Set-ups made so far: the first is the walk's count, which fails nothing.
    int montagens = 0;
    // The first set-up only counts the writes, so montagens is 1 and nothing fails; from the
    // second on, one write fails and an error box has to be answered.
    bool Falhara() const { return montagens > 1; }

    // The row is stored by the choice, so that click is where the failure appears. Leaving with
    // B_Sair suits both outcomes: the row is either complete or already discarded, and no question
    // follows.
    void Adiciona()
    {
        const QString arquivo = Arquivo(QStringLiteral("nota.txt"), "nota");
        NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
            NoDialogo(j.b_adicionaDocumentos, [&](Dialogo &d) {
                DigitaObservacao(d, QStringLiteral("Nota"));
                dialogs.AnswerFile(arquivo);
                if (Falhara())
                    dialogs.Answer(mrOk); // the error box of the failed insert
                Clica(d.b_BuscaArquivo);
                Clica(d.B_Sair);
            });
        });
    }

    void AlteraObservacao()
    {
        NaAba(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
            NoDialogo(j.b_ModificaDocumentos, [&](Dialogo &d) {
                PressKey(Qt::Key_A, Qt::ControlModifier);
                TypeText(QStringLiteral("nova"));
                // Without a failure the save closes the dialog, so the step must end here; there
                // is no window left to click in.
                if (!Falhara()) {
                    Clica(d.B_Grava);
                    return;
                }
                dialogs.Answer(mrOk); // the error box of the failed save
                Clica(d.B_Grava);
                EXPECT_TRUE(d.isVisible()) << "the typing stays for another try";
                // After the failed save the text is still pending, so leaving asks a question. No
                // gives the change up, and the table keeps "antiga".
                dialogs.Answer(mrNo);
                Clica(d.B_Sair);
            });
        });
    }
};

// An attachment added (the file stored as it is chosen) or its observation
// changed: a failure at any write is shown in its error box, and every
// table is as before.
struct SalvaAnexoCase : casetable::NamedCase
{
    // True adds a file, false changes the observation of attachment 7.
    bool novo;
};

using SalvaAnexoFalhas = testdb::FaultWalkTable<DocumentosMundo, SalvaAnexoCase>;

TEST_P(SalvaAnexoFalhas, ASaveIsOneUnit)
{
    const bool novo = GetParam().novo;
    // Kept outside the world because each set-up builds a new one; the running number is copied
    // into it so that Falhara can tell the count from the failing rounds.
    int montagens = 0;
    testdb::FaultWalk walk = Walk([&montagens](DocumentosMundo &m) { m.montagens = ++montagens; });
    walk.unit = [this, novo] { novo ? world->Adiciona() : world->AlteraObservacao(); };
    // Exactly one row carries the new observation: for an addition the row just inserted, for a
    // change attachment 7.
    walk.afterSuccess = [this, novo] {
        EXPECT_EQ(world->db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ANEXOS",
                                  novo ? "OBSERVACAO = 'Nota'" : "OBSERVACAO = 'nova'"),
                  1);
    };
    walk.afterFailure = [this](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        const auto &vistos = world->dialogs.Messages();
        // Must stop here when nothing was shown, because the next checks read the first message.
        ASSERT_FALSE(vistos.empty()) << "a failed save reported nothing";
        // The first message is the error. When an observation is changed, a second one follows,
        // the question asked on leaving.
        EXPECT_EQ(vistos[0].icon, DialogIcon::Error);
        EXPECT_TRUE(vistos[0].text.contains(QString::fromLatin1(testdb::injectedFaultMessage)))
            << vistos[0].text.toStdString();
    };
    // A result of zero would mean that no write was walked, and the test would then have proved
    // nothing.
    EXPECT_GT(testdb::WalkWriteFaults(walk), 0);
}

INSTANTIATE_TEST_SUITE_P(Anexos, SalvaAnexoFalhas,
                         testing::Values(SalvaAnexoCase{{"AFileAdded"}, true},
                                         SalvaAnexoCase{{"AnObservationChanged"}, false}),
                         casetable::CaseName);

} // namespace
