/*
 * Answers the history windows: order lists and order details, open order balances, the account
 * statement, invoices and collections. It also applies the three changes that can be made to an
 * open order line. Every read operation resolves the account through ctx.account, or checks a
 * document's owner against the session, before it reads anything, and works inside one read
 * transaction. changeBalance is the only writer. In one write transaction it updates the line, the
 * item's ordered quantity, the order's totals and state, and the change log. Integer amounts from
 * the _kr columns reach the row builder's amount().
 */
#include "server/ops/history/HistoryOperations.h"

#include "records/TSiparisDipAyrinti.h"
#include "server/dispatch/Replies.h"
#include "server/dispatch/RowSetBuilder.h"
#include "server/ops/history/HistoryCodes.h"
#include "server/ops/history/HistoryOrderLines.h"
#include "server/ops/history/HistoryValues.h"

#include <array>

namespace zelvan::server {

namespace {

using enum FieldType;

// A row set never holds more.
constexpr std::int64_t MaxRows = 100'000;

// Representatives see exact stock quantities and the representative's notes.
bool representative(const OpContext& ctx)
{
    // This one flag decides both the `exact` stock quantities passed to the order line rows and
    // whether satici_notu is sent.
    return ctx.principal().worksOnBehalf();
}

// ---- Orders ----

constexpr std::array<Column, 19> OrderColumns{{
    {"CARINO", Int32},
    {"IDNO", Int32},
    {"TARIH", DateTime},
    {"KUR", String, 5},
    {"KURTL", Double},
    {"VERENIDNO", Int32},
    {"KARGO", String, 40},
    {"TESLIM", String, 40},
    {"VEREN", String, 30},
    {"CARIKOD", String, 30},
    {"CARIADI", String, 100},
    {"VERGI", Double},
    {"NETTUTAR", Double},
    {"TUTAR", Double},
    {"DURUM", String, 20},
    {"KARGOADI", String, 60},
    {"VERENINNOTU", String, 1000},
    {"ALANNOTU", String, 1000},
    {"SATICINOTU", String, 1000},
}};

// OncekiSiparisler2, and OncekiSiparisler without the notes.
Reply orderList(OpContext& ctx, const Args& args, std::initializer_list<std::string_view> omitted)
{
    // ctx.account resolves and checks the requested account before any query. The query then
    // filters on that account alone.
    const std::int32_t account = ctx.account(args.integer("carino"));
    const bool withSellerNote = representative(ctx);
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    // Inner joins drop an order whose user, delivery type, cargo type or cargo firm row is
    // missing. The newest 1000 orders come first, with ties on the date broken by id.
    sqlite::Statement s(r.db(), R"(
        SELECT s.cari_id, s.id, s.tarih, s.veren_id, kt.adi, tt.adi, k.adi, c.kod, c.adi, s.vergi_kr, s.net_tutar_kr,
               s.tutar_kr, s.durum, kf.adi, s.aciklama, s.alan_notu, s.satici_notu
        FROM siparis s
        JOIN cari c ON c.id = s.cari_id
        JOIN kullanici k ON k.id = s.veren_id
        JOIN teslim_tipi tt ON tt.id = s.teslim_tipi_id
        JOIN kargo_turu kt ON kt.id = s.kargo_turu_id
        JOIN kargo_firma kf ON kf.id = s.kargo_firma_id
        WHERE s.cari_id = ?1
        ORDER BY s.tarih DESC, s.id DESC
        LIMIT 1000)");
    s.bind(1, account);
    LocalTable table;
    // Values are written for all 19 columns in order. `omitted` names the columns the builder is
    // told to leave out, which is how OncekiSiparisler drops the three notes.
    RowSetBuilder w(table, OrderColumns, omitted);
    while (s.step()) {
        // The currency is always TL at rate 1. VERENINNOTU carries the order's aciklama, and
        // SATICINOTU is blank for sessions that are not representatives.
        w.integer(s.integer(0))
            .integer(s.integer(1))
            .dateTime(s.text(2))
            .text("TL")
            .real(1)
            .integer(s.integer(3))
            .text(s.text(4))
            .text(s.text(5))
            .text(s.text(6))
            .text(s.text(7))
            .text(s.text(8))
            .amount(s.integer(9))
            .amount(s.integer(10))
            .amount(s.integer(11))
            .text(orderStateText(s.integer(12)))
            .text(s.text(13))
            .text(s.text(14))
            .text(s.text(15))
            .text(withSellerNote ? s.text(16) : "")
            .endRow();
    }
    return rowsReply(std::move(table));
}

constexpr std::array<Column, 7> RecentOrderColumns{{
    {"IDNO", Int32},
    {"TARIH", DateTime},
    {"DURUM", String, 20},
    {"KALEMSAYISI", Int32},
    {"NETTUTAR", Double},
    {"VERGI", Double},
    {"GENELTOPLAM", Double},
}};

// The Oncekiler window reaches this many days back from the local date.
constexpr int RecentDays = 90;

Reply oncekiler(OpContext& ctx, const Args& args)
{
    const std::int32_t account = ctx.account(args.integer("carino"));
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    // date(today, '-90 days') keeps orders dated on or after that day. The item count is a
    // subquery over the order's lines, so an order without lines counts 0.
    sqlite::Statement s(r.db(), R"(
        SELECT s.id, s.tarih, s.durum, (SELECT COUNT(*) FROM siparis_satir ss WHERE ss.siparis_id = s.id),
               s.net_tutar_kr, s.vergi_kr
        FROM siparis s
        WHERE s.cari_id = ?1 AND s.tarih >= date(?2, ?3)
        ORDER BY s.tarih DESC, s.id DESC
        LIMIT 1000)");
    // The modifier is built as "-90 days" and bound like any other parameter.
    s.bindAll(account, ctx.clock.localToday(), "-" + std::to_string(RecentDays) + " days");
    LocalTable table;
    RowSetBuilder w(table, RecentOrderColumns);
    while (s.step()) {
        // GENELTOPLAM is net plus tax: net 10000 and tax 1800 give 11800 before amount().
        w.integer(s.integer(0))
            .dateTime(s.text(1))
            .text(orderStateText(s.integer(2)))
            .integer(s.integer(3))
            .amount(s.integer(4))
            .amount(s.integer(5))
            .amount(s.integer(4) + s.integer(5))
            .endRow();
    }
    return rowsReply(std::move(table));
}

Reply siparisAyrintisi(OpContext& ctx, const Args& args)
{
    const std::int32_t account = ctx.account(args.integer("carino"));
    const std::int32_t order = args.integer("idnosu");
    const bool exact = representative(ctx);
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    // An order of another account calls recordDenied. An unknown id passes this check, and the
    // line query then returns no rows.
    const auto owner = r->queryInteger("SELECT cari_id FROM siparis WHERE id = ?1", order);
    if (owner && *owner != account)
        recordDenied();
    sqlite::Statement s(r.db(), orderLineQuery("WHERE ss.siparis_id = ?1 ORDER BY ss.sira"));
    s.bind(1, order);
    // Detail rows of the order, in line order; representatives see exact quantities.
    return rowsReply(orderLineRows(s, OrderLineSet::Detail, exact));
}

Reply siparisAytintisiDip(OpContext& ctx, const Args& args)
{
    // 0 stands for any account the session may work for.
    const std::int32_t named = args.integer("carino") == 0 ? 0 : ctx.account(args.integer("carino"));
    const Principal& p = ctx.principal();
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    sqlite::Statement s(r.db(), R"(
        SELECT s.cari_id, s.aciklama, s.durum, k.adi, kf.adi, s.alan_notu, tt.adi, kt.adi, s.satici_notu
        FROM siparis s
        JOIN kullanici k ON k.id = s.veren_id
        JOIN teslim_tipi tt ON tt.id = s.teslim_tipi_id
        JOIN kargo_turu kt ON kt.id = s.kargo_turu_id
        JOIN kargo_firma kf ON kf.id = s.kargo_firma_id
        WHERE s.id = ?1)");
    // The order id is read from siranosu here, not from idnosu.
    s.bind(1, args.integer("siranosu"));
    // An unknown order gives a null record rather than an error.
    if (!s.step())
        return recordReply<TSiparisDipAyrinti>(nullptr);
    const auto owner = static_cast<std::int32_t>(s.integer(0));
    // The owner must be usable by the session and, when an account was named, must be that
    // account.
    if (!p.mayUseAccount(owner) || (named != 0 && owner != named))
        recordDenied();
    TSiparisDipAyrinti footer;
    footer.setSizinMesaj(std::string(s.text(1)));
    footer.setDurumu(std::string(orderStateText(s.integer(2))));
    footer.setVeren(std::string(s.text(3)));
    footer.setKargo(std::string(s.text(4)));
    footer.setBizimMesaj(std::string(s.text(5)));
    footer.setTeslimCinsi(std::string(s.text(6)));
    footer.setKargoCinsi(std::string(s.text(7)));
    // Only sessions working on behalf of others receive the representative's note.
    footer.setSaticiNotu(p.worksOnBehalf() ? std::string(s.text(8)) : std::string());
    return recordReply(&footer);
}

// A cap on the lines TumSiparislerVer sends, newest first.
constexpr std::int64_t MaxOrderMovements = 5000;

Reply tumSiparislerVer(OpContext& ctx, const Args& args)
{
    const std::int32_t item = args.integer("stokno");
    // 0 means every item, so only negative numbers are rejected.
    if (item < 0)
        invalidArgument("stokno");
    const std::int32_t account = ctx.account(args.integer("carino"));
    const bool exact = representative(ctx);
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    // ?2 = 0 turns the item filter off. Lines of the newest orders come first, and at most
    // MaxOrderMovements are sent.
    sqlite::Statement s(r.db(), orderLineQuery("WHERE ss.cari_id = ?1 AND (?2 = 0 OR ss.stok_id = ?2) "
                                               "ORDER BY s.tarih DESC, s.id DESC, ss.sira LIMIT ?3"));
    s.bindAll(account, item, MaxOrderMovements);
    return rowsReply(orderLineRows(s, OrderLineSet::Movements, exact));
}

Reply bakiyelerVer(OpContext& ctx, const Args& args)
{
    const std::int32_t account = ctx.account(args.integer("carino"));
    const bool exact = representative(ctx);
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    // Only open lines (ordered more than delivered) of orders from Received through Dispatched,
    // oldest first, at most MaxRows.
    sqlite::Statement s(r.db(), orderLineQuery("WHERE ss.cari_id = ?1 AND ss.miktar > ss.teslim_edilen "
                                               "AND s.durum BETWEEN ?2 AND ?3 "
                                               "ORDER BY s.tarih, s.id, ss.sira LIMIT ?4"));
    s.bindAll(account, Received, Dispatched, MaxRows);
    return rowsReply(orderLineRows(s, OrderLineSet::Movements, exact));
}

// ---- Balance changes ----

enum class BalanceChange { Delete, Set, Price };


// bakiye_islem.islem of each change.
constexpr std::string_view logKind(BalanceChange change)
{
    // These strings are what bakiye_islem.islem stores for each kind of change.
    switch (change) {
    case BalanceChange::Delete: return "SIL";
    case BalanceChange::Set: return "MIKTAR";
    case BalanceChange::Price: return "FIYAT";
    }
    return "";
}

// The three changes of one open order line. A line that changed since the window showed it is left
// alone and answered with 0.
Reply changeBalance(OpContext& ctx, const Args& args, BalanceChange change)
{
    const Principal& p = ctx.principal();
    // Anyone may delete or lower the open balance of an account the session may use (a dealer his own);
    // raising it stays with the representatives, prices with the managers.
    if (change == BalanceChange::Price && p.userType != 2)
        accessDenied();
    // Adet and Bakiye are the quantity and balance the window showed. They are compared with the
    // stored line below to notice a stale view.
    const std::int32_t item = args.integer("stokno");
    const std::int32_t basketLine = args.integer("sepetsirano");
    const std::int32_t lineId = args.integer("siparissirano");
    const double adet = args.real("Adet");
    const double bakiye = args.real("Bakiye");
    std::int64_t requestedBalance = 0;
    std::int64_t requestedPrice = 0;
    std::int64_t requestedDiscount = 0;
    // For a set, Bakiye must be a valid quantity and Adet must repeat it exactly.
    if (change == BalanceChange::Set) {
        requestedBalance = quantityArgument(bakiye, "Bakiye");
        if (adet != bakiye)
            invalidArgument("Adet");
    }
    // Price and discount are converted and checked before the writer lease is taken.
    if (change == BalanceChange::Price) {
        requestedPrice = moneyArgument(args.real("fiyat"), "fiyat");
        requestedDiscount = rateArgument(args.real("ind"), "ind");
    }

    // The line is read and written in one write transaction, so the staleness check and the
    // updates see the same data.
    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    sqlite::Statement line(w.db(), R"(
        SELECT ss.cari_id, ss.siparis_id, ss.stok_id, ss.sepet_sirano, ss.miktar, ss.teslim_edilen, ss.birim_fiyat_kr,
               ss.indirim_oran, ss.kdv_oran, s.durum
        FROM siparis_satir ss JOIN siparis s ON s.id = ss.siparis_id
        WHERE ss.id = ?1)");
    line.bind(1, lineId);
    // A missing line answers 0, the same as a stale one.
    if (!line.step())
        return valueReply(std::int32_t{0});
    const auto account = static_cast<std::int32_t>(line.integer(0));
    if (!p.mayUseAccount(account))
        recordDenied();
    // The identity record in argument k must name the line's own account.
    ctx.checkSameAccount(args.identity("k"), account);

    const std::int64_t order = line.integer(1);
    const std::int64_t lineItem = line.integer(2);
    const std::int64_t quantity = line.integer(4);
    const std::int64_t delivered = line.integer(5);
    const std::int64_t price = line.integer(6);
    const std::int64_t discount = line.integer(7);
    const std::int64_t vat = line.integer(8);
    const std::int64_t state = line.integer(9);
    const std::int64_t open = quantity - delivered;
    // Only representatives may raise the balance above what is open. With open 6, Bakiye 8 is
    // refused for anyone else.
    if (change == BalanceChange::Set && !p.worksOnBehalf() && requestedBalance > open)
        accessDenied();
    const auto shown = [](double sent, std::int64_t stored) { return sent == static_cast<double>(stored); };
    // A line is current when the item (if one was given) and the basket line still match,
    // something is still open, and the order is between Received and Dispatched.
    bool current = (item == 0 || item == lineItem) && basketLine == line.integer(3) && open > 0
                && state >= Received && state <= Dispatched;
    switch (change) {
    // A delete needs the shown quantity and balance to equal the stored ones. A price change
    // compares Bakiye with the whole quantity, and a set compares neither.
    case BalanceChange::Delete: current = current && shown(adet, quantity) && shown(bakiye, open); break;
    case BalanceChange::Set: break;
    case BalanceChange::Price: current = current && shown(adet, quantity) && shown(bakiye, quantity); break;
    }
    if (!current)
        return valueReply(std::int32_t{0});

    std::int64_t newQuantity = quantity;
    std::int64_t newPrice = price;
    std::int64_t newDiscount = discount;
    switch (change) {
    // A delete shrinks the quantity to what was delivered. A set makes it delivered plus the
    // requested balance: quantity 10, delivered 4 and Bakiye 2 give 6. A price change keeps the
    // quantity.
    case BalanceChange::Delete: newQuantity = delivered; break;
    case BalanceChange::Set: newQuantity = delivered + requestedBalance; break;
    case BalanceChange::Price:
        newPrice = requestedPrice;
        newDiscount = requestedDiscount;
        break;
    }
    // Every derived amount of the line is recomputed from the new quantity, price and discount
    // with the stored VAT rate.
    const auto a = money::lineAmounts(newQuantity, newPrice, newDiscount, vat);
    sqlite::Statement(w.db(), "UPDATE siparis_satir SET miktar = ?2, birim_fiyat_kr = ?3, indirim_oran = ?4, "
                              "tutar_kr = ?5, indirim_tutar_kr = ?6, net_birim_fiyat_kr = ?7, net_tutar_kr = ?8, "
                              "vergi_kr = ?9 WHERE id = ?1")
        .bindAll(lineId, newQuantity, newPrice, newDiscount, a.gross, a.discount, a.netUnit, a.net, a.vat)
        .run();
    // The item's ordered-quantity counter moves by the change in the open amount. In the example
    // above the open amount goes from 6 to 2, so the counter drops by 4. A delete subtracts all 6,
    // and a price change adds 0. The item is the stored one, not the stokno argument.
    sqlite::Statement(w.db(), "UPDATE stok SET alinan_siparis = alinan_siparis + ?2 WHERE id = ?1")
        .bindAll(lineItem, (newQuantity - delivered) - open)
        .run();
    const std::string now = ctx.clock.localNow();
    // The order totals are summed from its lines after the line update, so they include the new
    // amounts.
    sqlite::Statement(w.db(), R"(
        UPDATE siparis SET
          tutar_kr = (SELECT SUM(tutar_kr) FROM siparis_satir WHERE siparis_id = ?1),
          indirim_tutar_kr = (SELECT SUM(indirim_tutar_kr) FROM siparis_satir WHERE siparis_id = ?1),
          net_tutar_kr = (SELECT SUM(net_tutar_kr) FROM siparis_satir WHERE siparis_id = ?1),
          vergi_kr = (SELECT SUM(vergi_kr) FROM siparis_satir WHERE siparis_id = ?1)
        WHERE id = ?1)")
        .bind(1, order)
        .run();
    // A dispatched order whose last balance is closed is complete; an order not yet dispatched whose
    // every balance is deleted without any delivery is cancelled.
    sqlite::Statement(w.db(), R"(
        UPDATE siparis SET durum = ?3, durum_tarihi = ?2
        WHERE id = ?1 AND durum = ?4
          AND NOT EXISTS (SELECT 1 FROM siparis_satir WHERE siparis_id = ?1 AND miktar > teslim_edilen))")
        .bindAll(order, now, Completed, Dispatched)
        .run();
    // A delete leaves miktar equal to the amount delivered, so only orders whose lines had no
    // deliveries can reach all-zero quantities and be cancelled here.
    sqlite::Statement(w.db(), R"(
        UPDATE siparis SET durum = ?3, durum_tarihi = ?2
        WHERE id = ?1 AND durum BETWEEN ?4 AND ?5
          AND NOT EXISTS (SELECT 1 FROM siparis_satir WHERE siparis_id = ?1 AND miktar > 0))")
        .bindAll(order, now, Cancelled, Received, Prepared)
        .run();
    // Each applied change is logged with the old and new quantity, price and discount, the user,
    // and the same timestamp as the state changes.
    sqlite::Statement(w.db(), "INSERT INTO bakiye_islem (siparis_satir_id, islem, eski_miktar, yeni_miktar, "
                              "eski_fiyat_kr, yeni_fiyat_kr, eski_indirim, yeni_indirim, kullanici_id, zaman) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
        .bindAll(lineId, logKind(change), quantity, newQuantity, price, newPrice, discount, newDiscount, p.userId, now)
        .run();
    // 1 tells the window the change was applied; 0 means the line was missing or stale.
    t.commit();
    return valueReply(std::int32_t{1});
}

// ---- Statement ----

constexpr std::array<Column, 11> StatementColumns{{
    {"CARINO", Int32},
    {"TARIH", Date},
    {"TURADI", String, 40},
    {"EVRAK", String, 30},
    {"BORC", Double},
    {"ALACAK", Double},
    {"KUR", String, 5},
    {"BAKIYE", Double},
    {"D", String, 1},
    {"IDNO", Int32},
    {"ACIKLAMA", String, 200},
}};

Reply cariEkstreVer(OpContext& ctx, const Args& args)
{
    const std::int32_t account = ctx.account(args.integer("carino"));
    // The window opens on 1 January of the previous year; what is older is carried over.
    const int year = std::stoi(ctx.clock.localToday().substr(0, 4));
    // For year Y the window starts on the first day of Y−1, and the carried-over row is dated the
    // last day of Y−2, just before the window.
    const std::string windowStart = std::to_string(year - 1) + "-01-01";
    const std::string carriedOverOn = std::to_string(year - 2) + "-12-31";

    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    LocalTable table;
    RowSetBuilder w(table, StatementColumns);
    // A running balance in the stored units. Each row updates it before it is written, so BAKIYE
    // and D show the balance after that row.
    std::int64_t balance = 0;
    const auto row = [&](std::string_view date, std::string_view type, std::string_view document, std::int64_t debit,
                         std::int64_t credit, std::int64_t number, std::string_view text) {
        balance += debit - credit;
        w.integer(account)
            .date(date)
            .text(type)
            .text(document)
            .amount(debit)
            .amount(credit)
            .text("TL")
            .amount(balance)
            .text(balanceMark(balance))
            .integer(number)
            .text(text)
            .endRow();
    };

    sqlite::Statement older(r.db(), "SELECT COUNT(*), COALESCE(SUM(borc_kr) - SUM(alacak_kr), 0) FROM cari_hareket "
                                    "WHERE cari_id = ?1 AND tarih < ?2");
    older.bindAll(account, windowStart);
    // An aggregate without GROUP BY always yields one row, so this step needs no check. COALESCE
    // gives 0 when there are no older movements.
    older.step();
    // The carried-over row depends on the count, not the sum. Older movements that net to 0 still
    // produce a row with both amounts 0.
    const bool carriedOver = older.integer(0) > 0;
    if (carriedOver) {
        const std::int64_t sum = older.integer(1);
        // A positive sum becomes a debit and a negative one a credit: −300 writes ALACAK 300,
        // which leaves the running balance at −300.
        row(carriedOverOn, movementType(CarriedOver).text, "", sum > 0 ? sum : 0, sum < 0 ? -sum : 0, 0,
            "Önceki dönemlerden devir");
    }
    sqlite::Statement s(r.db(), "SELECT tarih, tur, evrak_no, borc_kr, alacak_kr, COALESCE(kaynak_id, 0), aciklama "
                                "FROM cari_hareket WHERE cari_id = ?1 AND tarih >= ?2 ORDER BY tarih, id LIMIT ?3");
    // One place is left for the carried-over row, so the table holds at most MaxRows rows.
    s.bindAll(account, windowStart, MaxRows - (carriedOver ? 1 : 0));
    while (s.step()) {
        // An unknown type code gives an empty type name and IDNO 0. Only numbered types send
        // kaynak_id.
        const MovementType type = movementType(s.integer(1));
        row(s.text(0), type.text, s.text(2), s.integer(3), s.integer(4), type.numbered ? s.integer(5) : 0, s.text(6));
    }
    return rowsReply(std::move(table));
}

// ---- Invoices ----

constexpr std::array<Column, 63> InvoiceColumns{{
    {"OEMNO", String, 30},
    {"STOKADI", String, 100},
    {"FINISHKOD", String, 30},
    {"MARKA", String, 40},
    {"MODEL", String, 100},
    {"ANAGRUP", String, 40},
    {"BIRIM", String, 10},
    {"STOKHAR_MIKTAR", Double},
    {"STOKHAR_TLBIRIMFIYATI", Double},
    {"STOKHAR_TLTUTAR", Double},
    {"STOKHAR_INDIRIM1", Double},
    {"STOKHAR_INDIRIM2", Double},
    {"KDV", Double},
    {"STOKHAR_TOPLAMINDIRIM", Double},
    {"STOKHAR_TOPLAMMASRAF", Double},
    {"STOKHAR_NETTLBIRIMFIYATI", Double},
    {"STOKHAR_NETTLTUTAR", Double},
    {"OZELKOD", String, 30},
    {"BARKOD", String, 30},
    {"STOKHAR_HAREKETTARIHI", Date},
    {"STOKHAR_HAREKETTIPI2", String, 40},
    {"EVRAKNO", String, 30},
    {"STOKHAR_TLVERGI", Double},
    {"IRSALIYEEVRAKNO", String, 30},
    {"STOKHAR_IRSTARIHI", Date},
    {"SATIRACIKLMASI", String, 200},
    {"STOKHAR_SAAT", String, 8},
    {"STOKHAR_VADE", Int32},
    {"SIPARISEVRAKNO", String, 30},
    {"SIPARISTARIHI", Date},
    {"IRSALIYETIP2", String, 40},
    {"STOKHAR_INDIRIM3", Double},
    {"STOKHAR_INDIRIM4", Double},
    {"STOKHAR_INDIRIM5", Double},
    {"STOKHAR_INDIRIM6", Double},
    {"STOKHAR_INDIRIM7", Double},
    {"STOKHAR_INDIRIM8", Double},
    {"STOKHAR_DOVIZBIRIMFIYATI", Double},
    {"STOKHAR_DOVIZVERGI", Double},
    {"STOKHAR_DOVIZTUTAR", Double},
    {"STOKHAR_PARTI", String, 20},
    {"STOKHAR_BEDEN", String, 10},
    {"STOKHAR_RENK", String, 20},
    {"STOKHAR_MASRAF1", Double},
    {"STOKHAR_MASRAF2", Double},
    {"STOKHAR_DOVIZTOPLAMINDIRIM", Double},
    {"STOKHAR_DOVIZTOPLAMMASRAF", Double},
    {"STOKHAR_NETDOVIZBIRIMFIYATI", Double},
    {"STOKHAR_NETDOVIZTUTAR", Double},
    {"STOKHAR_KURTL", Double},
    {"SATICIADI", String, 60},
    {"SIPARISTIPI", Int32},
    {"IRSALIYETIPINO", Int32},
    {"STOKCARIKOD", String, 30},
    {"SUBE_NO", Int32},
    {"STOKHAR_CARINO", Int32},
    {"KUR_KURSIMGE", String, 5},
    {"URETICIKODU", String, 30},
    {"DPKOD", String, 20},
    {"ENADI", String, 100},
    {"PKOD", String, 20},
    {"BELGENO", String, 30},
    {"IDNO", Int32},
}};

// fatura.tip and fatura.irsaliye_tipi.
constexpr std::string_view invoiceKind(std::int64_t tip)
{
    // tip 2 reads as a return invoice; every other value reads as a sales invoice.
    return movementType(tip == 2 ? ReturnInvoice : SalesInvoice).text;
}

// Indexed by fatura.irsaliye_tipi; 0 gives an empty name.
constexpr std::array<std::string_view, 3> DeliveryNoteKinds{"", "Satış İrsaliyesi", "İade İrsaliyesi"};

// The account of an invoice or collection document, checked against the session; nothing when unknown.
std::optional<std::int64_t> documentAccount(OpContext& ctx, sqlite::Database& db, std::string_view table,
                                            std::int32_t id)
{
    // `table` is one of this file's constants; the number is bound.
    const auto owner = db.queryInteger("SELECT cari_id FROM " + std::string(table) + " WHERE id = ?1", id);
    // An existing document of an account the session may not use calls recordDenied. An unknown id
    // returns nothing, and the callers then send an empty table.
    if (owner && !ctx.principal().mayUseAccount(static_cast<std::int32_t>(*owner)))
        recordDenied();
    return owner;
}

Reply faturaGetir(OpContext& ctx, const Args& args)
{
    const std::int32_t account = ctx.account(args.integer("carino"));
    const std::int32_t invoice = args.integer("idnosu");
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    // The invoice must belong to the requested account. An unknown id passes, and the query below
    // returns no rows.
    const auto owner = r->queryInteger("SELECT cari_id FROM fatura WHERE id = ?1", invoice);
    if (owner && *owner != account)
        recordDenied();
    sqlite::Statement s(r.db(), R"(
        SELECT st.oem_no, st.adi, st.finish_kod, COALESCE(m.adi, ''), st.model, st.anagrup, st.birim,
               fs.miktar, fs.birim_fiyat_kr, fs.tutar_kr, fs.indirim1_oran, fs.indirim2_oran, fs.kdv_oran,
               fs.toplam_indirim_kr, fs.toplam_masraf_kr, fs.net_birim_fiyat_kr, fs.net_tutar_kr, st.ozelkod, st.barkod,
               f.tarih, f.tip, f.evrak_no, fs.vergi_kr, f.irsaliye_no, COALESCE(f.irsaliye_tarihi, ''), fs.aciklama,
               f.saat, f.vade_gun, COALESCE(f.siparis_id, 0), COALESCE(s.tarih, ''), f.irsaliye_tipi,
               fs.masraf1_oran, fs.masraf2_oran, COALESCE(k.tam_adi, ''), f.siparis_tipi, c.kod, f.sube_no, f.cari_id,
               st.uretici_kodu, st.dpkod, st.diger_adi, st.pkod, f.belge_no, f.id
        FROM fatura_satir fs
        JOIN fatura f ON f.id = fs.fatura_id
        JOIN cari c ON c.id = f.cari_id
        JOIN stok st ON st.id = fs.stok_id
        LEFT JOIN marka m ON m.id = st.marka_id
        LEFT JOIN siparis s ON s.id = f.siparis_id
        LEFT JOIN kullanici k ON k.id = f.temsilci_id
        WHERE fs.fatura_id = ?1
        ORDER BY fs.sira)");
    s.bind(1, invoice);
    LocalTable table;
    RowSetBuilder w(table, InvoiceColumns);
    while (s.step()) {
        // SIPARISEVRAKNO is the order id as text, left empty when the invoice has no order and
        // COALESCE gives 0.
        const std::int64_t order = s.integer(28);
        // irsaliye_tipi goes out twice: as a name in IRSALIYETIP2 and as the number in
        // IRSALIYETIPINO. Values outside 0..2 give an empty name.
        const std::int64_t note = s.integer(30);
        // The writes follow InvoiceColumns one for one, which adds up to 63 values. The stored
        // integer quantity is sent as a double.
        w.text(s.text(0))
            .text(s.text(1))
            .text(s.text(2))
            .text(s.text(3))
            .text(s.text(4))
            .text(s.text(5))
            .text(s.text(6))
            .real(static_cast<double>(s.integer(7)))
            .amount(s.integer(8))
            .amount(s.integer(9))
            .percent(s.integer(10))
            .percent(s.integer(11))
            .percent(s.integer(12))
            .amount(s.integer(13))
            .amount(s.integer(14))
            .amount(s.integer(15))
            .amount(s.integer(16))
            .text(s.text(17))
            .text(s.text(18))
            .date(s.text(19))
            .text(invoiceKind(s.integer(20)))
            .text(s.text(21))
            .amount(s.integer(22))
            .text(s.text(23))
            .date(s.text(24))
            .text(s.text(25))
            .text(s.text(26))
            .integer(s.integer(27))
            .text(order != 0 ? std::to_string(order) : "")
            .date(s.text(29))
            .text(note >= 0 && note < 3 ? DeliveryNoteKinds[static_cast<std::size_t>(note)] : "");
        // These nine zeros fill STOKHAR_INDIRIM3 through 8 and the foreign-currency unit price,
        // tax and amount.
        for (int i = 0; i < 6 + 3; ++i) // further discounts and foreign-currency amounts
            w.real(0);
        // Empty lot, size and colour, then the two cost rates.
        w.text("").text("").text("").percent(s.integer(31)).percent(s.integer(32));
        // The four zeros are the foreign-currency discount, cost, net unit price and net amount.
        for (int i = 0; i < 4; ++i) // foreign-currency totals
            w.real(0);
        // KURTL is 1, since every amount is in TL. The remaining values run from SATICIADI to
        // IDNO.
        w.real(1)
            .text(s.text(33))
            .integer(s.integer(34))
            .integer(note)
            .text(s.text(35))
            .integer(s.integer(36))
            .integer(s.integer(37))
            .text("TL")
            .text(s.text(38))
            .text(s.text(39))
            .text(s.text(40))
            .text(s.text(41))
            .text(s.text(42))
            .integer(s.integer(43))
            .endRow();
    }
    return rowsReply(std::move(table));
}

constexpr std::array<Column, 5> InvoiceTotalColumns{{
    {"TOPLAM", Double},
    {"TOPLAMINDIRIM", Double},
    {"MATRAH", Double},
    {"KDVTUTAR", Double},
    {"KDVDAHIL", Double},
}};

Reply faturaAltGetir(OpContext& ctx, const Args& args)
{
    const std::int32_t invoice = args.integer("idnosu");
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    LocalTable table;
    RowSetBuilder w(table, InvoiceTotalColumns);
    // Only the owner check applies here, not the carino argument. An unknown invoice leaves the
    // table empty but with its columns.
    if (documentAccount(ctx, r.db(), "fatura", invoice)) {
        // COALESCE makes an invoice without lines give a row of zeros rather than nulls.
        sqlite::Statement s(r.db(), "SELECT COALESCE(SUM(tutar_kr), 0), COALESCE(SUM(toplam_indirim_kr), 0), "
                                    "COALESCE(SUM(net_tutar_kr), 0), COALESCE(SUM(vergi_kr), 0) "
                                    "FROM fatura_satir WHERE fatura_id = ?1");
        s.bind(1, invoice);
        s.step();
        // MATRAH is the summed net amount, and KDVDAHIL is net plus VAT.
        w.amount(s.integer(0))
            .amount(s.integer(1))
            .amount(s.integer(2))
            .amount(s.integer(3))
            .amount(s.integer(2) + s.integer(3))
            .endRow();
    }
    return rowsReply(std::move(table));
}

// ---- Collections and payments ----

constexpr std::array<Column, 12> CollectionColumns{{
    {"Tarih", Date},
    {"Türü", String, 20},
    {"Cins", String, 20},
    {"Vade", Date},
    {"Tutar", Double},
    {"Açıklama", String, 200},
    {"EvrakNo", String, 30},
    {"Ref", String, 40},
    {"Saat", String, 8},
    {"Kur", String, 5},
    {"KurTL", Double},
    {"Döviz Tutar", Double},
}};

Reply tahsilat(OpContext& ctx, const Args& args)
{
    const std::int32_t document = args.integer("idnosu");
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    LocalTable table;
    RowSetBuilder w(table, CollectionColumns);
    // As with invoice totals, an unknown document leaves the table empty, and a document of an
    // account the session may not use calls recordDenied.
    if (documentAccount(ctx, r.db(), "tahsilat", document)) {
        sqlite::Statement s(r.db(), R"(
            SELECT t.tarih, t.tur, k.cins, k.vade, k.tutar_kr, k.aciklama, t.evrak_no, k.ref, t.saat
            FROM tahsilat_kalem k JOIN tahsilat t ON t.id = k.tahsilat_id
            WHERE k.tahsilat_id = ?1
            ORDER BY k.sira)");
        s.bind(1, document);
        while (s.step()) {
            // tahsilat.tur 2 is named as a payment and any other value as a collection. The
            // currency is fixed at TL with rate 1 and no foreign amount.
            w.date(s.text(0))
                .text(movementType(s.integer(1) == 2 ? Payment : Collection).text)
                .text(s.text(2))
                .date(s.text(3))
                .amount(s.integer(4))
                .text(s.text(5))
                .text(s.text(6))
                .text(s.text(7))
                .text(s.text(8))
                .text("TL")
                .real(1)
                .real(0)
                .endRow();
        }
    }
    return rowsReply(std::move(table));
}

} // namespace

void registerHistoryOperations(Registry& registry)
{
    // OncekiSiparisler leaves out the three note columns; OncekiSiparisler2 sends them.
    registry.add("OncekiSiparisler", Access::LoggedIn, [](OpContext& ctx, const Args& args) {
        return orderList(ctx, args, {"VERENINNOTU", "ALANNOTU", "SATICINOTU"});
    });
    registry.add("OncekiSiparisler2", Access::LoggedIn,
                 [](OpContext& ctx, const Args& args) { return orderList(ctx, args, {}); });
    registry.add("Oncekiler", Access::LoggedIn, oncekiler);
    registry.add("SiparisAyrintisi", Access::LoggedIn, siparisAyrintisi);
    registry.add("SiparisAytintisiDip", Access::LoggedIn, siparisAytintisiDip);
    registry.add("TumSiparislerVer", Access::LoggedIn, tumSiparislerVer);
    registry.add("BakiyelerVer", Access::LoggedIn, bakiyelerVer);
    // The three balance operations share changeBalance and differ only in the BalanceChange they
    // pass.
    registry.add("BakiyeDuzenle", Access::LoggedIn,
                 [](OpContext& ctx, const Args& args) { return changeBalance(ctx, args, BalanceChange::Delete); });
    registry.add("BakiyeDegistir", Access::LoggedIn,
                 [](OpContext& ctx, const Args& args) { return changeBalance(ctx, args, BalanceChange::Set); });
    registry.add("BakiyeFiyatDegistir", Access::LoggedIn,
                 [](OpContext& ctx, const Args& args) { return changeBalance(ctx, args, BalanceChange::Price); });
    registry.add("CariEkstreVer", Access::LoggedIn, cariEkstreVer);
    registry.add("FaturaGetir", Access::LoggedIn, faturaGetir);
    registry.add("FaturaAltGetir", Access::LoggedIn, faturaAltGetir);
    registry.add("Tahsilat", Access::LoggedIn, tahsilat);
}

} // namespace zelvan::server
