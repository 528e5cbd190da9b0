/*
 * Tests the server's content calls through the generated client: opening announcements, the
 * announcement tables, the scrolling text, the banner and the badge counts. Each test writes its
 * rows straight into the database through the fixture's write callback. It then logs in as one of
 * the fixture's users and reads the same data back over the wire. Every announcement start and end
 * date is built relative to the server's local today, so the in-force window holds on any day the
 * tests run. ContentBadges adds baskets and orders so that one call's counts can be compared with
 * the tabs they summarise.
 */
#include "remote/RemoteError.h"
#include "remote/WireDate.h"
#include "server/admin/Admin.h"
#include "server/core/Clock.h"
#include "tests/server/ServerFixture.h"

#include <optional>

namespace zelvan::testing {
namespace {

namespace sqlite = server::sqlite;

// Adds to the server fixture the announcement and account helpers that the tests below share.
class ContentOperations : public ServerFixture {
protected:
    // An announcement active from `from` to `to` days relative to today (no end when empty).
    std::int64_t addAnnouncement(int sira, const std::string& title, const std::string& action,
                                 const std::optional<std::string>& jpeg, int from, std::optional<int> to,
                                 bool active = true)
    {
        // This is the id SQLite assigns to the new row. The tests compare it with SiraNo, which
        // carries this row id and not the sira column.
        std::int64_t id = 0;
        write([&](sqlite::Database& db) {
            // Numbered parameters let ?5, today's date, feed both date() calls. A NULL bound to ?7
            // leaves bitis NULL, and the tests read that back as an announcement with no end. For
            // from = -3 the start is date(today, '-3 days'), which is three days ago.
            sqlite::Statement s(db, "INSERT INTO duyuru (sira, baslik, arama, resim, baslangic, bitis, aktif) "
                                    "VALUES (?1, ?2, ?3, ?4, date(?5, ?6), date(?5, ?7), ?8)");
            s.bind(1, sira).bind(2, title).bind(3, action);
            // An empty string is still bound as a blob, which is separate from binding NULL. The
            // tests expect both cases to come back as no picture.
            if (jpeg)
                s.bindBlob(4, *jpeg);
            else
                s.bindNull(4);
            // Today comes from the server's clock, not from SQLite's 'now', so the window matches
            // the day the server itself uses.
            s.bind(5, server::localToday()).bind(6, std::to_string(from) + " days");
            if (to)
                s.bind(7, std::to_string(*to) + " days");
            else
                s.bindNull(7);
            s.bind(8, active ? 1 : 0).run();
            id = db.lastInsertId();
        });
        return id;
    }

