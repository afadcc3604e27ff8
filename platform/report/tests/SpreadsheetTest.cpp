/*
 * Checks the xlsx and xls writers by writing a workbook and reading the file back. Sample builds
 * the book and Expected lists the cells that must come back, so the two have to be changed
 * together. The parameterised tests run the same checks on both formats: the round trip, a target
 * that cannot be written, and books that must be refused without touching an existing file. Two
 * further tests cover xls alone, one with an outside reader and one with a book at the format's
 * row limit.
 */
#include "ReportError.h"
#include "ReportPipeline.h"
#include "Spreadsheet.h"
#include "SpreadsheetReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace testsheets;

Workbook Sample()
{
    MemoryPipeline rows("Pedidos", {"PEDIDO", "CLIENTE", "EMISSAO", "VALOR"});
    rows.AddRow(
        {1001, "Açougue São João", QVariant::fromValue(TDateTime::EncodeDate(2026, 12, 14) + 0.5), 1234.56});
    // The empty date must leave no cell at all, and the long text must come back whole.
    rows.AddRow({1002, QString(5000, 'x'), QVariant(), -7.25});
    Workbook book;
    Worksheet &report = book.AddSheet("Relatório");
    // Fill puts the headings in row 0 and the data from row 1 on.
    report.Fill(rows, {"Pedido", "Cliente", "Emissão", "Valor"});
    report.SetColumnWidth(1, 30);
    // Rows and columns count from 0. Row 3 stays empty, so the file has to cope with a gap between
    // rows.
    report.Set(4, 2, SheetCell::FromDate(TDateTime::EncodeDate(2027, 1, 2)));
    // A sheet without cells must still appear in the file.
    book.AddSheet("Vazia");
    return book;
}

// Maps sheet name to cells, and (row, column) to a type letter and the value as text: s for text,
// n for number, d for date. Cell (2, 2) is absent because its date is empty.
std::map<QString, ReadSheet> Expected()
{
    // A date cell holds a day number; noon adds 0.5.
    const QString serial = QString::number(TDateTime::EncodeDate(2026, 12, 14).Days() + 0.5, 'g', 15);
    return {{"Relatório",
             {{{0, 0}, {'s', "Pedido"}},
              {{0, 1}, {'s', "Cliente"}},
              {{0, 2}, {'s', "Emissão"}},
              {{0, 3}, {'s', "Valor"}},
              {{1, 0}, {'n', "1001"}},
              {{1, 1}, {'s', "Açougue São João"}},
              {{1, 2}, {'d', serial}},
              {{1, 3}, {'n', "1234.56"}},
              {{2, 0}, {'n', "1002"}},
              {{2, 1}, {'s', QString(5000, 'x')}},
              {{2, 3}, {'n', "-7.25"}},
              {{4, 2}, {'d', QString::number(TDateTime::EncodeDate(2027, 1, 2).Days())}}}},
            {"Vazia", {}}};
}

// Name serves as file suffix and as test name. Tool is the program looked up before the round
// trip, which is skipped if it is not found.
struct FormatCase
{
    const char *Name;
    void (*Write)(const Workbook &, const QString &);
    std::map<QString, ReadSheet> (*Read)(const QString &);
    const char *Tool;
};

class SpreadsheetFiles : public ::testing::TestWithParam<FormatCase>
{
protected:
    // Each test gets its own fixture object and so its own empty directory, removed with it.
    QTemporaryDir Dir;
    QString Path(const char *name) const { return Dir.filePath(QString("planilha.") + name); }
};

TEST_P(SpreadsheetFiles, CellsReadBackWithTheirTypesInEverySheet)
{
    const FormatCase &c = GetParam();
    if (QStandardPaths::findExecutable(c.Tool).isEmpty())
        GTEST_SKIP() << c.Tool << " not installed";
    c.Write(Sample(), Path(c.Name));
    // Whole maps are compared, so an extra cell or sheet fails as surely as a missing one.
    EXPECT_EQ(c.Read(Path(c.Name)), Expected());
}

TEST_P(SpreadsheetFiles, UnwritableTargetGivesErrorAndNoFile)
{
    const QString path = Dir.filePath(QString("falta/planilha.") + GetParam().Name);
    EXPECT_THROW(GetParam().Write(Sample(), path), ReportError);
    EXPECT_FALSE(QFile::exists(path));
    // The listing includes hidden entries, so a leftover temporary file would show up as well.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{});
}

TEST_P(SpreadsheetFiles, RefusedBookLeavesExistingFileAsItWas)
{
    const QString path = Path(GetParam().Name);
    {
        // The inner scope closes the file, so its content is on disk before the writers run.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("anterior");
    }
    // A slash, an empty name and 32 characters are refused; a sheet name may have at most 31.
    for (const QString &name : {QString("a/b"), QString(), QString(32, 'x')}) {
        Workbook bad;
        bad.AddSheet(name);
        EXPECT_THROW(GetParam().Write(bad, path), ReportError) << name.toStdString();
    }
    Workbook repeated;
    // Sheet names that differ only in case count as the same name.
    repeated.AddSheet("Dados");
    repeated.AddSheet("dados");
    EXPECT_THROW(GetParam().Write(repeated, path), ReportError);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "anterior");
}

INSTANTIATE_TEST_SUITE_P(Formats, SpreadsheetFiles,
                         ::testing::Values(FormatCase{"xlsx", &WriteXlsx, &ReadXlsx, "unzip"},
                                           FormatCase{"xls", &WriteXls, &ReadXls, "ls"}),
                         [](const auto &info) { return std::string(info.param.Name); });

// An independent reader catches mistakes that WriteXls and ReadXls might share.
TEST(XlsFile, ProgramReaderSeesTheCells)
{
    if (QStandardPaths::findExecutable("xls2csv").isEmpty())
        GTEST_SKIP() << "xls2csv not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("planilha.xls");
    WriteXls(Sample(), path);
    QProcess reader;
    reader.start("xls2csv", {"-d", "utf-8", path});
    reader.waitForFinished();
    const QString csv = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(csv.contains("\"Pedido\",\"Cliente\",\"Emissão\",\"Valor\"")) << csv.left(300).toStdString();
    EXPECT_TRUE(csv.contains("Açougue São João"));
    EXPECT_TRUE(csv.contains("1234.56"));
}

TEST(XlsFile, LargeBookNeedsExtraFatSectorsAndReadsBack)
{
    Workbook book;
    Worksheet &sheet = book.AddSheet("Grande");
    for (int r = 0; r < 65536; ++r) {
        sheet.Set(r, 0, SheetCell::FromNumber(r));
        // The text differs in every row, so sharing equal strings cannot shrink the file.
        sheet.Set(r, 1, SheetCell::FromText(QString("linha %1;").arg(r).repeated(8)));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("grande.xls");
    WriteXls(book, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A 512-byte sector holds 128 FAT entries, so the 109 FAT sectors listed in the header cover
    // 109 * 128 * 512 = 7,143,424 bytes. Offset 72 of the header counts the extra DIFAT sectors.
    EXPECT_GT(U32(file.read(512), 72), 0u) << "more than 109 FAT sectors need DIFAT sectors";
    const ReadSheet read = ReadXls(path).at("Grande");
    EXPECT_EQ(read.size(), 2u * 65536);
    EXPECT_EQ(read.at({65535, 1}), (ReadCell{'s', QString("linha 65535;").repeated(8)}));

    // An xls sheet ends at row index 65535, so this one cell makes the whole book invalid.
    sheet.Set(65536, 0, SheetCell::FromNumber(1));
    EXPECT_THROW(WriteXls(book, path), ReportError);
}

} // namespace
