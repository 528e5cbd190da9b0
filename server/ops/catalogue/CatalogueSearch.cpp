#include "server/ops/catalogue/CatalogueSearch.h"

#include "server/core/SearchText.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace zelvan::server {

namespace {

// Trigrams need three characters: shorter words cannot go to the index.
constexpr std::size_t IndexedWord = 3;


std::vector<std::string_view> wordsOf(std::string_view normalised)
{
    std::vector<std::string_view> words;
    while (!normalised.empty()) {
        const std::size_t blank = normalised.find(' ');
        words.push_back(normalised.substr(0, blank));
        normalised.remove_prefix(blank == std::string_view::npos ? normalised.size() : blank + 1);
    }
    return words;
}

// An FTS5 phrase matching `word` anywhere in `column` (every column when empty). The word is quoted
// with its double quotes doubled, so no character of it is read as query syntax.
std::string phrase(std::string_view word, std::string_view column)
{
    std::string p;
    if (!column.empty())
        p.append(column).append(" : ");
    p += '"';
    for (const char c : word) {
        if (c == '"')
            p += '"';
        p += c;
    }
    p += '"';
    return p;
}

class Hits {
public:
    explicit Hits(std::size_t limit) : limit_(limit) {}
    bool full() const { return hits_.size() >= limit_; }
    bool contains(std::int64_t item) const { return seen_.contains(item); }
    void add(std::int64_t item, int rank)
    {
        if (seen_.insert(item).second)
            hits_.push_back({item, rank});
    }
    std::vector<SearchHit> take() { return std::move(hits_); }

private:
    std::size_t limit_;
    std::vector<SearchHit> hits_;
    std::unordered_set<std::int64_t> seen_;
};

// Items with a code starting with `code`. The range scan of stok_kod runs in code order, so the items
// whose code equals `code` come first and keep rank 0 even when cut at the limit.
void addCodeHits(sqlite::Database& db, const std::string& code, Hits& hits)
{
    std::string end = code;
    ++end.back(); // codes are A–Z and 0–9 only: the next character is still plain ASCII
    sqlite::Statement s(db, "SELECT k.stok_id, k.kod = ?1 FROM stok_kod k JOIN stok s ON s.id = k.stok_id "
                            "WHERE k.kod >= ?1 AND k.kod < ?2 AND s.aktif = 1 ORDER BY k.kod");
    s.bindAll(code, end);
    while (!hits.full() && s.step())
        hits.add(s.integer(0), s.integer(1) != 0 ? 0 : 1);
}

// Items whose search text holds every word. Words of three characters or more go to the trigram index
// together; shorter ones are looked for in the candidates' text. Without a word long enough the whole
// text must occur.
void addTextHits(sqlite::Database& db, const std::string& text, SearchScope scope, Hits& hits)
{
    const std::string_view column = scope == SearchScope::Codes          ? "kodlar"
                                    : scope == SearchScope::Descriptions ? "adlar"
                                                                         : "";
    std::string match;
    std::vector<std::string_view> shortWords;
    for (const std::string_view word : wordsOf(text)) {
        if (characterCount(word) < IndexedWord) {
            shortWords.push_back(word);
            continue;
        }
        if (!match.empty())
            match += " AND ";
        match += phrase(word, column);
    }
    if (match.empty()) {
        match = phrase(text, column);
        shortWords.clear();
    }
    sqlite::Statement s(db, "SELECT stok_fts.rowid, stok_fts.kodlar, stok_fts.adlar FROM stok_fts "
                            "JOIN stok s ON s.id = stok_fts.rowid WHERE stok_fts MATCH ?1 AND s.aktif = 1");
    s.bind(1, match);
    while (!hits.full() && s.step()) {
        const std::int64_t item = s.integer(0);
        if (hits.contains(item))
            continue;
        const std::string_view codes = scope == SearchScope::Descriptions ? std::string_view() : s.text(1);
        const std::string_view names = scope == SearchScope::Codes ? std::string_view() : s.text(2);
        const auto occurs = [&](std::string_view word) {
            return codes.find(word) != std::string_view::npos || names.find(word) != std::string_view::npos;
        };
        if (std::all_of(shortWords.begin(), shortWords.end(), occurs))
            hits.add(item, 2);
    }
}

} // namespace

std::vector<SearchHit> searchCatalogue(sqlite::Database& db, std::string_view text, SearchScope scope,
                                       std::size_t limit)
{
    const std::string normalised = aramaNorm(text);
    Hits hits(limit);
    if (characterCount(normalised) < IndexedWord)
        return hits.take();
    if (scope != SearchScope::Descriptions) {
        const std::string code = kodNorm(text);
        if (code.size() >= IndexedWord)
            addCodeHits(db, code, hits);
    }
    if (!hits.full())
        addTextHits(db, normalised, scope, hits);
    return hits.take();
}

} // namespace zelvan::server
