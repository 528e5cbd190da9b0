/*
 * Tests the server's order history, balance editing, account statement, invoice and collection
 * operations. Each test seeds the database directly, then calls the operations through the client
 * proxy as different logged-in users. HistoryOperations adds delivery and cargo lookup rows,
 * builds orders the way the ordering operation stores them (lines, header totals, reserved stock),
 * and writes account movements that also update the account's debit and credit totals.
 * HistoryDocuments adds invoices and collections on top. Amounts are stored as integer kuruş and
 * rates as hundredths of a percent, but the answers carry decimals, so many checks are worked
 * conversions such as 10000 kuruş read back as 100.
 */
#include "remote/RemoteError.h"
#include "remote/WireDate.h"
#include "server/core/Clock.h"
#include "server/core/Money.h"
#include "tests/server/ServerFixture.h"

#include <algorithm>
#include <functional>

namespace zelvan::testing {
namespace {

namespace sql = server::sqlite;

// ---- Reading answers ----

std::vector<std::string> columnNames(const LocalTable& t)
{
    // Names are collected in the table's own column order, so comparing them with an expected list
    // checks the order as well as which columns are present.
    std::vector<std::string> out;
    for (const ColumnDef& c : t.columns())
        out.push_back(c.name);
    return out;
}

double num(const LocalTable& t, std::size_t row, std::string_view column)
{
    // A name the table lacks gives a negative index. The check then records a failure that names
    // the column, and 0 is returned so the remaining expectations of the test still run.
    const int col = t.columnIndex(column);
    EXPECT_GE(col, 0) << column;
    return col < 0 ? 0 : t.number(row, static_cast<std::size_t>(col));
}

std::string str(const LocalTable& t, std::size_t row, std::string_view column)
{
    // Works like num: an unknown column records a failure and yields an empty string instead of
    // reading a cell.
    const int col = t.columnIndex(column);
    EXPECT_GE(col, 0) << column;
    return col < 0 ? "" : std::string(t.text(row, static_cast<std::size_t>(col)));
}

bool isNull(const LocalTable& t, std::size_t row, std::string_view column)
{
    // The column must exist here, because the index from columnIndex is passed on without the
    // check that num and str make.
    return t.isNull(row, static_cast<std::size_t>(t.columnIndex(column)));
}

std::string dateOf(const LocalTable& t, std::size_t row, std::string_view column)
{
    // Dates travel as numbers in the answers. formatDate turns the cell into text such as
    // "2026-01-02", which the expectations compare directly.
    return formatDate(num(t, row, column));
}

std::string dateTimeOf(const LocalTable& t, std::size_t row, std::string_view column)
{
    // Same as dateOf, but the text keeps the time with milliseconds, e.g.
    // "2026-01-05T10:15:30.000", as order() stores savedAt.
    return formatDateTime(num(t, row, column));
}

// The error class and text of a call that must fail.
std::pair<std::string, std::string> failure(const std::function<void()>& call)
{
    // Only RemoteError is caught, so any other exception still ends the test. A call that returns
    // normally gives an empty class name, which the document test uses to tell "no error expected"
    // apart from a refusal.
    try {
        call();
    } catch (const RemoteError& e) {
        return {e.className(), e.what()};
    }
    return {"", "no error"};
}

std::string daysFromToday(int days)
{
    // Parses the server's local today into a day number, shifts it by whole days and formats it
    // back, so daysFromToday(-89) is the date 89 days before the server's today.
    return formatDate(*parseDate(server::localToday()) + days);
}

// ---- Data ----

struct Line {
    // Stock item id. It is stored as the line's stok_id, and its alinan_siparis is raised by the
    // open quantity.
    std::int64_t item;
    std::int64_t quantity;
    // Part already delivered. The open balance is quantity minus this, and only that difference is
    // reserved on the item, e.g. 5 ordered with 2 delivered reserves 3.
    std::int64_t delivered = 0;
    // The default reads back as 100 in BIRIMFIYAT and, because order() writes it to both price
    // fields, also in ILKFIYAT.
    std::int64_t price = 10000;   // kuruş
    // The default 1000 is a 10 % discount and reads back as INDIRIMORANI1 10.
    std::int64_t discount = 1000; // hundredths of a percent
    // Stored as the line's aciklama. When it is non-empty the line answers show it in ACIKLAMA in
    // place of the item name.
    std::string note = "";
};

// Keys of a seeded order that the tests pass back to the operations: the siparis row id, and per
// line in position order the siparis_satir id and the basket number.
struct SavedOrder {
    std::int64_t id = 0;
    std::vector<std::int64_t> lines;       // STOKHAR_NO
    std::vector<std::int64_t> basketLines; // SIRANO
};

// Order lines of 1.11 in their order; SiparisAyrintisi sends all but the last six, the other two all but
// CARINO.
const std::vector<ColumnDef> OrderLineColumns{
    {"VERILISTARIHI", FieldType::DateTime, 0}, {"SIRANO", FieldType::Int32, 0},
    {"SIPARISNO", FieldType::Int32, 0},        {"CARINO", FieldType::Int32, 0},
    {"TARIH", FieldType::Date, 0},             {"AKTAR", FieldType::Int32, 0},
    {"STOKNO", FieldType::Int32, 0},           {"BARKOD", FieldType::String, 30},
    {"FINISHKOD", FieldType::String, 30},      {"OEMNO", FieldType::String, 30},
    {"STOKADI", FieldType::String, 100},       {"MIKTAR", FieldType::Double, 0},
    {"BIRIMFIYAT", FieldType::Double, 0},      {"TUTAR", FieldType::Double, 0},
    {"INDIRIMORANI1", FieldType::Double, 0},   {"INDIRIMORANI2", FieldType::Double, 0},
    {"INDIRIMORANI3", FieldType::Double, 0},   {"INDIRIMTUTAR", FieldType::Double, 0},
    {"NETBIRIMFIYAT", FieldType::Double, 0},   {"KDV", FieldType::Double, 0},
    {"VERGITUTARI", FieldType::Double, 0},     {"NETTUTAR", FieldType::Double, 0},
    {"KUR", FieldType::String, 5},             {"KURTL", FieldType::Double, 0},
    {"VERENIDNO", FieldType::Int32, 0},        {"TESLIMID", FieldType::Int32, 0},
    {"KARGOID", FieldType::Int32, 0},          {"IDNO", FieldType::Int32, 0},
    {"VERENSIRANO", FieldType::Int32, 0},      {"SAAT", FieldType::String, 8},
    {"ACIKLAMA", FieldType::String, 200},      {"VEREN", FieldType::String, 30},
    {"CARIKOD", FieldType::String, 30},        {"CARIADI", FieldType::String, 100},
    {"OEM1", FieldType::String, 30},           {"OEM2", FieldType::String, 30},
    {"OEM3", FieldType::String, 30},           {"OEM4", FieldType::String, 30},
    {"DIGERADI", FieldType::String, 100},      {"DPKOD", FieldType::String, 20},
    {"PKOD", FieldType::String, 20},           {"STOK_STOKNO", FieldType::Int32, 0},
    {"URETICIKODU", FieldType::String, 30},    {"MARKA", FieldType::String, 40},
    {"MODEL", FieldType::String, 100},         {"ANAGRUP", FieldType::String, 40},
    {"OZELKOD", FieldType::String, 30},        {"TESLIM", FieldType::String, 40},
    {"KARGO", FieldType::String, 40},          {"TESLIMEDILEN", FieldType::Double, 0},
    {"KALAN", FieldType::Double, 0},           {"ILKFIYAT", FieldType::Double, 0},
    {"STOKHAR_NO", FieldType::Int32, 0},       {"ELDEKI", FieldType::Double, 0},
    {"DURUM", FieldType::Int32, 0},            {"ALINANSIPARIS", FieldType::Double, 0},
    {"VERILENSIPARIS", FieldType::Double, 0},
};

// The helpers write straight to the database rather than going through the operations under test,
// so each test controls the exact state an operation reads.
class HistoryOperations : public ServerFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first because it provides the database, the storage and the ids used
        // below.
        ServerFixture::SetUp();
        // These rows supply ids 2, 1 and 1, which order() stores for delivery type, cargo type and
        // cargo firm. That is where the names "Kargo ile Gönderilsin", "Kargo" and "Anka Kargo" in
        // the answers come from.
        write([&](sql::Database& db) {
            db.exec("INSERT INTO teslim_tipi (id, adi, sira) VALUES (1, 'Depodan Teslim Alınacak', 1), "
                    "(2, 'Kargo ile Gönderilsin', 2)");
            db.exec("INSERT INTO kargo_turu (id, adi, sira) VALUES (1, 'Kargo', 1), (2, 'Nakliye Ambarı', 2)");
            db.exec("INSERT INTO kargo_firma (id, kargo_turu_id, adi, sira) VALUES (1, 1, 'Anka Kargo', 1), "
                    "(2, 2, 'Ege Ambarı', 1)");
        });
    }

