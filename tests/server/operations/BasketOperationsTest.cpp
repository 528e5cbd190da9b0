/*
 * Drives the basket operations through sessions of the fixture's users, and checks the results
 * both in the returned tables and by querying the sepet tables directly. BasketOperations hides
 * the long argument lists: add and update fill fixed defaults, and basket keeps a copy of
 * SepetVer's table. query, exec and write read or change the database between calls. The tests
 * cover column layout, per-line amounts and rounding, merging of repeated items, range and count
 * limits, account and line access, pricing by role, marks, deletion logging and the mobile record
 * form.
 */
#include "remote/RemoteError.h"
#include "remote/WireDate.h"
#include "server/core/Clock.h"
#include "tests/server/ServerFixture.h"

#include <cmath>
#include <functional>

namespace zelvan::testing {
namespace {

// Reads a cell by column name, so checks don't depend on positions; the first test pins the
// positions separately.
double number(const LocalTable& t, std::size_t row, std::string_view column)
{
    return t.number(row, static_cast<std::size_t>(t.columnIndex(column)));
}

std::string text(const LocalTable& t, std::size_t row, std::string_view column)
{
    return std::string(t.text(row, static_cast<std::size_t>(t.columnIndex(column))));
}

class BasketOperations : public ServerFixture {
protected:
    // Fills SepetEkle's other arguments with an empty barcode and name, VAT 18 and zeros for the
    // last two. Tests read the result as 1 when a line was added or merged and 0 when refused.
    // item is narrowed to 32 bits as the call takes it.
    static std::int32_t add(const Session& s, std::int32_t account, std::int64_t item, double quantity,
                            double price = 0, double discount = 0)
    {
        return s->SepetEkle(nullptr, account, static_cast<std::int32_t>(item), "", "", quantity, 18, price, discount,
                            0, 0);
    }
    // Passes 0 for the item number, which the update test shows is accepted, and the line number
    // last.
    static std::int32_t update(const Session& s, std::int32_t account, std::int32_t line, double quantity,
                               double price = 0, double discount = 0)
    {
        return s->SepetGuncelle(nullptr, account, 0, "", "", quantity, 18, price, discount, 0, line);
    }
    // Copies into a LocalTable the caller holds, so rows stay readable across later calls on the
    // session.
    static LocalTable basket(const Session& s, std::int32_t account)
    {
        LocalTable copy;
        copy.copyFrom(s->SepetVer(account));
        return copy;
    }
    // The number of the account's line of the item.
    std::int32_t lineOf(std::int32_t account, std::int64_t item)
    {
        // The sepet row id, which SepetVer shows as SIRANO. It is -1 when the account has no line
        // of the item.
        return static_cast<std::int32_t>(
            query("SELECT id FROM sepet WHERE cari_id = ?1 AND stok_id = ?2", account, item));
    }
    template <class... V>
    std::int64_t query(const std::string& sql, const V&... values)
    {
        // Runs on a reader lease and takes the first column of the first row. value_or gives -1
        // when queryInteger yields no value.
        server::Storage::Lease r = storage().reader();
        return r->queryInteger(sql, values...).value_or(-1);
    }
    void exec(const std::string& sql)
    {
        // Raw SQL through the fixture's write path, for setups the operations cannot make.
        write([&](server::sqlite::Database& db) { db.exec(sql); });
    }
};

TEST_F(BasketOperations, SepetVerAnswersTheGridsColumnsInItsOrder)
{
    using enum FieldType;
    const std::vector<ColumnDef> expected = {
        {"SEC", Int32, 0},           {"VERILISTARIHI", DateTime, 0}, {"SIRANO", Int32, 0},
        {"SIPARISNO", Int32, 0},     {"CARINO", Int32, 0},           {"TARIH", Date, 0},
        {"AKTAR", Int32, 0},         {"STOKNO", Int32, 0},           {"BARKOD", String, 30},
        {"FINISHKOD", String, 30},   {"OEMNO", String, 30},          {"STOKADI", String, 100},
        {"MIKTAR", Double, 0},       {"BIRIMFIYAT", Double, 0},      {"TUTAR", Double, 0},
        {"INDIRIMORANI1", Double, 0}, {"INDIRIMORANI2", Double, 0},  {"INDIRIMORANI3", Double, 0},
        {"INDIRIMTUTAR", Double, 0}, {"NETBIRIMFIYAT", Double, 0},   {"KDV", Double, 0},
        {"VERGITUTARI", Double, 0},  {"NETTUTAR", Double, 0},        {"KUR", String, 5},
        {"KURTL", Double, 0},        {"VERENIDNO", Int32, 0},        {"SAAT", String, 8},
        {"TESLIMID", Int32, 0},      {"KARGOID", Int32, 0},          {"ACIKLAMA", String, 200},
        {"IDNO", Int32, 0},          {"VERENSIRANO", Int32, 0},      {"VEREN", String, 30},
        {"CARIKOD", String, 30},     {"CARIADI", String, 100},       {"OEM1", String, 30},
        {"OEM2", String, 30},        {"OEM3", String, 30},           {"OEM4", String, 30},
        {"STOK_STOKNO", Int32, 0},   {"URETICIKODU", String, 30},    {"DIGERADI", String, 100},
        {"DPKOD", String, 20},       {"MARKA", String, 40},          {"MODEL", String, 100},
        {"ANAGRUP", String, 40},     {"OZELKOD", String, 30},        {"PKOD", String, 20},
        {"DURUM", Int32, 0},         {"KALAN", Double, 0},
    };
    auto bayi = as("BAYI");
    // The empty table must still carry every column, so a client can build its grid before any
    // line exists.
    EXPECT_EQ(basket(bayi, ids.a1).columns(), expected) << "an empty basket has the columns too";
    ASSERT_EQ(add(bayi, ids.a1, ids.fren, 1), 1);
    const LocalTable rows = basket(bayi, ids.a1);
    EXPECT_EQ(rows.columns(), expected);
    EXPECT_EQ(rows.rowCount(), 1u);
}

TEST_F(BasketOperations, ALineCarriesItsItemAccountAndWhoPutItIn)
{
    auto bayi = as("BAYI");
    ASSERT_EQ(add(bayi, ids.a1, ids.fren, 2), 1);
    const LocalTable r = basket(bayi, ids.a1);
    ASSERT_EQ(r.rowCount(), 1u);
    // VERENSIRANO must be the id of the workstation the BAYI session registered.
    const std::int64_t workstation = query("SELECT id FROM is_istasyonu WHERE bilgisayar_id = 'PC-BAYI'");
    struct Int {
        const char* column;
        std::int64_t value;
    };
    for (const Int& c : {Int{"SEC", 0}, Int{"SIRANO", lineOf(ids.a1, ids.fren)}, Int{"SIPARISNO", 0},
                         Int{"CARINO", ids.a1}, Int{"AKTAR", 0}, Int{"STOKNO", ids.fren}, Int{"VERENIDNO", ids.bayi},
                         Int{"TESLIMID", 0}, Int{"KARGOID", 0}, Int{"IDNO", 0}, Int{"VERENSIRANO", workstation},
                         Int{"STOK_STOKNO", ids.fren}, Int{"DURUM", 1}}) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(number(r, 0, c.column), static_cast<double>(c.value));
    }
    struct Text {
        const char* column;
        std::string value;
    };
    for (const Text& c : {Text{"BARKOD", "ZLV-100001"}, Text{"STOKADI", "ÖN FREN BALATASI DOBLO 1.3 MULTIJET"},
                          Text{"ACIKLAMA", "ÖN FREN BALATASI DOBLO 1.3 MULTIJET"}, Text{"OEMNO", "0 986-452.041"},
                          Text{"OEM1", "7736.1234"}, Text{"OEM2", "51234-AB"}, Text{"OEM3", ""}, Text{"KUR", "TL"},
                          Text{"VEREN", "BAYI"}, Text{"CARIKOD", "120.01.0001"},
                          Text{"CARIADI", "Yıldırım Oto Yedek Parça Ltd. Şti."}, Text{"MARKA", "TORKAN"},
                          Text{"MODEL", "DOBLO 2010-2015"}, Text{"ANAGRUP", "FREN SİSTEMİ"}}) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(text(r, 0, c.column), c.value);
    }
    EXPECT_EQ(number(r, 0, "KURTL"), 1.0);
    // KALAN depends on the role reading the basket, not on the line: the same line shows 50 to the
    // representative below.
    EXPECT_EQ(number(r, 0, "KALAN"), 0.0) << "dealers see the state, not the quantity";
    const double put = number(r, 0, "VERILISTARIHI");
    // VERILISTARIHI is a day number with the time of day as its fraction. Characters 11 to 18 of
    // its formatted form are hh:mm:ss and must equal SAAT.
    EXPECT_EQ(formatDateTime(put).substr(11, 8), text(r, 0, "SAAT"));
    EXPECT_EQ(number(r, 0, "TARIH"), *parseDate(server::localToday()));
    // The integer part of the timestamp is today's day number, the same as TARIH.
    EXPECT_EQ(std::floor(put), number(r, 0, "TARIH"));

