/*
 * Exercises the server's order operations: the delivery, cargo type and cargo company lists,
 * saving an order from the marked basket lines, refusals and argument checks, repricing, a
 * concurrent save of one basket, and exchange rates. `SetUp` inserts the dispatch rows into the
 * fixture's data before each test, and sessions come from `as`. `put` adds a basket line through
 * SepetEkle and marks it, `order` calls SiparisKaydet with fixed delivery type 2, cargo type 1 and
 * company 11, and `query` reads a single integer from storage. The tests check that a saved order
 * writes `siparis` and `siparis_satir`, removes the ordered basket lines and raises
 * `stok.alinan_siparis`.
 */
#include "remote/RemoteError.h"
#include "server/admin/Admin.h"
#include "tests/server/ServerFixture.h"

#include <functional>
#include <latch>
#include <thread>

namespace zelvan::testing {
namespace {

// Delivery types, cargo types and companies as the demonstration data has them, with an inactive one
// of each and the order of `sira` differing from that of the numbers.
constexpr const char* Dispatch = R"(
    INSERT INTO teslim_tipi (id, adi, sira, aktif) VALUES
        (1, 'Depodan Teslim Alınacak', 10, 1), (2, 'Kargo ile Gönderilsin', 20, 1),
        (3, 'Servis Aracı ile Teslim', 30, 1), (4, 'Eski Teslim', 5, 0), (5, 'Acil', 1, 1);
    INSERT INTO kargo_turu (id, adi, sira, aktif) VALUES
        (1, 'Kargo', 1, 1), (2, 'Nakliye Ambarı', 2, 1), (3, 'Otobüs Emaneti', 3, 1), (4, 'Kurye', 4, 1),
        (5, 'Eski Tür', 0, 0);
    INSERT INTO kargo_firma (id, kargo_turu_id, adi, uyari, telefon, sira, aktif) VALUES
        (11, 1, 'Anka Kargo', 'Cumartesi teslimat yapılmaz.' || char(13, 10) || 'Son teslim 17:00.',
         '0850 111 11 11', 2, 1),
        (12, 1, 'Turna Ekspres', '', '0850 222 22 22', 1, 1),
        (13, 1, 'Poyraz Kargo', '', '', 3, 0),
        (21, 2, 'Ege Ambarı', '', '0232 333 33 33', 1, 1),
        (51, 5, 'Eski Firma', '', '', 1, 1);
)";

class OrderOperations : public ServerFixture {
protected:
    void SetUp() override
    {
        // The base fixture must run first, so the dispatch rows are added to its prepared
        // database.
        ServerFixture::SetUp();
        write([](server::sqlite::Database& db) { db.exec(Dispatch); });
    }

    // Puts the item into the account's basket and marks the line when asked; returns the line's number.
    std::int32_t put(const Session& s, std::int32_t account, std::int64_t item, double quantity, bool marked,
                     double price = 0, double discount = 0)
    {
        // The 18 is the VAT rate that shows up as `kdv_oran` 1800 on order lines; price and
        // discount 0 are the defaults used by most tests.
        EXPECT_EQ(s->SepetEkle(nullptr, account, static_cast<std::int32_t>(item), "", "", quantity, 18, price,
                               discount, 0, 0),
                  1);
        // The line is found by account and item, so a test puts each item at most once into a
        // basket.
        const auto line = static_cast<std::int32_t>(
            query("SELECT id FROM sepet WHERE cari_id = ?1 AND stok_id = ?2", account, item));
        if (marked)
            s->SepetSecimGuncelle(line, 1);
        return line;
    }
    static bool order(const Session& s, std::int32_t account, const std::string& message = "Acele lütfen")
    {
        // Delivery type 2, cargo type 1 and company 11 are active and company 11 belongs to type
        // 1, so these arguments pass the checks.
        return s->SiparisKaydet(nullptr, account, 2, 1, message, 0, 11);
    }

