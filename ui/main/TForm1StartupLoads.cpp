// The start-up loads of the main window: firm banner, scrolling text, banner picture, advert count and
// tab counts, one after the other on one worker. The steps share the worker's one clone, each opening,
// checking (connection message on) and closing it for its call, and each gives up on its own.
#include "ui/main/TForm1.h"

#include "remote/CallVariants.h"
#include "remote/StreamReader.h"
#include "ui/main/ContentLinks.h"
#include "ui/widgets/BackgroundTask.h"

#include <QBuffer>
#include <QByteArray>

#include <cmath>
#include <stdexcept>
#include <vector>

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

// The tab counts of one row of BalonGetir, read and checked on the worker: the basket, new items,
// campaign items and announcements as whole numbers, the balances as a number rounded to a whole one.
struct TabCounts {
    std::int64_t sepet = 0, yeniler = 0, kampanyali = 0, duyurular = 0, bakiyeler = 0;
};

constexpr double MaxCount = 1e12; // beyond any count; a larger value is not one

std::int64_t wholeCount(const LocalTable& table, std::size_t row, std::size_t col)
{
    const FieldType type = table.columns()[col].type;
    if (type != FieldType::Int32 && type != FieldType::Int64)
        throw std::runtime_error("BalonGetir: a count that is not a whole number");
    return table.integer(row, col);
}

std::int64_t roundedCount(const LocalTable& table, std::size_t row, std::size_t col)
{
    if (storageOf(table.columns()[col].type) == Storage::Bytes)
        throw std::runtime_error("BalonGetir: a count that is not a number");
    const double value = table.number(row, col);
    if (!(std::fabs(value) < MaxCount))
        throw std::runtime_error("BalonGetir: a count out of range");
    return std::llround(value);
}

void BalonYaz(Connection& connection, const TSonucBilgisi& identity, const Window& self)
{
    std::vector<TabCounts> rows;
    const bool read = callQuietly(connection, 1, [&](TServerMethods1Client& proxy) {
        const LocalTable& counts = proxy.BalonGetir(copyOf(identity));
        if (counts.columnCount() < 5)
            return;
        for (std::size_t row = 0; row < counts.rowCount(); ++row)
            rows.push_back({wholeCount(counts, row, 0), wholeCount(counts, row, 1), wholeCount(counts, row, 2),
                            wholeCount(counts, row, 3), roundedCount(counts, row, 4)});
    });
    if (!read)
        return;
    // A caption's count is a plain decimal number, never grouped: the tab bar reads it back.
    const auto caption = [](std::int64_t count, const char* text) {
        return QString::number(count) + QLatin1Char('=') + QString::fromUtf8(text);
    };
    for (const TabCounts& c : rows) {
        onUiThread([&] {
            if (!self)
                return;
            self->setCaption(self->ssepet, caption(c.sepet, "Sepet"));
            self->setCaption(self->syeniler, caption(c.yeniler, "Yeni Stoklar"));
            self->setCaption(self->skampanyali, caption(c.kampanyali, "Kampanyalı"));
            self->setCaption(self->sTabSheetduyuru, caption(c.duyurular, "Duyurular"));
            self->setCaption(self->sTabbakiyeler, caption(c.bakiyeler, "Bakiyeler"));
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
        [this](bool) {
            startupRunning_ = false;
            AcilisReklamGoster(*this);
        });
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