    auto temsilci = as("TEMSILCI");
    EXPECT_EQ(number(basket(temsilci, ids.a1), 0, "KALAN"), 50.0) << "representatives see the quantity";
}

TEST_F(BasketOperations, AmountsOfALineFollowTheCustomerPrice)
{
    struct Case {
        const char* name;
        const char* user;
        // Member pointers let one table pick the account and item from ids at run time.
        std::int32_t FixtureIds::*account;
        std::int64_t FixtureIds::*item;
        double quantity, price, discount, gross, discountAmount, netUnit, vatRate, vat, net;
    };
    for (const Case& c : {
             Case{"list price less the account's 10 %", "BAYI", &FixtureIds::a1, &FixtureIds::fren, 2, 100, 10, 200,
                  20, 90, 18, 32.4, 180},
             Case{"campaign price, no discount on top", "BAYI", &FixtureIds::a1, &FixtureIds::filtre, 3, 40, 0, 120, 0,
                  40, 18, 21.6, 120},
             Case{"no campaigns: list price, 5 % rounded half up", "KAMPANYASIZ", &FixtureIds::a2, &FixtureIds::filtre,
                  1, 45.5, 5, 45.5, 2.28, 43.22, 18, 7.78, 43.22},
         }) {
        SCOPED_TRACE(c.name);
        // Emptying sepet before each case makes every case start from a fresh single line.
        write([](server::sqlite::Database& db) { db.exec("DELETE FROM sepet"); });
        auto s = as(c.user);
        // add passes price and discount 0, so every amount checked below is computed by the
        // server. First case: 2 × 100 = 200 gross, 10 % discount 20, net unit 90, net 180, VAT 18
        // % = 32,4. Third case: 5 % of 45,5 is 2,275, rounded half up to 2,28, leaving 43,22; its
        // VAT 7,7796 becomes 7,78.
        ASSERT_EQ(add(s, ids.*c.account, ids.*c.item, c.quantity), 1);
        const LocalTable r = basket(s, ids.*c.account);
        ASSERT_EQ(r.rowCount(), 1u);
        EXPECT_DOUBLE_EQ(number(r, 0, "MIKTAR"), c.quantity);
        EXPECT_DOUBLE_EQ(number(r, 0, "BIRIMFIYAT"), c.price);
        EXPECT_DOUBLE_EQ(number(r, 0, "INDIRIMORANI1"), c.discount);
        EXPECT_DOUBLE_EQ(number(r, 0, "INDIRIMORANI2"), 0);
        EXPECT_DOUBLE_EQ(number(r, 0, "INDIRIMORANI3"), 0);
        EXPECT_DOUBLE_EQ(number(r, 0, "TUTAR"), c.gross);
        EXPECT_DOUBLE_EQ(number(r, 0, "INDIRIMTUTAR"), c.discountAmount);
        EXPECT_DOUBLE_EQ(number(r, 0, "NETBIRIMFIYAT"), c.netUnit);
        EXPECT_DOUBLE_EQ(number(r, 0, "KDV"), c.vatRate);
        EXPECT_DOUBLE_EQ(number(r, 0, "VERGITUTARI"), c.vat);
        EXPECT_DOUBLE_EQ(number(r, 0, "NETTUTAR"), c.net);
    }
}

