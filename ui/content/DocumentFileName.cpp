#include "ui/content/DocumentFileName.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace zelvan {

namespace {

// A dangling link counts as taken: writing through it would create a file elsewhere.
bool taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

const QString Fallback = QStringLiteral("belge");
// Longer tails after the last dot are part of the name, not an extension.
constexpr qsizetype MaxExtensionLength = 16;

bool refused(QChar c)
{
    return QStringView(u"<>:\"|?*").contains(c);
}

// Names the other desktop systems keep for devices, with or without an extension.
bool deviceName(const QString& stem)
{
    static const std::array<QLatin1String, 6> plain{QLatin1String("CON"), QLatin1String("PRN"), QLatin1String("AUX"),
                                                  QLatin1String("NUL"), QLatin1String("CONIN$"), QLatin1String("CONOUT$")};
    const QString upper = stem.trimmed().toUpper();
    for (const QLatin1String name : plain)
        if (upper == name)
            return true;
    return upper.size() == 4 && (upper.startsWith(QLatin1String("COM")) || upper.startsWith(QLatin1String("LPT")))
        && upper.at(3) >= QLatin1Char('1') && upper.at(3) <= QLatin1Char('9');
}

// Control characters dropped, refused ones replaced, runs of dots made one.
QString cleaned(QStringView part)
{
    QString out;
    out.reserve(part.size());
    for (const QChar c : part) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        if (c == QLatin1Char('.') && out.endsWith(QLatin1Char('.')))
            continue;
        out.append(refused(c) ? QLatin1Char('_') : c);
    }
    return out;
}

// Without leading and trailing dots and spaces, which hide a file or vanish on some systems.
QString trimmedEnds(QString s)
{
    const auto edge = [](QChar c) { return c == QLatin1Char('.') || c.isSpace(); };
    qsizetype from = 0;
    while (from < s.size() && edge(s.at(from)))
        ++from;
    qsizetype to = s.size();
    while (to > from && edge(s.at(to - 1)))
        --to;
    return s.mid(from, to - from);
}

// At most `length` units, never half of a surrogate pair.
QString cut(const QString& s, qsizetype length)
{
    if (s.size() <= length)
        return s;
    if (length > 0 && s.at(length - 1).isHighSurrogate())
        --length;
    return s.left(length);
}

// "stem" and "ext" of "stem.ext"; no extension when there is no dot, nothing after it or a long tail.
std::pair<QString, QString> splitExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1 || name.size() - dot - 1 > MaxExtensionLength)
        return {name, {}};
    return {name.left(dot), name.mid(dot + 1)};
}

} // namespace

QString plainDocumentName(const QString& offered)
{
    const qsizetype separator = std::max(offered.lastIndexOf(QLatin1Char('/')), offered.lastIndexOf(QLatin1Char('\\')));
    const QString last = cleaned(QStringView(offered).mid(separator + 1));
    auto [stem, extension] = splitExtension(last);
    extension = trimmedEnds(extension);
    stem = trimmedEnds(stem);
    if (stem.isEmpty())
        stem = Fallback;
    else if (deviceName(stem))
        stem.prepend(QLatin1Char('_'));
    const qsizetype room = MaxDocumentNameLength - (extension.isEmpty() ? 0 : extension.size() + 1);
    stem = trimmedEnds(cut(stem, room));
    if (stem.isEmpty())
        stem = Fallback;
    return extension.isEmpty() ? stem : stem + QLatin1Char('.') + extension;
}

QString unusedFilePath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    QString path = dir.filePath(name);
    if (!taken(path))
        return path;
    const auto [stem, extension] = splitExtension(name);
    const QString tail = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    for (int n = 2;; ++n) {
        path = dir.filePath(stem + QStringLiteral(" (%1)").arg(n) + tail);
        if (!taken(path))
            return path;
    }
}

} // namespace zelvan
