/*
 * Starts the desktop client: answers --help, then sets up the application, its connection message
 * hook and its style. It runs the login window on a new session, hands the session to the main
 * window and runs the event loop.
 */
#include "app/LoginGate.h"
#include "app/SessionRenewal.h"
#include "ui/main/Style.h"
#include "ui/main/TForm1.h"
#include "ui/widgets/ClientApplication.h"
#include "workstation/ClientSettings.h"
#include "workstation/MessageDialog.h"

#include <QApplication>

#include <cstdio>
#include <string_view>

// No command-line arguments are read: the program's settings are those of its build. --help is
// answered before any window system is needed.
int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs("usage: zelvan-b2b\nThe ZELVAN B2B desktop client; its settings are those of its build and "
                   "of ~/.config/zelvanet/ayar.ini.\n",
                   stdout);
        return 0;
    }
    zelvan::ClientApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZELVAN B2B"));
    zelvan::installConnectionMessageHook();
    const QString styleName = QString::fromStdString(zelvan::clientSettings().styleName);
    // A style that cannot be applied is reported, and start-up goes on.
    if (!zelvan::applyStyle(app, styleName))
        zelvan::MesajGoster(QStringLiteral("Görünüm etkinleştirilemedi: %1").arg(styleName), zelvan::mtError,
                            zelvan::mbOKOnly, zelvan::mbOK);
    std::unique_ptr<zelvan::ClientSession> session = zelvan::newSession();
    zelvan::runLoginWindow(*session);
    zelvan::TForm1 window(std::move(session));
    // Declared after window, so it is destroyed before the window that holds the session.
    const zelvan::SessionRenewal renewal(window.session());
    window.showMaximized();
    window.araedit->setFocus();
    // The event loop's result is ignored; the program always returns 0.
    QApplication::exec();
    return 0;
}
