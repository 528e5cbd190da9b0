#pragma once
#include "server/storage/Sqlite.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The catalogue search: code prefixes over stok_kod, words over the trigram index stok_fts.
namespace zelvan::server {

// Which part of an item is searched (`neresi` of the mobile searches).
enum class SearchScope { Everything = 0, Codes = 1, Descriptions = 2 };

struct SearchHit {
    std::int64_t item;
    int rank; // 0 a code equal to the text, 1 a code starting with it, 2 the words occur in the item's text
};

// The active items a search text finds, at most `limit`, unordered; none when the normalised text is
// shorter than three characters.
std::vector<SearchHit> searchCatalogue(sqlite::Database& db, std::string_view text, SearchScope scope,
                                       std::size_t limit);

} // namespace zelvan::server
