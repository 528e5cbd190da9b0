/*
 * Registers the catalogue operations: stock searches, the new-item and campaign lists, mobile item
 * records, departments and item pictures. A search or list handler opens a CatalogueView and gets
 * item ids from searchCatalogue, newItems or campaignItems. It turns them into CatalogueItems
 * through the view's reader and answers them as a row table in the operation's columns or as
 * mobile records. The Ilbo variants keep only items in stock states 1 and 2, and pictures and
 * departments read storage without a view.
 */
#include "server/ops/catalogue/CatalogueOperations.h"

#include "records/TMobilStoklar.h"
#include "server/dispatch/Replies.h"
#include "server/dispatch/RowSetBuilder.h"
#include "server/ops/catalogue/CatalogueLists.h"
#include "server/ops/catalogue/CatalogueRows.h"
#include "server/ops/catalogue/CatalogueSearch.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <tuple>

namespace zelvan::server {

namespace {

constexpr std::int32_t MaxMobileItems = 1000; // nekadar; 0 asks for this many
constexpr std::int32_t MaxStep = 100;         // Adet of MobilStokaraAdimli
constexpr std::size_t MaxCallbackName = 256;
// Caps both the LIMIT of the department query and the rows that queryRows takes.
constexpr std::int64_t MaxRows = 100000;

// The stock grid: StokAraPelto and every search answered as rows.
constexpr std::string_view SearchColumns[] = {
    "DURUM", "OEM1", "OEM2", "OEM3", "ADI", "BARKOD", "OEM4", "STOK_STOKNO", "FINISHKOD", "URETICIKODU", "RESIM",
    "BARKOD_BARKODNO", "DIGERADI", "DPKOD", "OEMNO", "BIRIM", "MARKA", "MODEL", "ANAGRUP", "OZELKOD", "KALAN", "PKOD",
    "KDV", "ALINANSIPARIS", "VERILENSIPARIS", "LISTEFIYAT1", "KAMPFIYAT", "FIYAT", "Y", "K", "INDIRIM", "NETFIYAT",
    "KDVDAHIL"};
// The new-items grid, then the two columns it does not list.
constexpr std::string_view NewItemColumns[] = {
    "OEM1", "OEM2", "OEM3", "ADI", "RESIM", "BARKOD", "OEM4", "STOK_STOKNO", "FINISHKOD", "URETICIKODU",
    "BARKOD_BARKODNO", "DIGERADI", "DPKOD", "OEMNO", "BIRIM", "MARKA", "MODEL", "ANAGRUP", "OZELKOD", "KALAN", "PKOD",
    "KDV", "ALINANSIPARIS", "VERILENSIPARIS", "FIYAT", "K", "LISTEFIYAT1", "KAMPFIYAT", "INDIRIM", "NETFIYAT",
    "KDVDAHIL", "DURUM", "Y"};
// The campaign grid, then two more.
constexpr std::string_view CampaignColumns[] = {
    "OEM1", "OEM2", "OEM3", "ADI", "BARKOD", "OEM4", "STOK_STOKNO", "RESIM", "FINISHKOD", "URETICIKODU",
    "BARKOD_BARKODNO", "DIGERADI", "DPKOD", "OEMNO", "BIRIM", "MARKA", "MODEL", "ANAGRUP", "OZELKOD", "KALAN", "PKOD",
    "KDV", "ALINANSIPARIS", "VERILENSIPARIS", "ESKIFIYAT", "FIYAT", "Y", "K", "INDIRIM", "NETFIYAT", "KDVDAHIL",
    "DURUM", "LISTEFIYAT1", "KAMPFIYAT"};
// The compact set of the mobile lists.
constexpr std::string_view MobileColumns[] = {
    "STOK_STOKNO", "BARKOD", "ADI", "MARKA", "MODEL", "OEMNO", "BIRIM", "RESIM", "DURUM", "Y", "K", "LISTEFIYAT1",
    "KAMPFIYAT", "FIYAT", "INDIRIM", "NETFIYAT", "KDV", "KDVDAHIL"};

// The columns of the department answer, in the order the query selects them.
const Column DepartmentColumns[] = {
    {"SIRANO", FieldType::Int32, 0},
    {"ADI", FieldType::String, 40},
    {"STOKSAYISI", FieldType::Int32, 0},
};

// One read of the catalogue for one account: a consistent snapshot, today's prices, and exact
// quantities only for representatives.
class CatalogueView {
public:
    // Members initialise in declaration order, and this relies on it: the lease comes before the
    // read transaction, and today comes before newSince. Both dates come before the reader that
    // takes them.
    CatalogueView(OpContext& ctx, std::int32_t account)
        : lease_(ctx.storage.reader()), snapshot_(lease_.db()), today_(ctx.clock.localToday()),
          newSince_(firstNewDay(lease_.db(), today_, ctx.settings.newDays)),
          reader_(lease_.db(), account, ctx.principal().worksOnBehalf(), today_, newSince_)
    {
    }

