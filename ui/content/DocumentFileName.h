#pragma once
#include <QString>

namespace zelvan {

// The longest name a document is saved under, in UTF-16 units (the server's own limit).
inline constexpr qsizetype MaxDocumentNameLength = 120;

// The server's name for a document as a plain file name of the desktop folder: only what follows the
// last folder separator ("/" or "\"), without control characters, with the characters file systems
// refuse replaced by "_", runs of dots made one, no leading or trailing dots or spaces, no device name
// of the other systems, at most MaxDocumentNameLength long. "belge" stands for a name of which nothing
// is left (keeping the extension when there is one).
QString plainDocumentName(const QString& offered);

// `folder`/`name`, or, when a file of that name exists, the first of "stem (2).ext", "stem (3).ext", …
// that does not: a download never replaces an earlier file.
QString unusedFilePath(const QString& folder, const QString& name);

} // namespace zelvan
