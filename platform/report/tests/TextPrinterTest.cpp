#include "ReportError.h"
#include "ReportRenderer.h"
#include "TextPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
    p.Imp(1, 3, "ABC");
    p.ImpD(1, 20, "FIM");
    p.LinhaH(2, 1, 20);
    p.Imp(3, 1, "0123456789");
    p.Imp(3, 5, "xy");
    p.Fechar();
    ASSERT_EQ(p.Document().PageCount(), 1);
    EXPECT_EQ(p.Document().PageText(0), "  ABC            FIM\n"
                                        "--------------------\n"
                                        "0123xy6789\n");
}

TEST(TextPrinterWrites, TextPastEitherEdgeIsCutAtIt)
{
    TextPrinter p = PaginaDeDez();
    p.Imp(1, 15, "ABCDEFGHIJ");
    p.ImpD(2, 3, "12345");
    p.Fechar();
    EXPECT_EQ(p.Document().Pages[0][0], "              ABCDEF");
    EXPECT_EQ(p.Document().Pages[0][1], QString("345").leftJustified(20));
}

TEST(TextPrinterWrites, AccentsAreDroppedAndOtherSignsBecomeQuestionMarks)
{
    EXPECT_EQ(TransliteraTexto("DESCRIÇÃO UNITÁRIO São Paulo ü"), "DESCRICAO UNITARIO Sao Paulo u");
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
    p.Novapagina();
    p.Fechar();
    const TextDocument &d = p.Document();
    ASSERT_EQ(d.PageCount(), 2);
    EXPECT_EQ(d.Title, "Teste");
    EXPECT_EQ(d.Text(), "um\n\n\n\n\f\n\n\ndois\n\f");
    EXPECT_FALSE(p.Aberto());
}

TEST(TextPrinterPages, ALineOutsideThePageOrAClosedJobIsRefused)
{
    TextPrinter p = PaginaDeDez();
    EXPECT_THROW(p.Imp(5, 1, "x"), ReportError);
    EXPECT_THROW(p.Imp(0, 1, "x"), ReportError);
    p.Fechar();
    EXPECT_THROW(p.Imp(1, 1, "x"), ReportError);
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
    EXPECT_EQ(report.Pages[1].Texts(), QStringList({" PEDIDO 2"}));
    WritePdf(report, dir.filePath("p.pdf"));
    EXPECT_GT(QFile(dir.filePath("p.pdf")).size(), 0);
    EXPECT_THROW(WriteTextFile(p.Document(), dir.filePath("nao/existe/p.txt")), ReportError);
}
