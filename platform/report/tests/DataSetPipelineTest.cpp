/*
 * Runs queries against a test database and checks what DataSetPipeline makes of their rows in
 * printed reports, single values and spreadsheet files. The fixture creates a sales table and an
 * items table and registers a database under a name that the queries refer to. A test inserts its
 * rows, wraps a query in a pipeline and hands that to GenerateReport or to a worksheet, then
 * compares the page texts or the cells read back. Display formats are set on fields after the
 * query is opened, while the reports can also open a closed query themselves.
 */
#include "DataSetPipeline.h"
#include "ReportEngine.h"
#include "ReportError.h"
#include "ReportModel.h"
#include "Spreadsheet.h"
#include "SpreadsheetReader.h"

#include "TDataSource.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include <QBuffer>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sales with their items in a fresh stand-in database, reached through
// "Data_Base".
class DataSetReport : public ::testing::Test
{
protected:
    DataSetReport()
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
    }

    // Inserts the three base columns, then runs one UPDATE for each extra column. Columns not
    // passed stay null, which several tests rely on. The column name is joined into the statement
    // while value and key are bound. The UPDATE finds its row by ID, so a repeated ID within a
    // test would change more than one sale.
    void AddSale(double id, const std::string &group, double value,
                 std::initializer_list<testdb::Column> more = {})
    {
        db.insert("TELVO.TESTE_VENDA",
                  {{"ID", testdb::num(id)}, {"GRUPO", testdb::text(group)}, {"VALOR", testdb::num(value)}});
        for (const auto &[column, v] : more)
            db.exec("UPDATE TELVO.TESTE_VENDA SET " + column + " = :V WHERE ID = :ID",
                    {{"V", v}, {"ID", testdb::num(id)}});
    }

    void AddItem(double sale, const std::string &product, double quantity)
    {
        db.insert("TELVO.TESTE_VENDA_ITEM", {{"VENDA", testdb::num(sale)},
                                             {"PRODUTO", testdb::text(product)},
                                             {"QTDE", testdb::num(quantity)}});
    }

    std::unique_ptr<TQuery> Query(const QString &sql)
    {
        auto q = std::make_unique<TQuery>();
        // The missing-field test looks for this name in the error message.
        q->Name = QStringLiteral("Q_Venda");
        // Written in a different case from the name the constructor registers, so these tests also
        // need database names to match regardless of case.
        q->DatabaseName = QStringLiteral("data_base");
        q->SQL->SetText(sql);
        return q;
    }

    // Returns the new element so that a caller can still set its Source, as the sub-report test
    // does to total another section's rows.
    static ReportCalc *AddCalc(ReportBand &band, CalcKind kind, const QString &field, const QString &format)
    {
        auto *calc = band.Add<ReportCalc>({0, 0, 40, 5});
        calc->Kind = kind;
        calc->FieldName = field;
        calc->DisplayFormat = format;
        return calc;
    }

    // Only the two key columns are NOT NULL, so sales can be stored without dates, picture or
    // notes.
    static constexpr const char *Tables = R"(
            CREATE TABLE TELVO.TESTE_VENDA (
              ID      NUMBER(10) NOT NULL,
              GRUPO   VARCHAR2(10),
              VALOR   NUMBER(12,2),
              EMISSAO DATE,
              ENTREGA DATE,
              FOTO    BLOB,
              OBS     CLOB);
            CREATE TABLE TELVO.TESTE_VENDA_ITEM (
              VENDA   NUMBER(10) NOT NULL,
              PRODUTO VARCHAR2(20),
              QTDE    NUMBER(10,3));
        )";
    // Declared before the TDatabase that is adopted into it, so it is built first and destroyed
    // last.
    testdb::TestDatabase db{testdb::FixtureTables{Tables}};
    TDatabase database;
};

