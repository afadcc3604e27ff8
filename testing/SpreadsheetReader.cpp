#include "SpreadsheetReader.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace testsheets {

// --- XLS: a compound-file and BIFF8 reader for what the writer produces ---

std::uint32_t U32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}
static std::uint16_t U16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<std::uint16_t>(b.constData() + at);
}

static QByteArray ReadStream(const QByteArray &file, const QString &name)
{
    auto sector = [&](std::uint32_t s) { return file.mid(512 + qsizetype(s) * 512, 512); };
    std::vector<std::uint32_t> fatSectors;
    for (int i = 0; i < 109 && U32(file, 76 + i * 4) != 0xFFFFFFFF; ++i)
        fatSectors.push_back(U32(file, 76 + i * 4));
    for (std::uint32_t d = U32(file, 68); d != 0xFFFFFFFE;) {
        const QByteArray difat = sector(d);
        for (int i = 0; i < 127 && U32(difat, i * 4) != 0xFFFFFFFF; ++i)
            fatSectors.push_back(U32(difat, i * 4));
        d = U32(difat, 508);
    }
    EXPECT_EQ(fatSectors.size(), U32(file, 44));
    QByteArray fat;
    for (std::uint32_t s : fatSectors)
        fat += sector(s);
    auto chain = [&](std::uint32_t start) {
        QByteArray out;
        for (std::uint32_t s = start; s != 0xFFFFFFFE; s = U32(fat, qsizetype(s) * 4))
            out += sector(s);
        return out;
    };
    const QByteArray dir = chain(U32(file, 48));
    for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
        const int nameBytes = U16(dir, e + 64);
        const QString entry = QString::fromUtf16(reinterpret_cast<const char16_t *>(dir.constData() + e),
                                                 std::max(0, nameBytes / 2 - 1));
        if (entry == name)
            return chain(U32(dir, e + 116)).left(U32(dir, e + 120));
    }
    return {};
}

std::map<QString, ReadSheet> ReadXls(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    EXPECT_EQ(file.left(8), QByteArray::fromHex("D0CF11E0A1B11AE1"));
    const QByteArray wb = ReadStream(file, "Workbook");

    // Records, with CONTINUE parts joined to the SST.
    std::vector<std::pair<int, QByteArray>> records;
    std::vector<qsizetype> offsets;
    for (qsizetype at = 0; at + 4 <= wb.size();) {
        const int id = U16(wb, at);
        const int len = U16(wb, at + 2);
        if (id == 0 && len == 0)
            break;
        offsets.push_back(at);
        records.emplace_back(id, wb.mid(at + 4, len));
        at += 4 + len;
    }
    QStringList sst;
    std::vector<std::pair<QString, std::uint32_t>> sheets;
    std::map<int, int> xfFormat;
    int xfCount = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const auto &[id, body] = records[r];
        if (id == 0x00E0)
            xfFormat[xfCount++] = U16(body, 2);
        if (id == 0x0085)
            sheets.emplace_back(
                QString::fromUtf16(reinterpret_cast<const char16_t *>(body.constData() + 8), body[6]),
                U32(body, 0));
        if (id != 0x00FC)
            continue;
        std::vector<QByteArray> parts{body};
        for (std::size_t c = r + 1; c < records.size() && records[c].first == 0x003C; ++c)
            parts.push_back(records[c].second);
        std::size_t part = 0;
        qsizetype at = 8;
        for (std::uint32_t i = 0; i < U32(body, 4); ++i) {
            if (at >= parts[part].size()) {
                ++part;
                at = 0;
            }
            const int cch = U16(parts[part], at);
            EXPECT_EQ(parts[part][at + 2], 1);
            at += 3;
            QString s;
            while (s.size() < cch) {
                if (at >= parts[part].size()) {
                    ++part;
                    EXPECT_EQ(parts[part][0], 1);
                    at = 1;
                }
                s.append(QChar(U16(parts[part], at)));
                at += 2;
            }
            sst.append(s);
        }
    }
    std::map<QString, ReadSheet> result;
    for (const auto &[name, offset] : sheets) {
        ReadSheet &sheet = result[name];
        std::size_t r = std::find(offsets.begin(), offsets.end(), offset) - offsets.begin();
        EXPECT_LT(r, records.size()) << "sheet offset points at no record";
        EXPECT_EQ(records[r].first, 0x0809);
        for (++r; r < records.size() && records[r].first != 0x000A; ++r) {
            const auto &[id, body] = records[r];
            const std::pair<int, int> at{U16(body, 0), U16(body, 2)};
            if (id == 0x00FD)
                sheet[at] = {'s', sst.value(U32(body, 6))};
            if (id == 0x0203) {
                const double v = qFromLittleEndian<double>(body.constData() + 6);
                const bool date = xfFormat[U16(body, 4)] >= 164;
                sheet[at] = {date ? 'd' : 'n', QString::number(v, 'g', 15)};
            }
        }
    }
    return result;
}

// --- XLSX: the parts read through unzip ---

static QByteArray Unzip(const QString &path, const QString &part)
{
    QProcess unzip;
    unzip.start("unzip", {"-p", path, part});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

std::map<QString, ReadSheet> ReadXlsx(const QString &path)
{
    QStringList strings;
    for (QXmlStreamReader x(Unzip(path, "xl/sharedStrings.xml")); !x.atEnd();) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"t")
            strings.append(x.readElementText());
    }
    std::vector<bool> dateXf;
    std::map<int, QString> numFormats;
    for (QXmlStreamReader x(Unzip(path, "xl/styles.xml")); !x.atEnd();) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == u"numFmt")
            numFormats[x.attributes().value("numFmtId").toInt()] =
                x.attributes().value("formatCode").toString();
        if (x.name() == u"cellXfs") {
            while (!(x.readNext() == QXmlStreamReader::EndElement && x.name() == u"cellXfs")) {
                if (x.isStartElement() && x.name() == u"xf")
                    dateXf.push_back(numFormats[x.attributes().value("numFmtId").toInt()].contains("yy"));
            }
        }
    }
    QStringList names;
    for (QXmlStreamReader x(Unzip(path, "xl/workbook.xml")); !x.atEnd();) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet")
            names.append(x.attributes().value("name").toString());
    }
    std::map<QString, ReadSheet> result;
    for (int i = 0; i < names.size(); ++i) {
        ReadSheet &sheet = result[names[i]];
        QXmlStreamReader x(Unzip(path, QString("xl/worksheets/sheet%1.xml").arg(i + 1)));
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"c")
                continue;
            const QString ref = x.attributes().value("r").toString();
            const bool text = x.attributes().value("t") == u"s";
            const int style = x.attributes().value("s").toInt();
            x.readNextStartElement();
            const QString v = x.readElementText();
            const int col = ref.at(0).unicode() - 'A';
            const int row = ref.mid(1).toInt() - 1;
            if (text)
                sheet[{row, col}] = {'s', strings.value(v.toInt())};
            else
                sheet[{row, col}] = {style < int(dateXf.size()) && dateXf[style] ? 'd' : 'n',
                                     QString::number(v.toDouble(), 'g', 15)};
        }
    }
    return result;
}

} // namespace testsheets
