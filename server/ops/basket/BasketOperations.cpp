/*
 * Implements the basket operations over the sepet table: listing in grid and mobile form, and
 * adding, updating, marking and deleting the lines of an account. Each handler resolves the
 * account through the context, takes the writer lease and does its reads and writes in one
 * transaction, committed just before a success reply. Early refusals that answer 0 return without
 * committing. Listing re-prices server-priced lines first, so the rows shown carry today's
 * customer price. Deletions are copied into sepet_silinen before the rows are removed.
 */
#include "server/ops/basket/BasketOperations.h"

#include "records/TMobilSepetler.h"
#include "server/core/Money.h"
#include "server/dispatch/Replies.h"
#include "server/ops/basket/BasketArgs.h"
#include "server/ops/basket/BasketLines.h"
#include "server/ops/basket/BasketRows.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <type_traits>
#include <vector>

namespace zelvan::server {

namespace {

using namespace basket;

// A new item is refused once the account already has this many lines; adding to an existing line
// does not count against the limit.
constexpr std::int64_t MaxLines = 500;

// The arguments SepetEkle and SepetGuncelle share (after the identity record), checked in their order.
struct LineArgs {
    std::int32_t carino;
    std::int32_t stokno;
    std::int64_t quantity;
    double price;
    double discount;
};

LineArgs lineArgs(const Args& a)
{
    // The order of these checks decides which parameter is named when several are invalid. kdv is
    // only range-checked and is not returned.
    const std::int64_t quantity = quantityArg(a.real("miktar"), "miktar");
    checkRate(a.real("kdv"), "kdv");
    // Checked for every session, used only for representatives.
    checkMoney(a.real("fiyat"), "fiyat");
    checkRate(a.real("indirim"), "indirim");
    return {a.integer("carino"), a.integer("stokno"), quantity, a.real("fiyat"), a.real("indirim")};
}

bool activeAccount(sqlite::Database& db, std::int32_t account)
{
    return db.queryInteger("SELECT 1 FROM cari WHERE id = ?1 AND aktif = 1", account).has_value();
}

// The account of a basket line, or nothing when the line does not exist.
std::optional<std::int32_t> lineAccount(sqlite::Database& db, std::int32_t line)
{
    const auto account = db.queryInteger("SELECT cari_id FROM sepet WHERE id = ?1", line);
    // The stored id is narrowed to the 32-bit account numbers the operations use.
    return account ? std::optional(static_cast<std::int32_t>(*account)) : std::nullopt;
}

// A line reached by its number must belong to an account the session may work for.
void checkLineAccount(const OpContext& ctx, std::int32_t account)
{
    if (!ctx.principal().mayUseAccount(account))
        recordDenied();
}

// Logs the lines `where` selects (?1 its key) into sepet_silinen with the note, then deletes them;
// returns how many were deleted.
int removeLines(sqlite::Database& db, std::string_view where, std::int64_t key, const std::string& note,
                std::int64_t user, const std::string& now)
{
    // The where text is pasted into both statements, so the log and the delete select the same
    // rows. The log runs first because rows already deleted could no longer be copied.
    sqlite::Statement log(db, "INSERT INTO sepet_silinen (cari_id, sepet_sirano, stok_id, miktar, notu, kullanici_id, "
                              "zaman) SELECT cari_id, id, stok_id, miktar, ?2, ?3, ?4 FROM sepet WHERE "
                                  + std::string(where));
    log.bindAll(key, note, user, now).run();
    sqlite::Statement remove(db, "DELETE FROM sepet WHERE " + std::string(where));
    remove.bind(1, key).run();
    // changes() reports the rows of the last statement, the DELETE, so the log insert does not add
    // to the count.
    return db.changes();
}

Reply sepetVer(OpContext& ctx, const Args& a)
{
    const std::int32_t account = ctx.account(a.integer("carino"));
    // A writer lease, although this is a read: re-pricing may rewrite lines before they are read
    // back in the same transaction.
    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    repriceBasket(w.db(), account, false, ctx.clock.localToday());
    // Exact stock quantities are shown only to sessions that work on behalf of others.
    LocalTable rows = basketRows(w.db(), account, ctx.principal().worksOnBehalf());
    t.commit();
    return rowsReply(std::move(rows));
}

Reply sepetEkle(OpContext& ctx, const Args& a)
{
    const LineArgs in = lineArgs(a);
    const std::int32_t account = ctx.account(in.carino);
    // The identity record must name the same account as carino.
    ctx.checkSameAccount(a.identity("bilgim"), account);
    const Principal& who = ctx.principal();
    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    // An unknown or inactive item or account answers 0 rather than an error and leaves without a
    // commit.
    const bool activeItem = w->queryInteger("SELECT 1 FROM stok WHERE id = ?1 AND aktif = 1", in.stokno).has_value();
    if (!activeItem || !activeAccount(w.db(), account))
        return valueReply(0);
    Pricing pricing(w.db(), account, ctx.clock.localToday());
    const LinePrice price = chosenPrice(who, pricing.price(in.stokno), in.price, in.discount);
    const std::string now = ctx.clock.localNow();
    sqlite::Statement existing(w.db(), "SELECT id, miktar FROM sepet WHERE cari_id = ?1 AND stok_id = ?2");
    existing.bindAll(account, in.stokno);
    // There is one line per item and account. Adding an item that is already in the basket adds to
    // its quantity and gives the whole line the newly chosen price.
    if (existing.step()) {
        const std::int64_t quantity = existing.integer(1) + in.quantity;
        // For example, 9,990 in the basket plus 20 makes 10,010, which is above MaxQuantity, so
        // the call answers 0 and nothing changes.
        if (quantity > MaxQuantity)
            return valueReply(0);
        writeLine(w.db(), existing.integer(0), quantity, price, now);
    } else {
        if (*w->queryInteger("SELECT COUNT(*) FROM sepet WHERE cari_id = ?1", account) >= MaxLines)
            return valueReply(0);
        // The line is attributed to the session user and to the connection's workstation.
        insertLine(w.db(), account, in.stokno, in.quantity, price, who.userId, ctx.connection.workstationId, now);
    }
    t.commit();
    return valueReply(1);
}

Reply sepetGuncelle(OpContext& ctx, const Args& a)
{
    const LineArgs in = lineArgs(a);
    // The line to update is named by _sepetsirano, and carino still has to be the account that
    // owns it.
    const std::int32_t lineNo = a.integer("_sepetsirano");
    const std::int32_t account = ctx.account(in.carino);
    ctx.checkSameAccount(a.identity("bilgim"), account);
    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    sqlite::Statement line(w.db(), "SELECT cari_id, stok_id FROM sepet WHERE id = ?1");
    line.bind(1, lineNo);
    if (!line.step())
        return valueReply(0);
    // A line owned by another account goes to recordDenied.
    if (line.integer(0) != account)
        recordDenied();
    const std::int64_t item = line.integer(1);
    // stokno 0 keeps the line's item; any other value must equal it, so an update never moves a
    // line to another item.
    if (in.stokno != 0 && in.stokno != item)
        invalidArgument("stokno");
    if (!activeAccount(w.db(), account))
        return valueReply(0);
    Pricing pricing(w.db(), account, ctx.clock.localToday());
    // The quantity replaces the stored one instead of adding to it, and the price is chosen
    // against the line's own item.
    writeLine(w.db(), lineNo, in.quantity, chosenPrice(ctx.principal(), pricing.price(item), in.price, in.discount),
              ctx.clock.localNow());
    t.commit();
    return valueReply(1);
}

Reply sepetHepsiniSil(OpContext& ctx, const Args& a)
{
    // The account comes from the identity record bilgi, and every line of it is logged and deleted
    // with the note "Hepsini Sil".
    const std::int32_t account = ctx.accountOf(a.identity("bilgi"));
    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    const int deleted = removeLines(w.db(), "cari_id = ?1", account, "Hepsini Sil", ctx.principal().userId,
                                    ctx.clock.localNow());
    t.commit();
    // Answers the number of lines deleted, which is 0 for an empty basket.
    return valueReply(deleted);
}

Reply sepetSatirSil(OpContext& ctx, const Args& a)
{
    const std::int32_t lineNo = a.integer("satirno");
    const std::string& note = a.text("aciklamam");
    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    // A line that no longer exists answers 0 without an error.
    const auto account = lineAccount(w.db(), lineNo);
    if (!account)
        return valueReply(0);
    // Both checks run: the session must be allowed the line's account, and bilgi must name that
    // same account.
    checkLineAccount(ctx, *account);
    ctx.checkSameAccount(a.identity("bilgi"), *account);
    const int deleted = removeLines(w.db(), "id = ?1", lineNo, note, ctx.principal().userId, ctx.clock.localNow());
    t.commit();
    return valueReply(deleted);
}

Reply sepetSecimGuncelle(OpContext& ctx, const Args& a)
{
    const std::int32_t lineNo = a.integer("sirano");
    const std::int32_t mark = a.integer("secim");
    if (mark != 0 && mark != 1)
        invalidArgument("secim");
    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    // A line that does not exist is skipped silently, and the reply is empty either way.
    if (const auto account = lineAccount(w.db(), lineNo)) {
        checkLineAccount(ctx, *account);
        sqlite::Statement s(w.db(), "UPDATE sepet SET sec = ?2 WHERE id = ?1");
        s.bindAll(lineNo, mark).run();
        t.commit();
    }
    return valueReply(std::monostate{});
}

// Letters are compared byte by byte without regard to case. The four-iterator std::equal also
// requires equal lengths, so "STOK" never matches "STOKNO".
bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// The basket column each field of the mobile record takes: the column of the field's name without
// the F, letter case aside. FACIKLAMA is a number field beside a text column and stays 0; the fields
// without a column are set by the caller.
std::vector<int> mobileColumns(const LocalTable& rows)
{
    std::vector<int> columns;
    for (const auto& field : TMobilSepet::fieldTable()) {
        // Each field name drops its first character, so a field named FSTOKNO would look for
        // STOKNO, found at index 7 of the basket grid.
        const std::string_view name = field.name.substr(1);
        const auto& defs = rows.columns();
        const auto found =
            std::find_if(defs.begin(), defs.end(), [&](const ColumnDef& c) { return sameName(c.name, name); });
        // -1 marks a field that the loop in mobileLine skips.
        columns.push_back(found == defs.end() || name == "ACIKLAMA" ? -1 : static_cast<int>(found - defs.begin()));
    }
    return columns;
}

TMobilSepet mobileLine(const LocalTable& rows, std::size_t row, const std::vector<int>& columns)
{
    TMobilSepet line;
    constexpr auto fields = TMobilSepet::fieldTable();
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (columns[f] < 0)
            continue;
        const auto col = static_cast<std::size_t>(columns[f]);
        // Each field entry holds a member pointer in a variant. The visitor picks the conversion
        // from the member's type: text, double, or otherwise an integer cast to that type.
        std::visit(
            [&](auto member) {
                auto& value = line.*member;
                using Value = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, records::Text>)
                    value = std::string(rows.text(row, col));
                else if constexpr (std::is_same_v<Value, records::Double>)
                    value = rows.number(row, col);
                else
                    value = static_cast<Value>(rows.integer(row, col));
            },
            fields[f].member);
    }
    return line;
}