    // An order with its lines, totals and reserved stock, as the ordering operation leaves it.
    SavedOrder order(std::int32_t account, int state, const std::string& savedAt, const std::vector<Line>& lines)
    {
        // All rows are written in one write call. The header totals start at zero and are set
        // after the lines, because they are sums of the per-line amounts.
        SavedOrder saved;
        write([&](sql::Database& db) {
            sql::Statement o(db, "INSERT INTO siparis (cari_id, tarih, durum, durum_tarihi, sevk_tarihi, teslim_tipi_id, "
                                 "kargo_turu_id, kargo_firma_id, aciklama, alan_notu, satici_notu, veren_id, "
                                 "veren_istasyon_id, tutar_kr, indirim_tutar_kr, net_tutar_kr, vergi_kr) "
                                 "VALUES (?1, ?2, ?3, ?2, ?4, 2, 1, 1, 'Acil lütfen', 'Hazırlanıyor', 'Özel fiyat', "
                                 "?5, 7, 0, 0, 0, 0)");
            // Placeholder ?2 is reused for durum_tarihi, so the state date equals savedAt.
            o.bind(1, account).bind(2, savedAt).bind(3, state);
            // States 6 and above get a sevk_tarihi equal to savedAt, while lower states keep it
            // null. The tests later see AKTAR 1 for such state-6 lines.
            if (state >= 6)
                o.bind(4, savedAt);
            else
                o.bindNull(4);
            // Every order made here has the BAYI user as giver and station 7, which is why the
            // answers show VEREN "BAYI" and VERENSIRANO 7.
            o.bind(5, ids.bayi).run();
            saved.id = db.lastInsertId();
            std::int64_t gross = 0, discount = 0, net = 0, vat = 0;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const Line& l = lines[i];
                // Computes the line with the server's own money routine at a fixed 18 % VAT
                // (1800). For example, 5 × 10000 at 1000 gives gross 50000, discount 5000, net
                // unit 9000, net 45000 and VAT 8100, charged per unit as 1620 × 5.
                const auto a = server::money::lineAmounts(l.quantity, l.price, l.discount, 1800);
                // Basket numbers keep counting across all orders of one fixture instance, so no
                // two lines in a test share a SIRANO.
                const std::int64_t basketLine = nextBasketLine_++;
                // Placeholder ?8 fills both birim_fiyat_kr and ilk_fiyat_kr, so the first price
                // starts equal to the current one. The basket time is fixed at 2026-01-02, the
                // date line answers show in TARIH whatever savedAt is.
                sql::Statement s(db, "INSERT INTO siparis_satir (siparis_id, cari_id, sira, sepet_sirano, stok_id, miktar, "
                                     "teslim_edilen, birim_fiyat_kr, ilk_fiyat_kr, indirim_oran, kdv_oran, tutar_kr, "
                                     "indirim_tutar_kr, net_birim_fiyat_kr, net_tutar_kr, vergi_kr, aciklama, "
                                     "sepet_eklenme) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8, ?9, 1800, ?10, ?11, "
                                     "?12, ?13, ?14, ?15, '2026-01-02T09:30:00.000')");
                // Position is 1-based in the order the lines were given, which is the order the
                // detail answers list them in.
                s.bindAll(saved.id, account, static_cast<std::int64_t>(i + 1), basketLine, l.item, l.quantity, l.delivered,
                          l.price, l.discount, a.gross, a.discount, a.netUnit, a.net, a.vat, l.note)
                    .run();
                saved.lines.push_back(db.lastInsertId());
                saved.basketLines.push_back(basketLine);
                // Only the undelivered part is reserved on the item, matching what the balance
                // operations later add back or remove.
                sql::Statement(db, "UPDATE stok SET alinan_siparis = alinan_siparis + ?2 WHERE id = ?1")
                    .bindAll(l.item, l.quantity - l.delivered)
                    .run();
                gross += a.gross;
                discount += a.discount;
                net += a.net;
                vat += a.vat;
            }
            // The header receives the sums of the line amounts, so the order list and the footer
            // see the same totals the ordering operation would have stored.
            sql::Statement(db, "UPDATE siparis SET tutar_kr = ?2, indirim_tutar_kr = ?3, net_tutar_kr = ?4, "
                               "vergi_kr = ?5 WHERE id = ?1")
                .bindAll(saved.id, gross, discount, net, vat)
                .run();
        });
        return saved;
    }

    template <class... V>
    std::int64_t queryInteger(const std::string& text, const V&... values)
    {
        // The query runs through a reader lease held for this call only. A query that returns no
        // row gives -1 rather than failing, so the miss shows up as a compared value.
        server::Storage::Lease r = storage().reader();
        return r->queryInteger(text, values...).value_or(-1);
    }

    void movement(std::int32_t account, const std::string& date, int type, std::int64_t debit, std::int64_t credit,
                  std::optional<std::int64_t> source = std::nullopt, const std::string& document = "")
    {
        // The due date is set to the movement's date. The same debit and credit are added to the
        // account's totals, keeping those totals equal to the sum of its movements.
        write([&](sql::Database& db) {
            sql::Statement s(db, "INSERT INTO cari_hareket (cari_id, tarih, tur, evrak_no, borc_kr, alacak_kr, kaynak_id, "
                                 "vade, aciklama) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?2, ?8)");
            s.bindAll(account, date, type, document, debit, credit);
            // A missing source stays null, and the statement then shows IDNO 0 for that movement.
            if (source)
                s.bind(7, *source);
            else
                s.bindNull(7);
            // The description becomes "hareket " plus the document, e.g. "hareket F-13", as the
            // statement test expects.
            s.bind(8, "hareket " + document).run();
            sql::Statement(db, "UPDATE cari SET borc_kr = borc_kr + ?2, alacak_kr = alacak_kr + ?3 WHERE id = ?1")
                .bindAll(account, debit, credit)
                .run();
        });
    }

private:
    // Starts each test's basket numbers at 5001 and is advanced once per seeded line.
    std::int64_t nextBasketLine_ = 5001;
};

// ---- Columns ----

std::vector<std::string> orderLineNames(std::initializer_list<std::string_view> without)
{
    // Keeps the order of OrderLineColumns and drops the named columns, giving the expected names
    // for answers that send a subset of the line columns.
    std::vector<std::string> out;
    for (const ColumnDef& c : OrderLineColumns)
        if (std::find(without.begin(), without.end(), c.name) == without.end())
            out.push_back(c.name);
    return out;
}

TEST_F(HistoryOperations, RowSetsHaveTheDocumentedColumnsInOrder)
{
    // One order gives the order operations a row to build from. Invoice 999 and collection 999 are
    // not seeded, so those answers are checked for their columns only.
    const SavedOrder o = order(ids.a1, 1, "2026-01-05T10:15:30.000", {{ids.fren, 2}});
    auto c = login("TEMSILCI");
    TServerMethods1Client proxy(*c);
    struct Case {
        const char* operation;
        std::function<LocalTable&()> call;
        std::vector<std::string> columns;
    };
    const std::vector<Case> cases{
        {"OncekiSiparisler2",
         [&]() -> LocalTable& { return proxy.OncekiSiparisler2(ids.a1); },
         {"CARINO", "IDNO", "TARIH", "KUR", "KURTL", "VERENIDNO", "KARGO", "TESLIM", "VEREN", "CARIKOD", "CARIADI",
          "VERGI", "NETTUTAR", "TUTAR", "DURUM", "KARGOADI", "VERENINNOTU", "ALANNOTU", "SATICINOTU"}},
        {"OncekiSiparisler",
         [&]() -> LocalTable& { return proxy.OncekiSiparisler(ids.a1); },
         {"CARINO", "IDNO", "TARIH", "KUR", "KURTL", "VERENIDNO", "KARGO", "TESLIM", "VEREN", "CARIKOD", "CARIADI",
          "VERGI", "NETTUTAR", "TUTAR", "DURUM", "KARGOADI"}},
        {"Oncekiler",
         [&]() -> LocalTable& { return proxy.Oncekiler(ids.a1); },
         {"IDNO", "TARIH", "DURUM", "KALEMSAYISI", "NETTUTAR", "VERGI", "GENELTOPLAM"}},
        {"SiparisAyrintisi",
         [&]() -> LocalTable& { return proxy.SiparisAyrintisi(ids.a1, static_cast<std::int32_t>(o.id)); },
         orderLineNames({"ILKFIYAT", "STOKHAR_NO", "ELDEKI", "DURUM", "ALINANSIPARIS", "VERILENSIPARIS"})},
        {"TumSiparislerVer",
         [&]() -> LocalTable& { return proxy.TumSiparislerVer(ids.a1, 0); },
         orderLineNames({"CARINO"})},
        {"BakiyelerVer", [&]() -> LocalTable& { return proxy.BakiyelerVer(ids.a1); }, orderLineNames({"CARINO"})},
        {"CariEkstreVer",
         [&]() -> LocalTable& { return proxy.CariEkstreVer(ids.a1); },
         {"CARINO", "TARIH", "TURADI", "EVRAK", "BORC", "ALACAK", "KUR", "BAKIYE", "D", "IDNO", "ACIKLAMA"}},
        {"FaturaGetir",
         [&]() -> LocalTable& { return proxy.FaturaGetir(ids.a1, 999); },
         {"OEMNO", "STOKADI", "FINISHKOD", "MARKA", "MODEL", "ANAGRUP", "BIRIM", "STOKHAR_MIKTAR",
          "STOKHAR_TLBIRIMFIYATI", "STOKHAR_TLTUTAR", "STOKHAR_INDIRIM1", "STOKHAR_INDIRIM2", "KDV",
          "STOKHAR_TOPLAMINDIRIM", "STOKHAR_TOPLAMMASRAF", "STOKHAR_NETTLBIRIMFIYATI", "STOKHAR_NETTLTUTAR", "OZELKOD",
          "BARKOD", "STOKHAR_HAREKETTARIHI", "STOKHAR_HAREKETTIPI2", "EVRAKNO", "STOKHAR_TLVERGI", "IRSALIYEEVRAKNO",
          "STOKHAR_IRSTARIHI", "SATIRACIKLMASI", "STOKHAR_SAAT", "STOKHAR_VADE", "SIPARISEVRAKNO", "SIPARISTARIHI",
          "IRSALIYETIP2", "STOKHAR_INDIRIM3", "STOKHAR_INDIRIM4", "STOKHAR_INDIRIM5", "STOKHAR_INDIRIM6",
          "STOKHAR_INDIRIM7", "STOKHAR_INDIRIM8", "STOKHAR_DOVIZBIRIMFIYATI", "STOKHAR_DOVIZVERGI",
          "STOKHAR_DOVIZTUTAR", "STOKHAR_PARTI", "STOKHAR_BEDEN", "STOKHAR_RENK", "STOKHAR_MASRAF1",
          "STOKHAR_MASRAF2", "STOKHAR_DOVIZTOPLAMINDIRIM", "STOKHAR_DOVIZTOPLAMMASRAF", "STOKHAR_NETDOVIZBIRIMFIYATI",
          "STOKHAR_NETDOVIZTUTAR", "STOKHAR_KURTL", "SATICIADI", "SIPARISTIPI", "IRSALIYETIPINO", "STOKCARIKOD",
          "SUBE_NO", "STOKHAR_CARINO", "KUR_KURSIMGE", "URETICIKODU", "DPKOD", "ENADI", "PKOD", "BELGENO", "IDNO"}},
        {"FaturaAltGetir",
         [&]() -> LocalTable& { return proxy.FaturaAltGetir(999); },
         {"TOPLAM", "TOPLAMINDIRIM", "MATRAH", "KDVTUTAR", "KDVDAHIL"}},
        {"Tahsilat",
         [&]() -> LocalTable& { return proxy.Tahsilat(999); },
         {"Tarih", "Türü", "Cins", "Vade", "Tutar", "Açıklama", "EvrakNo", "Ref", "Saat", "Kur", "KurTL",
          "Döviz Tutar"}},
    };
    // The trace names the operation, so a failing comparison shows which answer had the wrong
    // column list.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.operation);
        EXPECT_EQ(columnNames(k.call()), k.columns);
    }
}

