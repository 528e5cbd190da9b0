#include "ui/salesrep/ReportDownload.h"

#include "records/DecodeError.h"
#include "remote/CallVariants.h"
#include "remote/ConnectionCheck.h"
#include "remote/StreamReader.h"
#include "ui/screen/ReportedCalls.h"
#include "ui/widgets/BackgroundTask.h"
#include "workstation/DocumentOpener.h"
#include "workstation/Folders.h"
#include "workstation/MessageDialog.h"
#include "workstation/UiHandover.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSaveFile>

#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

namespace zelvan {

namespace {

using Outcome = StreamResult::Outcome;

// What the user is told when the bytes that came are not the whole report.
struct UnsavedText {
    Outcome outcome;
    const char* text;
};
constexpr std::array UnsavedTexts{
    UnsavedText{Outcome::Empty, "Rapor boş geldi, kaydedilmedi."},
    UnsavedText{Outcome::Refused, "Raporun bildirilen boyutu geçersiz, kaydedilmedi."},
    UnsavedText{Outcome::Short, "Rapor eksik indirildi, kaydedilmedi."},
};
// More bytes than announced, or another frame inside the stream.
constexpr const char* GarbledText = "Rapor bozuk indirildi, kaydedilmedi.";

// Shared by the worker and the user-interface thread; the worker's writes are read only after its
// finishing step has run there.
struct Transfer {
    std::atomic<bool> cancelled{false};
    StreamResult read;
    bool garbled = false;
    std::exception_ptr failure;
};

void tell(const QString& text)
{
    MesajGoster(text, mtError, mbOKOnly, mbOK);
}

// The progress window's steps, queued from the worker and dropped once the window is gone.
class ProgressSteps {
public:
    ProgressSteps(QProgressDialog& window, QProgressBar& bar) : window_(&window), bar_(&bar) {}

    void post(std::function<void(QProgressDialog&, QProgressBar&)> step) const
    {
        handOver();
        QMetaObject::invokeMethod(
            qApp,
            [window = window_, bar = bar_, step = std::move(step)] {
                takeOver();
                if (window && bar)
                    step(*window, *bar);
            },
            Qt::QueuedConnection);
    }

private:
    QPointer<QProgressDialog> window_;
    QPointer<QProgressBar> bar_;
};

void download(Connection& own, std::int32_t sirano, const ReportRequest& r, const std::string& saticiadi,
              const ProgressSteps& steps, Transfer& t)
{
    callDirect(own, [&](TServerMethods1Client& proxy) {
        std::int64_t size = 0;
        IncomingStream& stream = proxy.RaporGetir(r.raporno, r.raporno, sirano, r.carino, saticiadi, r.tarih1, r.tarih2, size);
        StreamReading how;
        how.maxBytes = MaxReportBytes;
        how.cancelled = &t.cancelled;
        how.starting = [&steps](std::int64_t announced) {
            steps.post([announced](QProgressDialog& window, QProgressBar& bar) {
                window.setLabelText(QStringLiteral("Rapor indiriliyor..."));
                bar.setRange(0, static_cast<int>(announced));
            });
        };
        how.progress = [&steps](std::int64_t received) {
            steps.post([received](QProgressDialog&, QProgressBar& bar) { bar.setValue(static_cast<int>(received)); });
        };
        try {
            t.read = readAnnouncedStream(stream, size, how);
        } catch (const DecodeError&) {
            t.garbled = true;
        }
    });
}

// Replaces the file as a whole: a temporary beside it, renamed only once every byte is written.
bool save(const QString& path, const std::string& bytes, QString& error)
{
    QSaveFile file(path);
    const auto length = static_cast<qint64>(bytes.size());
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), length) == length && file.commit())
        return true;
    error = file.errorString();
    return false;
}

// The report's bytes once the worker has ended: kept and opened, or why not.
void keep(const QString& path, const Transfer& t, bool workerFailed)
{
    if (t.failure) {
        try {
            std::rethrow_exception(t.failure);
        } catch (const std::exception& e) {
            showCallFailure(e);
        }
        return;
    }
    if (workerFailed) {
        tell(QString::fromUtf8(ConnectionFailedText));
        return;
    }
    if (t.garbled) {
        tell(QString::fromUtf8(GarbledText));
        return;
    }
    if (!t.read.complete()) {
        for (const UnsavedText& u : UnsavedTexts)
            if (u.outcome == t.read.outcome)
                tell(QString::fromUtf8(u.text));
        return;
    }
    QString error;
    if (!save(path, t.read.bytes, error)) {
        tell(QStringLiteral("Rapor kaydedilemedi: ") + path + QStringLiteral(" (") + error + QLatin1Char(')'));
        return;
    }
    if (!openDocument(path))
        tell(QStringLiteral("Rapor açılamadı: ") + path);
}

// Runs the transfer on a worker under a modal progress window; false when the user cancelled it.
bool transferred(QWidget* owner, const Connection& bag, std::int32_t sirano, const ReportRequest& request,
                 const std::shared_ptr<Transfer>& transfer, bool& workerFailed)
{
    QProgressDialog window(owner);
    window.setWindowTitle(QStringLiteral("Rapor"));
    window.setLabelText(QStringLiteral("Rapor hazırlanıyor..."));
    window.setCancelButtonText(QStringLiteral("Vazgeç"));
    // The bar is set directly: QProgressDialog::setValue would run a nested event loop of its own.
    auto* bar = new QProgressBar(&window);
    window.setBar(bar);
    bar->setRange(0, 0); // busy until the server announces the size
    window.setAutoClose(false);
    window.setAutoReset(false);
    QObject::connect(&window, &QProgressDialog::canceled, &window, &QDialog::reject);

    std::shared_ptr<Connection> own = bag.Clone();
    const ProgressSteps steps(window, *bar);
    const std::string saticiadi = request.saticiadi.toStdString();
    startBackgroundTask(
        &window,
        [own, sirano, request, saticiadi, steps, transfer] {
            try {
                download(*own, sirano, request, saticiadi, steps, *transfer);
            } catch (const std::exception&) {
                transfer->failure = std::current_exception();
            }
            return false;
        },
        // Runs inside the window's modal loop below, or not at all once the window is gone.
        [&window, &workerFailed](bool failed) {
            workerFailed = failed;
            window.accept();
        });
    if (window.exec() == QDialog::Accepted)
        return true;
    // The worker stops before its next chunk; what it got is dropped with the transfer.
    transfer->cancelled = true;
    return false;
}

} // namespace

QString RaporDosyasi(const ReportRequest& request)
{
    const QString folder = QString::fromStdString(BelgelerKlasoruAl());
    if (folder.isEmpty())
        return {};
    // In 64 bits: two numbers from the server's rows may not fit their sum into 32.
    const std::int64_t number = std::int64_t{request.raporno} + request.carino;
    return folder + QDir::separator() + QStringLiteral("rapor") + QString::number(number) + QStringLiteral(".pdf");
}

void RaporGetirAc(QWidget* owner, const Connection& bag, std::int32_t sirano, const ReportRequest& request)
{
    const QString path = RaporDosyasi(request);
    if (path.isEmpty()) {
        tell(QStringLiteral("Belgeler klasörü bulunamadı, rapor kaydedilemez."));
        return;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        tell(QStringLiteral("Belgeler klasörü oluşturulamadı: ") + folder);
        return;
    }
    auto transfer = std::make_shared<Transfer>();
    bool workerFailed = false;
    if (transferred(owner, bag, sirano, request, transfer, workerFailed))
        keep(path, *transfer, workerFailed);
}

} // namespace zelvan
