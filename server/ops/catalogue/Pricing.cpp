/*
 * Prices an item for one account on one day. The constructor reads the account's campaign flag and
 * general discount once. Each call to price reuses three prepared statements, so one Pricing
 * object can price many items without re-preparing. stockState is a separate pure function that
 * ranks an item's quantities into a state number.
 */
#include "server/ops/catalogue/Pricing.h"

#include "server/core/Money.h"

namespace zelvan::server {

Pricing::Pricing(sqlite::Database& db, std::int32_t account, std::string today)
    : db_(db), account_(account), today_(std::move(today)),
      item_(db, "SELECT liste_fiyat_kr, kdv_oran, COALESCE(marka_id, 0) FROM stok WHERE id = ?1"),
      campaign_(db, "SELECT MIN(fiyat_kr) FROM kampanya WHERE stok_id = ?1 AND baslangic <= ?2 AND bitis >= ?2"),
      brandDiscount_(db, "SELECT indirim_oran FROM cari_marka_indirim WHERE cari_id = ?1 AND marka_id = ?2")
{
    // With account 0 nothing is read, so campaigns_ stays false and generalDiscount_ stays 0.
    if (account_ > 0) {
        sqlite::Statement s(db_, "SELECT kampanya_yok, indirim_oran FROM cari WHERE id = ?1");
        s.bind(1, account_);
        if (s.step()) {
            // A nonzero kampanya_yok turns campaigns off for this account.
            campaigns_ = s.integer(0) == 0;
            generalDiscount_ = s.integer(1);
        }
    }
}

CustomerPrice Pricing::price(std::int64_t itemId)
{
    CustomerPrice p;
    // Resets the statement left over from the previous call before binding the new item.
    item_.reset();
    item_.bind(1, itemId);
    if (!item_.step())
        return p;
    p.listPrice = item_.integer(0);
    p.vatRate = item_.integer(1);
    const std::int64_t brand = item_.integer(2);
    if (campaigns_) {
        campaign_.reset();
        campaign_.bind(1, itemId).bind(2, today_);
        // MIN over no rows still returns one row holding NULL, so isNull is what detects "no
        // campaign". A campaign counts only when it is strictly below the list price.
        if (campaign_.step() && !campaign_.isNull(0) && campaign_.integer(0) < p.listPrice) {
            p.campaign = true;
            p.campaignPrice = campaign_.integer(0);
        }
    }
    p.price = p.campaign ? p.campaignPrice : p.listPrice;
    // A discount applies only to list prices. If the account has a row for the item's brand, that
    // brand rate replaces the general rate, even when the row's rate is 0.
    if (!p.campaign && account_ > 0) {
        p.discount = generalDiscount_;
        if (brand != 0) {
            brandDiscount_.reset();
            brandDiscount_.bind(1, account_).bind(2, brand);
            if (brandDiscount_.step())
                p.discount = brandDiscount_.integer(0);
        }
    }
    const auto amounts = money::lineAmounts(1, p.price, p.discount, p.vatRate);
    p.netPrice = amounts.netUnit;
    p.priceWithVat = amounts.unitWithVat;
    return p;
}

int stockState(std::int64_t onHand, std::int64_t onCustomerOrders, std::int64_t onTheWay, std::int64_t atSupplier,
               std::int64_t critical, bool madeToOrder)
{
    // Stock promised to customer orders is not free. For example, 10 on hand with 4 ordered leaves
    // 6 free, which gives state 1 when critical is 5 and state 2 when critical is 8.
    const std::int64_t free = onHand - onCustomerOrders;
    if (free >= critical)
        return 1;
    if (free > 0)
        return 2;
    // When nothing is free, the states are checked in this order: goods on the way, then stock at
    // the supplier, then made to order.
    if (onTheWay > 0)
        return 3;
    if (atSupplier > 0)
        return 5;
    if (madeToOrder)
        return 4;
    return 0;
}

} // namespace zelvan::server