Reply sepetMobilVer(OpContext& ctx, const Args& a)
{
    const std::int32_t account = ctx.account(a.integer("carino"));
    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    repriceBasket(w.db(), account, false, ctx.clock.localToday());
    const LocalTable rows = basketRows(w.db(), account, ctx.principal().worksOnBehalf());
    // Prepared once and reset for each line instead of being prepared for every row.
    sqlite::Statement picture(w.db(), "SELECT resim_var FROM stok WHERE id = ?1");
    const std::vector<int> columns = mobileColumns(rows);
    TMobilSepetler list;
    list.reserve(rows.rowCount());
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        TMobilSepet& line = list.Add(std::make_unique<TMobilSepet>(mobileLine(rows, row, columns)));
        // Summed in kuruş so that the total has exactly two decimals.
        line.setKDVLITUTAR(money::lira(money::hundredths(line.NETTUTAR()) + money::hundredths(line.VERGITUTARI())));
        picture.reset();
        picture.bind(1, line.StokNo());
        // An item with no stok row leaves ResimVar at 0.
        line.setResimVar(picture.step() ? static_cast<std::int32_t>(picture.integer(0)) : 0);
    }
    t.commit();
    return recordReply(&list);
}

} // namespace

void registerBasketOperations(Registry& registry)
{
    // Every basket operation needs a session bound to a registered workstation.
    registry.add("SepetVer", Access::LoggedIn, sepetVer);
    registry.add("SepetEkle", Access::LoggedIn, sepetEkle);
    registry.add("SepetGuncelle", Access::LoggedIn, sepetGuncelle);
    registry.add("SepetHepsiniSil", Access::LoggedIn, sepetHepsiniSil);
    registry.add("SepetSatirSil", Access::LoggedIn, sepetSatirSil);
    registry.add("SepetSecimGuncelle", Access::LoggedIn, sepetSecimGuncelle);
    registry.add("SepetMobilVer", Access::LoggedIn, sepetMobilVer);
}

} // namespace zelvan::server
