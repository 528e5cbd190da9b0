#pragma once
#include <QByteArray>
#include <QString>

namespace zelvan {

// Smallest stream size kept in regular sectors; smaller streams would belong in the mini stream,
// which we never write.
inline constexpr qsizetype CompoundFileMinStreamSize = 4096;

// An OLE2 compound file (version 3, 512-byte sectors) whose root storage holds exactly one stream.
// `stream` must be at least CompoundFileMinStreamSize bytes; `streamName` at most 31 characters.
QByteArray compoundFile(const QString& streamName, const QByteArray& stream);

} // namespace zelvan
