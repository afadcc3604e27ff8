/*
 * Holds a workbook in memory as sparse sheets: only cells that were set exist, and a sheet's size
 * follows from its highest used row and column. Fill copies the records of a pipeline into a sheet
 * through Set, and Validate checks the sheet names, which WriteXls asks for before it builds
 * anything.
 */
#include "Spreadsheet.h"

#include "ReportError.h"
#include "ReportPipeline.h"

#include <QSet>

void Worksheet::Set(int row, int column, SheetCell cell)
{
    // The map would accept negative keys, so they are refused here; upper limits are left to the
    // writer.
    if (row < 0 || column < 0)
        throw ReportError(
            QString("Célula inválida (%1, %2) na planilha \"%3\".").arg(row).arg(column).arg(Name));
    Cells[row][column] = std::move(cell);
}

int Worksheet::ColumnCount() const
{
    int count = 0;
    for (const auto &[row, cells] : Cells) {
        // The map is ordered, so the last key is the highest column: cells in columns 0 and 4
        // count as 5.
        if (!cells.empty())
            count = std::max(count, cells.rbegin()->first + 1);
    }
    return count;
}

void Worksheet::Fill(ReportPipeline &rows, const QStringList &captions)
{
    const QStringList fields = rows.FieldNames();
    // Captions match by position; columns beyond the last caption show their field name.
    for (int c = 0; c < fields.size(); ++c)
        Set(0, c, SheetCell::FromText(c < captions.size() ? captions[c] : fields[c]));
    int r = 1;
    for (rows.First(); !rows.Eof(); rows.Next(), ++r) {
        for (int c = 0; c < fields.size(); ++c) {
            const ReportValue value = rows.Value(fields[c]);
            switch (value.Type) {
            case ReportValue::Kind::Number:
                Set(r, c, SheetCell::FromNumber(value.Number));
                break;
            case ReportValue::Kind::Date:
                Set(r, c, SheetCell::FromDateTime(value.Date));
                break;
            case ReportValue::Kind::Text:
                Set(r, c, SheetCell::FromText(value.Text));
                break;
            // No cell is made, but later fields keep their own column.
            case ReportValue::Kind::Null:
            case ReportValue::Kind::Bytes:
                break;
            }
        }
    }
}

Worksheet &Workbook::AddSheet(const QString &name)
{
    // Sheets are held by pointer, so the returned reference survives later AddSheet calls.
    SheetList.push_back(std::make_unique<Worksheet>(name));
    return *SheetList.back();
}

void Workbook::Validate() const
{
    if (SheetList.empty())
        throw ReportError("A planilha não tem nenhuma folha.");
    QSet<QString> seen;
    for (const auto &sheet : SheetList) {
        const QString &name = sheet->Name;
        const bool badChar =
            std::any_of(name.begin(), name.end(), [](QChar c) { return QString(":\\/?*[]").contains(c); });
        if (name.trimmed().isEmpty() || name.size() > 31 || badChar)
            throw ReportError(QString("Nome de folha inválido: \"%1\".").arg(name));
        // Case is ignored: "Dados" and "dados" collide.
        if (seen.contains(name.toLower()))
            throw ReportError(QString("Nome de folha repetido: \"%1\".").arg(name));
        seen.insert(name.toLower());
    }
}
