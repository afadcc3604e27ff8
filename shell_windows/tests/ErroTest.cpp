/*
 * Follows an unhandled error from the application's handler through Translate to the window it
 * opens: the error window, or the inconsistency window for an accounting error. An open window
 * holds up the call that raised the error, so a test first queues with script.Then what is to
 * happen while the window is up, and only then calls Raise. Each queued step ends by closing its
 * window, and checks placed after Raise see the state left behind. The fixture gives every test
 * its own database, company, clock and error window.
 */
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "FormDriver.h"
#include "ExtCtrls.h"
#include "ReportDocument.h"
#include "ReportRenderer.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"
#include "PngPath.h"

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
        db.adopt(database);
        // The only translation the fixture provides: a message without ORA-00001 has none unless
        // the test adds one.
        db.insert("TELVO.MENSAGEM_ERRO_TRADUCAO", {{"TRECHO", testdb::text("ORA-00001")},
                                                   {"MENSAGEM", testdb::text("Registro já cadastrado.")}});
        db.insert("TELVO_FIS.EMPRESA",
                  {{"CODIGO_EMPRESA", testdb::num(1)}, {"RAZAO_SOCIAL", testdb::text("Frigorífico Sul")}});
        // The company and the fixed clock feed the report's title, which the accounting test
        // compares with 14/12/2026 and the name above.
        db.setCompany(1);
        db.setClock(2026, 12, 14, 9, 30);
        F_Erro = CreateForm<TF_Erro>();
        // Reads F_Erro at each call instead of capturing the form, so it must not run once the
        // form is gone.
        Application.OnException = [](TObject *sender, const std::exception &e) {
            F_Erro->Translate(sender, e);
        };
    }

    ~ErrorWindow() override
    {
        // The handler goes first because it dereferences F_Erro, which is freed and cleared next.
        Application.OnException = nullptr;
        if (F_Erro)
            F_Erro->Free();
        F_Erro = nullptr;
    }

    // Fills the pending table, whereas the window's query reads INCONSISTENCIA_CONTABILIZACAO; a
    // test that sees these rows in the grid therefore also shows that they get across.
    void AddPendingInconsistency(const std::string &document, const std::string &description)
    {
        db.insert("TELVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE",
                  {{"CODIGO_EMPRESA", testdb::num(1)},
                   {"DATA", testdb::date(2026, 12, 14)},
                   {"CHAVE", testdb::text("NF-" + document)},
                   {"ESPECIE", testdb::text("NFE")},
                   {"DOCUMENTO", testdb::text(document)},
                   {"DESCRICAO_ERRO", testdb::text(description)}});
    }

    // Enters where the application takes its unhandled errors, not at Translate, so the installed
    // handler is exercised too. It returns after the window has closed, except when called while
    // one is up: then the error waits.
    void Raise(const QString &message)
    {
        Application.HandleException(nullptr, std::make_exception_ptr(Exception(message)));
    }

    // Counts both tables, so zero means that nothing is left either pending or recorded.
    std::int64_t InconsistencyRows()
    {
        return db.count("TELVO_FIS.INCONSISTENCIA_CONTABILIZACAO") +
               db.count("TELVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE");
    }

    // Members are destroyed in reverse order, so db outlives the TDatabase it adopted.
    testdb::TestDatabase db;
    TDatabase database;
    ModalScript script;
};

struct TextCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char *name;
    const char *raw;
    const char *shown;
};

class ErrorText : public ErrorWindow, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(ErrorText, ShowsTheDatabasesTextAndCopiesItWithTheRawMessage)
{
    const TextCase &c = GetParam();
    QString memo, clipboard;
    // Texts are copied into locals while the window is up and compared after Raise has returned.
    script.Then([&](TForm &) {
        memo = F_Erro->Memo1->Text();
        F_Erro->Copiarinformaestcnicas1->Click();
        clipboard = QGuiApplication::clipboard()->text();
        // The shortcut belongs to the memo's popup menu, so the key is sent with the focus on the
        // memo.
        F_Erro->Memo1->SetFocus();
        PressKey(Qt::Key_Return); // the shortcut of "Fechar"
    });
    Raise(QString::fromUtf8(c.raw));
    EXPECT_EQ(memo, QString::fromUtf8(c.shown));
    // The clipboard carries both texts with CRLF line ends; for an untranslated message the two
    // sections hold the same text.
    EXPECT_EQ(clipboard, "****** Mensagem Exibida ******\r\n" + QString::fromUtf8(c.shown) +
                             "\r\n\r\n****** Mensagem Técnica ******\r\n" + QString::fromUtf8(c.raw) +
                             "\r\n");
    EXPECT_EQ(F_Erro->sMensagemTecnica, QString::fromUtf8(c.raw));
    EXPECT_FALSE(F_Erro->Visible());
}