    template <class... V>
    std::int64_t query(const std::string& sql, const V&... values)
    {
        server::Storage::Lease r = storage().reader();
        // Yields -1 when the query returns no value.
        return r->queryInteger(sql, values...).value_or(-1);
    }
    // Quantity of the item reserved by saved orders.
    std::int64_t reserved(std::int64_t item) { return query("SELECT alinan_siparis FROM stok WHERE id = ?1", item); }
};

// Both lists keep only active rows, sorted by `sira` rather than id: type 5 with `sira` 1 comes
// first and inactive type 4 is absent.
TEST_F(OrderOperations, DeliveryAndCargoTypesAreTheActiveOnesInTheirOrder)
{
    using enum FieldType;
    auto bayi = as("BAYI");
    struct Case {
        const char* name;
        std::function<LocalTable&()> call;
        std::vector<std::pair<int, std::string>> rows;
    };
    for (const Case& c : {
             Case{"TeslimVer", [&]() -> LocalTable& { return bayi->TeslimVer(); },
                  {{5, "Acil"}, {1, "Depodan Teslim Alınacak"}, {2, "Kargo ile Gönderilsin"},
                   {3, "Servis Aracı ile Teslim"}}},
             Case{"KargoVer", [&]() -> LocalTable& { return bayi->KargoVer(); },
                  {{1, "Kargo"}, {2, "Nakliye Ambarı"}, {3, "Otobüs Emaneti"}, {4, "Kurye"}}},
         }) {
        SCOPED_TRACE(c.name);
        const LocalTable& t = c.call();
        EXPECT_EQ(t.columns(), (std::vector<ColumnDef>{{"SIRANO", Int32, 0}, {"ADI", String, 40}}));
        ASSERT_EQ(t.rowCount(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(t.integer(i, 0), c.rows[i].first);
            EXPECT_EQ(t.text(i, 1), c.rows[i].second);
        }
    }
}

// Companies of the type come in `sira` order, so 12 precedes 11, and inactive 13 is left out.
TEST_F(OrderOperations, KargolarVerListsTheActiveCompaniesOfAType)
{
    using enum FieldType;
    const std::vector<ColumnDef> columns = {
        {"SIRANO", Int32, 0}, {"ADI", String, 60}, {"UYARI", String, 500}, {"KARGOTURU", Int32, 0},
        {"TELEFON", String, 30}};
    auto bayi = as("BAYI");
    const LocalTable& t = bayi->KargolarVer(1);
    EXPECT_EQ(t.columns(), columns);
    ASSERT_EQ(t.rowCount(), 2u) << "the inactive company is left out";
    EXPECT_EQ(t.integer(0, 0), 12);
    EXPECT_EQ(t.text(0, 1), "Turna Ekspres");
    EXPECT_EQ(t.text(0, 2), "");
    EXPECT_EQ(t.integer(0, 3), 1);
    EXPECT_EQ(t.text(0, 4), "0850 222 22 22");
    EXPECT_EQ(t.integer(1, 0), 11);
    // The warning keeps its CR LF unchanged.
    EXPECT_EQ(t.text(1, 2), "Cumartesi teslimat yapılmaz.\r\nSon teslim 17:00.");
    // An unknown or zero type yields the same columns with no rows, not an error.
    for (const int unknown : {0, 99}) {
        SCOPED_TRACE(unknown);
        const LocalTable& none = bayi->KargolarVer(unknown);
        EXPECT_EQ(none.columns(), columns);
        EXPECT_EQ(none.rowCount(), 0u);
    }
}

// Only the two marked lines become order lines; the unmarked one stays in the basket and reserves
// nothing.
TEST_F(OrderOperations, AnOrderTakesExactlyTheMarkedLines)
{
    auto bayi = as("BAYI");
    const std::int32_t fren = put(bayi, ids.a1, ids.fren, 2, true);
    const std::int32_t filtre = put(bayi, ids.a1, ids.filtre, 3, false);
    const std::int32_t amortisor = put(bayi, ids.a1, ids.amortisor, 1, true);
    // A reservation of 4 already exists, so the order must add 2 to it rather than overwrite it.
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement s(db, "UPDATE stok SET alinan_siparis = 4 WHERE id = ?1");
        s.bind(1, ids.fren).run();
    });

    EXPECT_TRUE(order(bayi, ids.a1, "Acele lütfen"));