// A line's VAT-inclusive total is what the item entry dialog shows: quantity × R2(net unit × (1 + rate)),
// the VAT charged per unit. The cases are chosen where charging the VAT on the line's net amount instead
// would differ by a kuruş or more.
TEST_F(BasketOperations, ALinesTotalWithVatIsTheItemDialogsTotalAtEveryRate)
{
    struct Case {
        const char* name;
        double vatRate, quantity, price, discount;
        double netUnit, net, vat; // as the dialog computes them
    };
    for (const Case& c : {
             // 18 % of 0,25 is 0,045: 0,05 a unit, 0,15 for three (0,135 on the line would be 0,14).
             Case{"half a kuruş per unit", 18, 3, 0.25, 0, 0.25, 0.75, 0.15},
             // 850,00 less 25,5 % is 633,25; with VAT 747,235, shown 747,24; five make 3.736,20.
             Case{"discount and VAT both rounded", 18, 5, 850, 25.5, 633.25, 3166.25, 569.95},
             Case{"one percent", 1, 7, 12.34, 0, 12.34, 86.38, 0.84},
             Case{"ten percent of a small price", 10, 9, 0.05, 0, 0.05, 0.45, 0.09},
             // 10,03 less 7,5 % is 9,28; with 20 % 11,136, shown 11,14; four make 44,56.
             Case{"twenty percent after a discount", 20, 4, 10.03, 7.5, 9.28, 37.12, 7.44},
         }) {
        // One-percent case: 12,34 × 1,01 = 12,4634, shown 12,46; seven make 87,22, so VAT is 87,22
        // − 86,38 = 0,84, where 1 % of the net line would give 0,86.
        SCOPED_TRACE(c.name);
        write([&](server::sqlite::Database& db) {
            db.exec("DELETE FROM sepet");
            // kdv_oran holds the rate times 100 (18 → 1800). The cast is exact for the whole rates
            // used here.
            server::sqlite::Statement(db, "UPDATE stok SET kdv_oran = ?1 WHERE id = ?2")
                .bindAll(static_cast<std::int64_t>(c.vatRate * 100), ids.fren)
                .run();
        });
        // A representative session, so the price and discount given to add are kept rather than
        // replaced by the customer price.
        auto temsilci = as("TEMSILCI");
        ASSERT_EQ(add(temsilci, ids.a1, ids.fren, c.quantity, c.price, c.discount), 1);
        const LocalTable r = basket(temsilci, ids.a1);
        ASSERT_EQ(r.rowCount(), 1u);
        EXPECT_DOUBLE_EQ(number(r, 0, "KDV"), c.vatRate);
        EXPECT_DOUBLE_EQ(number(r, 0, "NETBIRIMFIYAT"), c.netUnit);
        EXPECT_DOUBLE_EQ(number(r, 0, "NETTUTAR"), c.net);
        EXPECT_DOUBLE_EQ(number(r, 0, "VERGITUTARI"), c.vat);
    }
}

