// Delivery and cargo choices, start-up content, documents, the published client version, exchange
// rates and settings of the demo data.
#include "server/admin/Admin.h"
#include "server/admin/AdminVersions.h"
#include "server/auth/FileSignature.h"
#include "server/core/Clock.h"
#include "server/demo/DemoDocuments.h"
#include "server/demo/DemoPictures.h"
#include "server/demo/DemoRandom.h"
#include "server/demo/DemoTables.h"
#include "server/demo/DemoWorld.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace zelvan::server::demo {

namespace {

// The version is written both into the signed prefix and into the surum row, so the stored
// signature belongs to the stored version.
constexpr std::int32_t ClientVersion = 15;

// A cargo company to insert. Its warning may be empty and uses CR LF between lines.
struct Company {
    std::size_t type; // index into CargoTypes
    std::string_view name;
    std::string_view warning;
};
constexpr std::array<std::string_view, 3> DeliveryTypes{"Depodan Teslim Alınacak", "Kargo ile Gönderilsin",
                                                        "Servis Aracı ile Teslim"};
constexpr std::array<std::string_view, 4> CargoTypes{"Kargo", "Nakliye Ambarı", "Otobüs Emaneti", "Kurye"};
// type picks the cargo type's row id through typeIds in writeDelivery, so it must stay below the
// size of CargoTypes.
constexpr std::array<Company, 7> Companies{{
    {0, "Anka Kargo", "Cumartesi teslimat yapılmaz."},
    {0, "Turna Ekspres", "Desi hesabı kargo firmasınca yapılır.\r\nHasarlı paketleri tutanak tutmadan teslim almayınız."},
    {0, "Poyraz Kargo", ""},
    {1, "Ege Ambarı", "Ambar teslimlerinde navlun alıcıya aittir."},
    {1, "Karadeniz Nakliyat Ambarı", "Sevkiyat salı ve cuma günleri yapılır."},
    {2, "Kervan Turizm Emanet", "Paketinizi otogar emanetinden kimliğinizle teslim alınız."},
    {3, "Şehir İçi Kurye", "Yalnızca şehir içi.\r\nSaat 16:00'ya kadar verilen siparişler aynı gün teslim edilir."},
}};

constexpr std::array<std::string_view, 4> BannerTexts{"ZELVAN B2B", "Yeni ürünler her gün kataloğda",
                                                      "Kampanyalı ürünlerde %30'a varan indirim",
                                                      "Saat 15:00'e kadar verilen siparişler aynı gün kargoda"};
// Stored with their markup as written; sira follows this order.
constexpr std::array<std::string_view, 2> ScrollingTexts{
    "<b>Yeni</b> kampanya ürünleri için Kampanyalı Stoklar sekmesine bakınız.",
    "Saat <b>15:00</b>'e kadar verilen siparişleriniz <font color=\"#C00000\">aynı gün</font> kargoya verilir."};

// "1.234,50 TL"
std::string lira(std::int64_t kurus)
{
    const std::string digits = std::to_string(kurus / 100);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += '.';
        out += digits[i];
    }
    char cents[8];
    std::snprintf(cents, sizeof cents, ",%02d TL", static_cast<int>(kurus % 100));
    out += cents;
    return out;
}

// Cuts text to at most `bytes` bytes plus a three-byte ellipsis; text that fits is returned whole.
std::string shortened(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return std::string(text);
    std::size_t end = bytes;
    // Because text is longer than bytes, text[end] exists. Stepping back over continuation bytes
    // ends the cut before a split letter, so a limit falling inside ş drops the ş.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) // keep UTF-8 letters whole
        --end;
    return std::string(text.substr(0, end)) + "…";
}

