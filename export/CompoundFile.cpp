/*
 * Wraps a single byte stream in a version 3 compound file that uses 512-byte sectors and has no
 * mini stream. layoutFor works out how many FAT and DIFAT sectors the stream needs. header,
 * directory, fat and difat each render one region from that Layout. compoundFile then joins them
 * in file order: header, the stream padded to whole sectors, one directory sector, the FAT, then
 * the DIFAT. Sector numbers count from the first sector after the 512-byte header, so the stream
 * begins at sector 0.
 */
#include "export/CompoundFile.h"

#include "export/LittleEndian.h"

#include <cstdint>
#include <stdexcept>

namespace zelvan {
namespace {

constexpr qsizetype SectorSize = 512;
constexpr qsizetype EntriesPerSector = SectorSize / 4;
constexpr qsizetype HeaderDifatEntries = 109;
// Of the 128 four-byte slots in a DIFAT sector, 127 list FAT sectors and the last one links to the
// next DIFAT sector.
constexpr qsizetype DifatEntriesPerSector = EntriesPerSector - 1; // the last one links the next DIFAT sector
constexpr qsizetype DirectoryEntrySize = 128;

// These four values sit at the top of the 32-bit range and are markers, not sector numbers;
// sectorId refuses any sector number that reaches them.
constexpr std::uint32_t DifSect = 0xFFFFFFFC;
constexpr std::uint32_t FatSect = 0xFFFFFFFD;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSect = 0xFFFFFFFF;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;

enum class EntryType : char { Unused = 0, Stream = 2, Root = 5 };

// Rounds up, so 1,000 bytes at 512 per sector takes 2 sectors.
qsizetype sectorsFor(qsizetype bytes, qsizetype perSector) { return (bytes + perSector - 1) / perSector; }

// Where everything lives: the stream's sectors first, then one directory sector, the FAT, the DIFAT.
struct Layout {
    qsizetype streamSectors = 0;
    qsizetype fatSectors = 0;
    qsizetype difatSectors = 0;

