/*
 * Serves the delivery type, cargo type and cargo company lists, the latest currency rates and
 * order placement. The list operations go through rowsOfQuery, which selects the given columns
 * over a query tail and turns the rows into a reply. siparisKaydet validates the dispatch choices
 * under a read lease, then in one write transaction reprices the marked basket lines, writes the
 * order header and its lines from them, reserves stock and deletes the ordered basket lines.
 */
#include "server/ops/order/OrderOperations.h"

#include "server/dispatch/Replies.h"
#include "server/ops/basket/BasketArgs.h"
#include "server/ops/basket/BasketLines.h"
#include "server/ops/basket/BasketRows.h"

namespace zelvan::server {

namespace {

using basket::RowColumn;
using enum FieldType;

// Status written to durum for each new order.
constexpr int OrderReceived = 1; // "Alındı"

constexpr RowColumn ChoiceColumns[] = {
    {"SIRANO", Int32, 0, "id"},
    {"ADI", String, 40, "adi"},
};

constexpr RowColumn CompanyColumns[] = {
    {"SIRANO", Int32, 0, "id"},
    {"ADI", String, 60, "adi"},
    {"UYARI", String, 500, "uyari"},
    {"KARGOTURU", Int32, 0, "kargo_turu_id"},
    {"TELEFON", String, 30, "telefon"},
};

template <class... V>
Reply rowsOfQuery(OpContext& ctx, std::span<const RowColumn> columns, std::string_view from, const V&... values)
{
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    // The column table gives both the select list and the reply rows, so one table keeps them in
    // step.
    sqlite::Statement s(r.db(), basket::selectOf(columns) + std::string(from));
    s.bindAll(values...);
    return rowsReply(basket::rowsOf(s, columns));
}

Reply teslimVer(OpContext& ctx, const Args&)
{
    return rowsOfQuery(ctx, ChoiceColumns, "FROM teslim_tipi WHERE aktif = 1 ORDER BY sira, id");
}

Reply kargoVer(OpContext& ctx, const Args&)
{
    return rowsOfQuery(ctx, ChoiceColumns, "FROM kargo_turu WHERE aktif = 1 ORDER BY sira, id");
}

Reply kargolarVer(OpContext& ctx, const Args& a)
{
    // Only companies of the cargo type passed as gn are listed, so the client sees the companies
    // of its chosen type.
    return rowsOfQuery(ctx, CompanyColumns, "FROM kargo_firma WHERE kargo_turu_id = ?1 AND aktif = 1 ORDER BY sira, id",
                       a.integer("gn"));
}

// Delivery type, cargo type and cargo company of an order must be active, the company of that type.
void checkDispatch(OpContext& ctx, std::int32_t delivery, std::int32_t cargoType, std::int32_t company)
{
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    if (!r->queryInteger("SELECT 1 FROM teslim_tipi WHERE id = ?1 AND aktif = 1", delivery))
        invalidArgument("_teslim");
    if (!r->queryInteger("SELECT 1 FROM kargo_turu WHERE id = ?1 AND aktif = 1", cargoType))
        invalidArgument("_kargo");
    // The company must belong to the chosen cargo type, not just be active.
    if (!r->queryInteger("SELECT 1 FROM kargo_firma WHERE id = ?1 AND kargo_turu_id = ?2 AND aktif = 1", company,
                         cargoType))
        invalidArgument("_kargoyeni");
}

// Turns the marked basket lines of the account into one order. Everything happens in one write
// transaction, so a repeated call (an answer lost after the commit) finds no marked lines and a
// refusal leaves nothing behind.
Reply siparisKaydet(OpContext& ctx, const Args& a)
{
    const std::int32_t delivery = a.integer("_teslim");
    const std::int32_t cargoType = a.integer("_kargo");
    const std::string& message = a.text("_aciklama");
    const std::int32_t company = a.integer("_kargoyeni");
    checkDispatch(ctx, delivery, cargoType, company);
    const std::int32_t account = ctx.account(a.integer("_carino"));
    ctx.checkSameAccount(a.identity("BB"), account);

    Storage::Lease w = ctx.storage.writer();
    sqlite::Database& db = w.db();
    sqlite::Transaction t(db);
    // An inactive or blocked account, an empty selection or a withdrawn item answers false instead
    // of an error, and the transaction is then left without a commit.
    if (!db.queryInteger("SELECT 1 FROM cari WHERE id = ?1 AND aktif = 1 AND siparis_engeli = 0", account))
        return valueReply(false);
    if (*db.queryInteger("SELECT COUNT(*) FROM sepet WHERE cari_id = ?1 AND sec = 1", account) == 0)
        return valueReply(false);
    // A line of an item taken out of the catalogue has to be removed by the customer first.
    if (db.queryInteger("SELECT 1 FROM sepet s JOIN stok t ON t.id = s.stok_id "
                        "WHERE s.cari_id = ?1 AND s.sec = 1 AND t.aktif = 0 LIMIT 1",
                        account))
        return valueReply(false);
    // Prices are refreshed first so the sums and line values copied below are current.
    basket::repriceBasket(db, account, true, ctx.clock.localToday());

    // The header's totals are the sums over the selected basket lines, and ?2 fills both the order
    // date and the status date.
    sqlite::Statement order(db, R"(
        INSERT INTO siparis (cari_id, tarih, durum, durum_tarihi, teslim_tipi_id, kargo_turu_id, kargo_firma_id,
                             aciklama, veren_id, veren_istasyon_id, tutar_kr, indirim_tutar_kr, net_tutar_kr, vergi_kr)
        SELECT ?1, ?2, ?3, ?2, ?4, ?5, ?6, ?7, ?8, NULLIF(?9, 0),
               SUM(tutar_kr), SUM(indirim_tutar_kr), SUM(net_tutar_kr), SUM(vergi_kr)
        FROM sepet WHERE cari_id = ?1 AND sec = 1)");
    // A workstation ID of 0 is stored as NULL through NULLIF.
    order.bindAll(account, ctx.clock.localNow(), OrderReceived, delivery, cargoType, company, message,
                  ctx.principal().userId, ctx.connection.workstationId)
        .run();
    const std::int64_t orderId = db.lastInsertId();

    // The order lines keep the basket lines' numbers; their dates are those the lines were put in.
    sqlite::Statement lines(db, R"(
        INSERT INTO siparis_satir (siparis_id, cari_id, sira, sepet_sirano, stok_id, miktar, birim_fiyat_kr,
                                   ilk_fiyat_kr, indirim_oran, kdv_oran, tutar_kr, indirim_tutar_kr,
                                   net_birim_fiyat_kr, net_tutar_kr, vergi_kr, kampanyali, aciklama, sepet_eklenme)
        SELECT ?1, cari_id, ROW_NUMBER() OVER (ORDER BY id), id, stok_id, miktar, birim_fiyat_kr,
               birim_fiyat_kr, indirim_oran, kdv_oran, tutar_kr, indirim_tutar_kr,
               net_birim_fiyat_kr, net_tutar_kr, vergi_kr, kampanyali, aciklama, substr(eklenme, 1, 10)
        FROM sepet WHERE cari_id = ?2 AND sec = 1 ORDER BY id)");
    lines.bindAll(orderId, account).run();

    sqlite::Statement reserved(db, "UPDATE stok SET alinan_siparis = alinan_siparis + l.miktar "
                                   "FROM siparis_satir l WHERE l.siparis_id = ?1 AND stok.id = l.stok_id");
    // Each order line's quantity is added to its stock's alinan_siparis.
    reserved.bind(1, orderId).run();
    sqlite::Statement ordered(db, "DELETE FROM sepet WHERE id IN "
                                  "(SELECT sepet_sirano FROM siparis_satir WHERE siparis_id = ?1)");
    // Deletes through sepet_sirano, so only the lines just copied go, and it must run after the
    // insert that records them.
    ordered.bind(1, orderId).run();
    t.commit();
    return valueReply(true);
}

// The selling rates of the latest date stored, which keeps them in ten-thousandths of a lira.
Reply kurlariAl(OpContext& ctx, const Args&)
{
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    sqlite::Statement s(r.db(), "SELECT doviz, satis_kur4 FROM kur WHERE tarih = (SELECT MAX(tarih) FROM kur)");
    double usd = 0;
    double eur = 0;
    bool found = false;
    while (s.step()) {
        found = true;
        (s.text(0) == "USD" ? usd : eur) = static_cast<double>(s.integer(1)) / 10'000.0;
    }
    // With no stored rate the reply is 0, with both rates 0.
    return valueReply(found ? 1 : 0, {usd, eur});
}

} // namespace

void registerOrderOperations(Registry& registry)
{
    registry.add("TeslimVer", Access::LoggedIn, teslimVer);
    registry.add("KargoVer", Access::LoggedIn, kargoVer);
    registry.add("KargolarVer", Access::LoggedIn, kargolarVer);
    registry.add("SiparisKaydet", Access::LoggedIn, siparisKaydet);
    registry.add("KurlariAl", Access::LoggedIn, kurlariAl);
}

} // namespace zelvan::server