    sqlite::Database& db() { return lease_.db(); }
    CatalogueReader& reader() { return reader_; }
    const std::string& today() const { return today_; }
    const std::string& newSince() const { return newSince_; }

private:
    Storage::Lease lease_;
    // Held for the view's lifetime, so all reads of one operation see the same data.
    sqlite::ReadTransaction snapshot_;
    std::string today_;
    std::string newSince_;
    CatalogueReader reader_;
};

// "Ilbo" variants keep what can be delivered now.
enum class Keep { All, DeliverableNow };

Reply catalogueReply(std::span<const std::string_view> columns, std::vector<CatalogueItem> items, Keep keep)
{
    // Filtering happens after the items are read, so a DeliverableNow answer can have fewer rows
    // than the limit.
    if (keep == Keep::DeliverableNow)
        std::erase_if(items, [](const CatalogueItem& i) { return i.state != 1 && i.state != 2; });
    return rowsReply(catalogueTable(columns, items));
}

// The found items in the answer's order: rank, description, number.
std::vector<CatalogueItem> found(CatalogueView& view, const std::string& text, SearchScope scope, std::size_t limit)
{
    struct Ranked {
        int rank;
        CatalogueItem item;
    };
    std::vector<Ranked> ranked;
    // Hits for which the reader returns nothing are dropped.
    for (const SearchHit& hit : searchCatalogue(view.db(), text, scope, limit))
        if (auto item = view.reader().item(hit.item))
            ranked.push_back({hit.rank, std::move(*item)});
    // Rank first, then description, then id, so items of equal rank and name still come in a fixed
    // order.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return std::tie(a.rank, a.item.adi, a.item.id) < std::tie(b.rank, b.item.adi, b.item.id);
    });
    std::vector<CatalogueItem> items;
    items.reserve(ranked.size());
    for (Ranked& r : ranked)
        items.push_back(std::move(r.item));
    return items;
}

Reply searchReply(OpContext& ctx, const std::string& text, std::int32_t account, Keep keep)
{
    CatalogueView view(ctx, account);
    // The same configured limit bounds every search, whichever grid answers it.
    const auto limit = static_cast<std::size_t>(ctx.settings.searchLimit);
    return catalogueReply(SearchColumns, found(view, text, SearchScope::Everything, limit), keep);
}

