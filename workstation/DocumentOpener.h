#pragma once
#include <QString>

#include <functional>

namespace zelvan {

// Hands a saved document to the desktop's default program for its type. False when the desktop could
// not start one; whether the program then shows the document is its own concern.
bool openDocument(const QString& path);

// Replaces how documents are opened (tests record the path instead of starting a viewer); an empty
// one restores the desktop's.
using DocumentOpener = std::function<bool(const QString& path)>;
void setDocumentOpener(DocumentOpener opener);

} // namespace zelvan
