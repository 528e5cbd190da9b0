/*
 * Holds an INI document as its list of text lines, so rewriting keeps every line it does not
 * touch. load reads a bounded file and parse splits it into lines. value and setValue find a
 * section with findSection and its extent with sectionEnd, then scan that range with entryOf.
 * toUtf8 and save write the lines back with CRLF ends.
 */
#include "app/IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace zelvan {

namespace {

// "[name]" → name; anything else → nothing.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return std::nullopt;
    // "[ Main ]" gives "Main". "[]" gives an empty name, which is still a header and ends the
    // section before it.
    return t.sliced(1, t.size() - 2).trimmed();
}

struct Entry {
    QStringView key;
    QStringView value;
};

// "key=value" → both trimmed; comments and lines without a key → nothing.
std::optional<Entry> entryOf(QStringView line)
{
    const QStringView t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    // A missing '=' gives -1 and a leading '=' gives 0, so neither has a key. Only the first '='
    // splits, so "a=b=c" has the value "b=c".
    if (eq <= 0)
        return std::nullopt;
    const QStringView key = t.first(eq).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return Entry{key, t.sliced(eq + 1).trimmed()};
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

IniFile::LoadResult IniFile::load(const QString& path)
{
    // Cleared first, so every failure below leaves an empty document.
    lines_.clear();
    QFile file(path);
    if (!file.exists())
        return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return LoadResult::Refused;
    // Read one byte more than allowed, in case the file grew since its size was asked.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize)
        return LoadResult::Refused;
    parse(bytes);
    return LoadResult::Loaded;
}

void IniFile::parse(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QString text = QString::fromUtf8(view);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines_ = text.split(u'\n');
    // A file that ends with a line break leaves an empty last piece: "a\nb\n" splits into a, b and
    // an empty string, and that last one is dropped.
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
}

qsizetype IniFile::findSection(QStringView section) const
{
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const std::optional<QStringView> name = sectionName(lines_[i]);
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < lines_.size() && !sectionName(lines_[i]))
        ++i;
    return i;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const std::optional<Entry> entry = entryOf(lines_[i]);
        if (entry && sameName(entry->key, key))
            return entry->value.toString();
    }
    return std::nullopt;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // Replacing the whole line writes the key as the caller spelled it, so a key found regardless
    // of case takes the new spelling.
    const QString line = key + u'=' + oneLine(value);
    qsizetype header = findSection(section);
    if (header < 0) {
        lines_.append(u'[' + section + u']');
        lines_.append(line);
        return;
    }
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const std::optional<Entry> entry = entryOf(lines_[i]);
        if (entry && sameName(entry->key, key)) {
            lines_[i] = line;
            return;
        }
    }
    // After the section's last non-blank line, so that a blank line before the next section stays there.
    qsizetype at = end;
    // With the lines [a], x=1, a blank line and [b], adding y gives end 3; at steps back to 2, and
    // y=2 lands before the blank line.
    while (at > header + 1 && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, line);
}

QByteArray IniFile::toUtf8() const
{
    QByteArray out;
    for (const QString& line : lines_) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

bool IniFile::save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toUtf8();
    if (file.write(bytes) != bytes.size()) {
        // Cancelling leaves the file at path as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace zelvan
