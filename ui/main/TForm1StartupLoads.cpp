// The start-up loads of the main window: firm banner, scrolling text, banner picture, advert count and
// tab counts, one after the other on one worker. The steps share the worker's one clone, each opening,
// checking (connection message on) and closing it for its call, and each gives up on its own.
#include "ui/main/TForm1.h"

#include "remote/CallVariants.h"
#include "remote/StreamReader.h"
#include "ui/widgets/BackgroundTask.h"

#include <QBuffer>
#include <QByteArray>
#include <QLocale>

#include <cmath>

namespace zelvan {

namespace {

// An announced length above this is not read: a banner is a small animation, not a download.
constexpr std::int64_t MaxBannerBytes = std::int64_t{16} * 1024 * 1024;

using Window = QPointer<TForm1>;

void KayanYaziYukle(Connection& connection, const Window& self)
{
    std::string text;
    if (!callQuietly(connection, 1, [&](TServerMethods1Client& proxy) { text = proxy.KayanYaziGetir(); }))
        return;
    onUiThread([&] {
        if (!self)
            return;
        self->kayanyazi->stop();
        self->kayanyazi->clear();
        const QString item = QString::fromStdString(text);
        if (!item.trimmed().isEmpty())
            self->kayanyazi->addHtmlItem(item);
        self->kayanyazi->start();
    });
}

void BannerREsimAl(Connection& connection, const Window& self)
{
    QByteArray picture;
    callQuietly(connection, 1, [&](TServerMethods1Client& proxy) {
        std::int64_t size = 0;
        IncomingStream& stream = proxy.BannerResimVer(size);
        StreamResult read = readAnnouncedStream(stream, size, {MaxBannerBytes, {}, {}, nullptr});
        if (read.complete())
            picture = QByteArray::fromStdString(read.bytes);
    });
    if (picture.isEmpty())
        return;
    onUiThread([&] {
        if (self)
            self->showBanner(picture);
    });
}

void AcilisReklamAdetAl(Connection& connection, const Window& self)
{
    std::int32_t adverts = 0;
    if (!callQuietly(connection, 1, [&](TServerMethods1Client& proxy) { adverts = proxy.AcilisReklamAdet(); }))
        return;
    onUiThread([&] {
        if (self)
            self->_acilisadet = adverts;
    });
}

void BalonYaz(Connection& connection, const TSonucBilgisi& identity, const Window& self)
{
    LocalTable counts;
    if (!callQuietly(connection, 1,
                     [&](TServerMethods1Client& proxy) { counts.copyFrom(proxy.BalonGetir(copyOf(identity))); }))
        return;
    if (counts.columnCount() < 5)
        return;
    for (std::size_t row = 0; row < counts.rowCount(); ++row) {
        onUiThread([&] {
            if (!self)
                return;
            const auto whole = [&](std::size_t col) { return QString::number(counts.integer(row, col)); };
            self->setCaption(self->ssepet, whole(0) + QStringLiteral("=Sepet"));
            self->setCaption(self->syeniler, whole(1) + QStringLiteral("=Yeni Stoklar"));
            self->setCaption(self->skampanyali, whole(2) + QStringLiteral("=Kampanyalı"));
            self->setCaption(self->sTabSheetduyuru, whole(3) + QStringLiteral("=Duyurular"));
            // A count is a whole number: a balance count with decimals is rounded to one.
            const double balances = std::round(counts.number(row, 4));
            self->setCaption(self->sTabbakiyeler, QLocale().toString(balances, 'g', QLocale::FloatingPointShortest)
                                                      + QStringLiteral("=Bakiyeler"));
        });
    }
}

} // namespace

void TForm1::startStartupLoads()
{
    std::shared_ptr<Connection> connection = bagc.Clone();
    auto identity = std::make_shared<TSonucBilgisi>(sbilgi);
    startupRunning_ = true;
    Window self(this);
    startBackgroundTask(
        this,
        [self, connection, identity] {
            onUiThread([&] {
                if (self)
                    self->AnaBilgiAl();
            });
            KayanYaziYukle(*connection, self);
            BannerREsimAl(*connection, self);
            AcilisReklamAdetAl(*connection, self);
            BalonYaz(*connection, *identity, self);
            return false;
        },
        [this](bool) { startupRunning_ = false; });
}

void TForm1::showBanner(const QByteArray& picture)
{
    auto* buffer = new QBuffer(RxGIFAnimator1);
    buffer->setData(picture);
    buffer->open(QIODevice::ReadOnly);
    auto movie = std::make_unique<QMovie>(buffer, QByteArray("gif"));
    if (!movie->isValid()) {
        delete buffer;
        return;
    }
    RxGIFAnimator1->setMovie(movie.get());
    movie->start();
    banner_ = std::move(movie);
}

void TForm1::AnaBilgiAl()
{
    B2BFirmaBilgi1->setKullaniciAdi(QString::fromStdString(sbilgi.ADI()));
    B2BFirmaBilgi1->setFirmaAdi(QString::fromStdString(sbilgi.CariAdi()));
    B2BFirmaBilgi1->setTemsilciAdi(QString::fromStdString(sbilgi.SaticiAdi()));
    B2BFirmaBilgi1->setTemsilciTelefon(QString::fromStdString(sbilgi.SaticiTelefon()));
    B2BFirmaBilgi1->setTemsilciMail(QString::fromStdString(sbilgi.SaticiMail()));
}

} // namespace zelvan
