#pragma once
#include "records/TMobilStok.h"
#include "remote/LocalTable.h"
#include "server/ops/catalogue/Pricing.h"
#include "server/storage/Sqlite.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The catalogue row set: one active item as the catalogue shows it to one account today, and the
// columns the operations pick from it, each in its own screen's order.
namespace zelvan::server {

struct CatalogueItem {
    std::int64_t id = 0;
    std::string barkod, adi, digerAdi, marka, model, anagrup, altgrup, departman, ozelkod, pkod, dpkod, finishKod,
        ureticiKodu, oemNo, birim;
    std::array<std::string, 4> oems;
    std::int64_t barcodeNo = 0;
    // Exact quantities; 0 for dealer sessions, which learn availability from the state only.
    std::int64_t onHand = 0, onCustomerOrders = 0, ordered = 0;
    int state = 0;
    bool isNew = false;
    bool picture = false;
    CustomerPrice price;
};

// Reads items with the prices of one account, inside the caller's read transaction.
class CatalogueReader {
public:
    // `account` 0 prices for nobody: list prices. `exactQuantities` for representatives only.
    CatalogueReader(sqlite::Database& db, std::int32_t account, bool exactQuantities, const std::string& today,
                    const std::string& newSince);
    // The item when it exists and is active.
    std::optional<CatalogueItem> item(std::int64_t id);
    // The active ones of `ids`, in the same order.
    std::vector<CatalogueItem> items(const std::vector<std::int64_t>& ids);

private:
    Pricing pricing_;
    sqlite::Statement item_;
    bool exactQuantities_;
    std::string newSince_;
};

// A row set of catalogue items with the named columns, in that order.
LocalTable catalogueTable(std::span<const std::string_view> columns, const std::vector<CatalogueItem>& items);

// The mobile record of an item.
TMobilStok mobileRecord(const CatalogueItem& item);

} // namespace zelvan::server
