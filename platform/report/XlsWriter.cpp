// Excel 97-2003 workbooks: a BIFF8 Workbook stream in a compound file.
#include "Spreadsheet.h"

#include "CompoundFile.h"
#include "ReportError.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int MaxRows = 65536;
constexpr int MaxColumns = 256;
// Counted in UTF-16 units, and small enough for the 16-bit length in the string table.
constexpr int MaxTextLength = 32767;
// Bytes of data in one record, without its 4-byte header.
constexpr int MaxRecordData = 8224;

// Cell formats: 15 style XFs, then the default cell XF and our date XFs.
constexpr std::uint16_t XfDefault = 15;
// An XF index is the position of its record in the globals, so these must match the order in which
// BuildWorkbookStream writes them: styles 0 to 14, then 15, 16 and 17.
constexpr std::uint16_t XfDate = 16;
constexpr std::uint16_t XfDateTime = 17;
constexpr std::uint16_t FormatDate = 164;
constexpr std::uint16_t FormatDateTime = 165;

// Appends values in the little-endian order the format uses, whatever the machine's own. Each call
// returns the object, so a record body can be written as one chain.
class Bytes
{
public:
    QByteArray Data;

    Bytes &U8(std::uint8_t v)
    {
        Data.append(static_cast<char>(v));
        return *this;
    }
    Bytes &U16(std::uint16_t v)
    {
        char b[2];
        qToLittleEndian(v, b);
        Data.append(b, 2);
        return *this;
    }
    Bytes &U32(std::uint32_t v)
    {
        char b[4];
        qToLittleEndian(v, b);
        Data.append(b, 4);
        return *this;
    }
    Bytes &F64(double v)
    {
        std::uint64_t bits;
        // The double's bits are copied into an integer so that the byte order can be set like that
        // of any other number.
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        Data.append(b, 8);
        return *this;
    }
    Bytes &Utf16(const QString &s)
    {
        for (QChar c : s)
            U16(c.unicode());
        return *this;
    }
};

// A run of records, one after another. Position() is where the next record will start, which
// StringTable needs for its index.
class Stream
{
public:
    QByteArray Data;

    void Record(std::uint16_t id, const QByteArray &body)
    {
        // A record is its id and body length, 16 bits each, then the body. The length is cast
        // without a check, so callers must keep the body within MaxRecordData.
        Bytes head;
        head.U16(id).U16(static_cast<std::uint16_t>(body.size()));
        Data.append(head.Data);
        Data.append(body);
    }
    void Record(std::uint16_t id, const Bytes &body) { Record(id, body.Data); }
    int Position() const { return static_cast<int>(Data.size()); }
};

Bytes Bof(std::uint16_t type)
{
    Bytes b;
    b.U16(0x0600).U16(type).U16(0x0DBB).U16(0x07CC).U32(0).U32(0x00000006);
    return b;
}

Bytes Font()
{
    Bytes b;
    b.U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(0).U8(0).U8(0);
    // The first byte is the length of the name below and must change with it: "Arial" is five
    // one-byte characters.
    b.U8(5).U8(0);
    b.Data.append("Arial");
    return b;
}

Bytes Format(std::uint16_t index, const QString &code)
{
    Bytes b;
    // The length counts characters, not bytes, and the 1 marks them as 16-bit: "dd/mm/yyyy" gives
    // length 10 and 20 bytes of text.
    b.U16(index).U16(static_cast<std::uint16_t>(code.size())).U8(1).Utf16(code);
    return b;
}

// One 20-byte XF body, for a style or a cell. A cell XF with a number format of its own sets a
// further flag byte, so that the format is applied.
Bytes Xf(std::uint16_t format, bool style)
{
    Bytes b;
    b.U16(0).U16(format);
    b.U16(style ? 0xFFF5 : 0x0001);
    b.U8(0x20).U8(0).U8(0);
    b.U8(style ? 0xF4 : (format ? 0x04 : 0x00));
    b.U32(0).U32(0).U16(0x20C0);
    return b;
}

// The shared string table, split over CONTINUE records as BIFF8 requires: a
// string's header stays whole, its characters may go on in the next record
// behind a fresh option byte. EXTSST points at the first string of each
// bucket; at most 128 buckets keep it inside one record.
class StringTable
{
public:
    // Returns the text's place in the table, adding it when new. "Sim", "Não", "Sim" give 0, 1, 0,
    // with Total 3 and two unique strings. Every sheet must have passed through here before Write,
    // which puts both counts first.
    std::uint32_t Index(const QString &text)
    {
        ++Total;
        // The size is read before the push below, so it is the index the new string is about to
        // get.
        auto [it, added] = Lookup.try_emplace(text, static_cast<std::uint32_t>(Unique.size()));
        if (added)
            Unique.push_back(text);
        return it->second;
    }