    // Wraps an account number in the record that BalonGetir takes; only CARINO is set.
    Identity forAccount(std::int32_t carino)
    {
        auto r = std::make_unique<TSonucBilgisi>();
        r->setCARINO(carino);
        return r;
    }
};

// Reads the stream in 64 KiB chunks until read reports zero bytes, so an empty stream gives an
// empty string.
std::string readAll(IncomingStream& s)
{
    std::string out;
    char buffer[65536];
    while (const std::size_t n = s.read(buffer, sizeof buffer))
        out.append(buffer, n);
    return out;
}

std::vector<std::string> columnNames(const LocalTable& t)
{
    std::vector<std::string> names;
    for (const ColumnDef& c : t.columns())
        names.push_back(c.name);
    return names;
}

// The explicit length of 13 keeps the embedded zero bytes, which would otherwise end the literal
// early.
const std::string Jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\xFF\xD9", 13);

// Of the six rows, only three are active and cover today: Pasif is inactive, Bitmiş ended
// yesterday and Gelecek starts tomorrow. The expected order puts sira 1 first, then the two sira 2
// rows in insertion order. Kampanya's one-day window, 0 to 0, still counts as in force.
TEST_F(ContentOperations, AnnouncementsInForceTodayInTheirOrder)
{
    const std::int64_t second = addAnnouncement(2, "Yeni Ürünler", "#YENİ#", Jpeg, -3, std::nullopt);
    const std::int64_t first = addAnnouncement(1, "Kampanya", "#KAMPANYA#", std::nullopt, 0, 0);
    const std::int64_t third = addAnnouncement(2, "Torkan Balatalar", "TORKAN", std::string(), -1, 5);
    addAnnouncement(0, "Pasif", "", Jpeg, -1, 1, false);
    addAnnouncement(0, "Bitmiş", "", Jpeg, -10, -1);
    addAnnouncement(0, "Gelecek", "", Jpeg, 1, 10);

    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    const TAcilisEkranlar* list = proxy.AcilisEkranlarVer();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 3u);
    struct Expected {
        std::int64_t id;
        std::string title, action, picture;
    };
    // The picture travels as uppercase hex of the stored bytes. A missing picture and an empty one
    // both arrive as an empty string.
    const Expected expected[] = {
        {first, "Kampanya", "#KAMPANYA#", ""},
        {second, "Yeni Ürünler", "#YENİ#", "FFD8FFE000104A464946"
                                           "00FFD9"},
        {third, "Torkan Balatalar", "TORKAN", ""},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ((*list)[i].SiraNo(), expected[i].id);
        EXPECT_EQ((*list)[i].Baslik(), expected[i].title);
        EXPECT_EQ((*list)[i].Arama(), expected[i].action);
        EXPECT_EQ((*list)[i].Resim(), expected[i].picture);
        // AcilisREklamVer takes a zero-based position in the same list, and each element it
        // returns must equal the list entry at that position.
        const TAcilisEkran* advert = proxy.AcilisREklamVer(static_cast<std::int32_t>(i));
        ASSERT_TRUE(advert);
        EXPECT_EQ(*advert, (*list)[i]);
    }
    EXPECT_EQ(proxy.AcilisReklamAdet(), 3);
    // A position below zero, or at or past the count of 3, returns a null pointer rather than
    // raising an error.
    for (const std::int32_t outside : {-1, 3, 30, 1000})
        EXPECT_FALSE(proxy.AcilisREklamVer(outside)) << outside;

    // DuyuruVer returns the same three rows as a table. Dates come as wire numbers, and RESIMVAR
    // is 1 or 0 instead of the picture itself.
    const LocalTable& rows = proxy.DuyuruVer();
    EXPECT_EQ(rows.columns(), (std::vector<ColumnDef>{{"SIRANO", FieldType::Int32, 0},
                                                      {"BASLIK", FieldType::String, 100},
                                                      {"ARAMA", FieldType::String, 100},
                                                      {"BASLANGIC", FieldType::Date, 0},
                                                      {"BITIS", FieldType::Date, 0},
                                                      {"RESIMVAR", FieldType::Int32, 0}}));
    ASSERT_EQ(rows.rowCount(), 3u);
    EXPECT_EQ(rows.integer(0, 0), first);
    // Kampanya is the first row, and both its start and its end are today.
    EXPECT_EQ(formatDate(rows.real(0, 3)), server::localToday());
    EXPECT_EQ(formatDate(rows.real(0, 4)), server::localToday());
    EXPECT_TRUE(rows.isNull(1, 4)) << "open-ended";
    EXPECT_EQ(rows.integer(0, 5), 0);
    EXPECT_EQ(rows.integer(1, 5), 1);
    // The third row was given an empty blob, yet it counts as having no picture.
    EXPECT_EQ(rows.integer(2, 5), 0) << "an empty picture is none";