// StokAra names the account as text: decimal digits are its number, anything else its code, and an
// empty text the dealer's home account.
std::int32_t accountNamed(OpContext& ctx, const std::string& carino)
{
    if (carino.empty())
        return ctx.accountOf(nullptr);
    std::optional<std::int32_t> number;
    // Only all-digit text counts as a number, so "-5" or " 12" is looked up as an account code.
    if (std::all_of(carino.begin(), carino.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::int32_t n = 0;
        // Too many digits for 32 bits, such as "99999999999", make from_chars fail, which leaves
        // number empty and gets the call denied.
        if (std::from_chars(carino.data(), carino.data() + carino.size(), n).ec == std::errc())
            number = n;
    } else {
        // A separate reader lease, released at the end of this block before ctx.account runs.
        Storage::Lease r = ctx.storage.reader();
        if (const auto id = r->queryInteger("SELECT id FROM cari WHERE kod = ?1", carino))
            number = static_cast<std::int32_t>(*id);
    }
    if (!number)
        accessDenied("Bu cari hesap için yetkiniz yok: " + carino);
    // The resolved number still passes through ctx.account, as carino does in the other
    // operations.
    return ctx.account(*number);
}

Reply stokAra(OpContext& ctx, const Args& args)
{
    const std::string& kod = args.text("kod");
    const std::string& carino = args.text("carino");
    return searchReply(ctx, kod, accountNamed(ctx, carino), Keep::All);
}

Reply stokAraPelto(OpContext& ctx, const Args& args, Keep keep)
{
    const std::string& kod = args.text("kod");
    // The account is that of the identity record bilgi, and Keep picks the plain or the Ilbo
    // answer.
    return searchReply(ctx, kod, ctx.accountOf(args.identity("bilgi")), keep);
}

// For the session user's home account; a representative without one sees list prices.
Reply ilbodeAra(OpContext& ctx, const Args& args)
{
    // The search text comes in argument s rather than in kod.
    const std::string& s = args.text("s");
    return searchReply(ctx, s, ctx.principal().account, Keep::DeliverableNow);
}

// The search of the mobile operations: kod, neresi and nekadar, checked.
struct MobileSearch {
    std::string text;
    SearchScope scope;
    std::size_t count;
};

MobileSearch mobileSearch(const Args& args)
{
    const std::string& kod = args.text("kod");
    const std::int32_t neresi = args.integer("neresi");
    // neresi is cast straight to SearchScope, so only 0, 1 and 2 are let through.
    if (neresi < 0 || neresi > 2)
        invalidArgument("neresi");
    const std::int32_t nekadar = args.integer("nekadar");
    if (nekadar < 0 || nekadar > MaxMobileItems)
        invalidArgument("nekadar");
    // nekadar 0 asks for MaxMobileItems, so 0 and 1000 give the same count.
    return {kod, static_cast<SearchScope>(neresi), static_cast<std::size_t>(nekadar == 0 ? MaxMobileItems : nekadar)};
}

// The first `count` rows the same search answers as rows, so that a smaller count is a prefix of them.
std::vector<CatalogueItem> mobileFound(OpContext& ctx, const Args& args, const MobileSearch& search)
{
    CatalogueView view(ctx, ctx.accountOf(args.identity("bilgi")));
    // The search runs with the configured searchLimit whatever nekadar is, and the sorted list is
    // cut afterwards.
    std::vector<CatalogueItem> items =
        found(view, search.text, search.scope, static_cast<std::size_t>(ctx.settings.searchLimit));
    if (items.size() > search.count)
        items.resize(search.count);
    return items;
}

TMobilStoklar mobileList(std::span<const CatalogueItem> items)
{
    TMobilStoklar list;
    list.reserve(items.size());
    // One mobile record per item, in the given order.
    for (const CatalogueItem& item : items)
        list.Add(std::make_unique<TMobilStok>(mobileRecord(item)));
    return list;
}

Reply mobilStokara(OpContext& ctx, const Args& args)
{
    const MobileSearch search = mobileSearch(args);
    const TMobilStoklar list = mobileList(mobileFound(ctx, args, search));
    return recordReply(&list);
}

// Callbacks are never called back: the answer is only the number of items found.
Reply mobilStokaraGeri(OpContext& ctx, const Args& args)
{
    const MobileSearch search = mobileSearch(args);
    // Only the length of the callback name is checked, up to 256 characters.
    if (args.callback("geri").name.size() > MaxCallbackName)
        invalidArgument("geri");
    // The count is taken after truncation to nekadar, so it never exceeds the requested amount.
    return valueReply(static_cast<std::int32_t>(mobileFound(ctx, args, search).size()));
}

Reply mobilStokaraAdimli(OpContext& ctx, const Args& args)
{
    const MobileSearch search = mobileSearch(args);
    const std::int32_t first = args.integer("ilk");
    // ilk is a zero-based index into the found items, and negative values are refused.
    if (first < 0)
        invalidArgument("ilk");
    const std::int32_t count = args.integer("Adet");
    if (count < 1 || count > MaxStep)
        invalidArgument("Adet");
    const std::vector<CatalogueItem> items = mobileFound(ctx, args, search);
    const std::size_t total = items.size();
    // For 25 found items, ilk 20 and Adet 10 give from 20 and to 25, which is five records, with
    // the more-flag false and a total of 25. ilk 30 clamps to 25 and answers no records.
    const std::size_t from = std::min(static_cast<std::size_t>(first), total);
    const std::size_t to = std::min(from + static_cast<std::size_t>(count), total);
    const TMobilStoklar list = mobileList(std::span(items).subspan(from, to - from));
    // The extra values tell whether more items follow this step and how many were found in all.
    return valueReply(JsonObject{toJson(list)}, {to < total, static_cast<std::int32_t>(total)});
}

Reply mobilStokNoAra(OpContext& ctx, const Args& args)
{
    const std::int32_t stokno = args.integer("stokno");
    CatalogueView view(ctx, ctx.accountOf(args.identity("bilgi")));
    const auto item = view.reader().item(stokno);
    // An item the reader does not return answers no record rather than an error.
    const std::optional<TMobilStok> record = item ? std::optional(mobileRecord(*item)) : std::nullopt;
    return recordReply(record ? &*record : nullptr);
}

Reply departmanlariGetir(OpContext& ctx, const Args&)
{
    Storage::Lease r = ctx.storage.reader();
    // The active condition sits in the LEFT JOIN and not in WHERE, so departments without active
    // items still appear with a count of 0.
    sqlite::Statement s(r.db(), "SELECT d.id, d.adi, COUNT(s.id) FROM departman d "
                                "LEFT JOIN stok s ON s.departman_id = d.id AND s.aktif = 1 "
                                "GROUP BY d.id ORDER BY d.adi, d.id LIMIT ?1");
    // MaxRows is bound as the LIMIT and is passed to queryRows as well.
    s.bind(1, MaxRows);
    return rowsReply(queryRows(DepartmentColumns, s, MaxRows));
}

// The JPEG of an active item; empty when it has none.
std::string pictureOf(OpContext& ctx, std::int32_t stokno)
{
    Storage::Lease r = ctx.storage.reader();
    // Joining stok hides the pictures of inactive items, which answer as if they had none.
    sqlite::Statement s(r.db(), "SELECT p.jpeg FROM stok_resim p JOIN stok s ON s.id = p.stok_id "
                                "WHERE p.stok_id = ?1 AND s.aktif = 1");
    s.bind(1, stokno);
    // Only the first matching row is read.
    return s.step() ? std::string(s.blob(0)) : std::string();
}

Reply resimVer5(OpContext& ctx, const Args& args)
{
    // The picture bytes are sent as a stream; an item without a picture sends an empty one.
    return streamReply(pictureOf(ctx, args.integer("stokno")));
}

Reply resimVer6(OpContext& ctx, const Args& args)
{
    const std::string bytes = pictureOf(ctx, args.integer("stokno"));
    std::string json = "[";
    // Each byte becomes its unsigned decimal value, so bytes 1 and 200 give "[1,200]", with a
    // comma before every value but the first. No picture gives "[]".
    for (const char b : bytes) {
        if (json.size() > 1)
            json += ',';
        json += std::to_string(static_cast<unsigned char>(b));
    }
    json += ']';
    // The byte count goes with the array as an extra value.
    return valueReply(JsonArray{std::move(json)}, {static_cast<std::int64_t>(bytes.size())});
}

Reply newItemsReply(OpContext& ctx, const Args& args, std::span<const std::string_view> columns,
                    std::size_t limit, Keep keep)
{
    // The account comes from carino, and the list holds the new-item ids since the view's cutoff,
    // read through the view's reader.
    CatalogueView view(ctx, ctx.account(args.integer("carino")));
    return catalogueReply(columns, view.reader().items(newItems(view.db(), view.newSince(), limit)), keep);
}

// `satici` (argument 1) is the client's idea of the user type; the session's counts.
Reply campaignItemsReply(OpContext& ctx, const Args& args, std::span<const std::string_view> columns,
                         std::size_t limit, Keep keep)
{
    // The account argument is read under the name cario.
    const std::int32_t account = ctx.account(args.integer("cario"));
    CatalogueView view(ctx, account);
    // campaignItems checks the account's campaign flag, so an account without campaigns gets an
    // empty table.
    return catalogueReply(columns, view.reader().items(campaignItems(view.db(), account, view.today(), limit)), keep);
}

} // namespace

