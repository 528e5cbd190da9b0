/*
 * Shared helpers for the representatives' desk. bindPermitted fills ?1 and ?2 of the
 * account-permission condition, so callers number their own parameters from ?3. customerRows takes
 * a statement that yields (id, name) pairs under that condition, steps it to the end, sorts and
 * caps the accounts, and then looks up one desk row per account. dispatchWindowStart lets SQLite
 * do the date arithmetic for the dispatch window used by the desk counters.
 */
#include "server/ops/desk/DeskAccounts.h"

#include "server/core/SearchText.h"
#include "server/dispatch/RowSetBuilder.h"
#include "server/dispatch/Session.h"
#include "server/ops/history/HistoryCodes.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace zelvan::server {

namespace {

using enum FieldType;

constexpr std::size_t MaxCustomers = 1000;

// The 37 columns are written in exactly this order by customerRows. Adding or moving a column
// means changing the matching writes and the SELECT together.
constexpr std::array<Column, 37> CustomerColumns{{
    {"CARIKOD", String, 30},
    {"CARIADI", String, 100},
    {"SATICISI", String, 30},
    {"TLBAKIYE", Double},
    {"DURUM", String, 1},
    {"SEPET", Int32},
    {"ALINDI", Int32},
    {"ONAYLANDI", Int32},
    {"GORULDU", Int32},
    {"HAZIRLANDI", Int32},
    {"PARCALIHAZIRLANDI", Int32},
    {"CARINO", Int32},
    {"OZELKOD", String, 30},
    {"KOD1", String, 30},
    {"KOD2", String, 30},
    {"KOD3", String, 30},
    {"KOD4", String, 30},
    {"KOD5", String, 30},
    {"TEL1", String, 30},
    {"TEL2", String, 30},
    {"ILCE", String, 40},
    {"IL", String, 40},
    {"GSM", String, 30},
    {"YETKILI", String, 60},
    {"INDIRIM", Double},
    {"VADE", Int32},
    {"VADEKONTROLGUN", Int32},
    {"VADEKONTROLAY", Int32},
    {"VERGIDAIRESI", String, 40},
    {"VERGINO", String, 20},
    {"ADRES1", String, 100},
    {"ADRES2", String, 100},
    {"ANAGRUP", String, 40},
    {"ALTGRUP", String, 40},
    {"FAX1", String, 30},
    {"FAX2", String, 30},
    {"EMAIL", String, 100},
}};

} // namespace

void bindPermitted(sqlite::Statement& s, const Principal& p)
{
    // Builds a JSON array for json_each. For example, served accounts 12 and 40 give "[12,40]",
    // and none gives "[]", which matches nothing.
    std::string served = "[";
    for (const std::int32_t account : p.served) {
        if (served.size() > 1)
            served += ',';
        served += std::to_string(account);
    }
    served += ']';
    // User type 2 binds ?1 = 1, which makes the condition true for every account whatever ?2
    // holds.
    s.bind(1, p.userType == 2 ? 1 : 0).bind(2, served);
}

LocalTable customerRows(sqlite::Database& db, sqlite::Statement& selected)
{
    std::vector<std::tuple<std::string, std::int64_t>> accounts;
    while (selected.step())
        accounts.emplace_back(aramaNorm(selected.text(1)), selected.integer(0));
    std::sort(accounts.begin(), accounts.end());
    // Truncation happens after sorting, so the 1,000 kept are the first by name, not the first the
    // statement happened to yield.
    accounts.resize(std::min(accounts.size(), MaxCustomers));

    sqlite::Statement s(db, R"(
        SELECT c.kod, c.adi, COALESCE(k.adi, ''), c.borc_kr - c.alacak_kr,
               (SELECT COUNT(*) FROM sepet WHERE cari_id = c.id),
               (SELECT COUNT(*) FROM siparis WHERE durum = ?2 AND cari_id = c.id),
               (SELECT COUNT(*) FROM siparis WHERE durum = ?3 AND cari_id = c.id),
               (SELECT COUNT(*) FROM siparis WHERE durum = ?4 AND cari_id = c.id),
               (SELECT COUNT(*) FROM siparis WHERE durum = ?5 AND cari_id = c.id),
               (SELECT COUNT(*) FROM siparis WHERE durum = ?6 AND cari_id = c.id),
               c.id, c.ozelkod, c.kod1, c.kod2, c.kod3, c.kod4, c.kod5, c.tel1, c.tel2, c.ilce, c.il, c.gsm, c.yetkili,
               c.indirim_oran, c.vade_gun, c.vade_kontrol_gun, c.vade_kontrol_ay, c.vergi_dairesi, c.vergi_no,
               c.adres1, c.adres2, c.anagrup, c.altgrup, c.fax1, c.fax2, c.eposta
        FROM cari c LEFT JOIN kullanici k ON k.id = c.temsilci_id
        WHERE c.id = ?1)");
    LocalTable table;
    RowSetBuilder w(table, CustomerColumns);
    for (const auto& [name, account] : accounts) {
        s.reset();
        // ?2 to ?6 are the order states counted by the five subqueries. Their order follows the
        // ALINDI, ONAYLANDI, GORULDU, HAZIRLANDI, PARCALIHAZIRLANDI columns.
        s.bindAll(account, Received, Approved, Seen, Prepared, PartlyPrepared);
        // An id with no cari row is dropped, so the table can hold fewer rows than were selected.
        if (!s.step())
            continue;
        // The balance is debit minus credit. TLBAKIYE shows its absolute value, and DURUM carries
        // the mark balanceMark gives for its sign.
        const std::int64_t balance = s.integer(3);
        w.text(s.text(0))
            .text(s.text(1))
            .text(s.text(2))
            .amount(balance < 0 ? -balance : balance)
            .text(balanceMark(balance));
        for (int col = 4; col <= 10; ++col) // the counts and CARINO
            w.integer(s.integer(col));
        for (int col = 11; col <= 22; ++col) // OZELKOD to YETKILI
            w.text(s.text(col));
        w.percent(s.integer(23)).integer(s.integer(24)).integer(s.integer(25)).integer(s.integer(26));
        for (int col = 27; col <= 35; ++col) // VERGIDAIRESI to EMAIL
            w.text(s.text(col));
        w.endRow();
    }
    return table;
}

std::string dispatchWindowStart(sqlite::Database& db, int days, const std::string& now)
{
    // The result keeps the fractional-second format, so it compares as text against stored
    // date-times.
    sqlite::Statement s(db, "SELECT strftime('%Y-%m-%dT%H:%M:%f', ?1, ?2)");
    // For example, days 7 gives the modifier "-7 days", applied to ?1.
    s.bindAll(now, "-" + std::to_string(days) + " days");
    s.step();
    return std::string(s.text(0));
}

} // namespace zelvan::server