// Writes announcements, the banner and the scrolling texts inside writeContent's transaction. It
// reads world.items, so the catalogue must be written first.
void writeAnnouncements(World& world)
{
    sqlite::Database& db = world.db;
    // The item of the week: the first active item, searched by its code.
    std::string code, name;
    Shape shape = Shape::Box;
    // With no active item, code and name stay empty and the shape stays Box, and the
    // item-of-the-week announcement is written with them.
    const auto first = std::find_if(world.items.begin(), world.items.end(), [](const ItemFacts& i) { return i.active; });
    if (first != world.items.end()) {
        sqlite::Statement s(db, "SELECT barkod, adi FROM stok WHERE id = ?1");
        s.bind(1, first->id);
        if (s.step()) {
            code = std::string(s.text(0));
            name = std::string(s.text(1));
        }
        shape = partKinds()[first->kind].shape;
    }
    struct Announcement {
        std::string title, subtitle, action;
        Shape shape;
        int startsAgo, endsIn; // days; endsIn < 0: open-ended
    };
    const std::vector<Announcement> announcements{
        {"Bahar Kampanyası", "Seçili fren ve süspansiyon ürünlerinde %30'a varan indirim", "#KAMPANYA#", Shape::Disc, 10, 30},
        {"Yeni Ürünler", "Son 60 günde kataloğa eklenen ürünleri inceleyin", "#YENİ#", Shape::Filter, 5, -1},
        {"ANKAFREN Balatalar", "ANKAFREN fren balataları binek ve hafif ticari araçlar için stokta", "ANKAFREN",
         Shape::Pad, 20, 60},
        {"Haftanın Ürünü", shortened(name, 70), code, shape, 2, 5},
        {"Bayram Tatili", "Bayram süresince verilen siparişler tatil dönüşü sevk edilecektir.", "", Shape::Box, 1, -1},
    };
    sqlite::Statement s(db, "INSERT INTO duyuru (sira, baslik, arama, resim, baslangic, bitis, aktif) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1)");
    // advertJpeg gets the 0-based position before the increment, while the row's sira is 1-based.
    int position = 0;
    for (const Announcement& a : announcements) {
        const std::string picture = advertJpeg({a.title, a.subtitle, a.shape, static_cast<std::size_t>(position)});
        s.reset();
        s.bindAll(++position, a.title, a.action).bindBlob(4, picture);
        // baslangic and bitis are counted from world.today, and a negative endsIn leaves bitis
        // NULL.
        s.bind(5, dayText(world.today - std::chrono::days(a.startsAgo)));
        if (a.endsIn < 0)
            s.bindNull(6);
        else
            s.bind(6, dayText(world.today + std::chrono::days(a.endsIn)));
        s.run();
    }

    sqlite::Statement banner(db, "INSERT INTO banner (gif, aktif, yuklenme) VALUES (?1, 1, ?2)");
    // All four banner texts go into one GIF row, stamped with the local time of seeding.
    banner.bindBlob(1, bannerGif(BannerTexts)).bind(2, localNow()).run();

    sqlite::Statement scrolling(db, "INSERT INTO kayan_yazi (metin, sira, baslangic) VALUES (?1, ?2, ?3)");
    int order = 0;
    for (std::string_view text : ScrollingTexts) {
        scrolling.reset();
        // sira counts 1, 2; each text starts 30 days before today and gets no end.
        scrolling.bindAll(text, ++order, dayText(world.today - std::chrono::days(30))).run();
    }
}

