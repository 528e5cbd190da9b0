/*
 * Shows a dialog that, on its first activation, downloads the new setup package from the server
 * and checks its signature against the announced version and the build's key. It then saves the
 * program bytes to the Documents folder and hands them to a launcher. GuncellemeIndir drives these
 * steps: Indir reads the stream with progress and saves it, and KurulumBaslat runs the launcher.
 * By default the launcher starts the program detached and ends this process. Errors after the
 * opening are shown in the bilgi label by their class, and setSetupLauncher can swap out the
 * launcher.
 */
#include "app/Tdosyaindir.h"

#include "app/SetupPackage.h"
#include "remote/CallVariants.h"
#include "remote/RemoteError.h"
#include "remote/StreamReader.h"
#include "ui/screen/TransferTexts.h"
#include "workstation/ClientSettings.h"
#include "workstation/Folders.h"
#include "workstation/MessageDialog.h"
#include "workstation/ProcessEnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>


#include <array>
#include <cstdlib>
#include <stdexcept>

namespace zelvan {

namespace {


// Errors of the saving and starting steps, named on the screen by their class like the others.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class LaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString downloadFailedText()
{
    return QStringLiteral("Dosya İndirimede Hata");
}

QString signatureRefusedText()
{
    return QStringLiteral("Kurulum dosyasının imzası doğrulanamadı");
}

// Replaces the file as a whole: written next to it under a temporary name, then renamed, so that a
// failed write never leaves half a setup program behind. Executable by its owner.
void saveSetup(const QString& target, std::string_view bytes)
{
    // HedefYol answers empty when the Documents folder is unknown.
    if (target.isEmpty())
        throw FileWriteError("the Documents folder is unknown");
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileWriteError(folder.toStdString() + ": the folder cannot be created");
    QSaveFile file(target);
    const auto length = static_cast<qint64>(bytes.size());
    // The temporary file replaces the target only at commit. A short write or a failed commit
    // throws with the file's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), length) != length || !file.commit())
        throw FileWriteError(target.toStdString() + ": " + file.errorString().toStdString());
    // The owner execute bits are added to whatever permissions the file already has.
    if (!QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ExeUser))
        throw FileWriteError(target.toStdString() + ": it cannot be made executable");
}

void startAndEnd(const QString& program, const QStringList& arguments)
{
    if (!QProcess::startDetached(program, arguments))
        throw LaunchError(program.toStdString() + ": the setup program cannot be started");
    ProgramiSonlandir();
}

Tdosyaindir::SetupLauncher& launcher()
{
    // Set to startAndEnd on first use and replaced in place by setSetupLauncher.
    static Tdosyaindir::SetupLauncher instance = startAndEnd;
    return instance;
}

// Clears the running flag on every way out of a download.
struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

} // namespace

std::unique_ptr<Tdosyaindir> Tdosyaindir::Yeni(QWidget* owner, int version)
{
    return std::unique_ptr<Tdosyaindir>(new Tdosyaindir(owner, version));
}