// The sales are inserted out of order, and ORDER BY GRUPO brings equal keys together so that each
// group prints once. Group A sums 1000.5 + 2 = 1002.50, group B has 3.25, and the summary gives
// 1005.75 over 3 rows. The empty texts are the null EMISSAO of sales 2 and 3.
TEST_F(DataSetReport, QueryRowsPrintInGroupsWithTheirSumsAndFieldFormats)
{
    AddSale(1, "A", 1000.5, {{"EMISSAO", testdb::date(2026, 12, 14, 8, 30)}});
    AddSale(3, "B", 3.25);
    AddSale(2, "A", 2);
    auto q = Query("SELECT ID, GRUPO, VALOR, EMISSAO FROM TELVO.TESTE_VENDA ORDER BY GRUPO, ID");
    q->Open();
    // The ID text in the detail band has no format of its own, so it takes the field's: 1 prints
    // as "001".
    q->FieldByName("ID")->DisplayFormat = "000";
    DataSetPipeline rows(*q);

    Report report;
    report.Main.Pipeline = &rows;
    // The lower-case name must still find the column GRUPO.
    ReportGroup &group = report.Main.AddGroup("grupo");
    group.Header.HeightMm = 5;
    group.Header.AddDataText({0, 0, 40, 5}, "GRUPO");
    group.Footer.HeightMm = 5;
    AddCalc(group.Footer, CalcKind::Sum, "VALOR", "#,0.00");
    report.Main.Detail.AddDataText({0, 0, 20, 5}, "ID");
    report.Main.Detail.AddDataText({20, 0, 20, 5}, "EMISSAO", "dd/mm/yy");
    report.Summary.HeightMm = 5;
    AddCalc(report.Summary, CalcKind::Sum, "VALOR", "#,0.00");
    AddCalc(report.Summary, CalcKind::Count, "", "0");

    const ReportDocument doc = GenerateReport(report);

    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.Pages[0].Texts(), QStringList({"A", "001", "14/12/26", "002", "", "1.002,50", "B", "003",
                                                 "", "3,25", "1.005,75", "3"}));
}

// The detail query takes :ID from the current row of the master, so it yields other items for each
// sale. Sale 1 sums 2 + 3 = 5, sale 3 has 10, and sale 2 has no items and prints neither "Itens"
// nor a sum. The last text counts the items of all sales: 2 + 0 + 1 = 3.
TEST_F(DataSetReport, SubReportOverDetailQueryPrintsTheItemsOfEachMasterRow)
{
    for (double id : {1, 2, 3})
        AddSale(id, "A", 0);
    // Inserted in reverse, so the expected P1a before P1b comes from the ORDER BY.
    AddItem(1, "P1b", 3);
    AddItem(1, "P1a", 2);
    AddItem(3, "P3a", 10);
    auto master = Query("SELECT ID FROM TELVO.TESTE_VENDA ORDER BY ID");
    TDataSource source(master.get());
    auto detail =
        Query("SELECT PRODUTO, QTDE FROM TELVO.TESTE_VENDA_ITEM WHERE VENDA = :ID ORDER BY PRODUTO");
    // This link is what fills the :ID parameter from the master row.
    detail->SetDataSource(&source);
    DataSetPipeline sales(*master);
    DataSetPipeline items(*detail);

    Report report;
    report.Main.Pipeline = &sales;
    report.Main.Detail.AddDataText({0, 0, 30, 5}, "ID");
    ReportSection &sub = report.Main.AddSubReport(&items);
    sub.Header.HeightMm = 5;
    sub.Header.AddLabel({0, 0, 30, 5}, "Itens");
    sub.Detail.AddDataText({0, 0, 30, 5}, "PRODUTO");
    sub.Footer.HeightMm = 5;
    AddCalc(sub.Footer, CalcKind::Sum, "QTDE", "0")->Source = &sub;
    report.Summary.HeightMm = 5;
    // The calc sits in the summary of the whole report, and its Source makes it count rows of the
    // sub-report.
    AddCalc(report.Summary, CalcKind::Count, "", "0")->Source = &sub;

    // Both queries start closed: the report opens them.
    const ReportDocument doc = GenerateReport(report);

    EXPECT_EQ(doc.Pages[0].Texts(),
              QStringList({"1", "Itens", "P1a", "P1b", "5", "2", "3", "Itens", "P3a", "10", "3"}));
}