TEST_F(HistoryOperations, OrderLineColumnsHaveTheirTypesAndSizes)
{
    // A single order line is enough here, since only the column definitions are compared, not the
    // values.
    const SavedOrder o = order(ids.a1, 1, "2026-01-05T10:15:30.000", {{ids.fren, 2}});
    auto c = login("TEMSILCI");
    TServerMethods1Client proxy(*c);
    std::vector<ColumnDef> withoutAccount = OrderLineColumns;
    // CARINO is the fourth entry, index 3. TumSiparislerVer and BakiyelerVer must send every other
    // column with the same type and size. SiparisAyrintisi must stop before the last six, which
    // leaves 51 of the 57.
    withoutAccount.erase(withoutAccount.begin() + 3); // CARINO
    EXPECT_EQ(proxy.TumSiparislerVer(ids.a1, 0).columns(), withoutAccount);
    EXPECT_EQ(proxy.BakiyelerVer(ids.a1).columns(), withoutAccount);
    EXPECT_EQ(proxy.SiparisAyrintisi(ids.a1, static_cast<std::int32_t>(o.id)).columns(),
              std::vector<ColumnDef>(OrderLineColumns.begin(), OrderLineColumns.end() - 6));
}

// ---- Order lines ----

TEST_F(HistoryOperations, OrderLinesCarryAmountsAndTheOpenBalance)
{
    // The three lines cover nothing delivered, part delivered and all delivered. The third also
    // uses 850.00 with a 25.5 % discount to exercise rounding.
    const SavedOrder o = order(ids.a1, 6, "2026-01-05T10:15:30.000",
                               {{ids.fren, 5, 0, 10000, 1000, "ön taraf"}, {ids.filtre, 5, 2, 4550, 0, ""},
                                {ids.amortisor, 5, 5, 85000, 2550, ""}});
    auto c = login("TEMSILCI");
    TServerMethods1Client proxy(*c);
    const LocalTable& t = proxy.SiparisAyrintisi(ids.a1, static_cast<std::int32_t>(o.id));
    ASSERT_EQ(t.rowCount(), 3u);

    // KALAN = MIKTAR − TESLIMEDILEN, line by line in position order.
    struct Balance {
        double ordered, delivered, open;
    };
    // Each entry is ordered, delivered, open, e.g. 5 − 2 = 3 for the second line.
    const Balance balances[] = {{5, 0, 5}, {5, 2, 3}, {5, 5, 0}};
    for (std::size_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(num(t, row, "MIKTAR"), balances[row].ordered);
        EXPECT_EQ(num(t, row, "TESLIMEDILEN"), balances[row].delivered);
        EXPECT_EQ(num(t, row, "KALAN"), balances[row].open);
        // SIRANO is the basket number order() assigned, not the 1-based position, while IDNO and
        // SIPARISNO both carry the order id.
        EXPECT_EQ(num(t, row, "SIRANO"), static_cast<double>(o.basketLines[row]));
        EXPECT_EQ(num(t, row, "IDNO"), static_cast<double>(o.id));
        EXPECT_EQ(num(t, row, "SIPARISNO"), static_cast<double>(o.id));
    }

    // 5 × 100.00 with 10 % and 18 % VAT; the note replaces the description.
    EXPECT_EQ(dateTimeOf(t, 0, "VERILISTARIHI"), "2026-01-05T10:15:30.000");
    EXPECT_EQ(dateOf(t, 0, "TARIH"), "2026-01-02");
    EXPECT_EQ(str(t, 0, "SAAT"), "10:15:30");
    // The order is in state 6, which order() gives a sevk_tarihi, and its lines report AKTAR 1.
    EXPECT_EQ(num(t, 0, "AKTAR"), 1);
    EXPECT_EQ(num(t, 0, "CARINO"), ids.a1);
    EXPECT_EQ(num(t, 0, "STOKNO"), static_cast<double>(ids.fren));
    EXPECT_EQ(num(t, 0, "STOK_STOKNO"), static_cast<double>(ids.fren));
    EXPECT_EQ(str(t, 0, "BARKOD"), "ZLV-100001");
    EXPECT_EQ(str(t, 0, "STOKADI"), "ÖN FREN BALATASI DOBLO 1.3 MULTIJET");
    // The first line has a note, so ACIKLAMA shows it. The second has none and shows its item name
    // instead.
    EXPECT_EQ(str(t, 0, "ACIKLAMA"), "ön taraf");
    EXPECT_EQ(str(t, 1, "ACIKLAMA"), "YAĞ FİLTRESİ CLIO IV 1.5 DCI");
    EXPECT_EQ(num(t, 0, "BIRIMFIYAT"), 100);
    EXPECT_EQ(num(t, 0, "TUTAR"), 500);
    EXPECT_EQ(num(t, 0, "INDIRIMORANI1"), 10);
    EXPECT_EQ(num(t, 0, "INDIRIMORANI2"), 0);
    EXPECT_EQ(num(t, 0, "INDIRIMORANI3"), 0);
    // 10 % of 500.00 is 50.00, leaving 450.00 net, 90.00 a unit and 81.00 VAT at 18 %.
    EXPECT_EQ(num(t, 0, "INDIRIMTUTAR"), 50);
    EXPECT_EQ(num(t, 0, "NETBIRIMFIYAT"), 90);
    EXPECT_EQ(num(t, 0, "KDV"), 18);
    EXPECT_EQ(num(t, 0, "VERGITUTARI"), 81);
    EXPECT_EQ(num(t, 0, "NETTUTAR"), 450);
    EXPECT_EQ(str(t, 0, "KUR"), "TL");
    EXPECT_EQ(num(t, 0, "KURTL"), 1);
    // The giver, delivery type, cargo type and station are the fixed values order() writes for
    // every order.
    EXPECT_EQ(num(t, 0, "VERENIDNO"), static_cast<double>(ids.bayi));
    EXPECT_EQ(str(t, 0, "VEREN"), "BAYI");
    EXPECT_EQ(num(t, 0, "TESLIMID"), 2);
    EXPECT_EQ(num(t, 0, "KARGOID"), 1);
    EXPECT_EQ(num(t, 0, "VERENSIRANO"), 7);
    EXPECT_EQ(str(t, 0, "TESLIM"), "Kargo ile Gönderilsin");
    EXPECT_EQ(str(t, 0, "KARGO"), "Kargo");
    EXPECT_EQ(str(t, 0, "CARIKOD"), "120.01.0001");
    EXPECT_EQ(str(t, 0, "CARIADI"), "Yıldırım Oto Yedek Parça Ltd. Şti.");
    // The item fields are read from the stock record of ids.fren, joined in by the operation.
    EXPECT_EQ(str(t, 0, "OEMNO"), "0 986-452.041");
    EXPECT_EQ(str(t, 0, "OEM1"), "7736.1234");
    EXPECT_EQ(str(t, 0, "OEM2"), "51234-AB");
    EXPECT_EQ(str(t, 0, "OEM3"), "");
    EXPECT_EQ(str(t, 0, "MARKA"), "TORKAN");
    EXPECT_EQ(str(t, 0, "MODEL"), "DOBLO 2010-2015");
    EXPECT_EQ(str(t, 0, "ANAGRUP"), "FREN SİSTEMİ");
    // 25.5 % of 850.00 rounds half away from zero: 216.75 off, 633.25 net. The VAT is charged per unit,
    // as the item dialog's total is: 18 % of 633.25 is 113.985, 113.99, five times 569.95.
    EXPECT_EQ(num(t, 2, "INDIRIMORANI1"), 25.5);
    EXPECT_EQ(num(t, 2, "NETBIRIMFIYAT"), 633.25);
    EXPECT_EQ(num(t, 2, "VERGITUTARI"), 569.95);
}

TEST_F(HistoryOperations, ExactQuantitiesAndSellerNotesAreForRepresentativesOnly)
{
    // The order reserves 4 of ids.fren and orders 1 of ids.amortisor. Each login then reads the
    // same lines, so only the role differs between cases.
    const SavedOrder o = order(ids.a1, 2, "2026-01-05T10:15:30.000", {{ids.fren, 4}, {ids.amortisor, 1}});
    struct Case {
        const char* user;
        double onHand, onOrders, onTheWay;
        std::string sellerNote;
    };
    // Representatives and the manager see the stock figures and the seller note. Dealers and their
    // staff get zeros and an empty note.
    for (const Case& k : {Case{"TEMSILCI", 50, 4, 5, "Özel fiyat"}, Case{"MUDUR", 50, 4, 5, "Özel fiyat"},
                          Case{"BAYI", 0, 0, 0, ""}, Case{"PERSONEL", 0, 0, 0, ""}}) {
        SCOPED_TRACE(k.user);
        auto c = login(k.user);
        TServerMethods1Client proxy(*c);
        const LocalTable& t = proxy.TumSiparislerVer(ids.a1, 0);
        ASSERT_EQ(t.rowCount(), 2u);
        // The 4 on orders equals this order's reservation of ids.fren, written by order().
        EXPECT_EQ(num(t, 0, "ELDEKI"), k.onHand);
        EXPECT_EQ(num(t, 0, "ALINANSIPARIS"), k.onOrders);
        EXPECT_EQ(num(t, 1, "VERILENSIPARIS"), k.onTheWay);
        // The state is everybody's: 50 on hand, 4 on order → in stock; the shock absorber is on the way.
        EXPECT_EQ(num(t, 0, "DURUM"), 1);
        EXPECT_EQ(num(t, 1, "DURUM"), 3);
        EXPECT_EQ(str(proxy.OncekiSiparisler2(ids.a1), 0, "SATICINOTU"), k.sellerNote);
        // The footer is asked for with account 0 and the order id, and the seller note must still
        // be hidden from dealers.
        const TSiparisDipAyrinti* footer = proxy.SiparisAytintisiDip(0, static_cast<std::int32_t>(o.id));
        ASSERT_TRUE(footer);
        EXPECT_EQ(footer->SaticiNotu(), k.sellerNote);
    }
}