    EXPECT_EQ(query("SELECT COUNT(*) FROM siparis"), 1);
    const std::int64_t id = query("SELECT id FROM siparis");
    const std::int64_t workstation = query("SELECT id FROM is_istasyonu WHERE bilgisayar_id = 'PC-BAYI'");
    // 2 × 100.00 less 10 % with 18 % VAT, and 1 × 850.00 less 10 %.
    EXPECT_EQ(query("SELECT COUNT(*) FROM siparis WHERE id = ?1 AND cari_id = ?2 AND durum = 1 AND teslim_tipi_id = 2 "
                    "AND kargo_turu_id = 1 AND kargo_firma_id = 11 AND aciklama = 'Acele lütfen' AND veren_id = ?3 "
                    "AND veren_istasyon_id = ?4 AND tutar_kr = 105000 AND indirim_tutar_kr = 10500 "
                    "AND net_tutar_kr = 94500 AND vergi_kr = 17010 AND tarih = durum_tarihi AND sevk_tarihi IS NULL",
                    id, ids.a1, ids.bayi, workstation),
              1);
    struct Line {
        std::int64_t sira, basketLine, item, quantity, price, gross, discount, netUnit, net, vat;
    };
    // Prices are in kuruş: 2 × 10000 = 20000 gross, 10 % discount 2000, net 18000, and 18 % VAT
    // 3240; the second line gives 85000, 8500, 76500 and 13770.
    for (const Line& l : {Line{1, fren, ids.fren, 2, 10000, 20000, 2000, 9000, 18000, 3240},
                          Line{2, amortisor, ids.amortisor, 1, 85000, 85000, 8500, 76500, 76500, 13770}}) {
        SCOPED_TRACE(l.sira);
        EXPECT_EQ(query("SELECT COUNT(*) FROM siparis_satir WHERE siparis_id = ?1 AND cari_id = ?2 AND sira = ?3 "
                        "AND sepet_sirano = ?4 AND stok_id = ?5 AND miktar = ?6 AND teslim_edilen = 0 "
                        "AND birim_fiyat_kr = ?7 AND ilk_fiyat_kr = ?7 AND indirim_oran = 1000 AND kdv_oran = 1800 "
                        "AND tutar_kr = ?8 AND indirim_tutar_kr = ?9 AND net_birim_fiyat_kr = ?10 "
                        "AND net_tutar_kr = ?11 AND vergi_kr = ?12 AND sepet_eklenme = date('now', 'localtime')",
                        id, ids.a1, l.sira, l.basketLine, l.item, l.quantity, l.price, l.gross, l.discount, l.netUnit,
                        l.net, l.vat),
                  1);
    }
    EXPECT_EQ(query("SELECT COUNT(*) FROM siparis_satir"), 2);
    // The two ordered lines are removed from the basket.
    EXPECT_EQ(query("SELECT COUNT(*) FROM sepet"), 1);
    EXPECT_EQ(query("SELECT id FROM sepet WHERE sec = 0"), filtre) << "the unmarked line stays";
    // 4 already reserved plus the 2 ordered.
    EXPECT_EQ(reserved(ids.fren), 6);
    EXPECT_EQ(reserved(ids.amortisor), 1);
    EXPECT_EQ(reserved(ids.filtre), 0);

    // The first order removed the marked lines, so the repeat answers false and saves nothing.
    EXPECT_FALSE(order(bayi, ids.a1)) << "a repeated call finds nothing marked";
    EXPECT_EQ(query("SELECT COUNT(*) FROM siparis"), 1);
}

