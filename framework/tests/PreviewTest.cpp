/*
 * Tests the report preview window by running it for real and acting inside it. The fixture builds
 * a small report in memory and counts how often it is generated; Mostra opens the preview, runs
 * the test's action in it and closes it again. Print tests queue the answer to the print dialog
 * before calling Mostra and inspect the PDF file afterwards. Two free helpers support them: one
 * prepares a printer that writes a PDF, the other counts the pages in such a file.
 */
#include "U_Preview.h"

#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "FormDriver.h"
#include "Menus.h"
#include "ReportModel.h"
#include "ReportPipeline.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A report of 120 rows of 10 mm: five pages.
class PreviewFixture : public ::testing::Test
{
protected:
    PreviewFixture()
    {
        for (int i = 1; i <= 120; ++i)
            Rows.AddRow({i, QStringLiteral("Linha %1").arg(i)});
        Relatorio.Main.Pipeline = &Rows;
        Relatorio.Main.Detail.HeightMm = 10;
        Relatorio.Main.Detail.AddDataText(QRectF(0, 0, 40, 8), "NOME");
        // BeforePrint runs once per generation, so the counter shows whether the preview generated
        // the report again or reused its pages.
        Relatorio.BeforePrint = [this] { ++Geracoes; };
    }

    // Shows the preview once, running `acao` inside it, then closes it.
    void Mostra(const std::function<void(TF_Preview &)> &acao)
    {
        ModalScript script;
        // Queued before VisualizaRelatorio, which returns only after the window has closed. The
        // captures by reference stay valid because the step runs inside that call. An ASSERT that
        // fails in `acao` leaves just that lambda, so B_Sair is still clicked and the test does
        // not hang on an open window.
        script.Then([&](TForm &form) {
            auto &preview = dynamic_cast<TF_Preview &>(form);
            acao(preview);
            preview.B_Sair->Click();
        });
        VisualizaRelatorio(&Relatorio);
        // Shows that the step really ran; without this check a preview that did not open would
        // skip the expectations in `acao` unnoticed.
        EXPECT_EQ(script.Pending(), 0);
    }

    static void VaiPara(TF_Preview &preview, const QString &page)
    {
        preview.NumEdit1->SetFocus();
        // The old number is selected so that typing replaces it; otherwise "3" could be added to
        // the "1" already there. Return then applies the page.
        preview.NumEdit1->selectAll();
        TypeText(page);
        PressKey(Qt::Key_Return);
    }

    // Declared before the report, which holds a pointer to it, so that it is destroyed after the
    // report.
    MemoryPipeline Rows{"Linhas", {"ID", "NOME"}};
    Report Relatorio;
    int Geracoes = 0;
};

TEST_F(PreviewFixture, GeneratesOncePerShowingWhenThePageFieldFirstTakesTheFocus)
{
    Mostra([&](TF_Preview &preview) {
        EXPECT_TRUE(preview.NumEdit1->Focused());
        EXPECT_EQ(Geracoes, 1);
        EXPECT_EQ(preview.ppViewer1->PageCount(), 5);
        EXPECT_EQ(preview.L_Status->Caption(), "Página 1 de 5");
        // Takes the focus away and gives it back: the report is generated at the first focus of a
        // showing, and later ones must not repeat it. The second Mostra is a new showing and
        // raises the count to 2.
        preview.AdrockComboBox1->SetFocus();
        preview.NumEdit1->SetFocus();
        EXPECT_EQ(Geracoes, 1);
    });
    Mostra([&](TF_Preview &) { EXPECT_EQ(Geracoes, 2); });
    EXPECT_EQ(F_Preview, nullptr);
}

