#pragma once
#include <QByteArray>
#include <QtEndian>

#include <bit>
#include <cstdint>

namespace zelvan::le {

// Both binary containers we write (the compound file and its BIFF8 stream) are little-endian.
template <typename T>
void append(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

inline void append16(QByteArray& out, std::uint16_t value) { append(out, value); }
inline void append32(QByteArray& out, std::uint32_t value) { append(out, value); }
inline void appendDouble(QByteArray& out, double value) { append(out, std::bit_cast<std::uint64_t>(value)); }

inline void put16(QByteArray& out, qsizetype at, std::uint16_t value) { qToLittleEndian(value, out.data() + at); }
inline void put32(QByteArray& out, qsizetype at, std::uint32_t value) { qToLittleEndian(value, out.data() + at); }

// UTF-16LE code units of a text, without a terminator.
inline void appendUtf16(QByteArray& out, QStringView text)
{
    for (QChar c : text)
        append16(out, c.unicode());
}

} // namespace zelvan::le