// Each case starts from an emptied basket with no order block and every item active, then applies
// its change after filling the basket.
TEST_F(OrderOperations, RefusalsAnswerFalseAndLeaveEverythingAsItWas)
{
    struct Case {
        const char* name;
        const char* change; // made before the order
        bool mark;
    };
    for (const Case& c : {
             // An empty change runs no statement; the lines are simply left unmarked.
             Case{"no marked line", "", false},
             Case{"orders blocked", "UPDATE cari SET siparis_engeli = 1 WHERE kod = '120.01.0001'", true},
             Case{"an item no longer active", "UPDATE stok SET aktif = 0 WHERE barkod = 'ZLV-100003'", true},
         }) {
        SCOPED_TRACE(c.name);
        write([](server::sqlite::Database& db) {
            db.exec("DELETE FROM sepet; UPDATE cari SET siparis_engeli = 0; UPDATE stok SET aktif = 1");
        });
        auto bayi = as("BAYI");
        put(bayi, ids.a1, ids.fren, 2, c.mark);
        put(bayi, ids.a1, ids.amortisor, 1, c.mark);
        write([&](server::sqlite::Database& db) { db.exec(c.change); });
        EXPECT_FALSE(order(bayi, ids.a1));
        EXPECT_EQ(query("SELECT COUNT(*) FROM siparis"), 0);
        EXPECT_EQ(query("SELECT COUNT(*) FROM siparis_satir"), 0);
        // Both basket lines remain and no quantity is reserved after a refusal.
        EXPECT_EQ(query("SELECT COUNT(*) FROM sepet WHERE cari_id = ?1", ids.a1), 2);
        EXPECT_EQ(query("SELECT SUM(alinan_siparis) FROM stok"), 0);
    }
    auto mudur = as("MUDUR");
    // An inactive account also answers false rather than raising an error.
    EXPECT_FALSE(order(mudur, ids.inactive)) << "an inactive account";
}

