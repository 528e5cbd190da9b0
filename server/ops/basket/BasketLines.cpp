/*
 * Turns customer prices into stored basket line prices and writes sepet rows, computing every
 * amount from quantity, unit price, discount and VAT rate through money::lineAmounts. chosenPrice
 * decides between the server's customer price and a representative's own price. writeLine and
 * insertLine store the result. repriceBasket applies today's customer price to the server-priced
 * lines again and leaves the manual ones alone.
 */
#include "server/ops/basket/BasketLines.h"

#include "server/core/Money.h"
#include "server/dispatch/Session.h"

#include <cmath>
#include <vector>

namespace zelvan::server::basket {

namespace {

// Prices sent as doubles count as the customer price within this tolerance.
constexpr double SameValue = 0.005;

} // namespace

LinePrice serverPrice(const CustomerPrice& customer)
{
    return {customer.price, customer.discount, customer.vatRate, customer.campaign, false};
}

LinePrice chosenPrice(const Principal& who, const CustomerPrice& customer, double price, double discount)
{
    // A dealer always gets the server price. For a representative, a customer price of 12345 kuruş
    // is 123.45 lira, so a sent 123.454 differs by 0.004 and still counts as unchanged. Price and
    // discount must both be within the tolerance.
    if (!who.worksOnBehalf() || (std::fabs(price - money::lira(customer.price)) <= SameValue
                                 && std::fabs(discount - money::percent(customer.discount)) <= SameValue))
        return serverPrice(customer);
    // A manual line keeps the customer's VAT rate but never carries the campaign flag.
    return {money::hundredths(price), money::hundredths(discount), customer.vatRate, false, true};
}

void writeLine(sqlite::Database& db, std::int64_t line, std::int64_t quantity, const LinePrice& price,
               std::string_view changedAt)
{
    const auto a = money::lineAmounts(quantity, price.unitPrice, price.discount, price.vatRate);
    sqlite::Statement s(db, R"(
        UPDATE sepet SET miktar = ?2, birim_fiyat_kr = ?3, indirim_oran = ?4, kdv_oran = ?5, tutar_kr = ?6,
               indirim_tutar_kr = ?7, net_birim_fiyat_kr = ?8, net_tutar_kr = ?9, vergi_kr = ?10,
               kampanyali = ?11, fiyat_elle = ?12, degisme = COALESCE(NULLIF(?13, ''), degisme)
        WHERE id = ?1)");
    // NULLIF turns an empty changedAt into NULL, so COALESCE keeps the stored degisme date.
    s.bindAll(line, quantity, price.unitPrice, price.discount, price.vatRate, a.gross, a.discount, a.netUnit, a.net,
              a.vat, price.campaign ? 1 : 0, price.manual ? 1 : 0, changedAt)
        .run();
}

std::int64_t insertLine(sqlite::Database& db, std::int32_t account, std::int64_t item, std::int64_t quantity,
                        const LinePrice& price, std::int64_t user, std::int64_t workstation, std::string_view now)
{
    const auto a = money::lineAmounts(quantity, price.unitPrice, price.discount, price.vatRate);
    sqlite::Statement s(db, R"(
        INSERT INTO sepet (cari_id, stok_id, miktar, birim_fiyat_kr, indirim_oran, kdv_oran, tutar_kr,
                           indirim_tutar_kr, net_birim_fiyat_kr, net_tutar_kr, vergi_kr, kampanyali, fiyat_elle,
                           veren_id, veren_istasyon_id, eklenme, degisme)
        VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, NULLIF(?15, 0), ?16, ?16))");
    // Workstation 0 is stored as NULL, and the same now fills both the added and the changed date.
    s.bindAll(account, item, quantity, price.unitPrice, price.discount, price.vatRate, a.gross, a.discount,
              a.netUnit, a.net, a.vat, price.campaign ? 1 : 0, price.manual ? 1 : 0, user, workstation, now)
        .run();
    return db.lastInsertId();
}

void repriceBasket(sqlite::Database& db, std::int32_t account, bool markedOnly, const std::string& today)
{
    struct Line {
        std::int64_t id, item, quantity;
        LinePrice stored;
    };
    // The lines are collected first, and the select is closed at the end of the block below before
    // any line is written.
    std::vector<Line> lines;
    {
        // Lines priced by hand (fiyat_elle = 1) are never selected, so re-pricing cannot overwrite
        // a representative's price.
        sqlite::Statement s(db, "SELECT id, stok_id, miktar, birim_fiyat_kr, indirim_oran, kdv_oran, kampanyali "
                                "FROM sepet WHERE cari_id = ?1 AND fiyat_elle = 0 AND (?2 = 0 OR sec = 1)");
        s.bindAll(account, markedOnly ? 1 : 0);
        while (s.step())
            lines.push_back({s.integer(0), s.integer(1), s.integer(2),
                             {s.integer(3), s.integer(4), s.integer(5), s.integer(6) != 0, false}});
    }
    Pricing pricing(db, account, today);
    for (const Line& line : lines) {
        const LinePrice now = serverPrice(pricing.price(line.item));
        // stored carries manual = false, as serverPrice does, so this compares price, discount,
        // VAT rate and campaign only. Unchanged lines are not rewritten, and changed ones keep
        // their change date because no changedAt is passed.
        if (now != line.stored)
            writeLine(db, line.id, line.quantity, now, {});
    }
}

} // namespace zelvan::server::basket
