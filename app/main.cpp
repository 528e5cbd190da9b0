#include "ui/main/Style.h"
#include "ui/main/TForm1.h"
#include "workstation/ClientSettings.h"
#include "workstation/MessageDialog.h"

#include <QApplication>

// No command-line arguments are read: the program's settings are those of its build.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    zelvan::installConnectionMessageHook();
    const QString styleName = QString::fromStdString(zelvan::clientSettings().styleName);
    if (!zelvan::applyStyle(app, styleName))
        zelvan::MesajGoster(QStringLiteral("Görünüm etkinleştirilemedi: %1").arg(styleName), zelvan::mtError,
                            zelvan::mbOKOnly, zelvan::mbOK);
    zelvan::TForm1 window;
    window.showMaximized();
    window.araedit->setFocus();
    QApplication::exec();
    return 0;
}
