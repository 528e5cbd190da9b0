/*
 * Keeps one replaceable opener, created on first use, through which openDocument passes every
 * path.
 */
#include "workstation/DocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace zelvan {

namespace {

bool openWithDesktop(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

DocumentOpener& opener()
{
    static DocumentOpener instance = openWithDesktop;
    return instance;
}

} // namespace

bool openDocument(const QString& path)
{
    return opener()(path);
}

void setDocumentOpener(DocumentOpener replacement)
{
    // An empty function would throw when called, so the desktop opener takes its place.
    opener() = replacement ? std::move(replacement) : DocumentOpener(openWithDesktop);
}

} // namespace zelvan
