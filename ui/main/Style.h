#pragma once
#include <QString>

class QApplication;

namespace zelvan {

// Activates the visual style by name. Answers false (and leaves the default look) for a name the
// program does not know.
bool applyStyle(QApplication& app, const QString& name);

} // namespace zelvan