// With no rows the summary still prints and the sum shows as "0,00" instead of a blank. The same
// report then gets a text on a column the query lacks, and the error must name both the field and
// the query.
TEST_F(DataSetReport, EmptyQueryPrintsTheFrameAndMissingFieldStopsBeforePrinting)
{
    auto q = Query("SELECT ID, VALOR FROM TELVO.TESTE_VENDA");
    DataSetPipeline rows(*q);
    Report report;
    report.Main.Pipeline = &rows;
    report.Main.Detail.AddDataText({0, 0, 30, 5}, "id");
    report.Summary.HeightMm = 5;
    report.Summary.AddLabel({0, 0, 30, 5}, "Total");
    AddCalc(report.Summary, CalcKind::Sum, "Valor", "#,0.00");

    const ReportDocument doc = GenerateReport(report);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.Pages[0].Texts(), QStringList({"Total", "0,00"}));

    report.Main.Detail.AddDataText({30, 0, 30, 5}, "NOME", {}, "Nome");
    try {
        GenerateReport(report);
        FAIL() << "a missing field must stop the report";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.Message().contains("\"NOME\"")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("Q_Venda")) << e.Message().toStdString();
    }
}

// Name becomes the suffix of the test name and is also compared with "MissingField" to decide
// whether the field should exist, so renaming that case changes what is checked. Number is 0 for
// every kind other than Number, dates included.
struct ValueCase
{
    const char *Name;
    const char *Field;
    ReportValue::Kind Type;
    const char *Text;
    double Number;
};

class DataSetValues : public DataSetReport, public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(DataSetValues, TypedFromTheFieldWithItsDisplayText)
{
    AddSale(7, "Bovinos", 1234.5,
            {{"EMISSAO", testdb::date(2026, 12, 14, 8, 30)}, {"OBS", testdb::text("Entrega pela manhã")}});
    auto q = Query("SELECT * FROM TELVO.TESTE_VENDA");
    q->Open();
    q->FieldByName("VALOR")->DisplayFormat = "#,0.00";
    DataSetPipeline rows(*q);
    rows.First();

    const ValueCase &c = GetParam();
    const ReportValue value = rows.Value(c.Field);
    EXPECT_EQ(value.Type, c.Type);
    EXPECT_EQ(value.Text, QString::fromUtf8(c.Text));
    EXPECT_DOUBLE_EQ(value.Number, c.Number);
    // A null column and a missing one both give a Null value; FieldExists is what tells them
    // apart.
    EXPECT_EQ(rows.FieldExists(c.Field), c.Name != std::string("MissingField"));

    // There is a single sale, so one step reaches the end, where even a filled field must read as
    // null.
    rows.Next();
    EXPECT_TRUE(rows.Eof());
    EXPECT_TRUE(rows.Value(c.Field).IsNull()) << "no value past the last row";
}

// The field names are spelled in mixed case on purpose of the lookup: "valor" and "Grupo" must
// reach VALOR and GRUPO.
INSTANTIATE_TEST_SUITE_P(
    Fields, DataSetValues,
    ::testing::Values(ValueCase{"NumberThroughDisplayFormat", "valor", ReportValue::Kind::Number, "1.234,50",
                                1234.5},
                      ValueCase{"Integer", "ID", ReportValue::Kind::Number, "7", 7},
                      ValueCase{"Text", "Grupo", ReportValue::Kind::Text, "Bovinos", 0},
                      ValueCase{"DateWithTime", "EMISSAO", ReportValue::Kind::Date, "14/12/2026 08:30:00", 0},
                      ValueCase{"LongText", "OBS", ReportValue::Kind::Text, "Entrega pela manhã", 0},
                      ValueCase{"NullDate", "ENTREGA", ReportValue::Kind::Null, "", 0},
                      ValueCase{"MissingField", "NAO_EXISTE", ReportValue::Kind::Null, "", 0}),
    [](const auto &info) { return std::string(info.param.Name); });

