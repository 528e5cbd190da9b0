#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace zelvan {

// A small INI document: "[section]" headers and "key=value" lines in UTF-8 (a leading byte-order mark
// is skipped; CRLF and LF line ends are read). Section and key names compare without regard to case,
// like the Windows profile functions; values are plain text with surrounding blanks removed. Lines it
// cannot read (comments, damage) are kept as they stand so that rewriting loses nothing.
class IniFile {
public:
    // Larger files are not settings files of ours and are refused unread.
    static constexpr qint64 MaxFileSize = 1 << 20;

    enum class LoadResult { Loaded, Missing, Refused };

    // Replaces the document by the file's content. Missing, unreadable or oversized: empty document.
    LoadResult load(const QString& path);
    void parse(const QByteArray& bytes);

    // The first value of `key` in the first section named `section`; nothing when absent.
    std::optional<QString> value(QStringView section, QStringView key) const;
    // Changes the key's line in place, or adds it at the end of its section (the section at the end of
    // the document when missing). A line break in `value` would start a new line: it becomes a space.
    void setValue(const QString& section, const QString& key, const QString& value);

    QByteArray toUtf8() const;
    // Writes the whole document through a temporary file renamed over `path`: a reader sees the old or
    // the new file, never a half-written one.
    bool save(const QString& path) const;

private:
    qsizetype findSection(QStringView section) const; // index of the header line, or -1
    qsizetype sectionEnd(qsizetype header) const;     // index after the section's last line

    QStringList lines_;
};

} // namespace zelvan