// Builds four documents, renders each to PDF and stores it with its size and hash. The brochure
// reads kampanya, so it finds campaigns only after writeCampaigns has run.
void writeDocuments(World& world)
{
    sqlite::Database& db = world.db;
    const std::string today = dayText(world.today);
    // One creation moment, 09:00 of the seeding day, is set on every document before rendering.
    const std::string created = today + "T09:00:00";
    const std::string year = std::to_string(yearOf(world.today));

    DocumentText prices;
    prices.title = year + " Fiyat Listesi";
    prices.subtitle = "Geçerlilik: " + today + " tarihinden itibaren. Fiyatlara KDV dahil değildir.";
    prices.paragraphs = {"Liste fiyatlarından cari hesabınıza tanımlı iskonto oranları düşülür. Güncel fiyat ve stok "
                         "durumu için ZELVAN B2B programındaki Stok Listesi geçerlidir."};
    prices.columns = {"Kod", "Açıklama", "Marka", "Liste Fiyatı"};
    prices.columnEdges = {50, 120, 380, 480};
    {
        // Takes up to 40 active items in code order. LEFT JOIN with COALESCE gives an item without
        // a brand an empty brand, and names and brands are cut to 44 and 16 bytes.
        sqlite::Statement s(db, "SELECT s.barkod, s.adi, COALESCE(m.adi, ''), s.liste_fiyat_kr FROM stok s "
                                "LEFT JOIN marka m ON m.id = s.marka_id WHERE s.aktif = 1 ORDER BY s.barkod LIMIT ?1");
        s.bind(1, 40);
        while (s.step())
            prices.rows.push_back({std::string(s.text(0)), shortened(s.text(1), 44), shortened(s.text(2), 16),
                                   lira(s.integer(3))});
    }

    DocumentText brochure;
    brochure.title = "Kampanya Broşürü";
    brochure.subtitle = "Kampanyalı fiyatlar net fiyattır; üzerine ayrıca iskonto uygulanmaz.";
    brochure.paragraphs = {"Kampanyalar stoklarla sınırlıdır. Kampanyasız çalışan cari hesaplar için liste fiyatı "
                           "ve tanımlı iskonto geçerlidir."};
    brochure.columns = {"Kod", "Açıklama", "Liste", "Kampanya", "Bitiş"};
    brochure.columnEdges = {50, 120, 340, 410, 485};
    {
        // Campaigns running today, soonest ending first, at most 30; comparing YYYY-MM-DD texts
        // orders them as dates.
        sqlite::Statement s(db, "SELECT s.barkod, s.adi, s.liste_fiyat_kr, k.fiyat_kr, k.bitis FROM kampanya k "
                                "JOIN stok s ON s.id = k.stok_id WHERE k.baslangic <= ?1 AND k.bitis >= ?1 "
                                "ORDER BY k.bitis, s.barkod LIMIT ?2");
        s.bindAll(today, 30);
        while (s.step())
            brochure.rows.push_back({std::string(s.text(0)), shortened(s.text(1), 38), lira(s.integer(2)),
                                     lira(s.integer(3)), std::string(s.text(4))});
    }

    DocumentText returns;
    returns.title = "İade Formu";
    returns.subtitle = "İade edilecek ürünlerle birlikte gönderiniz.";
    returns.paragraphs = {"Firma adı: ......................................................   Cari kod: ..................",
                          "Fatura no: ......................   Fatura tarihi: ....../....../..........",
                          "İade nedeni:  [ ] Hatalı ürün   [ ] Yanlış sipariş   [ ] Hasarlı teslimat   [ ] Diğer",
                          "Ürünler orijinal ambalajında, fatura tarihinden itibaren 14 gün içinde iade edilebilir. "
                          "Elektrik ürünleri montaj sonrası iade alınmaz."};
    returns.columns = {"Kod", "Açıklama", "Miktar", "Açıklama / Arıza"};
    returns.columnEdges = {50, 150, 330, 390};
    // Twelve dotted rows to be filled in by hand.
    for (int i = 0; i < 12; ++i)
        returns.rows.push_back({"..............", ".........................................", "......",
                                "......................................"});

    DocumentText warranty;
    warranty.title = "Garanti Şartları";
    warranty.subtitle = "ZELPAR ve bayisi olduğumuz markaların ürünleri için";
    warranty.paragraphs = {
        "1. Ürünler, fatura tarihinden itibaren 24 ay süreyle malzeme ve işçilik hatalarına karşı garantilidir.",
        "2. Garanti, ürünün araç üreticisinin talimatlarına uygun olarak ehil kişilerce takılmış olması şartıyla "
        "geçerlidir. Montaj hataları, yanlış uygulama ve olağan aşınma garanti kapsamında değildir.",
        "3. Garanti başvurusu, ürün ve faturanın bir örneği ile birlikte İade Formu doldurularak yapılır. İnceleme "
        "sonucu en geç 15 iş günü içinde bildirilir.",
        "4. Garanti kapsamında kabul edilen ürün yenisiyle değiştirilir veya bedeli cari hesabınıza alacak olarak "
        "yansıtılır.",
        "5. Fren, direksiyon ve süspansiyon parçalarında güvenlik nedeniyle sökülen parçanın da gönderilmesi gerekir."};

    // Refers to one of the texts above, which outlive the array.
    struct Stored {
        const DocumentText& text;
        std::string_view file;
    };
    const std::string priceFile = "fiyat-listesi-" + year + ".pdf";
    const std::array<Stored, 4> documents{{{prices, priceFile},
                                           {brochure, "kampanya-brosuru.pdf"},
                                           {returns, "iade-formu.pdf"},
                                           {warranty, "garanti-sartlari.pdf"}}};
    sqlite::Statement s(db, "INSERT INTO belge (sira, aciklama, dosya_adi, icerik, boyut, sha256, hedef, aktif, yuklenme) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, 1, ?7)");
    int position = 0;
    for (const Stored& d : documents) {
        // A copy, because Stored gives only const access and created has to be set.
        DocumentText text = d.text;
        text.created = created;
        const std::string bytes = pdf(text);
        s.reset();
        s.bindAll(++position, text.title, d.file).bindBlob(4, bytes).bind(5, static_cast<std::int64_t>(bytes.size()));
        s.bindBlob(6, sha256(bytes)).bind(7, localNow()).run();
    }
}

// Version 15 with a small setup program, signed with the demo key (docs/signing.md).
void publishVersion(World& world, const std::string& keyFile)
{
    std::string secretKey = admin::readSecretKeyFile(keyFile);
    const std::string program = "#!/bin/sh\n"
                                "# ZELVAN B2B " + std::to_string(ClientVersion) + " demo kurulumu\n"
                                "echo 'ZELVAN B2B surum " + std::to_string(ClientVersion) + " demo kurulumu: "
                                "gosterim amaclidir, hicbir sey kurmaz.'\n";
    const std::string message = setup::signedPrefix(ClientVersion) + program;
    const std::string signature = setup::sign(message, secretKey);
    const bool verified = setup::verify(message, signature, admin::publicKeyOf(secretKey));
    // The key is wiped before the result of the check is acted on, so it is cleared whether or not
    // verification succeeded.
    sodium_memzero(secretKey.data(), secretKey.size());
    if (!verified)
        throw std::runtime_error("the demo setup signature does not verify");
    sqlite::Statement s(world.db, "INSERT INTO surum (surum, kurulum, boyut, sha256, imza, yayinlandi, notlar) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'Demo kurulumu')");
    // kurulum stores the program alone, while the signature covers the prefix too, so a checker
    // must rebuild the prefix from the version.
    s.bind(1, ClientVersion).bindBlob(2, program).bind(3, static_cast<std::int64_t>(program.size()));
    s.bindBlob(4, sha256(program)).bindBlob(5, signature).bind(6, localNow()).run();
}

