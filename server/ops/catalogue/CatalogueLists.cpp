/*
 * Computes the item id lists shared by the new-item and campaign operations and their counters.
 * Each list is a query from which only the first column of every row is kept.
 */
#include "server/ops/catalogue/CatalogueLists.h"

namespace zelvan::server {

namespace {

std::vector<std::int64_t> ids(sqlite::Statement& s)
{
    std::vector<std::int64_t> out;
    while (s.step())
        out.push_back(s.integer(0));
    return out;
}

} // namespace

std::string firstNewDay(sqlite::Database& db, const std::string& today, int newDays)
{
    // The cutoff uses SQLite's date arithmetic: newDays 30 becomes the modifier "-30 days" applied
    // to today.
    sqlite::Statement s(db, "SELECT date(?1, ?2)");
    s.bindAll(today, "-" + std::to_string(newDays) + " days");
    s.step();
    return std::string(s.text(0));
}

std::vector<std::int64_t> newItems(sqlite::Database& db, const std::string& since, std::size_t limit)
{
    // The conditions of the partial index stok_yeni, so that it is used.
    sqlite::Statement s(db, "SELECT id FROM stok WHERE yeni_tarihi IS NOT NULL AND aktif = 1 AND yeni_tarihi >= ?1 "
                            "ORDER BY yeni_tarihi DESC, adi, id LIMIT ?2");
    // The limit is bound as a 64-bit integer for LIMIT ?2.
    s.bind(1, since).bind(2, static_cast<std::int64_t>(limit));
    return ids(s);
}

std::vector<std::int64_t> campaignItems(sqlite::Database& db, std::int32_t account, const std::string& today,
                                        std::size_t limit)
{
    const auto noCampaigns = db.queryInteger("SELECT kampanya_yok FROM cari WHERE id = ?1", account);
    // An unknown account yields no value, and an account flagged with kampanya_yok gets no items.
    if (!noCampaigns || *noCampaigns != 0)
        return {};
    // The lowest running price per item counts only below the list price (as Pricing decides).
    sqlite::Statement s(db, R"(
        SELECT s.id
        FROM (SELECT stok_id, MIN(fiyat_kr) AS fiyat_kr FROM kampanya
              WHERE bitis >= ?1 AND baslangic <= ?1 GROUP BY stok_id) k
        JOIN stok s ON s.id = k.stok_id
        WHERE s.aktif = 1 AND k.fiyat_kr < s.liste_fiyat_kr
        ORDER BY s.adi, s.id LIMIT ?2)");
    // today binds ?1, so a campaign counts on its first and its last day alike.
    s.bind(1, today).bind(2, static_cast<std::int64_t>(limit));
    return ids(s);
}

} // namespace zelvan::server
