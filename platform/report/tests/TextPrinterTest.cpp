/*
 * Checks the text-mode printer, which places strings on a grid of lines and columns, and the ways
 * its pages leave the program. The first tests write through an open printer and compare the
 * resulting text. Closed jobs then go to a text file, or through TextPagesAsReport to the report
 * renderer. The painting tests draw such a page twice, once with the renderer and once with Qt's
 * own text layout, and demand identical pixels in images and in PDFs.
 */
#include "ReportError.h"
#include "ReportRenderer.h"
#include "TextPrinter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Returns a printer that is already open, with a page of 20 columns by 4 lines, small enough to
// spell out in full in the expectations.
TextPrinter PaginaDeDez()
{
    TextPrinter p;
    p.Columns = 20;
    p.LinesPerPage = 4;
    p.Title = "Teste";
    p.Abrir();
    return p;
}

} // namespace

TEST(TextPrinterWrites, LeftRightRuleAndLaterWritesOverEarlier)
{
    TextPrinter p = PaginaDeDez();
    // Lines and columns count from 1. Imp starts at the given column and ImpD ends at it, so ABC
    // takes columns 3 to 5 and FIM 18 to 20.
    p.Imp(1, 3, "ABC");
    p.ImpD(1, 20, "FIM");
    p.LinhaH(2, 1, 20);
    p.Imp(3, 1, "0123456789");
    // Overwrites columns 5 and 6, the digits 4 and 5, and leaves the rest of the line.
    p.Imp(3, 5, "xy");
    p.Fechar();
    ASSERT_EQ(p.Document().PageCount(), 1);
    // PageText drops trailing blanks and the unused fourth line, whereas the rows in Pages keep
    // their full width.
    EXPECT_EQ(p.Document().PageText(0), "  ABC            FIM\n"
                                        "--------------------\n"
                                        "0123xy6789\n");
}

TEST(TextPrinterWrites, TextPastEitherEdgeIsCutAtIt)
{
    TextPrinter p = PaginaDeDez();
    // Six letters fit in columns 15 to 20; the rest is cut and not wrapped.
    p.Imp(1, 15, "ABCDEFGHIJ");
    // Five characters ending at column 3 would begin at column -1, so the first two are lost.
    p.ImpD(2, 3, "12345");
    p.Fechar();
    EXPECT_EQ(p.Document().Pages[0][0], "              ABCDEF");
    EXPECT_EQ(p.Document().Pages[0][1], QString("345").leftJustified(20));
}

TEST(TextPrinterWrites, AccentsAreDroppedAndOtherSignsBecomeQuestionMarks)
{
    EXPECT_EQ(TransliteraTexto("DESCRIÇÃO UNITÁRIO São Paulo ü"), "DESCRICAO UNITARIO Sao Paulo u");
    // Each sign becomes exactly one character, which keeps the columns aligned.
    EXPECT_EQ(TransliteraTexto("5 € – ok"), "5 ? ? ok");
    TextPrinter p = PaginaDeDez();
    // Right alignment counts the printed characters.
    p.ImpD(1, 20, "UNITÁRIO");
    EXPECT_EQ(p.Document().Pages[0][0], "            UNITARIO");
}

TEST(TextPrinterPages, NewPagesAndALastEmptyPageDropped)
{
    TextPrinter p = PaginaDeDez();
    p.Imp(1, 1, "um");
    p.Novapagina();
    p.Imp(4, 1, "dois");
    // Starts a third page that stays empty; Fechar drops it, leaving two.
    p.Novapagina();
    p.Fechar();
    const TextDocument &d = p.Document();
    ASSERT_EQ(d.PageCount(), 2);
    EXPECT_EQ(d.Title, "Teste");
    // Text keeps all four lines of a page, blank ones included, and ends each page with a form
    // feed.
    EXPECT_EQ(d.Text(), "um\n\n\n\n\f\n\n\ndois\n\f");
    EXPECT_FALSE(p.Aberto());
}

TEST(TextPrinterPages, ALineOutsideThePageOrAClosedJobIsRefused)
{
    TextPrinter p = PaginaDeDez();
    // Columns are cut at the edge, but a line outside 1 to 4 is an error.
    EXPECT_THROW(p.Imp(5, 1, "x"), ReportError);
    EXPECT_THROW(p.Imp(0, 1, "x"), ReportError);
    p.Fechar();
    EXPECT_THROW(p.Imp(1, 1, "x"), ReportError);
    // A printer that was never opened refuses work just like a closed one.
    TextPrinter fechada;
    EXPECT_THROW(fechada.Novapagina(), ReportError);
}