TEST_F(BasketOperations, AddingAnItemAgainAddsToItsLine)
{
    auto bayi = as("BAYI");
    ASSERT_EQ(add(bayi, ids.a1, ids.fren, 2), 1);
    ASSERT_EQ(add(bayi, ids.a1, ids.amortisor, 1), 1);
    // The second add of the fren item merges into its existing line: 2 + 3 = 5, and 5 × 100 list
    // price gives TUTAR 500.
    ASSERT_EQ(add(bayi, ids.a1, ids.fren, 3), 1);
    LocalTable r = basket(bayi, ids.a1);
    ASSERT_EQ(r.rowCount(), 2u) << "one line per item";
    EXPECT_EQ(number(r, 0, "STOKNO"), static_cast<double>(ids.fren)) << "lines in the order they were put in";
    EXPECT_EQ(number(r, 0, "MIKTAR"), 5.0);
    EXPECT_EQ(number(r, 0, "TUTAR"), 500.0);
    EXPECT_EQ(number(r, 1, "STOKNO"), static_cast<double>(ids.amortisor));
    // SIRANO grows with insertion order, and SepetVer returns lines in that order.
    EXPECT_LT(number(r, 0, "SIRANO"), number(r, 1, "SIRANO"));

    // The 10,000 limit applies to the merged quantity. The refused add leaves the line at 5, and
    // adding exactly up to the limit passes.
    EXPECT_EQ(add(bayi, ids.a1, ids.fren, 9996), 0) << "5 + 9,996 passes 10,000";
    EXPECT_EQ(number(basket(bayi, ids.a1), 0, "MIKTAR"), 5.0);
    EXPECT_EQ(add(bayi, ids.a1, ids.fren, 9995), 1);
    EXPECT_EQ(number(basket(bayi, ids.a1), 0, "MIKTAR"), 10000.0);
}

TEST_F(BasketOperations, AddingIsRefusedForUnknownOrInactiveItemsAndAccounts)
{
    write([&](server::sqlite::Database& db) {
        // Sets aktif to 0 so the item is still known but inactive.
        server::sqlite::Statement s(db, "UPDATE stok SET aktif = 0 WHERE id = ?1");
        s.bind(1, ids.amortisor).run();
    });
    auto bayi = as("BAYI");
    EXPECT_EQ(add(bayi, ids.a1, 999999, 1), 0) << "unknown item";
    EXPECT_EQ(add(bayi, ids.a1, ids.amortisor, 1), 0) << "inactive item";
    // The inactive account is tested from the MUDUR session.
    auto mudur = as("MUDUR");
    EXPECT_EQ(add(mudur, ids.inactive, ids.fren, 1), 0) << "inactive account";
    // No refused add may leave a row behind.
    EXPECT_EQ(query("SELECT COUNT(*) FROM sepet"), 0);
}

TEST_F(BasketOperations, ABasketHoldsAtMost500Lines)
{
    // 500 further items fill the basket directly.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
         "INSERT INTO stok (barkod, adi, liste_fiyat_kr, degisme) "
         "SELECT 'DOLGU-' || i, 'DOLGU', 100, '2026-01-01' FROM n");
    // Adds one line of each filler item for a1 straight into sepet, bypassing SepetEkle, so the
    // basket holds exactly 500 lines.
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement s(db, R"(
            INSERT INTO sepet (cari_id, stok_id, miktar, birim_fiyat_kr, indirim_oran, kdv_oran, tutar_kr,
                               indirim_tutar_kr, net_birim_fiyat_kr, net_tutar_kr, vergi_kr, veren_id,
                               eklenme, degisme)
            SELECT ?1, id, 1, 100, 0, 1800, 100, 0, 100, 100, 18, ?2,
                   '2026-01-01T10:00:00.000', '2026-01-01T10:00:00.000'
            FROM stok WHERE barkod LIKE 'DOLGU-%')");
        s.bindAll(ids.a1, ids.bayi).run();
    });
    auto bayi = as("BAYI");
    EXPECT_EQ(add(bayi, ids.a1, ids.fren, 1), 0) << "a 501st line";
    const std::int64_t filler = query("SELECT MIN(stok_id) FROM sepet");
    // The count limit only blocks new lines: the smallest filler line goes from 1 to 3 while the
    // count stays 500.
    EXPECT_EQ(add(bayi, ids.a1, filler, 2), 1) << "adding to an existing line needs no new one";
    EXPECT_EQ(query("SELECT COUNT(*) FROM sepet WHERE cari_id = ?1", ids.a1), 500);
    EXPECT_EQ(query("SELECT miktar FROM sepet WHERE stok_id = ?1", filler), 3);
    EXPECT_EQ(basket(bayi, ids.a1).rowCount(), 500u);
}