    // DuyuruVer2 replaces the dates and the flag with the picture bytes in a blob column. A
    // missing picture reads as empty text.
    const LocalTable& pictures = proxy.DuyuruVer2();
    EXPECT_EQ(columnNames(pictures), (std::vector<std::string>{"SIRANO", "BASLIK", "ARAMA", "RESIM"}));
    EXPECT_EQ(pictures.columns()[3].type, FieldType::Blob);
    ASSERT_EQ(pictures.rowCount(), 3u);
    EXPECT_EQ(pictures.text(0, 3), "");
    EXPECT_EQ(pictures.text(1, 3), Jpeg);
}

// With 35 rows all in force, every call stops at 30. Position 29 holding "Duyuru 29" shows that
// the thirty lowest sira values are the ones kept.
TEST_F(ContentOperations, AtMostThirtyAnnouncements)
{
    for (int i = 0; i < 35; ++i)
        addAnnouncement(i, "Duyuru " + std::to_string(i), "", std::nullopt, 0, std::nullopt);
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    EXPECT_EQ(proxy.AcilisEkranlarVer()->Count(), 30u);
    EXPECT_EQ(proxy.AcilisReklamAdet(), 30);
    EXPECT_EQ(proxy.DuyuruVer().rowCount(), 30u);
    EXPECT_EQ(proxy.DuyuruVer2().rowCount(), 30u);
    ASSERT_TRUE(proxy.AcilisREklamVer(29));
    EXPECT_EQ(proxy.AcilisREklamVer(29)->Baslik(), "Duyuru 29");
    EXPECT_FALSE(proxy.AcilisREklamVer(30));
}

// With no rows, the list object still exists and the table keeps its six columns, so clients need
// neither a null check nor a schema check.
TEST_F(ContentOperations, NoAnnouncementsIsAnEmptyList)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    const TAcilisEkranlar* list = proxy.AcilisEkranlarVer();
    ASSERT_TRUE(list) << "never null";
    EXPECT_EQ(list->Count(), 0u);
    EXPECT_EQ(proxy.AcilisReklamAdet(), 0);
    EXPECT_FALSE(proxy.AcilisREklamVer(0));
    EXPECT_EQ(proxy.DuyuruVer().columnCount(), 6u);
    EXPECT_EQ(proxy.DuyuruVer().rowCount(), 0u);
}

TEST_F(ContentOperations, ScrollingTextsJoinedInOrder)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    // The first read runs before any row exists and gets an empty string, not an error.
    EXPECT_EQ(proxy.KayanYaziGetir(), "");
    write([&](sqlite::Database& db) {
        // Unlike the announcement helper, this insert takes bitis from ?5 as given. A row ends
        // only when a literal date is bound, and NULL leaves it open.
        sqlite::Statement s(db, "INSERT INTO kayan_yazi (metin, sira, baslangic, bitis, aktif) "
                                "VALUES (?1, ?2, date(?3, ?4), ?5, ?6)");
        struct Row {
            const char* text;
            int sira;
            const char* from;
            const char* to; // nullptr for none
            int active;
        };
        const std::string today = server::localToday();
        for (const Row& r : {Row{"<b>İkinci</b>", 2, "-1 days", nullptr, 1}, Row{"Birinci", 1, "0 days", nullptr, 1},
                             Row{"Pasif", 0, "-1 days", nullptr, 0}, Row{"Gelecek", 0, "+1 days", nullptr, 1},
                             Row{"Bitmiş", 0, "-9 days", "2000-01-01", 1}}) {
            // reset() lets the one prepared statement be bound again for each row in turn.
            s.reset();
            s.bind(1, r.text).bind(2, r.sira).bind(3, today).bind(4, r.from);
            if (r.to)
                s.bind(5, r.to);
            else
                s.bindNull(5);
            s.bind(6, r.active).run();
        }
    });
    // Only Birinci and İkinci are both active and started. They are joined in sira order with five
    // &nbsp; entities between them, and their markup passes through untouched.
    EXPECT_EQ(proxy.KayanYaziGetir(), "Birinci&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<b>İkinci</b>");
}

TEST_F(ContentOperations, BannerIsTheActiveGif)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    std::int64_t size = -1;
    // Without a banner row the stream is empty, and the size out parameter is set to 0 rather than
    // left at -1.
    EXPECT_EQ(readAll(proxy.BannerResimVer(size)), "");
    EXPECT_EQ(size, 0);

    std::string gif = "GIF89a";
    // The 100,000 bytes cycle through 0 to 250. This makes the payload larger than readAll's 64
    // KiB buffer and puts zero bytes in it, so the stream must be read in several chunks and kept
    // binary.
    for (int i = 0; i < 100000; ++i)
        gif += static_cast<char>(i % 251);
    write([&](sqlite::Database& db) {
        sqlite::Statement s(db, "INSERT INTO banner (gif, aktif, yuklenme) VALUES (?1, ?2, '2026-01-01T00:00:00.000')");
        // An inactive row goes in first, and it must not be the one served.
        s.bindBlob(1, "GIF89a old").bind(2, 0).run();
        s.reset();
        s.bindBlob(1, gif).bind(2, 1).run();
    });
    size = -1;
    EXPECT_TRUE(readAll(proxy.BannerResimVer(size)) == gif);
    EXPECT_EQ(size, static_cast<std::int64_t>(gif.size()));
}

