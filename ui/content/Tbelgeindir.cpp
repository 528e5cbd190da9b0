/*
 * Downloads one published document to the desktop folder on a worker thread while this dialog
 * shows its progress. Indir runs on the first activation: it checks the connection and the folder,
 * creates a shared DocumentTransfer and starts a background task that runs download(). download()
 * streams the bytes into a QSaveFile through reader callbacks that create the file and post
 * progress steps to the GUI thread. The DocumentTransfer's atomics carry cancellation and counts
 * between the two threads. When the task ends, finish() reads the transfer's outcome and either
 * opens the saved document and closes the dialog, or reports the reason through ended().
 */
#include "ui/content/Tbelgeindir.h"

#include "records/DecodeError.h"
#include "remote/CallVariants.h"
#include "remote/ConnectionCheck.h"
#include "remote/StreamReader.h"
#include "ui/content/DocumentFileName.h"
#include "ui/screen/TransferTexts.h"
#include "ui/widgets/BackgroundTask.h"
#include "workstation/DocumentOpener.h"
#include "workstation/Folders.h"
#include "workstation/UiHandover.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <stdexcept>

namespace zelvan {

// Shared by the worker and the window; the worker's plain fields are read only in the finishing step.
struct DocumentTransfer {
    // Set by reject() and the destructor on the GUI thread; the reader polls it between chunks,
    // and download() checks it again before committing.
    std::atomic<bool> cancelled{false};
    // The size announced by the stream, set in the starting callback before the first progress
    // step, so the bar gets its maximum first.
    std::atomic<std::int64_t> size{0};
    std::atomic<std::int64_t> received{0};
    std::atomic<bool> stepQueued{false}; // one progress step at a time: the bar shows the latest count
    // The reader's result; finish() tests its outcome for Cancelled and Empty.
    StreamResult read;
    // Set only when the reader throws DecodeError; a garbled stream is reported as a failure even
    // when its outcome reads Empty.
    bool garbled = false;
    QString path; // the saved document
    // Any std::exception that left download(); finish() rethrows it so that classifiedErrorText
    // can name it by its class.
    std::exception_ptr failure;
};

namespace {

// Errors of the file on the desktop, named on the screen by their class like the others.
class FileCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class DesktopFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The status shown for a garbled stream, or for a read that ended without a committed file.
QString failedText()
{
    return QStringLiteral("Belge İndirimede Hata");
}

// Builds the text of the file exceptions: the path, ": ", then the QSaveFile's own error string.
std::string described(const QString& path, const QSaveFile& file)
{
    return (path + QStringLiteral(": ") + file.errorString()).toStdString();
}

// The worker's part: the call, and the bytes into a temporary file that becomes the document only when
// every announced byte is in it. Leaving without commit() removes the temporary file.
void download(Connection& own, std::int32_t sirano, const TSonucBilgisi& bilgi, const QString& folder,
              const std::function<void()>& progressed, DocumentTransfer& t)
{
    callDirect(own, [&](TServerMethods1Client& proxy) {
        std::int64_t size = 0;
        std::string adi;
        // size and adi are read after this call: size bounds the read, and adi names the file in
        // the starting callback.
        IncomingStream& stream = proxy.BelgeIndir2(sirano, size, adi, std::make_unique<TSonucBilgisi>(bilgi));
        QSaveFile file;
        StreamReading how;
        how.maxBytes = MaxDocumentBytes;
        how.cancelled = &t.cancelled;
        // The file is created only once the stream announces itself, so a call that fails earlier
        // leaves nothing on the desktop. unusedFilePath picks a name that no existing file has,
        // and a failed open throws, which ends the read.
        how.starting = [&](std::int64_t announced) {
            const QString path = unusedFilePath(folder, plainDocumentName(QString::fromStdString(adi)));
            file.setFileName(path);
            if (!file.open(QIODevice::WriteOnly))
                throw FileCreateError(described(path, file));
            t.size = announced;
            progressed();
        };
        how.progress = [&](std::int64_t received) {
            t.received = received;
            progressed();
        };
        // A short write throws and ends the read; the uncommitted QSaveFile then drops its
        // temporary file.
        const auto sink = [&](const char* data, std::size_t length) {
            if (file.write(data, static_cast<qint64>(length)) != static_cast<qint64>(length))
                throw FileWriteError(described(file.fileName(), file));
        };
        try {
            t.read = readAnnouncedStream(stream, size, how, sink);
        } catch (const DecodeError&) {
            t.garbled = true; // more bytes than announced, or another frame inside the stream
            return;
        }
        // An incomplete or cancelled read returns without commit(), and the temporary file is
        // discarded.
        if (!t.read.complete() || t.cancelled)
            return;
        if (!file.commit())
            throw FileWriteError(described(file.fileName(), file));
        // Set only after a successful commit(), so a non-empty path in finish() means the document
        // is saved.
        t.path = file.fileName();
    });
}

} // namespace

// The constructor is private, so windows come only from here, owned by the caller.
std::unique_ptr<Tbelgeindir> Tbelgeindir::Yeni(QWidget* owner, std::int32_t sirano, const QString& aciklama,
                                               const TSonucBilgisi& kimlik)
{
    return std::unique_ptr<Tbelgeindir>(new Tbelgeindir(owner, sirano, aciklama, kimlik));
}

Tbelgeindir::Tbelgeindir(QWidget* owner, std::int32_t sirano, const QString& aciklama, const TSonucBilgisi& kimlik)
    : QDialog(owner, Qt::Tool), _Siranosu(sirano), s(kimlik)
{
    setWindowTitle(QStringLiteral("Dosya İndir"));

    sLabel1 = new QLabel(this);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setTextFormat(Qt::PlainText);
    sLabel1->setAlignment(Qt::AlignCenter);
    sLabel1->setWordWrap(true);
    QFont big = sLabel1->font();
    big.setPointSize(14);
    big.setBold(true);
    sLabel1->setFont(big);
    sLabel1->setText(QStringLiteral("Belge: ") + aciklama + QStringLiteral("\nİndiriliyor\nLütfen Bekleyiniz...!"));

    bilgi = new QLabel(QStringLiteral("bilgi"), this);
    bilgi->setObjectName(QStringLiteral("bilgi"));
    bilgi->setTextFormat(Qt::PlainText);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Button1 = new QPushButton(QStringLiteral("Kapat"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* panel = new QHBoxLayout(Panel1);
    panel->addStretch();
    panel->addWidget(Button1);
    panel->addStretch();
    // Hidden until ended() shows it, so "Kapat" appears only once the transfer has stopped without
    // success.
    Panel1->hide();
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sLabel1, 1);
    layout->addWidget(bilgi);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Panel1);

    resize(460, 250);
    // primaryScreen() can be null, in which case the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Tbelgeindir::~Tbelgeindir()
{
    // A transfer still running stops before its next chunk and keeps nothing.
    if (transfer_)
        transfer_->cancelled = true;
}

bool Tbelgeindir::event(QEvent* e)
{
    // The base class handles the event first, so the window is already active when Indir starts
    // the transfer.
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        Indir();
    return handled;
}

void Tbelgeindir::reject()
{
    // transfer_ is non-null whenever running_ is true; cancelling lets the worker stop before its
    // next chunk instead of finishing the file.
    if (running_)
        transfer_->cancelled = true;
    QDialog::reject();
}

void Tbelgeindir::Indir()
{
    // Set first: a failure must not start the download again on the next activation.
    if (indirildi)
        return;
    indirildi = true;
    ProgressBar1->setValue(0);
    // An empty folder name and a folder that cannot be created are reported the same way, without
    // starting the worker.
    const QString folder = QString::fromStdString(MasaustuKlasoruAl());
    if (!bag) {
        ended(classifiedErrorText(std::logic_error("no connection")));
        return;
    }
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        ended(classifiedErrorText(DesktopFolderError("Masaüstü klasörü bulunamadı: " + folder.toStdString())));
        return;
    }
    transfer_ = std::make_shared<DocumentTransfer>();
    running_ = true;
    // Queued from the worker; at most one waits at a time, and none runs once the window is gone.
    const auto progressed = [t = transfer_, window = QPointer<Tbelgeindir>(this)] {
        if (t->stepQueued.exchange(true))
            return;
        handOver();
        QMetaObject::invokeMethod(
            qApp,
            [t, window] {
                takeOver();
                // Cleared before the counts are read, so a chunk that arrives after this point
                // queues a fresh step rather than being lost.
                t->stepQueued = false;
                if (window)
                    window->showProgress(t->received, t->size);
            },
            Qt::QueuedConnection);
    };
    startBackgroundTask(
        this,
        [own = bag, sirano = _Siranosu, kimlik = s, folder, progressed, t = transfer_] {
            try {
                download(*own, sirano, kimlik, folder, progressed, *t);
            } catch (const std::exception&) {
                // Exceptions are kept for finish() instead of leaving the worker.
                t->failure = std::current_exception();
            }
            return false;
        },
        [this, t = transfer_](bool failed) { finish(*t, failed); });
}

void Tbelgeindir::showProgress(std::int64_t received, std::int64_t size)
{
    // The bar takes int. Sizes up to MaxDocumentBytes (268,435,456) fit, below the int limit of
    // 2,147,483,647.
    ProgressBar1->setMaximum(static_cast<int>(size));
    ProgressBar1->setValue(static_cast<int>(received));
    bilgi->setText(transferProgressText(received, size));
}

// The tests run in order of precedence: a kept exception first, then a failed task, then a
// cancelled read, which is silent because the window is closing. An Empty stream that is not
// garbled ends with an empty status. A garbled stream, or one without a saved path, gets
// failedText(); only what remains is a saved document.
void Tbelgeindir::finish(const DocumentTransfer& t, bool failed)
{
    running_ = false;
    if (t.failure) {
        try {
            std::rethrow_exception(t.failure);
        } catch (const std::exception& e) {
            ended(classifiedErrorText(e));
        }
        return;
    }
    if (failed) {
        ended(QString::fromUtf8(ConnectionFailedText));
        return;
    }
    if (t.read.outcome == StreamResult::Outcome::Cancelled)
        return;
    if (t.read.outcome == StreamResult::Outcome::Empty && !t.garbled) {
        ended(QString());
        return;
    }
    if (t.garbled || t.path.isEmpty()) {
        ended(failedText());
        return;
    }
    saved_ = t.path;
    // Fills the bar completely, whatever the last queued step showed.
    showProgress(t.size, t.size);
    sLabel1->setText(QStringLiteral("Belge: ") + QFileInfo(saved_).fileName() + QStringLiteral("\nMasaüstüne\nİndirildi"));
    QApplication::beep();
    // When the viewer cannot open the file, the window stays open with its path, and the file
    // stays saved.
    if (!openDocument(saved_)) {
        ended(QStringLiteral("Belge açılamadı: ") + saved_);
        return;
    }
    done(1);
}

// Every unsuccessful end comes here: the status goes into bilgi, and "Kapat" appears.
void Tbelgeindir::ended(const QString& status)
{
    bilgi->setText(status);
    Panel1->show();
}

} // namespace zelvan