void registerCatalogueOperations(Registry& registry)
{
    // Every catalogue operation needs a session bound to a registered workstation.
    registry.add("StokAra", Access::LoggedIn, stokAra);
    registry.add("StokAraPelto", Access::LoggedIn,
                 [](OpContext& ctx, const Args& args) { return stokAraPelto(ctx, args, Keep::All); });
    // StokAraIlbo is StokAraPelto keeping only the deliverable items.
    registry.add("StokAraIlbo", Access::LoggedIn,
                 [](OpContext& ctx, const Args& args) { return stokAraPelto(ctx, args, Keep::DeliverableNow); });
    registry.add("IlbodeAra", Access::LoggedIn, ilbodeAra);
    registry.add("MobilStokara", Access::LoggedIn, mobilStokara);
    registry.add("MobilStokNoAra", Access::LoggedIn, mobilStokNoAra);
    registry.add("MobilStokaraGeri", Access::LoggedIn, mobilStokaraGeri);
    registry.add("MobilStokaraAdimli", Access::LoggedIn, mobilStokaraAdimli);
    registry.add("DepartmanlariGetir", Access::LoggedIn, departmanlariGetir);
    registry.add("ResimVer5", Access::LoggedIn, resimVer5);
    registry.add("ResimVer6", Access::LoggedIn, resimVer6);
    // The three new-item lists differ in columns, limit and filtering: the grid lists take
    // NewItemsLimit and the mobile one takes MobileListLimit.
    registry.add("YenilerVer", Access::LoggedIn, [](OpContext& ctx, const Args& args) {
        return newItemsReply(ctx, args, NewItemColumns, NewItemsLimit, Keep::All);
    });
    registry.add("IlboYenilerVer", Access::LoggedIn, [](OpContext& ctx, const Args& args) {
        return newItemsReply(ctx, args, NewItemColumns, NewItemsLimit, Keep::DeliverableNow);
    });
    registry.add("YenilerVerMobile", Access::LoggedIn, [](OpContext& ctx, const Args& args) {
        return newItemsReply(ctx, args, MobileColumns, MobileListLimit, Keep::All);
    });
    // The campaign lists follow the same pattern, with 2000 items for the grids and 200 for
    // mobile.
    registry.add("KampanyaliVer", Access::LoggedIn, [](OpContext& ctx, const Args& args) {
        return campaignItemsReply(ctx, args, CampaignColumns, CampaignItemsLimit, Keep::All);
    });
    registry.add("IlboKampanyaliVer", Access::LoggedIn, [](OpContext& ctx, const Args& args) {
        return campaignItemsReply(ctx, args, CampaignColumns, CampaignItemsLimit, Keep::DeliverableNow);
    });
    registry.add("KampanyaliVermMobil", Access::LoggedIn, [](OpContext& ctx, const Args& args) {
        return campaignItemsReply(ctx, args, MobileColumns, MobileListLimit, Keep::All);
    });
}

} // namespace zelvan::server
