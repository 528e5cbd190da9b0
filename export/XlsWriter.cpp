#include "export/XlsWriter.h"

#include "export/CompoundFile.h"
#include "export/LittleEndian.h"
#include "export/SheetRules.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zelvan {
namespace {

enum class Record : std::uint16_t {
    Bof = 0x0809,
    Eof = 0x000A,
    CodePage = 0x0042,
    Window1 = 0x003D,
    Date1904 = 0x0022,
    Font = 0x0031,
    Xf = 0x00E0,
    Style = 0x0293,
    BoundSheet = 0x0085,
    Sst = 0x00FC,
    Continue = 0x003C,
    ExtSst = 0x00FF,
    Dimensions = 0x0200,
    Window2 = 0x023E,
    LabelSst = 0x00FD,
    Number = 0x0203,
};

enum class Substream : std::uint16_t { Globals = 0x0005, Worksheet = 0x0010 };

constexpr qsizetype MaxRecordData = 8224;
constexpr std::uint16_t UnicodeCodePage = 1200;

// Fonts: Excel skips index 4, so the fifth record is font 5.
struct FontSpec {
    std::uint16_t weight;
};
constexpr FontSpec Fonts[] = {{400}, {400}, {400}, {400}, {700}};
constexpr std::uint16_t CaptionFont = 5;

// XFs 0-14 are the style XFs every workbook has, 15 is the default cell XF; 16 is ours for captions.
struct XfSpec {
    std::uint16_t font;
    std::uint16_t protectionAndParent; // fLocked, fStyle, ixfParent
    std::uint8_t usedAttributes;       // fAtrNum .. fAtrProt: style XF, set = not part of the style;
                                       // cell XF, set = own value instead of the style's
};
constexpr std::uint16_t StyleXf = 0xFFF5;      // locked, style, no parent
constexpr std::uint16_t CellOfNormal = 0x0001; // locked, cell, parent: the Normal style XF 0
constexpr XfSpec Xfs[] = {
    {0, StyleXf, 0x00}, {1, StyleXf, 0xF4}, {1, StyleXf, 0xF4}, {2, StyleXf, 0xF4}, {2, StyleXf, 0xF4},
    {0, StyleXf, 0xF4}, {0, StyleXf, 0xF4}, {0, StyleXf, 0xF4}, {0, StyleXf, 0xF4}, {0, StyleXf, 0xF4},
    {0, StyleXf, 0xF4}, {0, StyleXf, 0xF4}, {0, StyleXf, 0xF4}, {0, StyleXf, 0xF4}, {0, StyleXf, 0xF4},
    {0, CellOfNormal, 0x00},
    {CaptionFont, CellOfNormal, 0x08}, // its own font
};
constexpr std::uint16_t CellXf = 15;
constexpr std::uint16_t CaptionXf = 16;

const SheetLimits& xlsLimits()
{
    static const SheetLimits limits{
        65536, 256, QStringLiteral(".xls"),
        QStringLiteral("Daha büyük tablolar için dosyayı .xlsx uzantısıyla kaydedin.")};
    return limits;
}

// Stream offsets are 32-bit fields in BIFF8.
std::uint32_t offset32(qsizetype offset)
{
    if (offset > qsizetype{std::numeric_limits<std::uint32_t>::max()})
        throw std::runtime_error(
            QStringLiteral("Tablo .xls dosyası için çok büyük. Dosyayı .xlsx uzantısıyla kaydedin.").toStdString());
    return static_cast<std::uint32_t>(offset);
}

// The workbook stream: records of a type and a data length, the length filled in when a record ends.
class BiffStream {
public:
    void begin(Record type)
    {
        m_recordStart = m_bytes.size();
        le::append16(m_bytes, static_cast<std::uint16_t>(type));
        le::append16(m_bytes, 0);
    }
    void end()
    {
        const qsizetype length = m_bytes.size() - m_recordStart - 4;
        if (length > MaxRecordData)
            throw std::logic_error("BIFF record too long");
        le::put16(m_bytes, m_recordStart + 2, static_cast<std::uint16_t>(length));
    }
    void record(Record type, const QByteArray& data)
    {
        begin(type);
        m_bytes.append(data);
        end();
    }
    // The data of the current record is appended here.
    QByteArray& bytes() { return m_bytes; }
    qsizetype position() const { return m_bytes.size(); }
    qsizetype recordStart() const { return m_recordStart; }
    qsizetype room() const { return MaxRecordData - (m_bytes.size() - m_recordStart - 4); }

private:
    QByteArray m_bytes;
    qsizetype m_recordStart = 0;
};

QByteArray uint16Data(std::uint16_t value)
{
    QByteArray d;
    le::append16(d, value);
    return d;
}

// Short strings of names: 8-bit length, always stored as UTF-16.
void appendShortString(QByteArray& out, const QString& text)
{
    out.append(static_cast<char>(text.size()));
    out.append('\1');
    le::appendUtf16(out, text);
}

void writeBof(BiffStream& out, Substream type)
{
    QByteArray d;
    le::append16(d, 0x0600); // BIFF8
    le::append16(d, static_cast<std::uint16_t>(type));
    le::append16(d, 0x0DBB); // build
    le::append16(d, 0x07CC); // year
    le::append32(d, 0);      // file history flags
    le::append32(d, 0x06);   // lowest BIFF version to read it: BIFF8
    out.record(Record::Bof, d);
}

void writeWindow1(BiffStream& out)
{
    QByteArray d;
    le::append16(d, 0);      // left
    le::append16(d, 0);      // top
    le::append16(d, 0x3000); // width, twips
    le::append16(d, 0x1E00); // height, twips
    le::append16(d, 0x0038); // horizontal and vertical scroll bars, sheet tabs
    le::append16(d, 0);      // selected tab
    le::append16(d, 0);      // first shown tab
    le::append16(d, 1);      // selected tab count
    le::append16(d, 600);    // tab bar width, 1/1000 of the window
    out.record(Record::Window1, d);
}

void writeFonts(BiffStream& out)
{
    for (const FontSpec& font : Fonts) {
        QByteArray d;
        le::append16(d, 200);                          // 10 points, in twips
        le::append16(d, font.weight >= 700 ? 1 : 0);   // the old bold bit, besides the weight
        le::append16(d, 0x7FFF);                       // automatic colour
        le::append16(d, font.weight);
        le::append16(d, 0);                            // no super- or subscript
        d.append(4, '\0'); // no underline; family and character set not given; reserved
        appendShortString(d, QStringLiteral("Arial"));
        out.record(Record::Font, d);
    }
}

void writeXfs(BiffStream& out)
{
    for (const XfSpec& xf : Xfs) {
        QByteArray d;
        le::append16(d, xf.font);
        le::append16(d, 0); // number format: General
        le::append16(d, xf.protectionAndParent);
        d.append('\x20'); // general horizontal, bottom vertical alignment
        d.append('\0');   // no rotation
        d.append('\0');   // no indent, left-to-right by context
        d.append(static_cast<char>(xf.usedAttributes));
        d.append(8, '\0');       // no borders, no fill pattern
        le::append16(d, 0x20C0); // pattern colours: system foreground and background
        out.record(Record::Xf, d);
    }
}

void writeNormalStyle(BiffStream& out)
{
    QByteArray d;
    le::append16(d, 0x8000); // built-in style on XF 0
    d.append('\0');          // Normal
    d.append('\xFF');        // no outline level
    out.record(Record::Style, d);
}

// Returns the position of the sheet's stream offset, filled in once the sheet's place is known.
qsizetype writeBoundSheet(BiffStream& out, const QString& name)
{
    out.begin(Record::BoundSheet);
    const qsizetype offsetAt = out.position();
    le::append32(out.bytes(), 0);
    out.bytes().append('\0'); // visible
    out.bytes().append('\0'); // worksheet
    appendShortString(out.bytes(), name);
    out.end();
    return offsetAt;
}

// Every text of the sheet is stored once in the shared string table; cells refer to it by index.
class SharedStrings {
public:
    void add(const QString& text)
    {
        ++m_references;
        if (!m_index.contains(text)) {
            m_index.insert(text, static_cast<std::uint32_t>(m_strings.size()));
            m_strings.push_back(text);
        }
    }
    std::uint32_t indexOf(const QString& text) const { return m_index.value(text); }