TEST(TextPrinterOutput, TextFileAndPdfHoldThePages)
{
    TextPrinter p;
    p.LinesPerPage = 66;
    p.Abrir();
    p.Imp(1, 2, "PEDIDO 1");
    p.Imp(66, 1, QString(80, 'X'));
    p.Novapagina();
    p.Imp(35, 2, "PEDIDO 2");
    p.Fechar();
    QTemporaryDir dir;
    WriteTextFile(p.Document(), dir.filePath("p.txt"));
    QFile file(dir.filePath("p.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(file.readAll()), p.Document().Text());

    // One text item per written line, at 6 lines to the inch; every column
    // of a full line inside an A4 page.
    const ReportDocument report = TextPagesAsReport(p.Document());
    ASSERT_EQ(report.PageCount(), 2);
    ASSERT_EQ(report.Pages[0].Items.size(), 2u);
    const auto &ultima = std::get<TextItem>(report.Pages[0].Items[1]);
    EXPECT_NEAR(ultima.Rect.top() - std::get<TextItem>(report.Pages[0].Items[0]).Rect.top(), 65 * 25.4 / 6,
                1e-9);
    EXPECT_LE(ultima.Rect.right(), 210.0);
    EXPECT_LE(ultima.Rect.bottom(), 297.0);
    // The leading blank stays in the item's text, as it holds the start column.
    EXPECT_EQ(report.Pages[1].Texts(), QStringList({" PEDIDO 2"}));
    WritePdf(report, dir.filePath("p.pdf"));
    EXPECT_GT(QFile(dir.filePath("p.pdf")).size(), 0);
    EXPECT_THROW(WriteTextFile(p.Document(), dir.filePath("nao/existe/p.txt")), ReportError);
}

namespace {

// A text-mode page with what a line's painting can get wrong: descenders
// against the next line, punctuation, runs of blanks, a line past the last
// column and one whose accents are dropped.
ReportDocument PaginaDeLinhas()
{
    TextPrinter p;
    p.Abrir();
    p.Imp(1, 2, "PEDIDO 4711");
    p.ImpD(1, 79, "DATA 20/05/2024");
    p.LinhaH(2, 1, 79);
    p.Imp(3, 2, "pgqy jJ ,;:()[]{}|_@#$%&*+=<>?!~^`'\"/");
    p.Imp(4, 2, "Linguiça toscana       12,500      (51) 3333-4444");
    p.Imp(5, 1, QString(90, 'W'));
    p.Imp(6, 40, "x");
    p.Fechar();
    return TextPagesAsReport(p.Document());
}

// How Qt itself paints the page's texts: its text layout in each clipped
// rectangle.
void PintaComOLayoutDoQt(QPainter &painter, const ReportPage &page)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Item rectangles are in millimetres, so this factor fits them to the device: about 3.78 at 96
    // dpi and 23.6 at 600 dpi.
    const double pontosPorMm = painter.device()->logicalDpiX() / 25.4;
    for (const auto &item : page.Items) {
        const TextItem &texto = std::get<TextItem>(item);
        const QRectF rect(texto.Rect.topLeft() * pontosPorMm, texto.Rect.size() * pontosPorMm);
        // The clip is intersected with the current one, so without save and restore the second
        // item would be clipped to the first item's box.
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.setFont(texto.Font);
        painter.setPen(texto.Color);
        painter.drawText(rect, int(texto.Alignment), texto.Text);
        painter.restore();
    }
}

QImage ImagemComOLayoutDoQt(const ReportDocument &doc, double dpi)
{
    // The comparison relies on page -1 giving a sheet of the right size without the texts, which
    // Qt then paints on top.
    QImage image = RenderPageImage(doc, -1, dpi);
    QPainter painter(&image);
    PintaComOLayoutDoQt(painter, doc.Pages[0]);
    return image;
}

// The page as plain pixels (PPM): a PNG would be compressed by the tool and
// inflated again here, most of what a case costs, for the same pixels.
QImage PdfComoImagem(const QString &pdf, const QString &prefixo)
{
    QProcess tool;
    // With -singlefile the tool adds no page number, so the output is exactly the prefix plus
    // ".ppm". If it fails, the returned image is null.
    tool.start("pdftoppm", {"-r", "200", "-f", "1", "-l", "1", "-singlefile", pdf, prefixo});
    tool.waitForFinished();
    return QImage(prefixo + ".ppm");
}

// One font setup. Estilo defaults to a function that does nothing, so SetUp can call it without
// checking for an empty one.
struct CasoDeLinhas
{
    const char *Nome;
    const char *Fonte;
    Qt::Alignment Alinhamento;
    std::function<void(QFont &)> Estilo = [](QFont &) {};
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const CasoDeLinhas &caso, std::ostream *os)
{
    *os << caso.Nome;
}

class TextPrinterPainting : public testing::TestWithParam<CasoDeLinhas>
{
protected:
    ReportDocument Doc = PaginaDeLinhas();

    // Changes the items of the document itself, so both ways of painting read the same font and
    // alignment.
    void SetUp() override
    {
        for (auto &item : Doc.Pages[0].Items) {
            TextItem &texto = std::get<TextItem>(item);
            texto.Font.setFamily(GetParam().Fonte);
            texto.Alignment = GetParam().Alinhamento;
            GetParam().Estilo(texto.Font);
        }
    }
};

} // namespace

TEST_P(TextPrinterPainting, ImageShowsWhatQtsLayoutPaints)
{
    for (const double dpi : {72.0, 96.0, 110.0, 150.0, 300.0}) {
        SCOPED_TRACE(dpi);
        // The images must match bit for bit. Several resolutions are tried because rounding to
        // pixels differs at each.
        EXPECT_TRUE(RenderPageImage(Doc, 0, dpi) == ImagemComOLayoutDoQt(Doc, dpi));
    }
}

TEST_P(TextPrinterPainting, PdfShowsWhatQtsLayoutPaints)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm not installed";
    QTemporaryDir dir;
    WritePdf(Doc, dir.filePath("impresso.pdf"));
    {
        // The painter and then the writer are destroyed at the end of this scope, which completes
        // the PDF before it is read.
        QPdfWriter writer(dir.filePath("qt.pdf"));
        writer.setResolution(600);
        PageSetup setup = Doc.Setup;
        // The item rectangles are measured from the edge of the sheet, so a margin here would
        // shift the page drawn by Qt.
        setup.MarginsMm = {};
        writer.setPageLayout(setup.Layout());
        QPainter painter(&writer);
        PintaComOLayoutDoQt(painter, Doc.Pages[0]);
    }
    const QImage impresso = PdfComoImagem(dir.filePath("impresso.pdf"), dir.filePath("impresso"));
    // Two null images compare equal, so a failed conversion would otherwise pass as a match.
    ASSERT_FALSE(impresso.isNull());
    EXPECT_TRUE(impresso == PdfComoImagem(dir.filePath("qt.pdf"), dir.filePath("qt")));
}

