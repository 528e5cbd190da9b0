#pragma once
#include "server/storage/Sqlite.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The item lists of the "Yeni Stoklar" and "Kampanyalı Stoklar" tabs, shared with the counters of
// BalonGetir so that a badge always equals the rows its tab shows.
namespace zelvan::server {

inline constexpr std::size_t NewItemsLimit = 1000;
inline constexpr std::size_t CampaignItemsLimit = 2000;
inline constexpr std::size_t MobileListLimit = 200;

// The first day on which an item that became new still counts as new today.
std::string firstNewDay(sqlite::Database& db, const std::string& today, int newDays);

// Active new items, newest first, then by description.
std::vector<std::int64_t> newItems(sqlite::Database& db, const std::string& since, std::size_t limit);

// Active items with a running campaign price below the list price, by description; none for an
// account without campaigns.
std::vector<std::int64_t> campaignItems(sqlite::Database& db, std::int32_t account, const std::string& today,
                                        std::size_t limit);

} // namespace zelvan::server