    // SST, continued in CONTINUE records past 8224 bytes, then its EXTSST index.
    void write(BiffStream& out) const
    {
        const std::size_t perBucket = std::max<std::size_t>(8, (m_strings.size() + 127) / 128);
        struct Bucket {
            std::uint32_t streamPosition;
            std::uint16_t recordOffset;
        };
        std::vector<Bucket> buckets;

        out.begin(Record::Sst);
        le::append32(out.bytes(), m_references);
        le::append32(out.bytes(), static_cast<std::uint32_t>(m_strings.size()));
        for (std::size_t i = 0; i < m_strings.size(); ++i) {
            const QString& text = m_strings[i];
            // A string's length and flags stay together with at least its first character.
            if (out.room() < 5)
                continueRecord(out);
            if (i % perBucket == 0)
                buckets.push_back({offset32(out.position()),
                                   static_cast<std::uint16_t>(out.position() - out.recordStart())});
            le::append16(out.bytes(), static_cast<std::uint16_t>(text.size()));
            out.bytes().append('\1'); // UTF-16, no rich text, no phonetic data
            for (qsizetype done = 0; done < text.size();) {
                qsizetype take = std::min(out.room() / 2, text.size() - done);
                if (take > 0 && done + take < text.size() && text.at(done + take - 1).isHighSurrogate())
                    --take; // keep surrogate pairs in one record
                if (take == 0) {
                    continueRecord(out);
                    out.bytes().append('\1'); // the rest of the characters is UTF-16 as well
                    continue;
                }
                le::appendUtf16(out.bytes(), QStringView(text).mid(done, take));
                done += take;
            }
        }
        out.end();

        out.begin(Record::ExtSst);
        le::append16(out.bytes(), static_cast<std::uint16_t>(perBucket));
        for (const Bucket& bucket : buckets) {
            le::append32(out.bytes(), bucket.streamPosition);
            le::append16(out.bytes(), bucket.recordOffset);
            le::append16(out.bytes(), 0);
        }
        out.end();
    }

private:
    static void continueRecord(BiffStream& out)
    {
        out.end();
        out.begin(Record::Continue);
    }