// Invalid delivery, cargo type, company or message length raises EInvalidArguments naming the
// argument, as in "_teslim".
TEST_F(OrderOperations, ArgumentsAreChecked)
{
    auto bayi = as("BAYI");
    put(bayi, ids.a1, ids.fren, 1, true);
    struct Case {
        const char* name;
        std::int32_t teslim, kargo, firma;
        std::string message;
        std::string error;
    };
    for (const Case& c : {
             Case{"inactive delivery type", 4, 1, 11, "", "_teslim"},
             Case{"unknown delivery type", 99, 1, 11, "", "_teslim"},
             Case{"inactive cargo type", 2, 5, 51, "", "_kargo"},
             Case{"company of another type", 2, 2, 11, "", "_kargoyeni"},
             Case{"inactive company", 2, 1, 13, "", "_kargoyeni"},
             Case{"no company", 2, 1, 0, "", "_kargoyeni"},
             Case{"message too long", 2, 1, 11, std::string(1001, 'x'), "_aciklama"},
         }) {
        SCOPED_TRACE(c.name);
        expectError([&] { bayi->SiparisKaydet(nullptr, ids.a1, c.teslim, c.kargo, c.message, 0, c.firma); },
                    "EInvalidArguments", "Geçersiz değer: " + c.error);
    }
    // BAYI may not order for account a3.
    expectError([&] { order(bayi, ids.a3); }, "EAccessDenied",
                "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a3));
    expectError([&] { order(bayi, 0); }, "EInvalidArguments", "Cari seçilmedi.");
    // The account given through `forAccount` must match the account argument.
    expectError([&] { bayi->SiparisKaydet(forAccount(ids.a3), ids.a1, 2, 1, "", 0, 11); }, "EInvalidArguments",
                "Geçersiz değer: CARINO");
    // No refusal saved anything, so the single marked line is still there for the accepted call
    // below.
    EXPECT_EQ(query("SELECT COUNT(*) FROM siparis"), 0);
    // A 1000-character message is the longest accepted.
    EXPECT_TRUE(bayi->SiparisKaydet(forAccount(ids.a1), ids.a1, 2, 1, std::string(1000, 'x'), 0, 11));
}

TEST_F(OrderOperations, OrderingRepricesServerPricedLinesAndKeepsManualOnes)
{
    auto temsilci = as("TEMSILCI");
    // Price 100 with discount 10 matches the customer price, so the server reprices this line at
    // order time; 700 with no discount is a manual price and is kept.
    put(temsilci, ids.a1, ids.fren, 1, true, 100, 10); // the customer price: server-priced
    put(temsilci, ids.a1, ids.amortisor, 1, true, 700, 0);
    write([](server::sqlite::Database& db) { db.exec("UPDATE stok SET liste_fiyat_kr = liste_fiyat_kr * 2"); });
    EXPECT_TRUE(order(temsilci, ids.a1));
    // The list price doubled from 10000 to 20000; less 10 % gives 18000.
    EXPECT_EQ(query("SELECT birim_fiyat_kr FROM siparis_satir WHERE stok_id = ?1", ids.fren), 20000);
    EXPECT_EQ(query("SELECT net_tutar_kr FROM siparis_satir WHERE stok_id = ?1", ids.fren), 18000);
    EXPECT_EQ(query("SELECT birim_fiyat_kr FROM siparis_satir WHERE stok_id = ?1", ids.amortisor), 70000);
    EXPECT_EQ(query("SELECT indirim_oran FROM siparis_satir WHERE stok_id = ?1", ids.amortisor), 0);
    // 20000 + 70000 gross on the order.
    EXPECT_EQ(query("SELECT tutar_kr FROM siparis"), 90000);
    EXPECT_EQ(query("SELECT veren_id FROM siparis"), ids.temsilci) << "the session's user";
}

// Two sessions order the same basket at once; each round exactly one succeeds and no basket line
// is saved twice.
TEST_F(OrderOperations, ConcurrentOrdersOfOneBasketSaveEachLineOnce)
{
    std::vector<std::int64_t> items = {ids.fren, ids.filtre, ids.amortisor};
    write([&](server::sqlite::Database& db) {
        for (int i = 0; i < 7; ++i) {
            server::admin::ItemInput item;
            item.barkod = "ZLV-2000" + std::to_string(i);
            item.adi = "TEST PARÇASI " + std::to_string(i);
            item.listPrice = 1000 + i;
            item.onHand = 100;
            // Seven more items, making ten in the basket each round.
            items.push_back(server::admin::writeItem(db, item));
        }
    });
    auto bayi = as("BAYI");
    auto personel = as("PERSONEL");
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        for (std::size_t i = 0; i < items.size(); ++i)
            put(bayi, ids.a1, items[i], 1, i % 3 != 2);
        // Both threads wait on the latch so their calls start together.
        std::latch start(2);
        bool first = false;
        bool second = false;
        std::thread a([&] {
            start.arrive_and_wait();
            first = order(bayi, ids.a1);
        });
        std::thread b([&] {
            start.arrive_and_wait();
            second = order(personel, ids.a1);
        });
        a.join();
        b.join();
        // One true and one false: the other call finds no marked line left.
        EXPECT_NE(first, second) << "exactly one call saves the order";
        EXPECT_EQ(query("SELECT COUNT(*) FROM siparis"), round + 1);
        EXPECT_EQ(query("SELECT COUNT(*) FROM (SELECT sepet_sirano FROM siparis_satir GROUP BY sepet_sirano "
                        "HAVING COUNT(*) > 1)"),
                  0);
        EXPECT_EQ(query("SELECT COUNT(*) FROM siparis_satir"), 7 * (round + 1));
        EXPECT_EQ(query("SELECT COUNT(*) FROM sepet"), 3) << "the unmarked lines stay";
        // The unmarked lines are removed so the next round's `put` finds exactly one line per
        // item.
        write([](server::sqlite::Database& db) { db.exec("DELETE FROM sepet"); });
    }
    // One `fren` per round over five rounds.
    EXPECT_EQ(reserved(ids.fren), 5);
    EXPECT_EQ(reserved(ids.amortisor), 0) << "never marked";
}

TEST_F(OrderOperations, KurlariAlGivesTheLatestSellingRates)
{
    auto bayi = as("BAYI");
    double usd = -1;
    double eur = -1;
    // With no rate rows the call returns 0 and sets both rates to 0.
    EXPECT_EQ(bayi->KurlariAl(usd, eur), 0);
    EXPECT_EQ(usd, 0.0);
    EXPECT_EQ(eur, 0.0);
    write([](server::sqlite::Database& db) {
        db.exec("INSERT INTO kur (tarih, doviz, alis_kur4, satis_kur4) VALUES "
                "('2026-01-05', 'USD', 344000, 345125), ('2026-01-05', 'EUR', 370000, 371234), "
                "('2026-01-04', 'USD', 340000, 341000), ('2026-01-04', 'EUR', 360000, 361000)");
    });
    EXPECT_EQ(bayi->KurlariAl(usd, eur), 1);
    // The newer day's `satis_kur4` divided by 10000: 345125 gives 34.5125.
    EXPECT_DOUBLE_EQ(usd, 34.5125);
    EXPECT_DOUBLE_EQ(eur, 37.1234);
}

} // namespace
} // namespace zelvan::testing