TEST_F(HistoryOperations, BalancesAreTheOpenLinesOfOpenOrdersOldestFirst)
{
    struct Case {
        int state;
        const char* savedAt;
        Line line;
        bool listed;
    };
    // Only orders in states 6 and 1 with something still open must be listed. Each remaining case
    // excludes a line for one reason: nothing open, completed, or cancelled.
    const std::vector<Case> cases{
        {6, "2026-01-03T08:00:00.000", {ids.fren, 5, 2}, true},
        {1, "2026-01-02T08:00:00.000", {ids.filtre, 3, 0}, true},
        {5, "2026-01-04T08:00:00.000", {ids.fren, 2, 2}, false}, // nothing open
        {7, "2026-01-01T08:00:00.000", {ids.fren, 4, 1}, false}, // completed
        {8, "2026-01-01T09:00:00.000", {ids.fren, 4, 0}, false}, // cancelled
    };
    // Collects the line ids of the expected rows in case order, so listed[0] is the state-6 line
    // and listed[1] the state-1 line.
    std::vector<std::int64_t> listed;
    for (const Case& k : cases) {
        const SavedOrder o = order(ids.a1, k.state, k.savedAt, {k.line});
        if (k.listed)
            listed.push_back(o.lines[0]);
    }
    // An open order of another account must not leak into the answer for ids.a1.
    order(ids.a2, 1, "2026-01-01T08:00:00.000", {{ids.fren, 9}}); // another account

    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    const LocalTable& t = proxy.BakiyelerVer(ids.a1);
    ASSERT_EQ(t.rowCount(), 2u);
    // Rows follow savedAt, oldest first: the state-1 order saved on 2026-01-02 comes before the
    // state-6 one saved on 2026-01-03, so row 0 is listed[1].
    EXPECT_EQ(num(t, 0, "STOKHAR_NO"), static_cast<double>(listed[1])) << "the older order first";
    EXPECT_EQ(num(t, 0, "KALAN"), 3);
    EXPECT_EQ(num(t, 1, "STOKHAR_NO"), static_cast<double>(listed[0]));
    EXPECT_EQ(num(t, 1, "KALAN"), 3);
    // The state-6 line, whose order has a sevk_tarihi, shows AKTAR 1, and the state-1 line shows
    // 0.
    EXPECT_EQ(num(t, 1, "AKTAR"), 1);
    EXPECT_EQ(num(t, 0, "AKTAR"), 0);
    // ILKFIYAT is the first price order() stored alongside the current price.
    EXPECT_EQ(num(t, 1, "ILKFIYAT"), 100);
    // TumSiparislerVer, unlike BakiyelerVer, returns all five lines of ids.a1 whatever their state
    // or open balance.
    EXPECT_EQ(proxy.TumSiparislerVer(ids.a1, 0).rowCount(), cases.size()) << "every order, every state";

    // Account 0 means no account was chosen and is refused with EInvalidArguments.
    const auto [kind, text] = failure([&] { proxy.BakiyelerVer(0); });
    EXPECT_EQ(kind, "EInvalidArguments");
    EXPECT_EQ(text, "Cari seçilmedi.");
}

TEST_F(HistoryOperations, OrderMovementsForOneItemOrAllNewestFirst)
{
    // Two orders with two lines each. The lines are given in different item order so that position
    // order and order date can be told apart.
    const SavedOrder older = order(ids.a1, 7, "2025-12-01T08:00:00.000", {{ids.fren, 1}, {ids.filtre, 2}});
    const SavedOrder newer = order(ids.a1, 1, "2026-01-10T08:00:00.000", {{ids.filtre, 3}, {ids.fren, 4}});
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);

    const LocalTable& all = proxy.TumSiparislerVer(ids.a1, 0);
    ASSERT_EQ(all.rowCount(), 4u);
    // Orders go newest first and lines keep their position within each order: newer[0], newer[1],
    // older[0], older[1].
    const std::int64_t expected[] = {newer.lines[0], newer.lines[1], older.lines[0], older.lines[1]};
    for (std::size_t row = 0; row < 4; ++row)
        EXPECT_EQ(num(all, row, "STOKHAR_NO"), static_cast<double>(expected[row])) << row;

    // Filtering by item keeps the newest-first order: 3 from the newer order, then 2 from the
    // older one.
    const LocalTable& one = proxy.TumSiparislerVer(ids.a1, static_cast<std::int32_t>(ids.filtre));
    ASSERT_EQ(one.rowCount(), 2u);
    EXPECT_EQ(num(one, 0, "MIKTAR"), 3);
    EXPECT_EQ(num(one, 1, "MIKTAR"), 2);

    // Item 0 lists every line, but a negative item is refused and the argument is named in the
    // message.
    const auto [kind, text] = failure([&] { proxy.TumSiparislerVer(ids.a1, -1); });
    EXPECT_EQ(kind, "EInvalidArguments");
    EXPECT_EQ(text, "Geçersiz değer: stokno");
}

// ---- Orders and their footer ----

TEST_F(HistoryOperations, OrderListSumsTheLinesNewestFirst)
{
    // The second line costs 45.50 with no discount, so the totals mix discounted and undiscounted
    // lines.
    order(ids.a1, 3, "2026-01-05T10:15:30.000", {{ids.fren, 5}, {ids.filtre, 2, 0, 4550, 0}});
    const SavedOrder newest = order(ids.a1, 8, "2026-01-06T11:00:00.000", {{ids.amortisor, 1, 0, 85000, 0}});
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    const LocalTable& t = proxy.OncekiSiparisler2(ids.a1);
    ASSERT_EQ(t.rowCount(), 2u);
    EXPECT_EQ(num(t, 0, "IDNO"), static_cast<double>(newest.id));
    // State 8 reads "İptal Edildi" and state 3 reads "Onaylandı", and the newest order is listed
    // first.
    EXPECT_EQ(str(t, 0, "DURUM"), "İptal Edildi");
    EXPECT_EQ(str(t, 1, "DURUM"), "Onaylandı");
    // The order's TARIH is the full save time with milliseconds, not only the date.
    EXPECT_EQ(dateTimeOf(t, 1, "TARIH"), "2026-01-05T10:15:30.000");
    // 5 × 100.00 at 10 % and 2 × 45.50: before discount 591.00, net 541.00, VAT 97.38.
    EXPECT_EQ(num(t, 1, "TUTAR"), 591);
    EXPECT_EQ(num(t, 1, "NETTUTAR"), 541);
    EXPECT_EQ(num(t, 1, "VERGI"), 97.38);
    EXPECT_EQ(str(t, 1, "KUR"), "TL");
    EXPECT_EQ(num(t, 1, "KURTL"), 1);
    EXPECT_EQ(num(t, 1, "CARINO"), ids.a1);
    EXPECT_EQ(num(t, 1, "VERENIDNO"), static_cast<double>(ids.bayi));
    EXPECT_EQ(str(t, 1, "VEREN"), "BAYI");
    EXPECT_EQ(str(t, 1, "KARGO"), "Kargo");
    EXPECT_EQ(str(t, 1, "TESLIM"), "Kargo ile Gönderilsin");
    // KARGOADI is the cargo firm, while KARGO is the cargo type.
    EXPECT_EQ(str(t, 1, "KARGOADI"), "Anka Kargo");
    EXPECT_EQ(str(t, 1, "VERENINNOTU"), "Acil lütfen");
    EXPECT_EQ(str(t, 1, "ALANNOTU"), "Hazırlanıyor");
    EXPECT_EQ(str(t, 1, "CARIKOD"), "120.01.0001");

    // Asked with the right account, the footer shows the order's fixed notes, state name, giver
    // and delivery names.
    const TSiparisDipAyrinti* f = proxy.SiparisAytintisiDip(ids.a1, static_cast<std::int32_t>(newest.id));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->SizinMesaj(), "Acil lütfen");
    EXPECT_EQ(f->Durumu(), "İptal Edildi");
    EXPECT_EQ(f->Veren(), "BAYI");
    EXPECT_EQ(f->Kargo(), "Anka Kargo");
    EXPECT_EQ(f->BizimMesaj(), "Hazırlanıyor");
    EXPECT_EQ(f->TeslimCinsi(), "Kargo ile Gönderilsin");
    EXPECT_EQ(f->KargoCinsi(), "Kargo");
    // An unknown order gives a null footer rather than an error.
    EXPECT_EQ(proxy.SiparisAytintisiDip(0, 99999), nullptr) << "an unknown order";
}

TEST_F(HistoryOperations, RecentOrdersCoverNinetyDays)
{
    // The recent list covers ninety days: an order 89 days back must appear and one 91 days back
    // must not.
    const SavedOrder recent =
        order(ids.a1, 2, daysFromToday(-89) + "T12:00:00.000", {{ids.fren, 5}, {ids.filtre, 1, 0, 4550}});
    order(ids.a1, 7, daysFromToday(-91) + "T12:00:00.000", {{ids.fren, 1}});
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    const LocalTable& t = proxy.Oncekiler(ids.a1);
    ASSERT_EQ(t.rowCount(), 1u);
    EXPECT_EQ(num(t, 0, "IDNO"), static_cast<double>(recent.id));
    // State 2 reads "Görüldü" in the recent list.
    EXPECT_EQ(str(t, 0, "DURUM"), "Görüldü");
    // KALEMSAYISI counts the order's lines, 2 here.
    EXPECT_EQ(num(t, 0, "KALEMSAYISI"), 2);
    // 450.00 + 40.95 net, 81.00 + 7.37 VAT.
    EXPECT_EQ(num(t, 0, "NETTUTAR"), 490.95);
    EXPECT_EQ(num(t, 0, "VERGI"), 88.37);
    // GENELTOPLAM is net plus VAT: 490.95 + 88.37 = 579.32. The filter line is 45.50 at the
    // default 10 %, so 40.95 net and 7.37 VAT.
    EXPECT_EQ(num(t, 0, "GENELTOPLAM"), 579.32);
}