// PNG is lossless, so the pixel colour can be compared exactly after the trip through the
// database. Sale 2 has a null FOTO and must add no image item, which leaves one image for two
// rows.
TEST_F(DataSetReport, ImageFieldPrintsThePictureStoredInTheRow)
{
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    AddSale(1, "A", 1, {{"FOTO", dbserver::Value::fromBlob(png.toStdString())}});
    AddSale(2, "A", 1);
    auto q = Query("SELECT ID, FOTO FROM TELVO.TESTE_VENDA ORDER BY ID");
    DataSetPipeline rows(*q);
    rows.First();
    EXPECT_EQ(rows.Value("FOTO").Type, ReportValue::Kind::Bytes);
    EXPECT_EQ(rows.Value("FOTO").Bytes, png);

    Report report;
    report.Main.Pipeline = &rows;
    report.Main.Detail.HeightMm = 10;
    report.Main.Detail.Add<ReportImage>({0, 0, 20, 10})->FieldName = "FOTO";
    const ReportDocument doc = GenerateReport(report);

    std::vector<QImage> images;
    for (const PageItem &item : doc.Pages[0].Items) {
        if (const auto *image = std::get_if<ImageItem>(&item))
            images.push_back(image->Image);
    }
    ASSERT_EQ(images.size(), 1u) << "a row without a picture prints none";
    EXPECT_EQ(images[0].size(), QSize(4, 2));
    EXPECT_EQ(images[0].pixelColor(0, 0), QColor(Qt::red));
}

// Name serves as both the test suffix and the file extension. Read returns the sheets keyed by
// their names.
struct SheetCase
{
    const char *Name;
    void (*Write)(const Workbook &, const QString &);
    std::map<QString, testsheets::ReadSheet> (*Read)(const QString &);
    const char *Tool; // what the reader needs
};

class DataSetSheets : public DataSetReport, public ::testing::WithParamInterface<SheetCase>
{
};

TEST_P(DataSetSheets, QueryFillsASheetWithTypedCells)
{
    // The file is read back with the help of an external program, so the test is skipped where
    // that program is not found.
    if (QStandardPaths::findExecutable(GetParam().Tool).isEmpty())
        GTEST_SKIP() << GetParam().Tool << " not installed";
    AddSale(1, "Suínos", 12.5, {{"EMISSAO", testdb::date(2026, 12, 14)}});
    AddSale(2, "Aves", -3);
    auto q = Query("SELECT ID, GRUPO, VALOR, EMISSAO FROM TELVO.TESTE_VENDA ORDER BY ID");
    DataSetPipeline rows(*q);
    Workbook book;
    book.AddSheet("Vendas").Fill(rows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QString("vendas.") + GetParam().Name);
    GetParam().Write(book, path);

    // The date is compared as its serial day number, 46370 here, written as plain text the way the
    // reader returns it.
    const QString serial = QString::number(TDateTime::EncodeDate(2026, 12, 14).Days(), 'g', 15);
    // Row 0 holds the field names and the data starts at row 1. There is no entry for {2, 3},
    // because the null EMISSAO of the second sale must leave no cell at all.
    const testsheets::ReadSheet expected{
        {{0, 0}, {'s', "ID"}},      {{0, 1}, {'s', "GRUPO"}}, {{0, 2}, {'s', "VALOR"}},
        {{0, 3}, {'s', "EMISSAO"}}, {{1, 0}, {'n', "1"}},     {{1, 1}, {'s', "Suínos"}},
        {{1, 2}, {'n', "12.5"}},    {{1, 3}, {'d', serial}},  {{2, 0}, {'n', "2"}},
        {{2, 1}, {'s', "Aves"}},    {{2, 2}, {'n', "-3"}}};
    EXPECT_EQ(GetParam().Read(path).at("Vendas"), expected);
}

// Both formats are held to the same expected cells, so a difference between the two writers shows
// up as a failure of one case.
INSTANTIATE_TEST_SUITE_P(Formats, DataSetSheets,
                         ::testing::Values(SheetCase{"xlsx", &WriteXlsx, &testsheets::ReadXlsx, "unzip"},
                                           SheetCase{"xls", &WriteXls, &testsheets::ReadXls, "ls"}),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
