#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QEvent;
class QFrame;
class QLabel;
class QProgressBar;

namespace zelvan {

class Connection;
class TServerMethods1Client;

inline constexpr char SetupFileName[] = "ZelvanB2BSetup.exe";

// The update window: downloads the setup program of the version the server publishes each time it
// becomes active, checks its signature, saves it in the Documents folder, starts it and ends this
// program. When anything fails it stays open with the reason in `bilgi`.
class Tdosyaindir : public QDialog {
    Q_OBJECT

public:
    // The window for the server's version number. With an owner, free it before the owner.
    static std::unique_ptr<Tdosyaindir> Yeni(QWidget* owner, int version);

    // The connection handed over by the login; opened directly for the download and closed after it.
    Connection* bag = nullptr;

    QLabel* sLabel1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* bilgi = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Downloads, checks, saves and starts the setup program; does nothing while a download runs.
    void GuncellemeIndir();

    // Starts the saved setup program and ends this process. The default starts it detached and ends
    // with exit code 0, or throws when it cannot be started. Tests replace it to watch the start
    // without ending; nullptr restores the default.
    using SetupLauncher = std::function<void(const QString& program, const QStringList& arguments)>;
    static void setSetupLauncher(SetupLauncher launcher);

    // Where the setup program is saved; empty when the system names no Documents folder.
    static QString HedefYol();

protected:
    bool event(QEvent* e) override;

private:
    Tdosyaindir(QWidget* owner, int version);
    // The download on the open proxy; true when the setup program was saved and is to be started.
    bool Indir(TServerMethods1Client& proxy, const QString& target);
    void KurulumBaslat(const QString& target);

    int version_;
    bool downloading_ = false;
    bool activated_ = false;
};

} // namespace zelvan