    // Works in two passes: first the strings are cut into record bodies, then the bodies are
    // written and their starts noted, from which the bucket positions follow.
    void Write(Stream &out) const
    {
        std::vector<QByteArray> records(1);
        Bytes counts;
        counts.U32(Total).U32(static_cast<std::uint32_t>(Unique.size()));
        records[0] = counts.Data;
        struct Bucket
        {
            std::size_t Record;
            int Offset;
        };
        std::vector<Bucket> buckets;
        // At least 8 strings a bucket, more once 128 buckets would not be enough: 1000 strings
        // give 8 each in 125 buckets, 2000 give 16 each, again in 125.
        const std::size_t perBucket = std::max<std::size_t>(8, (Unique.size() + 127) / 128);
        for (std::size_t i = 0; i < Unique.size(); ++i) {
            const QString &s = Unique[i];
            // Room is needed for the 3-byte header and one character. At 8219 bytes they just fit
            // into 8224; at 8220 the string starts a new record.
            if (records.back().size() + 3 + 2 > MaxRecordData)
                records.emplace_back();
            // Noted after a possible change of record and before the header is added, so the
            // offset is that of the string's first byte.
            if (i % perBucket == 0)
                buckets.push_back({records.size() - 1, static_cast<int>(records.back().size())});
            Bytes head;
            head.U16(static_cast<std::uint16_t>(s.size())).U8(1);
            records.back().append(head.Data);
            for (int c = 0; c < s.size(); ++c) {
                // A character's two bytes stay together. The byte added at the start of the new
                // record repeats the 16-bit flag from the string's header.
                if (records.back().size() + 2 > MaxRecordData) {
                    records.emplace_back();
                    records.back().append('\x01');
                }
                Bytes ch;
                ch.U16(s[c].unicode());
                records.back().append(ch.Data);
            }
        }
        std::vector<int> recordStart;
        for (std::size_t r = 0; r < records.size(); ++r) {
            recordStart.push_back(out.Position());
            out.Record(r == 0 ? 0x00FC : 0x003C, records[r]);
        }
        Bytes ext;
        ext.U16(static_cast<std::uint16_t>(perBucket));
        // Each entry holds the string's position in the whole stream and within its record, both
        // counting the 4-byte record header. The first string follows the 8 bytes of counts, so it
        // lies 12 bytes after the record's start. The stream position is right only because the
        // globals open the workbook stream.
        for (const Bucket &b : buckets)
            ext.U32(static_cast<std::uint32_t>(recordStart[b.Record] + 4 + b.Offset))
                .U16(static_cast<std::uint16_t>(4 + b.Offset))
                .U16(0);
        out.Record(0x00FF, ext);
    }

private:
    std::uint32_t Total = 0;
    std::vector<QString> Unique;
    std::map<QString, std::uint32_t> Lookup;
};

// Must run before the stream is built: WriteSheet casts rows and columns to 16 bits, and larger
// values would wrap to other cells. The message counts rows and columns from 1, as a user sees
// them.
void CheckLimits(const Worksheet &sheet)
{
    if (sheet.RowCount() > MaxRows || sheet.ColumnCount() > MaxColumns)
        throw ReportError(QString("A folha \"%1\" passa do limite do formato XLS (%2 linhas, %3 colunas).")
                              .arg(sheet.Name)
                              .arg(MaxRows)
                              .arg(MaxColumns));
    for (const auto &[row, cells] : sheet.Rows()) {
        for (const auto &[column, cell] : cells) {
            if (cell.Type == SheetCell::Kind::Text && cell.Text.size() > MaxTextLength)
                throw ReportError(
                    QString("Texto longo demais para uma célula (folha \"%1\", linha %2, coluna %3).")
                        .arg(sheet.Name)
                        .arg(row + 1)
                        .arg(column + 1));
        }
    }
}