// Daily buying and selling rates of the last year: a random walk upwards for the dollar, the euro
// near 1.08–1.18 dollars.
void writeRates(World& world)
{
    // One row per currency for each day from 364 days ago to today, written inside writeContent's
    // transaction.
    Rng rng(RateStream);
    std::int64_t usd = 325000;    // ten-thousandths of a lira
    std::int64_t euroRatio = 10800; // ten-thousandths of a dollar
    sqlite::Statement s(world.db, "INSERT INTO kur (tarih, doviz, alis_kur4, satis_kur4) VALUES (?1, ?2, ?3, ?4)");
    for (int ago = 364; ago >= 0; --ago) {
        // Each day the dollar moves by 7 plus a draw of −20..22 ten-thousandths, −0.13 % to +0.29
        // %: 325000 at the top draw becomes 325942. The step comes before the first row, so no row
        // holds the start value.
        usd = usd * (10000 + 7 + rng.between(-20, 22)) / 10000;
        euroRatio = std::clamp<std::int64_t>(euroRatio + rng.between(-15, 15), 10800, 11800);
        // The euro is the dollar times the ratio: 325000 at 10800 gives 351000.
        const std::int64_t eur = usd * euroRatio / 10000;
        const std::string day = dayText(world.today - std::chrono::days(ago));
        for (const auto& [currency, selling] : {std::pair{"USD", usd}, std::pair{"EUR", eur}}) {
            s.reset();
            // Buying is 0.3 % under selling: selling 351000 gives buying 349947.
            s.bindAll(day, currency, selling * 9970 / 10000, selling).run();
        }
    }
}

} // namespace

// Delivery type ids go to world.deliveryTypes in insertion order. Cargo type ids are kept only
// locally, to link the companies.
void writeDelivery(World& world)
{
    sqlite::Transaction t(world.db);
    sqlite::Statement delivery(world.db, "INSERT INTO teslim_tipi (adi, sira) VALUES (?1, ?2)");
    int position = 0;
    for (std::string_view name : DeliveryTypes) {
        delivery.reset();
        delivery.bindAll(name, ++position).run();
        world.deliveryTypes.push_back(world.db.lastInsertId());
    }
    sqlite::Statement type(world.db, "INSERT INTO kargo_turu (adi, sira) VALUES (?1, ?2)");
    std::vector<std::int64_t> typeIds;
    position = 0;
    for (std::string_view name : CargoTypes) {
        type.reset();
        type.bindAll(name, ++position).run();
        typeIds.push_back(world.db.lastInsertId());
    }
    Rng rng(ContentStream);
    sqlite::Statement company(world.db, "INSERT INTO kargo_firma (kargo_turu_id, adi, uyari, telefon, sira) "
                                        "VALUES (?1, ?2, ?3, ?4, ?5)");
    position = 0;
    for (const Company& c : Companies) {
        // Phone numbers are 0850 followed by groups of 3, 2 and 2 drawn digits.
        std::string phone = "0850";
        for (int group : {3, 2, 2}) {
            phone += ' ';
            phone += rng.digits(group);
        }
        company.reset();
        company.bindAll(typeIds[c.type], c.name, c.warning, phone, ++position).run();
        // Each company is kept with its own id and its cargo type's id.
        world.cargoCompanies.push_back({world.db.lastInsertId(), typeIds[c.type]});
    }
    t.commit();
}

// Writes all content in one transaction. Announcements and documents read items and campaigns, so
// this runs after the catalogue and the campaigns.
void writeContent(World& world, const DemoOptions& options)
{
    sqlite::Transaction t(world.db);
    writeAnnouncements(world);
    writeDocuments(world);
    // Runs once the last announcement picture and PDF have been made.
    releaseFonts();
    // Without a signing key file, no client version is published.
    if (!options.signingKeyFile.empty())
        publishVersion(world, options.signingKeyFile);
    writeRates(world);
    // Stores the auto-registration option as "1" or "0".
    admin::setSetting(world.db, "istasyon_otomatik_kayit", options.autoRegisterWorkstations ? "1" : "0");
    t.commit();
}

} // namespace zelvan::server::demo