Tdosyaindir::Tdosyaindir(QWidget* owner, int version) : QDialog(owner, Qt::Tool), version_(version)
{
    setWindowTitle(QStringLiteral("Dosya İndir"));

    sLabel1 = new QLabel(this);
    sLabel1->setTextFormat(Qt::PlainText);
    sLabel1->setAlignment(Qt::AlignCenter);
    sLabel1->setWordWrap(true);
    QFont big = sLabel1->font();
    big.setPointSize(14);
    big.setBold(true);
    sLabel1->setFont(big);
    sLabel1->setText(QStringLiteral("ZELVAN B2B Programı Programının\nYeni versiyonu indirilecektir\n"
                                    "Lütfen Bekleyiniz...!\nVersion: ")
                     + QString::number(version) + QLatin1Char('-') + QString::number(ClientVersion));

    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    bilgi = new QLabel(Panel1);
    bilgi->setTextFormat(Qt::PlainText);
    QFont bold = bilgi->font();
    bold.setBold(true);
    bilgi->setFont(bold);
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* panel = new QVBoxLayout(Panel1);
    panel->addWidget(bilgi);
    panel->addWidget(ProgressBar1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sLabel1, 1);
    layout->addWidget(Panel1);

    resize(460, 250);
    // Centred on the owner's screen, or on the primary screen when there is no owner. With
    // neither, the dialog stays where it was placed.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void Tdosyaindir::setSetupLauncher(SetupLauncher replacement)
{
    // An empty function restores the default launcher.
    launcher() = replacement ? std::move(replacement) : SetupLauncher(startAndEnd);
}

QString Tdosyaindir::HedefYol()
{
    const QString folder = QString::fromStdString(BelgelerKlasoruAl());
    return folder.isEmpty() ? QString() : folder + QDir::separator() + QLatin1String(SetupFileName);
}

bool Tdosyaindir::event(QEvent* e)
{
    // The base class handles the event first. The download then runs inside this call,
    // synchronously.
    const bool handled = QDialog::event(e);
    // Once per opening: closing an error box activates the window again, which must not start the
    // download anew (and again after the next error).
    if (e->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        GuncellemeIndir();
    }
    return handled;
}

void Tdosyaindir::GuncellemeIndir()
{
    // Pending events are handled during the download, among them further activations.
    if (downloading_ || !bag)
        return;
    // Sets downloading_ now and clears it when this method leaves, whether by return or by
    // exception.
    Running running(downloading_);
    const QString target = HedefYol();
    ProgressBar1->setValue(0);
    bilgi->setToolTip(QString());
    bool saved = false;
    try {
        callDirect(*bag, [&](TServerMethods1Client& proxy) {
            try {
                // Errors from reading, checking and saving are caught here and written to the
                // label. They never reach the outer handlers, and saved stays false, so no launch
                // follows.
                saved = Indir(proxy, target);
            } catch (const std::exception& e) {
                bilgi->setText(classifiedErrorText(e));
            }
        });
    } catch (const RemoteError& e) {
        // Only the opening gets here: everything after it is reported in the window.
        MesajGoster(QString::fromUtf8(e.what()), mtError, mbOKOnly, mbOK);
        return;
    } catch (const std::exception&) {
        MesajGoster(QString::fromUtf8(ConnectionFailedText), mtError, mbOKOnly, mbOK);
        return;
    }
    // The launch waits until the server call is over.
    if (saved)
        KurulumBaslat(target);
}

bool Tdosyaindir::Indir(TServerMethods1Client& proxy, const QString& target)
{
    std::int64_t size = 0;
    IncomingStream& stream = proxy.DosyaIndir(size);
    StreamReading how;
    how.maxBytes = MaxSetupPackageBytes;
    // The progress bar's maximum is set to the size the stream announces when reading starts.
    how.starting = [this](std::int64_t announced) { ProgressBar1->setMaximum(static_cast<int>(announced)); };
    how.progress = [this, size](std::int64_t got) {
        bilgi->setText(transferProgressText(got, size));
        ProgressBar1->setValue(static_cast<int>(got));
        // Processing events keeps the window drawn during the read, which is also why
        // GuncellemeIndir guards against re-entry.
        QCoreApplication::processEvents();
    };
    StreamResult read = readAnnouncedStream(stream, size, how);
    // An empty stream clears the label and shows no error.
    if (read.outcome == StreamResult::Outcome::Empty) {
        bilgi->setText(QString());
        return false;
    }
    if (!read.complete()) {
        bilgi->setText(downloadFailedText());
        return false;
    }
    const std::string& content = read.bytes;
    // version_ is the version given to Yeni, so a package signed for another version is refused.
    const SetupCheck check = checkSetupPackage(content, version_, clientSettings().updatePublicKey);
    if (!check.accepted()) {
        bilgi->setText(signatureRefusedText());
        // The exact refusal reason goes to the tool tip and the log. The label only says that the
        // signature failed.
        bilgi->setToolTip(QString::fromStdString(check.reason));
        qWarning("setup package refused: %s", check.reason.c_str());
        return false;
    }
    // Only the program is saved, without the trailer. A FileWriteError thrown here is shown by the
    // inner handler in GuncellemeIndir.
    saveSetup(target, check.setup);
    return true;
}

void Tdosyaindir::KurulumBaslat(const QString& target)
{
    try {
        // The setup program gets the single argument "/silent". A failure to start it is shown in
        // the label.
        launcher()(target, {QStringLiteral("/silent")});
    } catch (const std::exception& e) {
        bilgi->setText(classifiedErrorText(e));
    }
}

} // namespace zelvan
