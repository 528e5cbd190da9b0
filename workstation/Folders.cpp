#include "workstation/Folders.h"

#include <QDir>
#include <QStandardPaths>

namespace zelvan {

namespace {

std::string folder(QStandardPaths::StandardLocation location, const QString& sub = {})
{
    const QString base = QStandardPaths::writableLocation(location);
    if (base.isEmpty())
        return {};
    // cleanPath drops a trailing separator and doubled ones a variable like XDG_CONFIG_HOME may carry.
    return QDir::toNativeSeparators(QDir::cleanPath(sub.isEmpty() ? base : base + u'/' + sub)).toStdString();
}

} // namespace

std::string AyarKlasoruAl()
{
    std::string path = folder(QStandardPaths::GenericConfigLocation, QStringLiteral("zelvanet"));
    // A failure shows later, when the settings file cannot be written. mkpath: a fresh account may not
    // have its configuration folder yet either.
    if (!path.empty() && !QDir(QString::fromStdString(path)).exists())
        QDir().mkpath(QString::fromStdString(path));
    return path;
}

std::string BelgelerKlasoruAl()
{
    return folder(QStandardPaths::DocumentsLocation);
}

std::string MasaustuKlasoruAl()
{
    return folder(QStandardPaths::DesktopLocation);
}

} // namespace zelvan