// Covers the vertical and horizontal alignments, a proportional font, and the font settings that
// change a line's shape or advance: underline, letter spacing, capitals and bold.
INSTANTIATE_TEST_SUITE_P(
    Fontes, TextPrinterPainting,
    testing::Values(CasoDeLinhas{"MonoNoMeio", "DejaVu Sans Mono", Qt::AlignLeft | Qt::AlignVCenter},
                    CasoDeLinhas{"MonoNoTopo", "DejaVu Sans Mono", Qt::AlignLeft | Qt::AlignTop},
                    CasoDeLinhas{"MonoEmBaixo", "DejaVu Sans Mono", Qt::AlignLeft | Qt::AlignBottom},
                    CasoDeLinhas{"MonoADireita", "DejaVu Sans Mono", Qt::AlignRight | Qt::AlignVCenter},
                    CasoDeLinhas{"Proporcional", "DejaVu Sans", Qt::AlignLeft | Qt::AlignVCenter},
                    CasoDeLinhas{"MonoSublinhado", "DejaVu Sans Mono", Qt::AlignLeft | Qt::AlignVCenter,
                                 [](QFont &f) { f.setUnderline(true); }},
                    CasoDeLinhas{"MonoEspacado", "DejaVu Sans Mono", Qt::AlignLeft | Qt::AlignVCenter,
                                 [](QFont &f) { f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5); }},
                    CasoDeLinhas{"MonoEmMaiusculas", "DejaVu Sans Mono", Qt::AlignLeft | Qt::AlignVCenter,
                                 [](QFont &f) { f.setCapitalization(QFont::AllUppercase); }},
                    CasoDeLinhas{"MonoNegrito", "DejaVu Sans Mono", Qt::AlignLeft | Qt::AlignVCenter,
                                 [](QFont &f) { f.setBold(true); }}),
    [](const auto &info) { return std::string(info.param.Nome); });
