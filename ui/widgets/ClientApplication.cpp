#include "ui/widgets/ClientApplication.h"

#include "workstation/MessageDialog.h"

#include <QtGlobal>

#include <exception>

namespace zelvan {

ClientApplication::ClientApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ClientApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        qWarning("unexpected error on the user-interface thread: %s", e.what());
    } catch (...) {
        qWarning("unexpected error on the user-interface thread");
    }
    try {
        MesajGoster(QString::fromUtf8(UnexpectedErrorText), mtError, mbOKOnly, mbOK);
    } catch (...) {
        // Nothing more can be done: the program goes on.
    }
    return false;
}

} // namespace zelvan