TEST_F(BasketOperations, ArgumentsOutsideTheirRangesAreRefused)
{
    auto bayi = as("BAYI");
    ASSERT_EQ(add(bayi, ids.a1, ids.fren, 1), 1);
    const std::int32_t line = lineOf(ids.a1, ids.fren);
    struct Case {
        const char* parameter;
        std::string barkod, stokadi;
        double miktar, kdv, fiyat, indirim;
    };
    const std::string name100(100, 'A');
    std::string turkish100;
    // "Ş" takes two bytes in UTF-8, so turkish100 is 200 bytes but 100 characters. It is accepted,
    // while one more character is refused.
    for (int i = 0; i < 100; ++i)
        turkish100 += "Ş";
    // Every case is tried on both SepetEkle and SepetGuncelle, which must name the same parameter.
    // The miktar cases show that quantities must be whole numbers from 1 to 10,000.
    for (const Case& c : {
             Case{"miktar", "", "", 0, 18, 0, 0},
             Case{"miktar", "", "", -1, 18, 0, 0},
             Case{"miktar", "", "", 10001, 18, 0, 0},
             Case{"miktar", "", "", 1.5, 18, 0, 0},
             Case{"kdv", "", "", 1, 100.01, 0, 0},
             Case{"kdv", "", "", 1, -1, 0, 0},
             Case{"fiyat", "", "", 1, 18, -0.01, 0},
             Case{"fiyat", "", "", 1, 18, 10'000'000.01, 0},
             Case{"indirim", "", "", 1, 18, 0, 100.5},
             Case{"indirim", "", "", 1, 18, 0, -0.5},
             Case{"barkod", std::string(31, 'Z'), "", 1, 18, 0, 0},
             Case{"stokadi", "", name100 + "A", 1, 18, 0, 0},
             Case{"stokadi", "", turkish100 + "Ş", 1, 18, 0, 0},
         }) {
        SCOPED_TRACE(c.parameter);
        const std::string message = std::string("Geçersiz değer: ") + c.parameter;
        expectError([&] { bayi->SepetEkle(nullptr, ids.a1, static_cast<std::int32_t>(ids.fren), c.barkod, c.stokadi,
                                           c.miktar, c.kdv, c.fiyat, c.indirim, 0, 0); },
                    "EInvalidArguments", message);
        expectError([&] { bayi->SepetGuncelle(nullptr, ids.a1, 0, c.barkod, c.stokadi, c.miktar, c.kdv, c.fiyat,
                                               c.indirim, 0, line); },
                    "EInvalidArguments", message);
    }
    // The limits themselves are allowed; length counts characters, not bytes.
    EXPECT_EQ(bayi->SepetEkle(nullptr, ids.a1, static_cast<std::int32_t>(ids.amortisor), std::string(30, 'Z'),
                              turkish100, 10000, 100, 10'000'000, 100, 0, 0),
              1);
    EXPECT_EQ(update(bayi, ids.a1, line, 1), 1);
    // The sum is the 10,000 amortisor line plus the fren line updated to 1, proving that no
    // refused call wrote anything.
    EXPECT_EQ(query("SELECT SUM(miktar) FROM sepet"), 10001) << "nothing refused was stored";
}