TEST_F(HistoryOperations, OrdersOfOtherAccountsAreRefused)
{
    // BAYI may see ids.a1 but not ids.a3, BAYI3 the reverse, and TEMSILCI does not serve ids.a3,
    // as the cases below require.
    const SavedOrder mine = order(ids.a1, 1, "2026-01-05T10:15:30.000", {{ids.fren, 1}});
    const SavedOrder theirs = order(ids.a3, 1, "2026-01-05T10:15:30.000", {{ids.fren, 1}});
    const auto mineId = static_cast<std::int32_t>(mine.id);
    const auto theirsId = static_cast<std::int32_t>(theirs.id);
    // Refusals by account name the account asked for, while refusals of a record reached by its id
    // use the fixed record message.
    const std::string notMine = "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a3);
    const std::string record = "Bu kayıt için yetkiniz yok.";
    struct Case {
        const char* name;
        const char* user;
        std::function<void(TServerMethods1Client&)> call;
        std::string kind, text;
    };
    const std::string denied = "EAccessDenied";
    // Asking by a foreign account fails on the account. Naming one's own account with a foreign
    // order fails on the record, and so does MUDUR naming ids.a3 for an order of ids.a1.
    const std::vector<Case> cases{
        {"detail of another account", "BAYI", [&](auto& p) { p.SiparisAyrintisi(ids.a3, theirsId); }, denied, notMine},
        {"own account, another's order", "BAYI", [&](auto& p) { p.SiparisAyrintisi(ids.a1, theirsId); }, denied, record},
        {"footer of another's order", "BAYI", [&](auto& p) { p.SiparisAytintisiDip(0, theirsId); }, denied, record},
        {"footer named with the wrong account", "MUDUR", [&](auto& p) { p.SiparisAytintisiDip(ids.a3, mineId); },
         denied, record},
        {"list of another account", "BAYI", [&](auto& p) { p.OncekiSiparisler2(ids.a3); }, denied, notMine},
        {"balances of an account not served", "TEMSILCI", [&](auto& p) { p.BakiyelerVer(ids.a3); }, denied, notMine},
        {"footer of an account not served", "TEMSILCI", [&](auto& p) { p.SiparisAytintisiDip(0, theirsId); }, denied,
         record},
        {"movements of another account", "BAYI3", [&](auto& p) { p.TumSiparislerVer(ids.a1, 0); }, denied,
         "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a1)},
        {"statement of another account", "BAYI", [&](auto& p) { p.CariEkstreVer(ids.a3); }, denied, notMine},
        {"no account", "BAYI", [&](auto& p) { p.OncekiSiparisler2(0); }, "EInvalidArguments", "Cari seçilmedi."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = login(k.user);
        TServerMethods1Client proxy(*c);
        // The call must throw RemoteError. A call that succeeds would give an empty class and "no
        // error", failing both checks.
        const auto [kind, text] = failure([&] { k.call(proxy); });
        EXPECT_EQ(kind, k.kind);
        EXPECT_EQ(text, k.text);
    }

    auto c = login("MUDUR");
    TServerMethods1Client proxy(*c);
    // The manager passes the account checks, so the other account's single line comes back.
    EXPECT_EQ(proxy.SiparisAyrintisi(ids.a3, theirsId).rowCount(), 1u) << "the manager works for every account";
    EXPECT_EQ(proxy.SiparisAyrintisi(ids.a3, 99999).rowCount(), 0u) << "an unknown order has no lines";
    // Even with no rows the answer keeps its 51 columns, all of OrderLineColumns except the last
    // six.
    EXPECT_EQ(proxy.SiparisAyrintisi(ids.a3, 99999).columnCount(), 51u);
}

// ---- Balance changes ----

TEST_F(HistoryOperations, DeletingABalanceClosesTheLineAndCompletesTheOrder)
{
    const SavedOrder o = order(ids.a1, 6, "2026-01-05T10:15:30.000", {{ids.fren, 5, 2}, {ids.filtre, 2, 2, 4550, 0}});
    EXPECT_EQ(queryInteger("SELECT alinan_siparis FROM stok WHERE id = ?1", ids.fren), 3);
    auto c = login("TEMSILCI");
    TServerMethods1Client proxy(*c);
    // After the identity come the item, basket number and line id, then the ordered quantity 5 and
    // the open balance 3 as the client showed them, then the barcode. An answer of 1 means the
    // change was made.
    EXPECT_EQ(proxy.BakiyeDuzenle(forAccount(ids.a1), static_cast<std::int32_t>(ids.fren),
                                  static_cast<std::int32_t>(o.basketLines[0]), static_cast<std::int32_t>(o.lines[0]), 5,
                                  3, "ZLV-100001"),
              1);

    const LocalTable& lines = proxy.TumSiparislerVer(ids.a1, 0);
    ASSERT_EQ(lines.rowCount(), 2u);
    // Deleting the balance lowers the quantity to what was delivered, 2, and the amounts are
    // recomputed: 2 × 100 = 200 gross, 180 net, 32.40 VAT.
    EXPECT_EQ(num(lines, 0, "MIKTAR"), 2);
    EXPECT_EQ(num(lines, 0, "KALAN"), 0);
    EXPECT_EQ(num(lines, 0, "TUTAR"), 200) << "the amounts follow the quantity";
    EXPECT_EQ(num(lines, 0, "NETTUTAR"), 180);
    EXPECT_EQ(num(lines, 0, "VERGITUTARI"), 32.4);
    EXPECT_EQ(proxy.BakiyelerVer(ids.a1).rowCount(), 0u);
    // The 3 reserved units are released, bringing the item's alinan_siparis back to 0.
    EXPECT_EQ(queryInteger("SELECT alinan_siparis FROM stok WHERE id = ?1", ids.fren), 0);
    // With no open balance left in any line, the order moves to state 7.
    EXPECT_EQ(queryInteger("SELECT durum FROM siparis WHERE id = ?1", o.id), 7) << "no open balance left";
    // The header is re-summed from both lines: 180.00 + 91.00 net, 32.40 + 16.38 VAT, all in
    // kuruş.
    EXPECT_EQ(queryInteger("SELECT net_tutar_kr FROM siparis WHERE id = ?1", o.id), 18000 + 9100);
    EXPECT_EQ(queryInteger("SELECT vergi_kr FROM siparis WHERE id = ?1", o.id), 3240 + 1638);
    // The audit row records the old and new quantity, the unchanged price in kuruş and the acting
    // representative.
    EXPECT_EQ(queryInteger("SELECT COUNT(*) FROM bakiye_islem WHERE siparis_satir_id = ?1 AND islem = 'SIL' "
                           "AND eski_miktar = 5 AND yeni_miktar = 2 AND eski_fiyat_kr = 10000 AND yeni_fiyat_kr = 10000 "
                           "AND kullanici_id = ?2",
                           o.lines[0], ids.temsilci),
              1);
}

TEST_F(HistoryOperations, DeletingEveryBalanceOfAnUndispatchedOrderCancelsIt)
{
    // State 3 with nothing delivered: removing every line leaves an order with nothing to send.
    const SavedOrder o = order(ids.a1, 3, "2026-01-05T10:15:30.000", {{ids.fren, 5}, {ids.filtre, 2}});
    auto c = login("MUDUR");
    TServerMethods1Client proxy(*c);
    // Quantity and balance are the same number, which holds for lines with nothing delivered. Item
    // 0 is accepted here, so the item is not compared.
    const auto remove = [&](std::size_t i, double quantity) {
        return proxy.BakiyeDuzenle(nullptr, 0, static_cast<std::int32_t>(o.basketLines[i]),
                                   static_cast<std::int32_t>(o.lines[i]), quantity, quantity, "");
    };
    EXPECT_EQ(remove(0, 5), 1);
    // While one line remains open, the state is kept.
    EXPECT_EQ(queryInteger("SELECT durum FROM siparis WHERE id = ?1", o.id), 3) << "one line is still open";
    EXPECT_EQ(remove(1, 2), 1);
    // With every line removed and nothing delivered, the order becomes state 8, the state the
    // order list names "İptal Edildi", and its totals drop to zero.
    EXPECT_EQ(queryInteger("SELECT durum FROM siparis WHERE id = ?1", o.id), 8);
    EXPECT_EQ(queryInteger("SELECT tutar_kr FROM siparis WHERE id = ?1", o.id), 0);
}

TEST_F(HistoryOperations, SettingABalanceChangesTheOrderedQuantity)
{
    const SavedOrder o = order(ids.a1, 4, "2026-01-05T10:15:30.000", {{ids.fren, 5, 2}});
    auto c = login("TEMSILCI");
    TServerMethods1Client proxy(*c);
    // For BakiyeDegistir both numbers are the new open balance, 7. The ordered quantity becomes
    // delivered plus that: 2 + 7 = 9.
    EXPECT_EQ(proxy.BakiyeDegistir(nullptr, static_cast<std::int32_t>(ids.fren),
                                   static_cast<std::int32_t>(o.basketLines[0]), static_cast<std::int32_t>(o.lines[0]), 7,
                                   7, "ZLV-100001"),
              1);
    const LocalTable& t = proxy.BakiyelerVer(ids.a1);
    ASSERT_EQ(t.rowCount(), 1u);
    EXPECT_EQ(num(t, 0, "MIKTAR"), 9);
    EXPECT_EQ(num(t, 0, "TESLIMEDILEN"), 2);
    EXPECT_EQ(num(t, 0, "KALAN"), 7);
    EXPECT_EQ(num(t, 0, "BIRIMFIYAT"), 100) << "the price stays";
    // Net is 9 × 90.00 = 810.00, the gross 900.00 is stored as 90000 kuruş, and the reservation
    // becomes the new open 7.
    EXPECT_EQ(num(t, 0, "NETTUTAR"), 810);
    EXPECT_EQ(queryInteger("SELECT alinan_siparis FROM stok WHERE id = ?1", ids.fren), 7);
    EXPECT_EQ(queryInteger("SELECT tutar_kr FROM siparis WHERE id = ?1", o.id), 90000);
    // The order keeps state 4, since it still has an open balance.
    EXPECT_EQ(queryInteger("SELECT durum FROM siparis WHERE id = ?1", o.id), 4);
    EXPECT_EQ(queryInteger("SELECT COUNT(*) FROM bakiye_islem WHERE siparis_satir_id = ?1 AND islem = 'MIKTAR' "
                           "AND eski_miktar = 5 AND yeni_miktar = 9",
                           o.lines[0]),
              1);
}

TEST_F(HistoryOperations, DealersLowerOrDeleteTheOpenBalancesOfTheirOwnAccount)
{
    // Lowering is allowed to both dealer roles on their own account, but raising is not, as the
    // permission test below checks.
    const SavedOrder o = order(ids.a1, 3, "2026-01-05T10:15:30.000", {{ids.fren, 5}, {ids.filtre, 2}});
    for (const char* user : {"BAYI", "PERSONEL"}) {
        SCOPED_TRACE(user);
        auto c = login(user);
        TServerMethods1Client proxy(*c);
        const double open = num(proxy.BakiyelerVer(ids.a1), 0, "KALAN");
        // Lowered by one, the open balance stays; raising it back is for representatives (see below).
        EXPECT_EQ(proxy.BakiyeDegistir(nullptr, 0, static_cast<std::int32_t>(o.basketLines[0]),
                                       static_cast<std::int32_t>(o.lines[0]), open - 1, open - 1, ""),
                  1);
        EXPECT_EQ(num(proxy.BakiyelerVer(ids.a1), 0, "KALAN"), open - 1);
    }
    auto bayi = login("BAYI");
    TServerMethods1Client proxy(*bayi);
    EXPECT_EQ(proxy.BakiyeDuzenle(nullptr, 0, static_cast<std::int32_t>(o.basketLines[1]),
                                  static_cast<std::int32_t>(o.lines[1]), 2, 2, ""),
              1);
    const LocalTable& left = proxy.BakiyelerVer(ids.a1);
    ASSERT_EQ(left.rowCount(), 1u);
    EXPECT_EQ(num(left, 0, "KALAN"), 3);
}

TEST_F(HistoryOperations, PriceChangesRecomputeTheLineAndKeepTheFirstPrice)
{
    const SavedOrder o = order(ids.a1, 2, "2026-01-05T10:15:30.000", {{ids.fren, 4, 1}});
    auto c = login("MUDUR");
    TServerMethods1Client proxy(*c);
    // Quantity and balance both carry the ordered quantity 4, not the open 3. The new price is
    // 80.50 with a 12.5 % discount.
    EXPECT_EQ(proxy.BakiyeFiyatDegistir(nullptr, 0, static_cast<std::int32_t>(o.basketLines[0]),
                                        static_cast<std::int32_t>(o.lines[0]), 4, 4, "ZLV-100001", 80.5, 12.5),
              1);
    const LocalTable& t = proxy.BakiyelerVer(ids.a1);
    ASSERT_EQ(t.rowCount(), 1u);
    EXPECT_EQ(num(t, 0, "MIKTAR"), 4);
    EXPECT_EQ(num(t, 0, "KALAN"), 3);
    EXPECT_EQ(num(t, 0, "BIRIMFIYAT"), 80.5);
    EXPECT_EQ(num(t, 0, "INDIRIMORANI1"), 12.5);
    // ILKFIYAT keeps the first price, 100, while BIRIMFIYAT takes the new one.
    EXPECT_EQ(num(t, 0, "ILKFIYAT"), 100);
    // 80.50 − 12.5 % = 70.44 (10.0625 rounds to 10.06); 4 × 70.44 = 281.76, VAT 50.72.
    EXPECT_EQ(num(t, 0, "NETBIRIMFIYAT"), 70.44);
    // Gross is 4 × 80.50 = 322.00, and the discount is 4 × 10.06 = 40.24, the per-unit discount
    // rounded first.
    EXPECT_EQ(num(t, 0, "TUTAR"), 322);
    EXPECT_EQ(num(t, 0, "INDIRIMTUTAR"), 40.24);
    EXPECT_EQ(num(t, 0, "NETTUTAR"), 281.76);
    // VAT is charged per unit: 18 % of 70.44 is 12.6792, rounded to 12.68, and four times that is
    // 50.72.
    EXPECT_EQ(num(t, 0, "VERGITUTARI"), 50.72);
    // A price change leaves the reservation at the open 4 − 1 = 3.
    EXPECT_EQ(queryInteger("SELECT alinan_siparis FROM stok WHERE id = ?1", ids.fren), 3) << "quantities unchanged";
    // The audit row keeps prices in kuruş and rates in hundredths of a percent: 10000 → 8050 and
    // 1000 → 1250.
    EXPECT_EQ(queryInteger("SELECT COUNT(*) FROM bakiye_islem WHERE siparis_satir_id = ?1 AND islem = 'FIYAT' "
                           "AND eski_fiyat_kr = 10000 AND yeni_fiyat_kr = 8050 AND eski_indirim = 1000 "
                           "AND yeni_indirim = 1250",
                           o.lines[0]),
              1);
}

TEST_F(HistoryOperations, BalanceChangesOfAnOutdatedWindowChangeNothing)
{
    // Each case below describes a window whose view no longer matches the stored line, or a line
    // that can no longer change. All must answer 0 and leave no trace.
    const SavedOrder o = order(ids.a1, 6, "2026-01-05T10:15:30.000", {{ids.fren, 5, 2}, {ids.filtre, 2, 2}});
    // A completed order in state 7 with a line that still shows 3 open.
    const SavedOrder done = order(ids.a1, 7, "2026-01-05T10:15:30.000", {{ids.fren, 5, 2}});
    const auto fren = static_cast<std::int32_t>(ids.fren);
    const auto filtre = static_cast<std::int32_t>(ids.filtre);
    const auto basket = static_cast<std::int32_t>(o.basketLines[0]);
    const auto line = static_cast<std::int32_t>(o.lines[0]);
    const auto closedBasket = static_cast<std::int32_t>(o.basketLines[1]);
    // The second line of o is fully delivered (2 of 2), so it has no balance left to delete.
    const auto closedLine = static_cast<std::int32_t>(o.lines[1]);
    const auto doneBasket = static_cast<std::int32_t>(done.basketLines[0]);
    const auto doneLine = static_cast<std::int32_t>(done.lines[0]);
    enum Change { Delete, Set, Price };
    struct Case {
        const char* name;
        Change change;
        std::int32_t item, basketLine, line;
        // Adet is the quantity and bakiye the balance, as the client window would send them for
        // the operation being called.
        double adet, bakiye;
    };
    // The line is 5 ordered, 2 delivered, 3 open.
    const std::vector<Case> cases{
        {"delete: another item", Delete, filtre, basket, line, 5, 3},
        {"delete: another basket line", Delete, fren, basket + 1, line, 5, 3},
        {"delete: quantity changed", Delete, fren, basket, line, 6, 3},
        {"delete: balance changed", Delete, fren, basket, line, 5, 2},
        {"delete: line already closed", Delete, 0, closedBasket, closedLine, 2, 0},
        {"delete: order completed", Delete, 0, doneBasket, doneLine, 5, 3},
        {"delete: unknown line", Delete, 0, basket, 99999, 5, 3},
        {"set: another item", Set, filtre, basket, line, 1, 1},
        {"set: another basket line", Set, fren, basket + 1, line, 1, 1},
        {"set: order completed", Set, 0, doneBasket, doneLine, 1, 1},
        {"price: quantity changed", Price, 0, basket, line, 4, 4},
        {"price: balance sent instead of quantity", Price, 0, basket, line, 5, 3},
    };
    // MUDUR may make every kind of change, so any refusal here comes from the stale data, not from
    // permissions.
    auto c = login("MUDUR");
    TServerMethods1Client proxy(*c);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::int32_t answer = -1;
        switch (k.change) {
        case Delete: answer = proxy.BakiyeDuzenle(nullptr, k.item, k.basketLine, k.line, k.adet, k.bakiye, ""); break;
        case Set: answer = proxy.BakiyeDegistir(nullptr, k.item, k.basketLine, k.line, k.adet, k.bakiye, ""); break;
        case Price:
            // The new price 50 with rate 0 would be valid on its own, so only the stale arguments
            // can stop it.
            answer = proxy.BakiyeFiyatDegistir(nullptr, k.item, k.basketLine, k.line, k.adet, k.bakiye, "", 50, 0);
            break;
        }
        // Stale requests answer 0 rather than throwing.
        EXPECT_EQ(answer, 0);
    }
    EXPECT_EQ(queryInteger("SELECT COUNT(*) FROM bakiye_islem"), 0);
    // Quantity and price are packed into one number: 5 × 100000 + 10000 = 510000, which shows that
    // neither changed.
    EXPECT_EQ(queryInteger("SELECT miktar * 100000 + birim_fiyat_kr FROM siparis_satir WHERE id = ?1", o.lines[0]),
              510000);
    // The order's state stays 6, so no completion was triggered.
    EXPECT_EQ(queryInteger("SELECT durum FROM siparis WHERE id = ?1", o.id), 6);
}

TEST_F(HistoryOperations, BalanceChangesCheckWhoAndWhat)
{
    const SavedOrder o = order(ids.a1, 1, "2026-01-05T10:15:30.000", {{ids.fren, 5}});
    const SavedOrder other = order(ids.a3, 1, "2026-01-05T10:15:30.000", {{ids.fren, 5}});
    const auto basket = static_cast<std::int32_t>(o.basketLines[0]);
    const auto line = static_cast<std::int32_t>(o.lines[0]);
    // 31 characters, one more than the 30 the BARKOD column allows.
    const std::string tooLong(31, 'X');
    struct Case {
        const char* name;
        const char* user;
        std::function<void(TServerMethods1Client&)> call;
        std::string kind, text;
    };
    const std::string denied = "Bu işlem için yetkiniz yok.";
    const auto otherBasket = static_cast<std::int32_t>(other.basketLines[0]);
    const auto otherLine = static_cast<std::int32_t>(other.lines[0]);
    const std::string invalid = "EInvalidArguments";
    // Permission cases come first, then argument checks. The argument checks run as roles that are
    // allowed the change itself, so only the argument can fail.
    const std::vector<Case> cases{
        {"dealer raises the balance", "BAYI",
         [&](auto& p) { p.BakiyeDegistir(nullptr, 0, basket, line, 6, 6, ""); }, "EAccessDenied", denied},
        {"dealer staff raises the balance", "PERSONEL",
         [&](auto& p) { p.BakiyeDegistir(nullptr, 0, basket, line, 6, 6, ""); }, "EAccessDenied", denied},
        {"dealer deletes another account's balance", "BAYI",
         [&](auto& p) { p.BakiyeDuzenle(nullptr, 0, otherBasket, otherLine, 5, 5, ""); }, "EAccessDenied",
         "Bu kayıt için yetkiniz yok."},
        {"representative changes a price", "TEMSILCI",
         [&](auto& p) { p.BakiyeFiyatDegistir(nullptr, 0, basket, line, 5, 5, "", 1, 0); }, "EAccessDenied", denied},
        {"line of an account not served", "TEMSILCI",
         [&](auto& p) { p.BakiyeDuzenle(nullptr, 0, otherBasket, otherLine, 5, 5, ""); }, "EAccessDenied",
         "Bu kayıt için yetkiniz yok."},
        {"identity names another account", "TEMSILCI",
         [&](auto& p) { p.BakiyeDuzenle(forAccount(ids.a2), 0, basket, line, 5, 5, ""); }, invalid,
         "Geçersiz değer: CARINO"},
        {"item code too long", "TEMSILCI",
         [&](auto& p) { p.BakiyeDuzenle(nullptr, 0, basket, line, 5, 5, tooLong); }, invalid, "Geçersiz değer: barkod"},
        {"balance zero", "TEMSILCI",
         [&](auto& p) { p.BakiyeDegistir(nullptr, 0, basket, line, 0, 0, ""); }, invalid, "Geçersiz değer: Bakiye"},
        {"balance not whole", "TEMSILCI",
         [&](auto& p) { p.BakiyeDegistir(nullptr, 0, basket, line, 1.5, 1.5, ""); }, invalid, "Geçersiz değer: Bakiye"},
        {"balance too large", "TEMSILCI",
         [&](auto& p) { p.BakiyeDegistir(nullptr, 0, basket, line, 10001, 10001, ""); }, invalid,
         "Geçersiz değer: Bakiye"},
        {"quantity and balance differ", "TEMSILCI",
         [&](auto& p) { p.BakiyeDegistir(nullptr, 0, basket, line, 3, 2, ""); }, invalid, "Geçersiz değer: Adet"},
        {"negative price", "MUDUR",
         [&](auto& p) { p.BakiyeFiyatDegistir(nullptr, 0, basket, line, 5, 5, "", -1, 0); }, invalid,
         "Geçersiz değer: fiyat"},
        {"price too large", "MUDUR",
         [&](auto& p) { p.BakiyeFiyatDegistir(nullptr, 0, basket, line, 5, 5, "", 10000000.01, 0); }, invalid,
         "Geçersiz değer: fiyat"},
        {"rate above 100", "MUDUR",
         [&](auto& p) { p.BakiyeFiyatDegistir(nullptr, 0, basket, line, 5, 5, "", 10, 100.5); }, invalid,
         "Geçersiz değer: ind"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = login(k.user);
        TServerMethods1Client proxy(*c);
        const auto [kind, text] = failure([&] { k.call(proxy); });
        EXPECT_EQ(kind, k.kind);
        EXPECT_EQ(text, k.text);
    }
    // No refused call may leave an audit row.
    EXPECT_EQ(queryInteger("SELECT COUNT(*) FROM bakiye_islem"), 0);
}

// ---- Statement, invoices, collections ----

TEST_F(HistoryOperations, StatementCarriesOverOlderMovementsAndRunsTheBalance)
{
    // Dates are built from the server's local year, so the split between carried-over and listed
    // movements does not depend on when the test runs.
    const int year = std::stoi(server::localToday().substr(0, 4));
    const std::string previous = std::to_string(year - 1);
    // Movements from two and three years back fold into one carry-over row: 1000.00 debit − 300.00
    // credit = 700.00.
    movement(ids.a1, std::to_string(year - 3) + "-06-01", 2, 100000, 0);
    movement(ids.a1, std::to_string(year - 2) + "-12-31", 5, 0, 30000, 41, "T-41");
    // Last year's movements are listed one by one in date order: −118.00 gives 582, +1180.00 gives
    // 1762, and −2000.00 gives −238.
    movement(ids.a1, previous + "-03-01", 3, 118000, 0, 12, "F-12");
    movement(ids.a1, previous + "-01-01", 4, 0, 11800, 13, "F-13");
    movement(ids.a1, previous + "-03-01", 7, 0, 200000, std::nullopt, "V-1");
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    const LocalTable& t = proxy.CariEkstreVer(ids.a1);
    struct Row {
        std::string date, type, document;
        double debit, credit, balance;
        std::string mark;
        double number;
    };
    // D is "B" while the running balance is positive and "A" once it turns negative. IDNO is the
    // source id, or 0 for the carry-over and for a null source.
    const std::vector<Row> expected{
        {std::to_string(year - 2) + "-12-31", "Devir", "", 700, 0, 700, "B", 0},
        {previous + "-01-01", "Satış İade Faturası", "F-13", 0, 118, 582, "B", 13},
        {previous + "-03-01", "Satış Faturası", "F-12", 1180, 0, 1762, "B", 12},
        {previous + "-03-01", "Virman", "V-1", 0, 2000, -238, "A", 0},
    };
    ASSERT_EQ(t.rowCount(), expected.size());
    for (std::size_t row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE(row);
        const Row& e = expected[row];
        EXPECT_EQ(num(t, row, "CARINO"), ids.a1);
        EXPECT_EQ(dateOf(t, row, "TARIH"), e.date);
        EXPECT_EQ(str(t, row, "TURADI"), e.type);
        EXPECT_EQ(str(t, row, "EVRAK"), e.document);
        EXPECT_EQ(num(t, row, "BORC"), e.debit);
        EXPECT_EQ(num(t, row, "ALACAK"), e.credit);
        EXPECT_EQ(str(t, row, "KUR"), "TL");
        EXPECT_EQ(num(t, row, "BAKIYE"), e.balance);
        EXPECT_EQ(str(t, row, "D"), e.mark);
        EXPECT_EQ(num(t, row, "IDNO"), e.number);
    }
    // The carry-over row has a fixed description, while listed movements keep their own.
    EXPECT_EQ(str(t, 0, "ACIKLAMA"), "Önceki dönemlerden devir");
    EXPECT_EQ(str(t, 1, "ACIKLAMA"), "hareket F-13");
}

TEST_F(HistoryOperations, StatementCarryOverOnTheCreditSideAndNoneWithoutOlderMovements)
{
    const int year = std::stoi(server::localToday().substr(0, 4));
    // A single credit of 250.50 two years back becomes a carry-over on the credit side with a
    // negative balance and mark "A".
    movement(ids.a1, std::to_string(year - 2) + "-05-05", 5, 0, 25050, 7, "T-7");
    // ids.a2 has only a current-year movement with zero amounts. No carry-over row appears, and
    // its zero balance gets a blank mark.
    movement(ids.a2, std::to_string(year) + "-01-01", 2, 0, 0);
    auto c = login("TEMSILCI");
    TServerMethods1Client proxy(*c);
    const LocalTable& credit = proxy.CariEkstreVer(ids.a1);
    ASSERT_EQ(credit.rowCount(), 1u);
    EXPECT_EQ(num(credit, 0, "BORC"), 0);
    EXPECT_EQ(num(credit, 0, "ALACAK"), 250.5);
    EXPECT_EQ(str(credit, 0, "D"), "A");
    EXPECT_EQ(num(credit, 0, "BAKIYE"), -250.5);

    const LocalTable& none = proxy.CariEkstreVer(ids.a2);
    ASSERT_EQ(none.rowCount(), 1u);
    EXPECT_EQ(str(none, 0, "TURADI"), "Açılış Fişi");
    EXPECT_EQ(str(none, 0, "D"), " ");
}

// Adds, on top of HistoryOperations, one order, two invoices and three collections, so the
// document operations have rows of their own account and of another account.
class HistoryDocuments : public HistoryOperations {
protected:
    void SetUp() override
    {
        HistoryOperations::SetUp();
        // The order supplies the invoice's SIPARISEVRAKNO and its SIPARISTARIHI of 2026-02-01.
        const SavedOrder o = order(ids.a1, 6, "2026-02-01T10:00:00.000", {{ids.fren, 3}});
        write([&](sql::Database& db) {
            // Invoice 70 belongs to ids.a1, with delivery note, order and representative. Its
            // header totals are all zero.
            sql::Statement(db, "INSERT INTO fatura (id, cari_id, evrak_no, belge_no, tip, tarih, saat, vade_gun, "
                               "temsilci_id, irsaliye_no, irsaliye_tarihi, irsaliye_tipi, siparis_id, siparis_tipi, "
                               "sube_no, toplam_kr, toplam_indirim_kr, matrah_kr, kdv_tutar_kr, kdv_dahil_kr) VALUES "
                               "(70, ?1, 'ZLV2026000070', 'GIB2026000000070', 1, '2026-02-03', '14:05:09', 45, ?2, "
                               "'IRS-70', '2026-02-02', 1, ?3, 1, 2, 0, 0, 0, 0, 0)")
                .bindAll(ids.a1, ids.temsilci, o.id)
                .run();
            // 3 × 100.00 at 10 % then 5 %, 2 % surcharge: discount 30.00 + 13.50, surcharge 5.13, net 261.63.
            // 2 × 45.50 plain: net 91.00.
            sql::Statement line(db, "INSERT INTO fatura_satir (fatura_id, sira, stok_id, miktar, birim_fiyat_kr, tutar_kr, "
                                    "indirim1_oran, indirim2_oran, toplam_indirim_kr, masraf1_oran, masraf2_oran, "
                                    "toplam_masraf_kr, net_birim_fiyat_kr, net_tutar_kr, kdv_oran, vergi_kr, aciklama) "
                                    "VALUES (70, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0, ?10, ?11, ?12, 1800, ?13, ?14)");
            // Position 2 is written first, so the answer must reorder by position to list the
            // filter first.
            line.bindAll(2, ids.fren, 3, 10000, 30000, 1000, 500, 4350, 200, 513, 8721, 26163, 4709, "ön balata").run();
            // The statement is reset before it is bound and run again for the second line.
            line.reset();
            line.bindAll(1, ids.filtre, 2, 4550, 9100, 0, 0, 0, 0, 0, 4550, 9100, 1638, "").run();
            // Invoice 71 belongs to ids.a3, is type 2, and has no delivery note, order or
            // representative.
            sql::Statement(db, "INSERT INTO fatura (id, cari_id, evrak_no, tip, tarih, saat, vade_gun, toplam_kr, "
                               "toplam_indirim_kr, matrah_kr, kdv_tutar_kr, kdv_dahil_kr) VALUES "
                               "(71, ?1, 'ZLV2026000071', 2, '2026-02-04', '09:00:00', 0, 0, 0, 0, 0, 0)")
                .bind(1, ids.a3)
                .run();
            // Collections 80 and 81 belong to ids.a1, with types 1 and 2. Collection 82 belongs to
            // ids.a3.
            sql::Statement(db, "INSERT INTO tahsilat (id, cari_id, tur, evrak_no, tarih, saat, toplam_kr) VALUES "
                               "(80, ?1, 1, 'THS-80', '2026-02-05', '11:12:13', 150000), "
                               "(81, ?1, 2, 'TDY-81', '2026-02-06', '08:00:00', 5000), "
                               "(82, ?2, 1, 'THS-82', '2026-02-06', '08:00:00', 5000)")
                .bindAll(ids.a1, ids.a3)
                .run();
            // The items of collection 80 are written with position 2 first, so position order can
            // be checked.
            db.exec("INSERT INTO tahsilat_kalem (tahsilat_id, sira, cins, vade, tutar_kr, ref, aciklama) VALUES "
                    "(80, 2, 'Çek', '2026-04-30', 100000, 'ÇEK-778899', 'Mart çeki'), "
                    "(80, 1, 'Nakit', '2026-02-05', 50000, '', 'Peşin'), "
                    "(81, 1, 'Havale/EFT', '2026-02-06', 5000, 'EFT-1', 'İade'), "
                    "(82, 1, 'Nakit', '2026-02-06', 5000, '', '')");
        });
        // The order id is kept for the invoice test, which expects it as the order's document
        // number.
        orderId = o.id;
    }
    std::int64_t orderId = 0;
};

TEST_F(HistoryDocuments, InvoiceLinesInPositionOrderWithTheirTotals)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    // Rows follow position, so the filter (position 1) is row 0 although it was inserted second.
    const LocalTable& t = proxy.FaturaGetir(ids.a1, 70);
    ASSERT_EQ(t.rowCount(), 2u);
    EXPECT_EQ(str(t, 0, "BARKOD"), "ZLV-100002");
    EXPECT_EQ(str(t, 1, "BARKOD"), "ZLV-100001");
    EXPECT_EQ(str(t, 1, "STOKADI"), "ÖN FREN BALATASI DOBLO 1.3 MULTIJET");
    EXPECT_EQ(str(t, 1, "MARKA"), "TORKAN");
    EXPECT_EQ(str(t, 1, "BIRIM"), "ADET");
    EXPECT_EQ(num(t, 1, "STOKHAR_MIKTAR"), 3);
    EXPECT_EQ(num(t, 1, "STOKHAR_TLBIRIMFIYATI"), 100);
    EXPECT_EQ(num(t, 1, "STOKHAR_TLTUTAR"), 300);
    EXPECT_EQ(num(t, 1, "STOKHAR_INDIRIM1"), 10);
    EXPECT_EQ(num(t, 1, "STOKHAR_INDIRIM2"), 5);
    EXPECT_EQ(num(t, 1, "STOKHAR_TOPLAMINDIRIM"), 43.5);
    EXPECT_EQ(num(t, 1, "STOKHAR_MASRAF1"), 2);
    EXPECT_EQ(num(t, 1, "STOKHAR_TOPLAMMASRAF"), 5.13);
    EXPECT_EQ(num(t, 1, "STOKHAR_NETTLBIRIMFIYATI"), 87.21);
    EXPECT_EQ(num(t, 1, "STOKHAR_NETTLTUTAR"), 261.63);
    EXPECT_EQ(num(t, 1, "STOKHAR_TLVERGI"), 47.09);
    EXPECT_EQ(num(t, 1, "KDV"), 18);
    EXPECT_EQ(str(t, 1, "SATIRACIKLMASI"), "ön balata");
    EXPECT_EQ(dateOf(t, 1, "STOKHAR_HAREKETTARIHI"), "2026-02-03");
    EXPECT_EQ(str(t, 1, "STOKHAR_HAREKETTIPI2"), "Satış Faturası");
    EXPECT_EQ(str(t, 1, "EVRAKNO"), "ZLV2026000070");
    EXPECT_EQ(str(t, 1, "IRSALIYEEVRAKNO"), "IRS-70");
    EXPECT_EQ(dateOf(t, 1, "STOKHAR_IRSTARIHI"), "2026-02-02");
    EXPECT_EQ(str(t, 1, "IRSALIYETIP2"), "Satış İrsaliyesi");
    EXPECT_EQ(num(t, 1, "IRSALIYETIPINO"), 1);
    EXPECT_EQ(str(t, 1, "STOKHAR_SAAT"), "14:05:09");
    EXPECT_EQ(num(t, 1, "STOKHAR_VADE"), 45);
    // The order number is sent as text.
    EXPECT_EQ(str(t, 1, "SIPARISEVRAKNO"), std::to_string(orderId));
    EXPECT_EQ(dateOf(t, 1, "SIPARISTARIHI"), "2026-02-01");
    EXPECT_EQ(num(t, 1, "SIPARISTIPI"), 1);
    EXPECT_EQ(str(t, 1, "SATICIADI"), "TEMSILCI Soyadı");
    EXPECT_EQ(str(t, 1, "STOKCARIKOD"), "120.01.0001");
    EXPECT_EQ(num(t, 1, "STOKHAR_CARINO"), ids.a1);
    EXPECT_EQ(num(t, 1, "SUBE_NO"), 2);
    EXPECT_EQ(str(t, 1, "KUR_KURSIMGE"), "TL");
    EXPECT_EQ(num(t, 1, "STOKHAR_KURTL"), 1);
    EXPECT_EQ(str(t, 1, "BELGENO"), "GIB2026000000070");
    EXPECT_EQ(num(t, 1, "IDNO"), 70);
    // Currency, extra discount and second surcharge fields come back as zero, since the invoice is
    // in TL.
    for (const char* zero : {"STOKHAR_INDIRIM3", "STOKHAR_INDIRIM8", "STOKHAR_DOVIZBIRIMFIYATI", "STOKHAR_DOVIZVERGI",
                             "STOKHAR_DOVIZTUTAR", "STOKHAR_DOVIZTOPLAMINDIRIM", "STOKHAR_DOVIZTOPLAMMASRAF",
                             "STOKHAR_NETDOVIZBIRIMFIYATI", "STOKHAR_NETDOVIZTUTAR", "STOKHAR_MASRAF2"})
        EXPECT_EQ(num(t, 1, zero), 0) << zero;
    EXPECT_EQ(str(t, 1, "STOKHAR_PARTI"), "");

    // The header holds zero totals, so these come from the lines: 300 + 91 = 391, base 261.63 + 91
    // = 352.63, VAT 47.09 + 16.38 = 63.47, and 416.10 with VAT.
    const LocalTable& totals = proxy.FaturaAltGetir(70);
    ASSERT_EQ(totals.rowCount(), 1u);
    EXPECT_EQ(num(totals, 0, "TOPLAM"), 391);
    EXPECT_EQ(num(totals, 0, "TOPLAMINDIRIM"), 43.5);
    EXPECT_EQ(num(totals, 0, "MATRAH"), 352.63);
    EXPECT_EQ(num(totals, 0, "KDVTUTAR"), 63.47);
    EXPECT_EQ(num(totals, 0, "KDVDAHIL"), 416.1);
}

TEST_F(HistoryDocuments, InvoicesWithoutDeliveryNoteOrOrderLeaveThemEmpty)
{
    // Gives invoice 71 one line, so its missing delivery note and order show up on a row.
    write([&](sql::Database& db) {
        sql::Statement(db, "INSERT INTO fatura_satir (fatura_id, sira, stok_id, miktar, birim_fiyat_kr, tutar_kr, "
                           "toplam_indirim_kr, net_birim_fiyat_kr, net_tutar_kr, kdv_oran, vergi_kr) "
                           "VALUES (71, 1, ?1, 1, 100, 100, 0, 100, 100, 1800, 18)")
            .bind(1, ids.fren)
            .run();
    });
    // BAYI3 may see ids.a3, the owner of invoice 71.
    auto c = login("BAYI3");
    TServerMethods1Client proxy(*c);
    const LocalTable& t = proxy.FaturaGetir(ids.a3, 71);
    ASSERT_EQ(t.rowCount(), 1u);
    EXPECT_EQ(str(t, 0, "STOKHAR_HAREKETTIPI2"), "Satış İade Faturası");
    // Missing dates come back as null cells, while missing texts come back as empty strings.
    EXPECT_TRUE(isNull(t, 0, "STOKHAR_IRSTARIHI"));
    EXPECT_TRUE(isNull(t, 0, "SIPARISTARIHI"));
    EXPECT_EQ(str(t, 0, "SIPARISEVRAKNO"), "");
    EXPECT_EQ(str(t, 0, "IRSALIYETIP2"), "");
    EXPECT_EQ(str(t, 0, "SATICIADI"), "");
}

TEST_F(HistoryDocuments, CollectionItemsInOrder)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    // Items follow position, so the cash item (position 1) is row 0.
    const LocalTable& t = proxy.Tahsilat(80);
    ASSERT_EQ(t.rowCount(), 2u);
    EXPECT_EQ(dateOf(t, 0, "Tarih"), "2026-02-05");
    EXPECT_EQ(str(t, 0, "Türü"), "Tahsilat");
    EXPECT_EQ(str(t, 0, "Cins"), "Nakit");
    EXPECT_EQ(dateOf(t, 0, "Vade"), "2026-02-05");
    // 50000 kuruş reads back as 500.
    EXPECT_EQ(num(t, 0, "Tutar"), 500);
    EXPECT_EQ(str(t, 0, "Açıklama"), "Peşin");
    EXPECT_EQ(str(t, 1, "Cins"), "Çek");
    EXPECT_EQ(dateOf(t, 1, "Vade"), "2026-04-30");
    EXPECT_EQ(num(t, 1, "Tutar"), 1000);
    EXPECT_EQ(str(t, 1, "Ref"), "ÇEK-778899");
    // The document number and time come from the collection header and repeat on each item.
    EXPECT_EQ(str(t, 1, "EvrakNo"), "THS-80");
    EXPECT_EQ(str(t, 1, "Saat"), "11:12:13");
    EXPECT_EQ(str(t, 1, "Kur"), "TL");
    EXPECT_EQ(num(t, 1, "KurTL"), 1);
    EXPECT_EQ(num(t, 1, "Döviz Tutar"), 0);
    const LocalTable& payment = proxy.Tahsilat(81);
    ASSERT_EQ(payment.rowCount(), 1u);
    // Type 2 reads "Tediye" and type 1 "Tahsilat".
    EXPECT_EQ(str(payment, 0, "Türü"), "Tediye");
}

