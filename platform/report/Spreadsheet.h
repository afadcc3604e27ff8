#pragma once

#include "TDateTime.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class ReportPipeline;

struct SheetCell
{
    enum class Kind { Empty, Text, Number, Date, DateTime };

    Kind Type = Kind::Empty;
    QString Text;
    double Number = 0.0;
    TDateTime Date;

    static SheetCell FromText(const QString &text) { return {Kind::Text, text, 0.0, {}}; }
    static SheetCell FromNumber(double number) { return {Kind::Number, {}, number, {}}; }
    static SheetCell FromDate(TDateTime date) { return {Kind::Date, {}, 0.0, date}; }
    static SheetCell FromDateTime(TDateTime date) { return {Kind::DateTime, {}, 0.0, date}; }
};

// One sheet's cells by row and column (both from 0) and its column widths in
// characters.
class Worksheet
{
public:
    explicit Worksheet(QString name) : Name(std::move(name)) {}

    QString Name;

    void Set(int row, int column, SheetCell cell);
    void SetColumnWidth(int column, double characters) { Widths[column] = characters; }

    const std::map<int, std::map<int, SheetCell>> &Rows() const { return Cells; }
    const std::map<int, double> &ColumnWidths() const { return Widths; }
    int RowCount() const { return Cells.empty() ? 0 : Cells.rbegin()->first + 1; }
    int ColumnCount() const;

    // Row 0: the captions (the field names when empty); then one row per
    // record, numbers as numbers, dates as date-time cells, the rest as text.
    void Fill(ReportPipeline &rows, const QStringList &captions = {});

private:
    std::map<int, std::map<int, SheetCell>> Cells;
    std::map<int, double> Widths;
};

class Workbook
{
public:
    Worksheet &AddSheet(const QString &name);
    const std::vector<std::unique_ptr<Worksheet>> &Sheets() const { return SheetList; }

    // Throws ReportError for a book the spreadsheet programs would refuse:
    // no sheet, a sheet name empty, repeated, longer than 31 characters or
    // with one of : \ / ? * [ ].
    void Validate() const;

private:
    std::vector<std::unique_ptr<Worksheet>> SheetList;
};

// Both writers replace `path` only once the whole file is written; on any
// failure they throw ReportError and leave no file behind (an existing file
// stays as it was).
void WriteXlsx(const Workbook &book, const QString &path);
// Excel 97-2003 workbook (BIFF8): at most 65,536 rows and 256 columns a sheet.
void WriteXls(const Workbook &book, const QString &path);
