/*
 * Builds the whole container in memory: header, stream, directory, FAT and, for large streams,
 * DIFAT sectors, appended in that order. The sector numbers are computed from the sizes beforehand
 * and count from 0 just after the header, so the appends must keep this order and fill whole
 * sectors, or the numbers in the header and the FAT point to the wrong place.
 */
#include "CompoundFile.h"

#include <QtEndian>

#include <cstdint>
#include <vector>

namespace {

constexpr int SectorSize = 512;
constexpr int EntriesPerFatSector = SectorSize / 4;
constexpr int HeaderDifatEntries = 109;
constexpr std::uint32_t FreeSect = 0xFFFFFFFF;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FatSect = 0xFFFFFFFD;
constexpr std::uint32_t DifSect = 0xFFFFFFFC;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;
constexpr int MiniStreamCutoff = 4096;

void Put16(QByteArray &out, int at, std::uint16_t v)
{
    qToLittleEndian(v, out.data() + at);
}
void Put32(QByteArray &out, int at, std::uint32_t v)
{
    qToLittleEndian(v, out.data() + at);
}

int SectorsFor(qsizetype bytes)
{
    return static_cast<int>((bytes + SectorSize - 1) / SectorSize);
}

QByteArray DirectoryEntry(const QString &name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                          std::uint32_t size)
{
    QByteArray entry(128, '\0');
    if (type != 0) {
        const QString truncated = name.left(31);
        for (int i = 0; i < truncated.size(); ++i)
            Put16(entry, i * 2, truncated[i].unicode());
        // The length is in bytes and counts the closing null: Root Entry has 10 characters, so (10
        // + 1) * 2 = 22. With names cut to 31 characters, the null still fits in the 64 bytes
        // before this field.
        Put16(entry, 64, static_cast<std::uint16_t>((truncated.size() + 1) * 2));
    }
    entry[66] = static_cast<char>(type);
    entry[67] = 1; // black
    Put32(entry, 68, NoStream);
    Put32(entry, 72, NoStream);
    Put32(entry, 76, child);
    Put32(entry, 116, start);
    Put32(entry, 120, size);
    return entry;
}

} // namespace

QByteArray BuildCompoundFile(const QString &streamName, QByteArray stream)
{
    // From here on the padded size counts: a 100-byte stream is recorded in the directory as 4096
    // bytes.
    if (stream.size() < MiniStreamCutoff)
        stream.append(QByteArray(MiniStreamCutoff - stream.size(), '\0'));
    const int streamSectors = SectorsFor(stream.size());
    const int dirSectors = 1;

    // The FAT must also describe its own sectors and those of the DIFAT.
    int fatSectors = 1;
    int difatSectors = 0;
    // More FAT sectors need entries of their own, so the counts are repeated until they stop
    // changing. 127 stream sectors with 1 directory and 1 FAT sector make 129 entries, which need
    // 2 FAT sectors; the next round has 130, still 2, and stops.
    for (;;) {
        const int total = streamSectors + dirSectors + fatSectors + difatSectors;
        const int neededFat = (total + EntriesPerFatSector - 1) / EntriesPerFatSector;
        const int neededDifat =
            neededFat > HeaderDifatEntries
                ? (neededFat - HeaderDifatEntries + EntriesPerFatSector - 2) / (EntriesPerFatSector - 1)
                : 0;
        if (neededFat == fatSectors && neededDifat == difatSectors)
            break;
        fatSectors = neededFat;
        difatSectors = neededDifat;
    }
    const int dirStart = streamSectors;
    const int fatStart = dirStart + dirSectors;
    const int difatStart = fatStart + fatSectors;

    // Entries past the last sector keep this value and so are marked free.
    std::vector<std::uint32_t> fat(static_cast<std::size_t>(fatSectors) * EntriesPerFatSector, FreeSect);
    // Each entry holds the number of the next sector: 8 stream sectors give 1, 2 and so on to 7,
    // then EndOfChain.
    for (int i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? i + 1 : EndOfChain;
    fat[dirStart] = EndOfChain;
    for (int i = 0; i < fatSectors; ++i)
        fat[fatStart + i] = FatSect;
    for (int i = 0; i < difatSectors; ++i)
        fat[difatStart + i] = DifSect;

    QByteArray header(SectorSize, '\0');
    const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(signature), std::end(signature), header.begin());
    Put16(header, 24, 0x003E);
    Put16(header, 26, 0x0003);
    Put16(header, 28, 0xFFFE);
    // 2 to the power of 9 is 512, so this has to change together with SectorSize.
    Put16(header, 30, 9);
    Put16(header, 32, 6);
    Put32(header, 44, static_cast<std::uint32_t>(fatSectors));
    Put32(header, 48, static_cast<std::uint32_t>(dirStart));
    Put32(header, 56, MiniStreamCutoff);
    Put32(header, 60, EndOfChain);
    Put32(header, 68, difatSectors ? static_cast<std::uint32_t>(difatStart) : EndOfChain);
    Put32(header, 72, static_cast<std::uint32_t>(difatSectors));
    for (int i = 0; i < HeaderDifatEntries; ++i)
        Put32(header, 76 + i * 4, i < fatSectors ? static_cast<std::uint32_t>(fatStart + i) : FreeSect);

    QByteArray file = header;
    file.append(stream);
    file.append(QByteArray(streamSectors * SectorSize - stream.size(), '\0'));

    QByteArray directory = DirectoryEntry("Root Entry", 5, 1, EndOfChain, 0);
    directory.append(DirectoryEntry(streamName, 2, NoStream, 0, static_cast<std::uint32_t>(stream.size())));
    // Two unused entries bring the directory to 4 * 128 = 512 bytes, the one sector counted in
    // dirSectors.
    directory.append(DirectoryEntry({}, 0, NoStream, 0, 0));
    directory.append(DirectoryEntry({}, 0, NoStream, 0, 0));
    file.append(directory);

    QByteArray fatBytes(static_cast<qsizetype>(fat.size()) * 4, '\0');
    for (std::size_t i = 0; i < fat.size(); ++i)
        Put32(fatBytes, static_cast<int>(i * 4), fat[i]);
    file.append(fatBytes);

    // FAT sectors beyond the header's 109, 127 to a DIFAT sector, chained.
    for (int d = 0; d < difatSectors; ++d) {
        // With every byte 0xFF, slots left unused read as FreeSect.
        QByteArray sector(SectorSize, '\xFF');
        for (int i = 0; i < EntriesPerFatSector - 1; ++i) {
            // The first slot of DIFAT sector 0 is for FAT sector 109, that of DIFAT sector 1 for
            // 109 + 127 = 236.
            const int fatIndex = HeaderDifatEntries + d * (EntriesPerFatSector - 1) + i;
            if (fatIndex < fatSectors)
                Put32(sector, i * 4, static_cast<std::uint32_t>(fatStart + fatIndex));
        }
        Put32(sector, SectorSize - 4,
              d + 1 < difatSectors ? static_cast<std::uint32_t>(difatStart + d + 1) : EndOfChain);
        file.append(sector);
    }
    return file;
}