TEST_F(PreviewFixture, TypedPageAndButtonsMoveThroughThePages)
{
    Mostra([&](TF_Preview &preview) {
        VaiPara(preview, "3");
        EXPECT_EQ(preview.ppViewer1->CurrentPage(), 3);
        EXPECT_EQ(preview.L_Status->Caption(), "Página 3 de 5");
        // The pages follow from one another: 3 as typed, last page 5, one back to 4, first page 1.
        // Both the viewer and the page field are checked along the way, since the buttons must
        // keep them in step.
        preview.SpeedButton6->Click();
        EXPECT_EQ(preview.NumEdit1->Text(), "5");
        preview.SpeedButton4->Click();
        EXPECT_EQ(preview.ppViewer1->CurrentPage(), 4);
        preview.SpeedButton3->Click();
        EXPECT_EQ(preview.NumEdit1->Text(), "1");
        VaiPara(preview, "99"); // the viewer keeps it in range
        EXPECT_EQ(preview.ppViewer1->CurrentPage(), 5);
    });
}

TEST_F(PreviewFixture, PageKeysScrollThenTurnThePage)
{
    Mostra([&](TF_Preview &preview) {
        preview.AdrockComboBox1->SetItemIndex(7); // 100%: the page is taller than the window
        // The entry was set from code, so the handler is called directly to apply the zoom before
        // the scroll range is read.
        preview.AdrockComboBox1Change(nullptr);
        QScrollBar *v = preview.ppViewer1->verticalScrollBar();
        ASSERT_GT(v->maximum(), 0);
        preview.NumEdit1->SetFocus();

        PressKey(Qt::Key_End);
        EXPECT_EQ(v->value(), v->maximum());
        // A page key at the edge of a page turns it: Page Down at the bottom opens page 2 at its
        // top, and Page Up from there returns to page 1 at its bottom, so reading continues
        // without a jump.
        PressKey(Qt::Key_PageDown);
        EXPECT_EQ(preview.ppViewer1->CurrentPage(), 2);
        EXPECT_EQ(v->value(), 0);
        PressKey(Qt::Key_PageUp);
        EXPECT_EQ(preview.ppViewer1->CurrentPage(), 1);
        EXPECT_EQ(v->value(), v->maximum());
        PressKey(Qt::Key_Home);
        EXPECT_EQ(v->value(), 0);
        PressKey(Qt::Key_Down);
        EXPECT_EQ(v->value(), v->singleStep());

        PressKey(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(preview.ppViewer1->CurrentPage(), 5);
        PressKey(Qt::Key_End);
        PressKey(Qt::Key_PageDown); // at the bottom of the last page
        EXPECT_EQ(preview.ppViewer1->CurrentPage(), 5);
        // There is no page after the last one: the page stays 5, but the scroll position returns
        // to the top.
        EXPECT_EQ(v->value(), 0);
        PressKey(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(preview.ppViewer1->CurrentPage(), 1);
    });
}

// The pages of a PDF file, as its page objects.
int PaginasPdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    if (!pdf.startsWith("%PDF"))
        return -1;
    // Matches "/Type /Page" with or without the space; the lookahead leaves out "/Pages", the node
    // that groups the pages. Latin-1 turns each byte into one character, so binary parts of the
    // file cannot upset the search. The -1 returned above marks a file that cannot be opened or is
    // no PDF, as distinct from a count of 0.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf).count(page));
}

// What the user picks in the print dialog: printing to a PDF file,
// pages `de` to `ate` (all when 0).
std::function<void(QPrinter &)> ImpressoraPdf(const QString &arquivo, int de = 0, int ate = 0)
{
    // Captures by value, because the function is called later, when the print dialog is answered,
    // and the parameters are gone by then.
    return [=](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(arquivo);
        if (de > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(de, ate);
        }
    };
}

TEST_F(PreviewFixture, PageFieldShowsItsNumberCentred)
{
    Mostra([&](TF_Preview &preview) {
        EXPECT_EQ(preview.NumEdit1->Alignment(), taCenter);
        preview.AdrockComboBox1->SetFocus(); // the field paints its number unfocused
        const QImage image = preview.NumEdit1->grab().toImage();
        // Starts with the edges crossed over, so an image with no dark pixel leaves right below
        // left and the ASSERT_GE reports it. The scan skips 4 pixels on each side to keep the
        // frame out, and counts pixels darker than 110 as part of the digits.
        int left = image.width(), right = -1;
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                if (qGray(image.pixel(x, y)) < 110) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left) << "the page number is painted";
        // The middle of the painted digits may be up to 4 pixels off the middle of the field. With
        // digits from 40 to 49 in a width of 90, that compares 44.5 with 45.
        EXPECT_NEAR((left + right) / 2.0, image.width() / 2.0, 4);
    });
}

