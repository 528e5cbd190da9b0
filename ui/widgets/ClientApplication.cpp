#include "ui/widgets/ClientApplication.h"

#include "workstation/MessageDialog.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

#include <exception>

namespace zelvan {

ClientApplication::ClientApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt's own dialogs (file dialogs, message box buttons) speak Turkish like the rest of the program.
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    else
        qWarning("Qt's Turkish translations (qtbase_tr.qm) are not installed; its dialogs stay in English");
}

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
