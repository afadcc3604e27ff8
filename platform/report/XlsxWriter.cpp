// XLSX files through libxlsxwriter.
#include "Spreadsheet.h"

#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QString CannotWrite(const QString &path, const QString &reason)
{
    return QString("Não foi possível gravar o arquivo \"%1\": %2").arg(path, reason);
}

// Both formats belong to the workbook that made them and are freed by workbook_close, so a new
// pair is made for each file and must not be used after closing.
struct Formats
{
    lxw_format *Date = nullptr;
    lxw_format *DateTime = nullptr;
};

// An Empty cell writes nothing and counts as success, which leaves a gap in the sheet. The UTF-8
// bytes of a text are a temporary that lives until the library call returns.
lxw_error WriteCell(lxw_worksheet *sheet, int row, int column, const SheetCell &cell, const Formats &formats)
{
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(column);
    switch (cell.Type) {
    case SheetCell::Kind::Text:
        return worksheet_write_string(sheet, r, c, cell.Text.toUtf8().constData(), nullptr);
    case SheetCell::Kind::Number:
        return worksheet_write_number(sheet, r, c, cell.Number, nullptr);
    // The day number of the client's date type is the spreadsheet's serial date.
    case SheetCell::Kind::Date:
        return worksheet_write_number(sheet, r, c, cell.Date.Days(), formats.Date);
    case SheetCell::Kind::DateTime:
        return worksheet_write_number(sheet, r, c, cell.Date.Days(), formats.DateTime);
    case SheetCell::Kind::Empty:
        break;
    }
    return LXW_NO_ERROR;
}

lxw_error WriteSheet(lxw_workbook *book, const Worksheet &source, const Formats &formats)
{
    lxw_worksheet *sheet = workbook_add_worksheet(book, source.Name.toUtf8().constData());
    // The library gives only a null here, not a code, so one is picked for WriteXlsx to turn into
    // a message.
    if (!sheet)
        return LXW_ERROR_SHEETNAME_ALREADY_USED;
    // First and last column are the same, so each width touches one column.
    for (const auto &[column, width] : source.ColumnWidths()) {
        const auto c = static_cast<lxw_col_t>(column);
        if (lxw_error err = worksheet_set_column(sheet, c, c, width, nullptr))
            return err;
    }
    for (const auto &[row, cells] : source.Rows()) {
        for (const auto &[column, cell] : cells) {
            if (lxw_error err = WriteCell(sheet, row, column, cell, formats))
                return err;
        }
    }
    return LXW_NO_ERROR;
}

} // namespace

void WriteXlsx(const Workbook &book, const QString &path)
{
    book.Validate();
    const QFileInfo target(path);
    // Written beside the target and moved over it when complete.
    QTemporaryFile temp(target.absoluteDir().filePath(".%1.XXXXXX").arg(target.fileName()));
    if (!temp.open())
        throw ReportError(CannotWrite(path, temp.errorString()));
    // Closing keeps the file and its name, so the library can open it by path, while the object
    // still deletes it on any throw below.
    temp.close();
    const QByteArray tempName = QFile::encodeName(temp.fileName());

    lxw_workbook *raw = workbook_new(tempName.constData());
    if (!raw)
        throw ReportError(CannotWrite(path, "falha ao criar a pasta de trabalho"));
    Formats formats{workbook_add_format(raw), workbook_add_format(raw)};
    format_set_num_format(formats.Date, "dd/mm/yyyy");
    format_set_num_format(formats.DateTime, "dd/mm/yyyy hh:mm:ss");

    lxw_error err = LXW_NO_ERROR;
    for (const auto &sheet : book.Sheets()) {
        if ((err = WriteSheet(raw, *sheet, formats)))
            break;
    }
    // This runs even after a failed sheet, because closing also frees the workbook. The first
    // error wins over a closing error.
    const lxw_error closeErr = workbook_close(raw);
    if (!err)
        err = closeErr;
    if (err)
        throw ReportError(CannotWrite(path, QString::fromUtf8(lxw_strerror(err))));
    // Both names are in the same directory, so the rename does not have to cross file systems.
    if (std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw ReportError(CannotWrite(path, QString::fromLocal8Bit(std::strerror(errno))));
    // Reached only when the rename worked; the finished file no longer belongs to the temporary
    // object.
    temp.setAutoRemove(false);
}