// Orders of a1 with open and closed lines, and a basket; counts for BalonGetir.
class ContentBadges : public ContentOperations {
protected:
    // The delivery type, cargo type and cargo firm rows with id 1 are needed because every order
    // below points at id 1. After the orders, two announcements in force from today are added for
    // the count.
    void SetUp() override
    {
        ContentOperations::SetUp();
        write([&](sqlite::Database& db) {
            db.exec("INSERT INTO teslim_tipi (id, adi, sira) VALUES (1, 'Kargo ile Gönderilsin', 1);"
                    "INSERT INTO kargo_turu (id, adi, sira) VALUES (1, 'Kargo', 1);"
                    "INSERT INTO kargo_firma (id, kargo_turu_id, adi, sira) VALUES (1, 1, 'Anka Kargo', 1);");
            sqlite::Statement basket(db, R"(
                INSERT INTO sepet (cari_id, stok_id, miktar, birim_fiyat_kr, indirim_oran, kdv_oran, tutar_kr,
                                   indirim_tutar_kr, net_birim_fiyat_kr, net_tutar_kr, vergi_kr, veren_id, eklenme,
                                   degisme)
                VALUES (?1, ?2, 1, 100, 0, 1800, 100, 0, 100, 100, 18, ?3, ?4, ?4))");
            // a1 gets two items in its basket from bayi and a2 gets one from kampanyasiz, giving
            // basket counts of 2 and 1.
            for (const std::int64_t item : {ids.fren, ids.filtre}) {
                basket.reset();
                basket.bindAll(static_cast<std::int64_t>(ids.a1), item, ids.bayi, server::localNow()).run();
            }
            basket.reset();
            basket.bindAll(static_cast<std::int64_t>(ids.a2), ids.fren, ids.kampanyasiz, server::localNow()).run();

            struct Line {
                std::int32_t account;
                int state;
                int quantity, delivered;
            };
            // Open: the first two lines only.
            const Line lines[] = {{ids.a1, 1, 3, 0}, {ids.a1, 6, 5, 2}, {ids.a1, 6, 4, 4}, {ids.a1, 7, 2, 0},
                                  {ids.a1, 8, 2, 0}, {ids.a2, 1, 1, 0}};
            sqlite::Statement order(db, R"(
                INSERT INTO siparis (cari_id, tarih, durum, durum_tarihi, teslim_tipi_id, kargo_turu_id,
                                     kargo_firma_id, veren_id, tutar_kr, indirim_tutar_kr, net_tutar_kr, vergi_kr)
                VALUES (?1, ?2, ?3, ?2, 1, 1, 1, ?4, 0, 0, 0, 0))");
            sqlite::Statement line(db, R"(
                INSERT INTO siparis_satir (siparis_id, cari_id, sira, sepet_sirano, stok_id, miktar, teslim_edilen,
                                           birim_fiyat_kr, ilk_fiyat_kr, indirim_oran, kdv_oran, tutar_kr,
                                           indirim_tutar_kr, net_birim_fiyat_kr, net_tutar_kr, vergi_kr, sepet_eklenme)
                VALUES (?1, ?2, 1, 0, ?3, ?4, ?5, 100, 100, 0, 1800, 0, 0, 100, 0, 0, ?6))");
            for (const Line& l : lines) {
                order.reset();
                // Each line takes lastInsertId() right after its order runs, which ties the line
                // to the order just inserted.
                order.bindAll(static_cast<std::int64_t>(l.account), server::localNow(), l.state, ids.bayi).run();
                line.reset();
                line.bindAll(db.lastInsertId(), static_cast<std::int64_t>(l.account), ids.fren, l.quantity,
                             l.delivered, server::localNow())
                    .run();
            }
        });
        addAnnouncement(1, "Kampanya", "#KAMPANYA#", std::nullopt, 0, std::nullopt);
        addAnnouncement(2, "Yeni", "#YENİ#", std::nullopt, 0, std::nullopt);
    }
};