    std::vector<QString> m_strings;
    QHash<QString, std::uint32_t> m_index;
    std::uint32_t m_references = 0;
};

void writeDimensions(BiffStream& out, const Sheet& sheet)
{
    const std::size_t columns = sheetColumnCount(sheet);
    QByteArray d;
    le::append32(d, 0);
    le::append32(d, columns == 0 ? 0 : static_cast<std::uint32_t>(sheet.rows.size() + 1)); // last row + 1
    le::append16(d, 0);
    le::append16(d, static_cast<std::uint16_t>(columns)); // last column + 1
    le::append16(d, 0);
    out.record(Record::Dimensions, d);
}

void writeCellHeader(BiffStream& out, Record type, std::size_t row, std::size_t column, std::uint16_t xf)
{
    out.begin(type);
    le::append16(out.bytes(), static_cast<std::uint16_t>(row));
    le::append16(out.bytes(), static_cast<std::uint16_t>(column));
    le::append16(out.bytes(), xf);
}

void writeWindow2(BiffStream& out)
{
    QByteArray d;
    le::append16(d, 0x06B6); // grid, headers, zeros, automatic grid colour, outline symbols, selected, shown
    le::append16(d, 0);      // top row
    le::append16(d, 0);      // left column
    le::append16(d, 0x40);   // grid colour: automatic
    le::append16(d, 0);
    le::append16(d, 0);      // zoom in page break preview: default
    le::append16(d, 0);      // zoom in normal view: default
    le::append32(d, 0);
    out.record(Record::Window2, d);
}

} // namespace

QByteArray xlsWorkbook(const Sheet& sheet)
{
    requireFits(sheet, xlsLimits());

    SharedStrings strings;
    forEachCell(sheet, [&](std::size_t, std::size_t, bool, const SheetCell& cell) {
        if (cellKind(cell) == SheetCellKind::Text)
            strings.add(cellText(std::get<QString>(cell)));
    });

    BiffStream out;
    writeBof(out, Substream::Globals);
    out.record(Record::CodePage, uint16Data(UnicodeCodePage));
    writeWindow1(out);
    out.record(Record::Date1904, uint16Data(0)); // dates count from 1900
    writeFonts(out);
    writeXfs(out);
    writeNormalStyle(out);
    const qsizetype sheetOffsetAt = writeBoundSheet(out, worksheetName(sheet.name));
    strings.write(out);
    out.record(Record::Eof, {});

    le::put32(out.bytes(), sheetOffsetAt, offset32(out.position()));
    writeBof(out, Substream::Worksheet);
    writeDimensions(out, sheet);
    forEachCell(sheet, [&](std::size_t row, std::size_t column, bool isCaption, const SheetCell& cell) {
        const std::uint16_t xf = isCaption ? CaptionXf : CellXf;
        switch (cellKind(cell)) {
        case SheetCellKind::Number:
            writeCellHeader(out, Record::Number, row, column, xf);
            le::appendDouble(out.bytes(), std::get<double>(cell));
            out.end();
            break;
        case SheetCellKind::Text:
            writeCellHeader(out, Record::LabelSst, row, column, xf);
            le::append32(out.bytes(), strings.indexOf(cellText(std::get<QString>(cell))));
            out.end();
            break;
        case SheetCellKind::None:
            break;
        }
    });
    writeWindow2(out);
    out.record(Record::Eof, {});

    // Streams under 4096 bytes would belong in the mini stream; zeros after the last EOF are ignored.
    QByteArray stream = std::move(out.bytes());
    if (stream.size() < CompoundFileMinStreamSize)
        stream.append(CompoundFileMinStreamSize - stream.size(), '\0');
    return compoundFile(QStringLiteral("Workbook"), stream);
}

} // namespace zelvan