TEST_F(PreviewFixture, PrintsTheChosenPagesToTheChosenPrinter)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("impresso.pdf");
    ScriptedDialogs dialogs;
    dialogs.AnswerPrint(true, ImpressoraPdf(arquivo, 2, 3));
    Mostra([&](TF_Preview &preview) { QTest::mouseClick(preview.B_Imprime, Qt::LeftButton); });
    ASSERT_EQ(dialogs.PrintRequests().size(), 1u);
    // The dialog is offered the whole report, pages 1 to 5; the answer picks 2 to 3, so the file
    // must hold two pages.
    EXPECT_EQ(dialogs.PrintRequests()[0].minPage, 1);
    EXPECT_EQ(dialogs.PrintRequests()[0].maxPage, 5);
    EXPECT_EQ(PaginasPdf(arquivo), 2);
}

TEST_F(PreviewFixture, CancellingThePrintDialogPrintsNothing)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("impresso.pdf");
    ScriptedDialogs dialogs;
    // The printer is prepared even though the dialog is cancelled, so a print made by mistake
    // would leave a file at this path and be noticed.
    dialogs.AnswerPrint(false, ImpressoraPdf(arquivo));
    Mostra([&](TF_Preview &preview) { preview.Imprime1->Click(); });
    EXPECT_FALSE(QFile::exists(arquivo));
}

struct CasoZoom
{
    const char *Nome;
    int Indice;
    ReportPreview::ZoomMode Modo;
    // Compared only in Percent mode, so the 0 of the whole page entry has no meaning.
    int Percentual;
};

// Takes the report and Mostra from the fixture and adds the parameter to it, which is why it uses
// WithParamInterface and not TestWithParam.
class ZoomPreview : public PreviewFixture, public ::testing::WithParamInterface<CasoZoom>
{
};

TEST_P(ZoomPreview, EntryChoosesTheZoomAndReturnsToThePageField)
{
    const CasoZoom &c = GetParam();
    Mostra([&](TF_Preview &preview) {
        EXPECT_EQ(preview.ppViewer1->Zoom(), ReportPreview::ZoomMode::PageWidth);
        preview.AdrockComboBox1->SetFocus();
        // Starts one entry above the wanted one, so that the Down key makes the change as a user
        // would: for index 8 the box is set to 7 and the key moves it to 8.
        preview.AdrockComboBox1->SetItemIndex(c.Indice - 1);
        PressKey(Qt::Key_Down); // the user picks the next entry
        EXPECT_EQ(preview.ppViewer1->Zoom(), c.Modo);
        if (c.Modo == ReportPreview::ZoomMode::Percent) {
            EXPECT_EQ(preview.ppViewer1->ZoomPercent(), c.Percentual);
        }
        EXPECT_TRUE(preview.NumEdit1->Focused());
    });
}

INSTANTIATE_TEST_SUITE_P(Entradas, ZoomPreview,
                         ::testing::Values(CasoZoom{"WholePage", 1, ReportPreview::ZoomMode::WholePage, 0},
                                           CasoZoom{"NormalSize", 2, ReportPreview::ZoomMode::Percent, 100},
                                           CasoZoom{"TenPercent", 3, ReportPreview::ZoomMode::Percent, 10},
                                           CasoZoom{"OneHundredFiftyPercent", 8,
                                                    ReportPreview::ZoomMode::Percent, 150}),
                         [](const auto &info) { return std::string(info.param.Nome); });

} // namespace