// Writes one sheet as a complete run of records, from its Bof to the closing record. Texts go into
// the table shared by all sheets, and the cells keep only their index.
void WriteSheet(Stream &out, const Worksheet &sheet, bool first, StringTable &strings)
{
    out.Record(0x0809, Bof(0x0010));
    Bytes dims;
    // The used area, as first row, last row + 1, first column, last column + 1. A full sheet has
    // 65536 rows, which needs the 32-bit field.
    dims.U32(0)
        .U32(static_cast<std::uint32_t>(sheet.RowCount()))
        .U16(0)
        .U16(static_cast<std::uint16_t>(sheet.ColumnCount()))
        .U16(0);
    out.Record(0x0200, dims);
    for (const auto &[column, width] : sheet.ColumnWidths()) {
        Bytes info;
        const auto c = static_cast<std::uint16_t>(column);
        // Widths are stored in 1/256 of a character: 12.5 becomes 3200. The limit of 255 gives
        // 65280, which still fits 16 bits.
        const auto units = static_cast<std::uint16_t>(std::clamp(width, 0.0, 255.0) * 256);
        // The record takes a range of columns; first and last are the same here.
        info.U16(c).U16(c).U16(units).U16(XfDefault).U16(0).U16(0);
        out.Record(0x007D, info);
    }
    for (const auto &[row, cells] : sheet.Rows()) {
        for (const auto &[column, cell] : cells) {
            Bytes b;
            b.U16(static_cast<std::uint16_t>(row)).U16(static_cast<std::uint16_t>(column));
            switch (cell.Type) {
            case SheetCell::Kind::Text:
                b.U16(XfDefault).U32(strings.Index(cell.Text));
                out.Record(0x00FD, b);
                break;
            case SheetCell::Kind::Number:
                out.Record(0x0203, b.U16(XfDefault).F64(cell.Number));
                break;
            case SheetCell::Kind::Date:
                // A date is stored as a plain number of days, and only the XF makes it show as a
                // date.
                out.Record(0x0203, b.U16(XfDate).F64(cell.Date.Days()));
                break;
            case SheetCell::Kind::DateTime:
                out.Record(0x0203, b.U16(XfDateTime).F64(cell.Date.Days()));
                break;
            // Writes no record, though the cell still counts in the sheet's dimensions.
            case SheetCell::Kind::Empty:
                break;
            }
        }
    }
    Bytes window;
    window.U16(first ? 0x06B6 : 0x00B6).U16(0).U16(0).U16(0x40).U16(0).U16(0).U16(0).U32(0);
    out.Record(0x023E, window);
    out.Record(0x000A, QByteArray());
}

QByteArray BuildWorkbookStream(const Workbook &book)
{
    // The sheets come first so that the string table is complete; the
    // globals then go in front with each sheet's offset.
    StringTable strings;
    std::vector<QByteArray> sheets;
    for (std::size_t i = 0; i < book.Sheets().size(); ++i) {
        Stream sheet;
        WriteSheet(sheet, *book.Sheets()[i], i == 0, strings);
        sheets.push_back(sheet.Data);
    }

    // Builds the globals from nothing at each call, so it can run once for the size and again with
    // the real offsets. This holds because StringTable::Write changes nothing in the table.
    auto globals = [&](const std::vector<std::uint32_t> &offsets) {
        Stream g;
        g.Record(0x0809, Bof(0x0005));
        g.Record(0x0042, Bytes().U16(1200));
        g.Record(0x003D,
                 Bytes().U16(0).U16(0).U16(0x3000).U16(0x2000).U16(0x0038).U16(0).U16(0).U16(1).U16(0x0258));
        g.Record(0x0022, Bytes().U16(0));
        for (int i = 0; i < 5; ++i)
            g.Record(0x0031, Font());
        g.Record(0x041E, Format(FormatDate, "dd/mm/yyyy"));
        g.Record(0x041E, Format(FormatDateTime, "dd/mm/yyyy hh:mm:ss"));
        for (int i = 0; i < 15; ++i)
            g.Record(0x00E0, Xf(0, true));
        g.Record(0x00E0, Xf(0, false));
        g.Record(0x00E0, Xf(FormatDate, false));
        g.Record(0x00E0, Xf(FormatDateTime, false));
        g.Record(0x0293, Bytes().U16(0x8000).U8(0).U8(0xFF));
        for (std::size_t i = 0; i < book.Sheets().size(); ++i) {
            const QString &name = book.Sheets()[i]->Name;
            // The offset tells where the sheet's Bof starts in the stream. The name's length has
            // one byte, enough for the 31 characters Validate allows.
            g.Record(0x0085, Bytes()
                                 .U32(offsets[i])
                                 .U8(0)
                                 .U8(0)
                                 .U8(static_cast<std::uint8_t>(name.size()))
                                 .U8(1)
                                 .Utf16(name));
        }
        strings.Write(g);
        g.Record(0x000A, QByteArray());
        return g.Data;
    };

    // The globals' size does not depend on the offsets, so one dry run gives it.
    std::vector<std::uint32_t> offsets(sheets.size(), 0);
    std::uint32_t position = static_cast<std::uint32_t>(globals(offsets).size());
    // With 2000 bytes of globals and sheets of 500 and 300 bytes, the offsets are 2000 and 2500.
    // The sheets must be appended in this same order.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        offsets[i] = position;
        position += static_cast<std::uint32_t>(sheets[i].size());
    }
    QByteArray stream = globals(offsets);
    for (const QByteArray &sheet : sheets)
        stream.append(sheet);
    return stream;
}

} // namespace

// Checks the book and builds the whole file in memory before opening the target, so a book that is
// refused never touches the disk.
void WriteXls(const Workbook &book, const QString &path)
{
    book.Validate();
    for (const auto &sheet : book.Sheets())
        CheckLimits(*sheet);
    const QByteArray file = BuildCompoundFile("Workbook", BuildWorkbookStream(book));

    QSaveFile out(path);
    // A short write counts as a failure too; without commit() an existing file at this path is
    // left as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit())
        throw ReportError(
            QString("Não foi possível gravar o arquivo \"%1\": %2").arg(path, out.errorString()));
}