TEST_F(BasketOperations, AccountsAreThoseOfTheSession)
{
    auto bayi = as("BAYI");
    // a3 belongs to another dealer. Account 0 is reported as no account selected rather than as
    // access denied.
    expectError([&] { bayi->SepetVer(ids.a3); }, "EAccessDenied",
                "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a3));
    expectError([&] { bayi->SepetVer(0); }, "EInvalidArguments", "Cari seçilmedi.");
    expectError([&] { add(bayi, ids.a3, ids.fren, 1); }, "EAccessDenied",
                "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a3));
    // When the first argument names an account, it must match the account argument, otherwise
    // CARINO is refused.
    expectError([&] { bayi->SepetEkle(forAccount(ids.a3), ids.a1, static_cast<std::int32_t>(ids.fren), "", "", 1, 18,
                                      0, 0, 0, 0); },
                "EInvalidArguments", "Geçersiz değer: CARINO");
    EXPECT_EQ(bayi->SepetEkle(forAccount(ids.a1), ids.a1, static_cast<std::int32_t>(ids.fren), "", "", 1, 18, 0, 0,
                              0, 0),
              1);
    auto temsilci = as("TEMSILCI");
    expectError([&] { temsilci->SepetMobilVer(ids.a3); }, "EAccessDenied",
                "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a3));
    // A representative reaches the accounts it serves, such as a2, but not a3.
    EXPECT_EQ(add(temsilci, ids.a2, ids.fren, 1), 1) << "a served account";
    auto personel = as("PERSONEL");
    // The line added by the dealer is visible to PERSONEL, so lines are scoped by account, not by
    // who added them.
    EXPECT_EQ(basket(personel, ids.a1).rowCount(), 1u) << "the basket belongs to the account";
}

TEST_F(BasketOperations, AnotherAccountsLinesAreRefused)
{
    auto bayi3 = as("BAYI3");
    ASSERT_EQ(add(bayi3, ids.a3, ids.fren, 4), 1);
    const std::int32_t foreign = lineOf(ids.a3, ids.fren);
    auto bayi = as("BAYI");
    ASSERT_EQ(add(bayi, ids.a1, ids.fren, 1), 1);
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    for (const Case& c : {
             // Each mutating call on a line of another account is refused with the record-level
             // message, not the account-level one.
             Case{"SepetGuncelle", [&] { update(bayi, ids.a1, foreign, 1); }},
             Case{"SepetSatirSil", [&] { bayi->SepetSatirSil(nullptr, foreign, "x"); }},
             Case{"SepetSecimGuncelle", [&] { bayi->SepetSecimGuncelle(foreign, 1); }},
         }) {
        SCOPED_TRACE(c.name);
        expectError(c.call, "EAccessDenied", "Bu kayıt için yetkiniz yok.");
    }
    SCOPED_TRACE("a representative's line of an account other than carino");
    auto temsilci = as("TEMSILCI");
    // Passing an account the representative may use does not help when the line itself belongs to
    // a3.
    expectError([&] { update(temsilci, ids.a1, foreign, 1); }, "EAccessDenied", "Bu kayıt için yetkiniz yok.");
    // The refused calls changed neither the quantity nor the mark of the foreign line.
    EXPECT_EQ(query("SELECT miktar FROM sepet WHERE id = ?1", foreign), 4);
    EXPECT_EQ(query("SELECT sec FROM sepet WHERE id = ?1", foreign), 0);
}

TEST_F(BasketOperations, UpdateSetsTheQuantityAndKeepsTheMark)
{
    auto bayi = as("BAYI");
    ASSERT_EQ(add(bayi, ids.a1, ids.fren, 2), 1);
    const std::int32_t line = lineOf(ids.a1, ids.fren);
    bayi->SepetSecimGuncelle(line, 1);
    // Update replaces the quantity (7, not 2 + 7) and leaves the SEC mark alone.
    EXPECT_EQ(update(bayi, ids.a1, line, 7), 1);
    LocalTable r = basket(bayi, ids.a1);
    EXPECT_EQ(number(r, 0, "MIKTAR"), 7.0) << "set, not added";
    EXPECT_EQ(number(r, 0, "TUTAR"), 700.0);
    EXPECT_EQ(number(r, 0, "SEC"), 1.0);
    EXPECT_EQ(bayi->SepetGuncelle(nullptr, ids.a1, static_cast<std::int32_t>(ids.fren), "", "", 3, 18, 0, 0, 0, line),
              1)
        << "stokno of the line";
    // A non-zero item number must be the line's own item. Zero, as update passes, skips this
    // check.
    expectError([&] { bayi->SepetGuncelle(nullptr, ids.a1, static_cast<std::int32_t>(ids.filtre), "", "", 3, 18, 0,
                                          0, 0, line); },
                "EInvalidArguments", "Geçersiz değer: stokno");
    // A missing line gives 0, not an error, and leaves the existing line at 3.
    EXPECT_EQ(update(bayi, ids.a1, line + 1000, 3), 0) << "a line that no longer exists";
    EXPECT_EQ(query("SELECT miktar FROM sepet WHERE id = ?1", line), 3);

    // A line of an inactive account can no longer change.
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement s(db, "UPDATE sepet SET cari_id = ?1 WHERE id = ?2");
        s.bindAll(ids.inactive, line).run();
    });
    auto mudur = as("MUDUR");
    // Once its account is inactive, the line stays unchangeable even for MUDUR.
    EXPECT_EQ(update(mudur, ids.inactive, line, 9), 0);
    EXPECT_EQ(query("SELECT miktar FROM sepet WHERE id = ?1", line), 3);
}

TEST_F(BasketOperations, DealerPricesAreIgnoredAndRepresentativePricesKept)
{
    auto bayi = as("BAYI");
    auto temsilci = as("TEMSILCI");
    // The dealer's price 1,00 and discount 50 are ignored: the line takes list 100 less the
    // account's 10 %.
    ASSERT_EQ(add(bayi, ids.a1, ids.fren, 1, 1.00, 50), 1);
    ASSERT_EQ(add(temsilci, ids.a1, ids.amortisor, 1, 800, 0), 1);
    // 40,004 is within half a kuruş of the customer price 40, so the line is stored as
    // server-priced (fiyat_elle 0), not manual.
    ASSERT_EQ(add(temsilci, ids.a1, ids.filtre, 1, 40.004, 0), 1) << "the customer price within half a kuruş";
    struct Expected {
        std::int64_t FixtureIds::*item;
        double price, discount;
        std::int64_t manual;
    };
    auto check = [&](std::initializer_list<Expected> lines) {
        const LocalTable r = basket(bayi, ids.a1);
        std::size_t row = 0;
        for (const Expected& e : lines) {
            SCOPED_TRACE(row);
            EXPECT_EQ(number(r, row, "STOKNO"), static_cast<double>(ids.*e.item));
            EXPECT_DOUBLE_EQ(number(r, row, "BIRIMFIYAT"), e.price);
            EXPECT_DOUBLE_EQ(number(r, row, "INDIRIMORANI1"), e.discount);
            EXPECT_EQ(query("SELECT fiyat_elle FROM sepet WHERE stok_id = ?1", ids.*e.item), e.manual);
            ++row;
        }
    };
    check({{&FixtureIds::fren, 100, 10, 0}, {&FixtureIds::amortisor, 800, 0, 1}, {&FixtureIds::filtre, 40, 0, 0}});

    // Server-priced lines follow the current price when read; the manual one keeps its price.
    write([&](server::sqlite::Database& db) {
        // Raises every list price by 20,00 (2000 kuruş) and removes campaigns. The filtre item
        // then falls back to 45,5 + 20 = 65,5 with the account's 10 %.
        db.exec("UPDATE stok SET liste_fiyat_kr = liste_fiyat_kr + 2000");
        db.exec("DELETE FROM kampanya");
    });
    check({{&FixtureIds::fren, 120, 10, 0}, {&FixtureIds::amortisor, 800, 0, 1}, {&FixtureIds::filtre, 65.5, 10, 0}});
    // SepetVer writes the recomputed amounts back: 120 × 1 = 120,00 is stored as 12000 kuruş.
    EXPECT_EQ(query("SELECT tutar_kr FROM sepet WHERE stok_id = ?1", ids.fren), 12000) << "stored by the reading call";

    // A dealer's change makes a manual line server-priced again; a representative's makes it manual.
    EXPECT_EQ(update(bayi, ids.a1, lineOf(ids.a1, ids.amortisor), 2, 1, 1), 1);
    EXPECT_EQ(update(temsilci, ids.a1, lineOf(ids.a1, ids.fren), 1, 120, 12.5), 1);
    check({{&FixtureIds::fren, 120, 12.5, 1},
           {&FixtureIds::amortisor, 870, 10, 0},
           {&FixtureIds::filtre, 65.5, 10, 0}});
    // The merge adds 1 to the quantity, making 2, and takes the representative's 110 with no
    // discount, keeping the line manual.
    EXPECT_EQ(add(temsilci, ids.a1, ids.fren, 1, 110, 0), 1) << "merged: quantity added, the new price taken";
    check({{&FixtureIds::fren, 110, 0, 1}, {&FixtureIds::amortisor, 870, 10, 0}, {&FixtureIds::filtre, 65.5, 10, 0}});
    EXPECT_EQ(query("SELECT miktar FROM sepet WHERE stok_id = ?1", ids.fren), 2);
}

TEST_F(BasketOperations, MarksChangeOnlyThroughSepetSecimGuncelle)
{
    auto bayi = as("BAYI");
    ASSERT_EQ(add(bayi, ids.a1, ids.fren, 1), 1);
    const std::int32_t line = lineOf(ids.a1, ids.fren);
    EXPECT_EQ(number(basket(bayi, ids.a1), 0, "SEC"), 0.0) << "new lines start unmarked";
    bayi->SepetSecimGuncelle(line, 1);
    EXPECT_EQ(number(basket(bayi, ids.a1), 0, "SEC"), 1.0);
    ASSERT_EQ(add(bayi, ids.a1, ids.fren, 1), 1);
    EXPECT_EQ(number(basket(bayi, ids.a1), 0, "SEC"), 1.0) << "adding keeps the mark";
    bayi->SepetSecimGuncelle(line, 0);
    EXPECT_EQ(number(basket(bayi, ids.a1), 0, "SEC"), 0.0);
    // Only 0 and 1 are accepted as marks.
    for (const int bad : {2, -1}) {
        SCOPED_TRACE(bad);
        expectError([&] { bayi->SepetSecimGuncelle(line, bad); }, "EInvalidArguments", "Geçersiz değer: secim");
    }
    // The call returns without error, and the checks below show that the existing line keeps its
    // mark 0.
    bayi->SepetSecimGuncelle(line + 1000, 1); // a line that no longer exists is no error
    const LocalTable after = basket(bayi, ids.a1);
    ASSERT_EQ(after.rowCount(), 1u) << "and changes nothing";
    EXPECT_EQ(number(after, 0, "SEC"), 0.0);
}

TEST_F(BasketOperations, DeletedLinesAreLogged)
{
    auto bayi = as("BAYI");
    ASSERT_EQ(add(bayi, ids.a1, ids.fren, 2), 1);
    ASSERT_EQ(add(bayi, ids.a1, ids.filtre, 3), 1);
    ASSERT_EQ(add(bayi, ids.a1, ids.amortisor, 1), 1);
    const std::int32_t fren = lineOf(ids.a1, ids.fren);

    // The note may be at most 200 characters.
    expectError([&] { bayi->SepetSatirSil(nullptr, fren, std::string(201, 'x')); }, "EInvalidArguments",
                "Geçersiz değer: aciklamam");
    expectError([&] { bayi->SepetSatirSil(forAccount(ids.a3), fren, "x"); }, "EInvalidArguments",
                "Geçersiz değer: CARINO");
    EXPECT_EQ(bayi->SepetSatirSil(forAccount(ids.a1), fren, "ZLV-100001-ÖN FREN BALATASI"), 1);
    // Deleting the same line again returns 0 rather than failing, and logs nothing further.
    EXPECT_EQ(bayi->SepetSatirSil(nullptr, fren, "again"), 0) << "already deleted";
    EXPECT_EQ(basket(bayi, ids.a1).rowCount(), 2u);
    // The log row keeps the deleted line's number, account, item, quantity (2), note and the
    // deleting user.
    EXPECT_EQ(query("SELECT COUNT(*) FROM sepet_silinen WHERE sepet_sirano = ?1 AND cari_id = ?2 AND stok_id = ?3 "
                    "AND miktar = 2 AND notu = 'ZLV-100001-ÖN FREN BALATASI' AND kullanici_id = ?4",
                    fren, ids.a1, ids.fren, ids.bayi),
              1);

    auto temsilci = as("TEMSILCI");
    // A representative must name an account to empty; nullptr is refused as no account selected.
    expectError([&] { temsilci->SepetHepsiniSil(nullptr); }, "EInvalidArguments", "Cari seçilmedi.");
    expectError([&] { temsilci->SepetHepsiniSil(forAccount(ids.a3)); }, "EAccessDenied",
                "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a3));
    // Both remaining lines are deleted, each logged with the note 'Hepsini Sil' under the
    // representative.
    EXPECT_EQ(temsilci->SepetHepsiniSil(forAccount(ids.a1)), 2);
    EXPECT_EQ(basket(bayi, ids.a1).rowCount(), 0u);
    EXPECT_EQ(query("SELECT COUNT(*) FROM sepet_silinen WHERE notu = 'Hepsini Sil' AND kullanici_id = ?1",
                    ids.temsilci),
              2);
    // With nullptr a dealer empties its own account, which now returns 0.
    EXPECT_EQ(bayi->SepetHepsiniSil(nullptr), 0) << "a dealer's own account, now empty";

    // Emptying works for an inactive account too.
    ASSERT_EQ(add(bayi, ids.a1, ids.fren, 1), 1);
    // Moves the line to the account coded 120.01.0004, which the call below reaches as
    // ids.inactive.
    exec("UPDATE sepet SET cari_id = (SELECT id FROM cari WHERE kod = '120.01.0004')");
    auto mudur = as("MUDUR");
    EXPECT_EQ(mudur->SepetHepsiniSil(forAccount(ids.inactive)), 1);
}

TEST_F(BasketOperations, SepetMobilVerGivesTheBasketAsRecords)
{
    auto temsilci = as("TEMSILCI");
    const TMobilSepetler* empty = temsilci->SepetMobilVer(ids.a1);
    // Even an empty basket gives a list object with zero records.
    ASSERT_TRUE(empty) << "an empty list, not null";
    EXPECT_EQ(empty->Count(), 0u);

    exec("UPDATE stok SET resim_var = 1 WHERE barkod = 'ZLV-100001'");
    ASSERT_EQ(add(temsilci, ids.a1, ids.fren, 2, 100, 10), 1);
    ASSERT_EQ(add(temsilci, ids.a1, ids.amortisor, 1, 850, 10), 1);
    temsilci->SepetSecimGuncelle(lineOf(ids.a1, ids.fren), 1);
    const LocalTable rows = basket(temsilci, ids.a1);
    // Records come in the same order as SepetVer's rows, so record 0 can be compared with row 0.
    const TMobilSepetler* list = temsilci->SepetMobilVer(ids.a1);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2u);
    const TMobilSepet& m = (*list)[0];
    EXPECT_EQ(m.SIRANO(), number(rows, 0, "SIRANO"));
    EXPECT_EQ(m.StokNo(), ids.fren);
    EXPECT_EQ(m.STOK_STOKNO(), ids.fren);
    EXPECT_EQ(m.CARINO(), ids.a1);
    EXPECT_EQ(m.SEC(), 1);
    EXPECT_EQ(m.VERENIDNO(), ids.temsilci);
    EXPECT_EQ(m.Durum(), 1);
    EXPECT_DOUBLE_EQ(m.MIKTAR(), 2);
    EXPECT_DOUBLE_EQ(m.BIRIMFIYAT(), 100);
    EXPECT_DOUBLE_EQ(m.TUTAR(), 200);
    EXPECT_DOUBLE_EQ(m.INDIRIMORANI1(), 10);
    EXPECT_DOUBLE_EQ(m.INDIRIMTUTAR(), 20);
    EXPECT_DOUBLE_EQ(m.NETBIRIMFIYAT(), 90);
    EXPECT_DOUBLE_EQ(m.NETTUTAR(), 180);
    EXPECT_DOUBLE_EQ(m.VERGITUTARI(), 32.4);
    // KDVLITUTAR is NETTUTAR plus VAT: 180 + 32,4 = 212,4.
    EXPECT_DOUBLE_EQ(m.KDVLITUTAR(), 212.4);
    EXPECT_DOUBLE_EQ(m.KDV(), 18);
    EXPECT_DOUBLE_EQ(m.KURTL(), 1);
    // A representative session, so the record carries the stock quantity, as KALAN does in
    // SepetVer.
    EXPECT_DOUBLE_EQ(m.Kalan(), 50);
    EXPECT_EQ(m.ACIKLAMA(), 0);
    EXPECT_EQ(m.IDNO(), 0.0);
    EXPECT_EQ(m.TARIH(), number(rows, 0, "TARIH"));
    EXPECT_EQ(m.TARIH(), std::floor(m.TARIH())) << "a day number";
    EXPECT_EQ(m.VERILISTARIHI(), number(rows, 0, "VERILISTARIHI")) << "with the time as fraction";
    EXPECT_EQ(m.SAAT(), text(rows, 0, "SAAT"));
    EXPECT_EQ(m.KUR(), "TL");
    EXPECT_EQ(m.Barkod(), "ZLV-100001");
    EXPECT_EQ(m.OemNo(), "0 986-452.041");
    EXPECT_EQ(m.OEM1(), "7736.1234");
    EXPECT_EQ(m.MARKA(), "TORKAN");
    EXPECT_EQ(m.AnaGrup(), "FREN SİSTEMİ");
    EXPECT_EQ(m.CARIKOD(), "120.01.0001");
    EXPECT_EQ(m.VEREN(), "TEMSILCI");
    // ResimVar follows stok.resim_var, set above for the fren item only; Resim stays empty.
    EXPECT_EQ(m.ResimVar(), 1);
    EXPECT_EQ(m.Resim(), "");
    EXPECT_EQ((*list)[1].StokNo(), ids.amortisor);
    EXPECT_EQ((*list)[1].ResimVar(), 0);
    EXPECT_EQ((*list)[1].Durum(), 3);
}

} // namespace
} // namespace zelvan::testing