// The first message contains the fixture's ORA-00001, and the table's text replaces all of it,
// constraint name included. ORA-01400 matches no row, so the raw message is shown.
INSTANTIATE_TEST_SUITE_P(Messages, ErrorText,
                         ::testing::Values(TextCase{"Translated",
                                                    "ORA-00001: unique constraint (TELVO.PK_X) violated",
                                                    "Registro já cadastrado."},
                                           TextCase{"Untranslated", "ORA-01400: cannot insert NULL",
                                                    "ORA-01400: cannot insert NULL"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ErrorWindow, WithoutTheDatabaseTheRawMessageIsShown)
{
    // Dropping the handle forces a new connection, which the connector below refuses. The message
    // raised holds ORA-00001, which has a translation, so seeing it raw proves the fallback and
    // not merely a missing row.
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
            // Raised from inside the first window. Had a second one opened at once, the next step
            // would already have added its text and the count would be 2.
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
    // A marker: showing an error in the error window overwrites this field, so finding it
    // unchanged at the end proves the other path was taken.
    F_Erro->sMensagemTecnica = "anterior";
    int rows = 0;
    QStringList reportTexts;
    QString caption;
    script.Then([&](TForm &form) {
        // A cast to a reference throws if a different window opened, instead of giving a null
        // pointer.
        auto &window = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia &>(form);
        caption = window.Caption();
        rows = window.cxGrid1DBTableView1->RecordCount();
        // Read while the window is up, since the rows are cleared by the time Raise returns.
        reportTexts = window.GeraRelatorio().Pages.at(0).Texts();
        PressKey(Qt::Key_Escape);
    });
    Raise("ORA-20001: CTB_ONLINE - lançamento recusado");
    EXPECT_EQ(caption, "Inconsistências Contábeis");
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(reportTexts.contains("14/12/2026 a 14/12/2026")) << reportTexts.join('|').toStdString();
    // Accepts the company name in capitals or as it was inserted.
    EXPECT_TRUE(reportTexts.contains("FRIGORÍFICO SUL") || reportTexts.contains("Frigorífico Sul"));
    EXPECT_TRUE(reportTexts.contains("Centro de custo inativo"));
    EXPECT_EQ(InconsistencyRows(), 0) << "the clearing block ran";
    EXPECT_EQ(F_Erro->sMensagemTecnica, "anterior") << "the error window was not used";
}

TEST_F(ErrorWindow, AccountingErrorWithoutInconsistenciesIsShownAsAnyOtherError)
{
    // CTB_ONLINE in the message is not enough to open the inconsistency window. With no row
    // pending, the error takes the ordinary path and is translated through this entry.
    db.insert("TELVO.MENSAGEM_ERRO_TRADUCAO", {{"TRECHO", testdb::text("CTB_ONLINE")},
                                               {"MENSAGEM", testdb::text("Falha na contabilização.")}});
    QString memo;
    script.Then([&](TForm &form) {
        EXPECT_EQ(&form, F_Erro);
        memo = F_Erro->Memo1->Text();
        F_Erro->SpeedButton1->Click();
    });
    Raise("ORA-20001: CTB_ONLINE - lançamento recusado");
    EXPECT_EQ(memo, "Falha na contabilização.");
    EXPECT_EQ(InconsistencyRows(), 0);
}

TEST_F(ErrorWindow, ItsPicturesMarkItAsAnError)
{
    const QImage icone = F_Erro->Image1->Picture().toImage();
    ASSERT_FALSE(icone.isNull());
    int vermelhos = 0;
    for (int y = 0; y < icone.height(); ++y)
        for (int x = 0; x < icone.width(); ++x) {
            const QColor c = icone.pixelColor(x, y);
            // Counts nearly opaque pixels whose red exceeds both other channels by more than 80:
            // (200, 40, 40) counts, white does not. In a 32 x 32 icon more than 341 of the 1024
            // pixels would have to count.
            if (c.alpha() > 200 && c.red() > c.green() + 80 && c.red() > c.blue() + 80)
                ++vermelhos;
        }
    EXPECT_GT(vermelhos, icone.width() * icone.height() / 3) << "a red mark";
    EXPECT_TRUE(F_Erro->rect().contains(F_Erro->Image1->geometry()));

    EXPECT_EQ(F_Erro->Image2->Picture().size(), F_Erro->size()) << "the background covers the window";
    // Qt keeps child widgets in stacking order, later ones drawn over earlier ones, so the
    // background needs a lower index than whatever stands in front of it.
    const QObjectList ordem = F_Erro->children();
    const auto lugar = [&](QObject *o) { return ordem.indexOf(o); };
    for (QObject *frente :
         std::initializer_list<QObject *>{F_Erro->Image1, F_Erro->Memo1, F_Erro->SpeedButton1})
        EXPECT_LT(lugar(F_Erro->Image2), lugar(frente)) << "behind " << frente->objectName().toStdString();
}

TEST_F(ErrorWindow, TheInconsistencyGridShowsItsTitlesAndValuesWhole)
{
    AddPendingInconsistency("100234567", "Conta contábil não encontrada para o lançamento");
    script.Then([&](TForm &form) {
        auto &window = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia &>(form);
        TcxGridDBTableView *view = window.cxGrid1DBTableView1;
        const QFontMetrics fm(view->font());
        int total = 0;
        for (int i = 0; i < view->ColumnCount(); ++i) {
            TcxGridDBColumn *column = view->Columns(i);
            total += column->Width();
            EXPECT_GE(column->Width(), fm.horizontalAdvance(column->Caption()))
                << column->Caption().toStdString();
            // The last column is left out: its description may be longer than the space the window
            // has left.
            if (i + 1 < view->ColumnCount()) {
                // Taken from the query's current row, which is the only one in this test.
                const QString value =
                    window.Q_Inconsistencia->FieldByName(column->FieldName())->DisplayText();
                EXPECT_GE(column->Width(), fm.horizontalAdvance(value)) << value.toStdString();
            }
        }
        // Equal when the description simply fills the remainder, greater when its title's minimum
        // width pushes the columns past the viewport.
        EXPECT_GE(total, view->viewport()->width()) << "the description takes the rest";
        PressKey(Qt::Key_Escape);
    });
    Raise("ORA-20001: CTB_ONLINE - lançamento recusado");
}

TEST_F(ErrorWindow, TheReportPrintsALongDescriptionWhole)
{
    QStringList palavras;
    // The words motivo1 to motivo60 joined by spaces make 530 characters, well beyond the 250 the
    // grid's column is cut to, so a report printing the short field would fail.
    for (int i = 1; i <= 60; ++i)
        palavras << QString("motivo%1").arg(i);
    const QString longa = palavras.join(' ');
    AddPendingInconsistency("1001", longa.toStdString());
    AddPendingInconsistency("1002", "Centro de custo inativo");
    ReportDocument doc;
    script.Then([&](TForm &form) {
        // The document is copied out because the window closes with this step; the item pointers
        // below point into that copy.
        doc = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia &>(form).GeraRelatorio();
        PressKey(Qt::Key_Escape);
    });
    Raise("ORA-20001: CTB_ONLINE - lançamento recusado");
    // Both rows are looked for on the first page only.
    ASSERT_EQ(doc.PageCount(), 1);
    const TextItem *descricao = nullptr;
    const TextItem *outra = nullptr;
    for (const PageItem &item : doc.Pages[0].Items)
        if (const auto *t = std::get_if<TextItem>(&item)) {
            // The wrapped text has line breaks where spaces were; turning them back lets it be
            // compared with the original.
            if (QString(t->Text).replace('\n', ' ') == longa)
                descricao = t;
            if (t->Text == "1002")
                outra = t;
        }
    ASSERT_TRUE(descricao && outra);
    // A single line is laid out 5 high, so more than 10 means over two lines' worth.
    EXPECT_GT(descricao->Rect.height(), 10) << "the row grew to several lines";
    // Widening the other rectangle by 200 on both sides takes the columns out of the comparison,
    // so only the vertical positions decide.
    EXPECT_FALSE(descricao->Rect.intersects(outra->Rect.adjusted(-200, 0, 200, 0)))
        << "the rows do not overlap";
}

// Writes the error window, the inconsistency window and its report as
// pictures into the build's PNG folder, for looking at them.
TEST_F(ErrorWindow, RendersIntoThePngFolder)
{
    AddPendingInconsistency("1001",
                            "Conta contábil 3.1.01.002 não encontrada no plano de contas da empresa para o "
                            "lançamento de receita da nota fiscal de saída; verifique o cadastro do "
                            "evento contábil e a natureza de operação antes de reprocessar.");
    AddPendingInconsistency("1002", "Centro de custo inativo");
    // The steps run in the order of the two errors raised at the end: the translated one opens the
    // error window, the accounting one the inconsistency window.
    script
        .Then([&](TForm &form) {
            EXPECT_TRUE(form.grab().save(testsupport::PngPath(QStringLiteral("erro.png"))));
            F_Erro->SpeedButton1->Click();
        })
        .Then([&](TForm &form) {
            auto &window = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia &>(form);
            EXPECT_TRUE(window.grab().save(testsupport::PngPath(QStringLiteral("inconsistencias.png"))));
            EXPECT_TRUE(RenderPageImage(window.GeraRelatorio(), 0, 110)
                            .save(testsupport::PngPath(QStringLiteral("inconsistencias-relatorio.png"))));
            PressKey(Qt::Key_Escape);
        });
    Raise("ORA-00001: unique constraint (TELVO_VEN.PK_PEDIDO) violated");
    Raise("ORA-20001: CTB_ONLINE - lançamento recusado");
}

} // namespace
