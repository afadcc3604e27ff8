#pragma once

// Small readers for the spreadsheet files our writers produce, so that tests
// see the cells a spreadsheet program would see.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <utility>

namespace testsheets {

// What a reader finds in a cell: its type and its text.
struct ReadCell
{
    char Type; // 's' text, 'n' number, 'd' date
    QString Value;
    bool operator==(const ReadCell &) const = default;
};
using ReadSheet = std::map<std::pair<int, int>, ReadCell>;

// Cells of every sheet, by sheet name.
std::map<QString, ReadSheet> ReadXls(const QString &path);
std::map<QString, ReadSheet> ReadXlsx(const QString &path);

std::uint32_t U32(const QByteArray &b, qsizetype at);

} // namespace testsheets