    qsizetype directorySector() const { return streamSectors; }
    qsizetype firstFatSector() const { return streamSectors + 1; }
    qsizetype firstDifatSector() const { return firstFatSector() + fatSectors; }
    qsizetype totalSectors() const { return firstDifatSector() + difatSectors; }
};

Layout layoutFor(qsizetype streamSize)
{
    Layout layout;
    layout.streamSectors = sectorsFor(streamSize, SectorSize);
    // The FAT must also map its own sectors and the DIFAT's, so grow both until they cover everything.
    for (;;) {
        // Example: a 100,000-byte stream takes 196 sectors. The first pass counts 197 sectors
        // including the directory and needs 2 FAT sectors. The second pass counts 199 sectors,
        // still 2 FAT sectors and 0 DIFAT, so the loop stops.
        const qsizetype fat = sectorsFor(layout.totalSectors(), EntriesPerSector);
        const qsizetype difat =
            fat > HeaderDifatEntries ? sectorsFor(fat - HeaderDifatEntries, DifatEntriesPerSector) : 0;
        if (fat == layout.fatSectors && difat == layout.difatSectors)
            return layout;
        layout.fatSectors = fat;
        layout.difatSectors = difat;
    }
}

std::uint32_t sectorId(qsizetype sector)
{
    if (sector >= qsizetype{DifSect})
        throw std::runtime_error("compound file too large");
    return static_cast<std::uint32_t>(sector);
}

void appendDirectoryEntry(QByteArray& out, const QString& name, EntryType type, std::uint32_t child,
                          std::uint32_t startSector, std::uint64_t size)
{
    const qsizetype start = out.size();
    le::appendUtf16(out, name);
    if (type != EntryType::Unused)
        le::append16(out, 0); // terminator
    // The name field always takes 64 bytes, which is why compoundFile limits names to 31 UTF-16
    // units plus the terminator.
    out.append(64 - (out.size() - start), '\0');
    // The name length is counted in bytes and includes the terminator, so "Root Entry" gives 22.
    le::append16(out, type == EntryType::Unused ? 0 : static_cast<std::uint16_t>((name.size() + 1) * 2));
    out.append(static_cast<char>(type));
    out.append(type == EntryType::Unused ? '\0' : '\1'); // black: a one-node red-black tree
    le::append32(out, NoStream);                         // left sibling
    le::append32(out, NoStream);                         // right sibling
    le::append32(out, child);
    out.append(16 + 4 + 8 + 8, '\0'); // class id, state bits, creation and modification times
    le::append32(out, startSector);
    // The fields add up to 128 bytes: 64 for the name, 2 for its length, 1 for the type, 1 for the
    // colour, 12 for the links, 36 for the zeroed fields, 4 for the start sector and 8 for the
    // size.
    le::append(out, size);
}

QByteArray header(const Layout& layout)
{
    QByteArray out;
    out.reserve(SectorSize);
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0');      // class id
    le::append16(out, 0x003E); // minor version
    le::append16(out, 0x0003); // major version: 512-byte sectors
    le::append16(out, 0xFFFE); // byte order mark
    le::append16(out, 9);      // sector shift: 2^9
    le::append16(out, 6);      // mini sector shift: 2^6
    out.append(6, '\0');
    le::append32(out, 0); // directory sector count: always 0 in version 3
    le::append32(out, sectorId(layout.fatSectors));
    le::append32(out, sectorId(layout.directorySector()));
    le::append32(out, 0); // transaction signature
    // Streams smaller than this cutoff would belong in a mini stream, which is never written;
    // compoundFile rejects them for that reason.
    le::append32(out, static_cast<std::uint32_t>(CompoundFileMinStreamSize));
    le::append32(out, EndOfChain); // no mini FAT
    le::append32(out, 0);
    le::append32(out, layout.difatSectors > 0 ? sectorId(layout.firstDifatSector()) : EndOfChain);
    le::append32(out, sectorId(layout.difatSectors));
    // The 76 bytes of fields above plus these 109 four-byte slots fill exactly one 512-byte
    // sector.
    for (qsizetype i = 0; i < HeaderDifatEntries; ++i)
        le::append32(out, i < layout.fatSectors ? sectorId(layout.firstFatSector() + i) : FreeSect);
    return out;
}

QByteArray directory(const QString& streamName, qsizetype streamSize)
{
    QByteArray out;
    out.reserve(SectorSize);
    // The root's child is entry 1, the stream. The root's start sector is EndOfChain because there
    // is no mini stream.
    appendDirectoryEntry(out, QStringLiteral("Root Entry"), EntryType::Root, 1, EndOfChain, 0);
    appendDirectoryEntry(out, streamName, EntryType::Stream, NoStream, 0, static_cast<std::uint64_t>(streamSize));
    // Four 128-byte entries fit in a sector, so two unused entries follow the two real ones.
    while (out.size() < SectorSize)
        appendDirectoryEntry(out, QString(), EntryType::Unused, NoStream, 0, 0);
    return out;
}

QByteArray fat(const Layout& layout)
{
    QByteArray out;
    out.reserve(layout.fatSectors * SectorSize);
    for (qsizetype s = 0; s < layout.streamSectors; ++s)
        le::append32(out, s + 1 < layout.streamSectors ? sectorId(s + 1) : EndOfChain);
    le::append32(out, EndOfChain); // the single directory sector
    for (qsizetype s = 0; s < layout.fatSectors; ++s)
        le::append32(out, FatSect);
    for (qsizetype s = 0; s < layout.difatSectors; ++s)
        le::append32(out, DifSect);
    // Unused slots up to the end of the last FAT sector are marked free.
    while (out.size() < layout.fatSectors * SectorSize)
        le::append32(out, FreeSect);
    return out;
}

// FAT sectors beyond the 109 listed in the header, 127 per DIFAT sector, each sector linking the next.
QByteArray difat(const Layout& layout)
{
    QByteArray out;
    qsizetype fatIndex = HeaderDifatEntries;
    for (qsizetype d = 0; d < layout.difatSectors; ++d) {
        for (qsizetype i = 0; i < DifatEntriesPerSector; ++i, ++fatIndex)
            le::append32(out, fatIndex < layout.fatSectors ? sectorId(layout.firstFatSector() + fatIndex) : FreeSect);
        le::append32(out, d + 1 < layout.difatSectors ? sectorId(layout.firstDifatSector() + d + 1) : EndOfChain);
    }
    return out;
}

} // namespace

QByteArray compoundFile(const QString& streamName, const QByteArray& stream)
{
    // An empty name, or one longer than the 64-byte name field can hold, is rejected here along
    // with streams below the mini-stream cutoff.
    if (stream.size() < CompoundFileMinStreamSize || streamName.isEmpty() || streamName.size() > 31)
        throw std::invalid_argument("compoundFile: stream too small or bad stream name");
    const Layout layout = layoutFor(stream.size());

    QByteArray out = header(layout);
    // The extra sector in the reservation is the header, which is not counted in totalSectors.
    out.reserve((layout.totalSectors() + 1) * SectorSize);
    out.append(stream);
    // Pads the stream to whole sectors so the directory lands on the sector that
    // layout.directorySector() names.
    out.append(layout.streamSectors * SectorSize - stream.size(), '\0');
    out.append(directory(streamName, stream.size()));
    out.append(fat(layout));
    out.append(difat(layout));
    return out;
}

} // namespace zelvan