TEST_F(HistoryDocuments, DocumentsOfOtherAccountsAreRefusedAndUnknownOnesEmpty)
{
    struct Case {
        const char* name;
        std::function<const LocalTable&(TServerMethods1Client&)> call;
        std::string kind;
    };
    // An empty kind means the call must succeed with zero rows. The row check sits inside the
    // call, so it runs only when nothing is thrown.
    const std::vector<Case> cases{
        {"invoice of another account", [&](auto& p) -> auto& { return p.FaturaGetir(ids.a1, 71); }, "EAccessDenied"},
        {"invoice named for another account", [&](auto& p) -> auto& { return p.FaturaGetir(ids.a3, 71); },
         "EAccessDenied"},
        {"totals of another's invoice", [&](auto& p) -> auto& { return p.FaturaAltGetir(71); }, "EAccessDenied"},
        {"another's collection", [&](auto& p) -> auto& { return p.Tahsilat(82); }, "EAccessDenied"},
        {"unknown invoice", [&](auto& p) -> auto& { return p.FaturaGetir(ids.a1, 999); }, ""},
        {"unknown invoice totals", [&](auto& p) -> auto& { return p.FaturaAltGetir(999); }, ""},
        {"unknown collection", [&](auto& p) -> auto& { return p.Tahsilat(999); }, ""},
    };
    // BAYI may see ids.a1, so every refusal here comes from documents of ids.a3.
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto [kind, text] = failure([&] { EXPECT_EQ(k.call(proxy).rowCount(), 0u); });
        EXPECT_EQ(kind, k.kind);
        // For refusals, only the shared part of the text is checked, because the account and
        // record messages differ and both contain it.
        if (!k.kind.empty() && text.find("yetkiniz yok") == std::string::npos)
            ADD_FAILURE() << text;
    }
}

} // namespace
} // namespace zelvan::testing