TEST_F(ContentBadges, BalonGetirAnswersOneRowOfCounts)
{
    struct Case {
        std::string user;
        std::int32_t account; // FCARINO; -1 sends no record
        std::int64_t basket, fresh, campaigns, announcements;
        double balances;
    };
    // An account of -1 sends no record, and BAYI then gets a1's figures. KAMPANYASIZ sending 0
    // gets the same figures as a2. BAKIYESAYISI follows the open order lines: 2 for a1, 1 for a2
    // and 0 for a3. The fresh and announcement counts are 1 and 2 for every user.
    const Case cases[] = {
        {"BAYI", -1, 2, 1, 1, 2, 2},
        {"PERSONEL", ids.a1, 2, 1, 1, 2, 2},
        {"KAMPANYASIZ", 0, 1, 1, 0, 2, 1},
        {"TEMSILCI", ids.a2, 1, 1, 0, 2, 1},
        {"MUDUR", ids.a3, 0, 1, 1, 2, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.user);
        auto c = login(t.user);
        TServerMethods1Client proxy(*c);
        const LocalTable& rows = proxy.BalonGetir(t.account < 0 ? nullptr : forAccount(t.account));
        EXPECT_EQ(rows.columns(), (std::vector<ColumnDef>{{"SEPETSAYISI", FieldType::Int32, 0},
                                                          {"YENISAYISI", FieldType::Int32, 0},
                                                          {"KAMPANYASAYISI", FieldType::Int32, 0},
                                                          {"DUYURUSAYISI", FieldType::Int32, 0},
                                                          {"BAKIYESAYISI", FieldType::Double, 0}}));
        ASSERT_EQ(rows.rowCount(), 1u);
        EXPECT_EQ(rows.integer(0, 0), t.basket);
        EXPECT_EQ(rows.integer(0, 1), t.fresh);
        EXPECT_EQ(rows.integer(0, 2), t.campaigns);
        EXPECT_EQ(rows.integer(0, 3), t.announcements);
        EXPECT_EQ(rows.real(0, 4), t.balances);
    }
}

// Each badge must equal the row count of the call behind its tab for the same account, a1.
TEST_F(ContentBadges, BadgesMatchTheirTabs)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    const std::int64_t fresh = proxy.YenilerVer(ids.a1).rowCount();
    const std::int64_t campaigns = proxy.KampanyaliVer(ids.a1, 0).rowCount();
    const std::int64_t announcements = proxy.AcilisReklamAdet();
    const LocalTable& rows = proxy.BalonGetir(nullptr);
    EXPECT_EQ(rows.integer(0, 1), fresh);
    EXPECT_EQ(rows.integer(0, 2), campaigns);
    EXPECT_EQ(rows.integer(0, 3), announcements);
}

TEST_F(ContentBadges, BalonGetirChecksTheAccount)
{
    auto bayi = login("BAYI");
    TServerMethods1Client proxy(*bayi);
    // BAYI may not ask for another account's counts. A representative must name an account, and
    // only one they serve.
    expectError([&] { proxy.BalonGetir(forAccount(ids.a2)); }, "EAccessDenied",
                "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a2));
    auto temsilci = login("TEMSILCI");
    TServerMethods1Client rep(*temsilci);
    expectError([&] { rep.BalonGetir(nullptr); }, "EInvalidArguments", "Cari seçilmedi.");
    expectError([&] { rep.BalonGetir(forAccount(ids.a3)); }, "EAccessDenied",
                "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a3));
}

// An anonymous session is refused before any content is read.
TEST_F(ContentOperations, ContentNeedsALoggedInSession)
{
    auto a = anonymous();
    TServerMethods1Client proxy(*a);
    expectError([&] { proxy.AcilisReklamAdet(); }, "ESessionRequired", "Oturum açılmamış. Lütfen giriş yapınız.");
    expectError([&] { proxy.KayanYaziGetir(); }, "ESessionRequired", "Oturum açılmamış. Lütfen giriş yapınız.");
}

} // namespace
} // namespace zelvan::testing
