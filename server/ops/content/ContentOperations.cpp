/*
 * Registers the announcement, opening-advert, ticker, banner and badge operations. Each handler
 * takes a reader lease and binds today's local date as ?1. The announcement handlers share one
 * FROM/WHERE/ORDER fragment that is capped by MaxAnnouncements. The adverts are paged with LIMIT
 * and OFFSET over that same ordering, so position n always names the same advert on a given day.
 * The badge handler reads all its counts inside one read transaction.
 */
#include "server/ops/content/ContentOperations.h"

#include "records/TAcilisEkranlar.h"
#include "server/dispatch/Replies.h"
#include "server/dispatch/RowSetBuilder.h"
#include "server/ops/catalogue/CatalogueLists.h"
#include "server/ops/catalogue/CatalogueRows.h"

namespace zelvan::server {

namespace {

// Caps every announcement read. It also bounds the position that acilisReklamVer accepts.
constexpr std::int64_t MaxAnnouncements = 30;
// Caps the open-balance count in the badge reply.
constexpr std::int64_t MaxRows = 100000;
// Goes between ticker texts only, never before the first or after the last.
constexpr std::string_view TickerSeparator = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";

// The announcements in force today (?1), in their order. Every announcement operation reads through
// this, so the badge, the list and the opening adverts always agree.
constexpr std::string_view Announcements = " FROM duyuru WHERE aktif = 1 AND baslangic <= ?1 "
                                           "AND (bitis IS NULL OR bitis = '' OR bitis >= ?1) ORDER BY sira, id";

const Column AnnouncementColumns[] = {
    {"SIRANO", FieldType::Int32, 0},
    {"BASLIK", FieldType::String, 100},
    {"ARAMA", FieldType::String, 100},
    {"BASLANGIC", FieldType::Date, 0},
    {"BITIS", FieldType::Date, 0}, // null when open-ended
    {"RESIMVAR", FieldType::Int32, 0},
};
const Column AnnouncementPictureColumns[] = {
    {"SIRANO", FieldType::Int32, 0},
    {"BASLIK", FieldType::String, 100},
    {"ARAMA", FieldType::String, 100},
    {"RESIM", FieldType::Blob, 0},
};
// BalonGetir's one row; the client reads it by position.
const Column BadgeColumns[] = {
    {"SEPETSAYISI", FieldType::Int32, 0},
    {"YENISAYISI", FieldType::Int32, 0},
    {"KAMPANYASAYISI", FieldType::Int32, 0},
    {"DUYURUSAYISI", FieldType::Int32, 0},
    {"BAKIYESAYISI", FieldType::Double, 0}, // a count, sent as a whole-valued double for the badge
};

// `select` must begin a SELECT whose FROM clause comes from Announcements, and `rest` closes it.
// For example, the count query opens a subquery with "(SELECT id", and rest " LIMIT ?2)" closes
// it. The count therefore never exceeds 30.
std::string announcementQuery(std::string_view select, std::string_view rest)
{
    return std::string(select).append(Announcements).append(rest);
}

std::int64_t announcementCount(sqlite::Database& db, const std::string& today)
{
    // COUNT(*) always yields one row, so the result is dereferenced without a check.
    return *db.queryInteger(announcementQuery("SELECT COUNT(*) FROM (SELECT id", " LIMIT ?2)"), today,
                            MaxAnnouncements);
}

// Binds today as ?1 and the cap as ?2. queryRows gets the same cap, so the row set and the SQL
// limit agree.
Reply announcementRows(OpContext& ctx, std::span<const Column> columns, std::string_view select)
{
    Storage::Lease r = ctx.storage.reader();
    sqlite::Statement s(r.db(), announcementQuery(select, " LIMIT ?2"));
    s.bindAll(ctx.clock.localToday(), MaxAnnouncements);
    return rowsReply(queryRows(columns, s, MaxAnnouncements));
}

// Pictures go as text: two upper-case hexadecimal digits per byte.
std::string hexOf(std::string_view bytes)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char b : bytes) {
        const auto v = static_cast<unsigned char>(b);
        // The high nibble comes first. For example, byte 0xA7 gives "A7", and a picture of n bytes
        // becomes 2n characters.
        out += Digits[v >> 4];
        out += Digits[v & 0x0F];
    }
    return out;
}

// The adverts from position `first` on, at most `count`.
TAcilisEkranlar adverts(OpContext& ctx, std::int64_t first, std::int64_t count)
{
    Storage::Lease r = ctx.storage.reader();
    sqlite::Statement s(r.db(),
                        announcementQuery("SELECT id, COALESCE(resim, X''), baslik, arama", " LIMIT ?2 OFFSET ?3"));
    s.bindAll(ctx.clock.localToday(), count, first);
    TAcilisEkranlar list;
    while (s.step()) {
        TAcilisEkran& advert = list.Add();
        advert.setSiraNo(static_cast<std::int32_t>(s.integer(0)));
        // A missing picture arrives as an empty blob through COALESCE, so it becomes an empty
        // string.
        advert.setResim(hexOf(s.blob(1)));
        advert.setBaslik(std::string(s.text(2)));
        advert.setArama(std::string(s.text(3)));
    }
    return list;
}

Reply duyuruVer(OpContext& ctx, const Args&)
{
    // date(NULLIF(bitis, '')) turns an empty end date into null for BITIS. RESIMVAR is 1 when a
    // non-empty picture is stored and 0 otherwise.
    return announcementRows(ctx, AnnouncementColumns,
                            "SELECT id, baslik, arama, date(baslangic), date(NULLIF(bitis, '')), "
                            "COALESCE(length(resim), 0) > 0");
}

Reply duyuruVer2(OpContext& ctx, const Args&)
{
    return announcementRows(ctx, AnnouncementPictureColumns, "SELECT id, baslik, arama, COALESCE(resim, X'')");
}

Reply acilisEkranlarVer(OpContext& ctx, const Args&)
{
    // Sends every advert in force today, up to the cap, starting at position 0.
    const TAcilisEkranlar list = adverts(ctx, 0, MaxAnnouncements);
    return recordReply(&list);
}

Reply acilisReklamAdet(OpContext& ctx, const Args&)
{
    Storage::Lease r = ctx.storage.reader();
    // This count reads through the same fragment as the advert list, so it matches the positions
    // acilisReklamVer can serve.
    return valueReply(static_cast<std::int32_t>(announcementCount(r.db(), ctx.clock.localToday())));
}

// A position outside the list is no error: the advert window simply stops.
Reply acilisReklamVer(OpContext& ctx, const Args& args)
{
    const std::int32_t sira = args.integer("sira");
    // Positions run from 0 to 29. Anything outside that range answers with a null record and never
    // reaches the database.
    if (sira < 0 || sira >= MaxAnnouncements)
        return recordReply<TAcilisEkran>(nullptr);
    const TAcilisEkranlar one = adverts(ctx, sira, 1);
    // For example, with 2 adverts today, sira 3 reads OFFSET 3, gets no row, and answers null.
    return recordReply(one.Count() == 1 ? &one[0] : nullptr);
}

Reply kayanYaziGetir(OpContext& ctx, const Args&)
{
    Storage::Lease r = ctx.storage.reader();
    // Uses the same date window as the announcements, but over kayan_yazi. With no active text the
    // reply is an empty string.
    sqlite::Statement s(r.db(), "SELECT metin FROM kayan_yazi WHERE aktif = 1 AND baslangic <= ?1 "
                                "AND (bitis IS NULL OR bitis = '' OR bitis >= ?1) ORDER BY sira, id");
    s.bind(1, ctx.clock.localToday());
    std::string line;
    while (s.step()) {
        if (!line.empty())
            line += TickerSeparator;
        line += s.text(0);
    }
    return valueReply(std::move(line));
}

Reply bannerResimVer(OpContext& ctx, const Args&)
{
    Storage::Lease r = ctx.storage.reader();
    sqlite::Statement s(r.db(), "SELECT gif FROM banner WHERE aktif = 1");
    // Only the first active banner row is sent. With none, the reply is an empty stream.
    return streamReply(s.step() ? std::string(s.blob(0)) : std::string());
}

// Each count equals the rows the matching tab would show for the account.
Reply balonGetir(OpContext& ctx, const Args& args)
{
    const std::int32_t account = ctx.accountOf(args.identity("bil"));
    Storage::Lease r = ctx.storage.reader();
    // All five counts are read inside one snapshot, so a write landing between them cannot make
    // them disagree.
    sqlite::ReadTransaction snapshot(r.db());
    const std::string today = ctx.clock.localToday();
    // This counts basket lines, not distinct items.
    const std::int64_t basket = *r->queryInteger("SELECT COUNT(*) FROM sepet WHERE cari_id = ?1", account);
    // These counts are the sizes of the same capped lists the tabs use. They therefore top out at
    // NewItemsLimit and CampaignItemsLimit.
    const std::size_t fresh = newItems(r.db(), firstNewDay(r.db(), today, ctx.settings.newDays), NewItemsLimit).size();
    const std::size_t campaigns = campaignItems(r.db(), account, today, CampaignItemsLimit).size();
    // Open balances: undelivered order lines of orders not yet completed or cancelled.
    const std::int64_t balances = *r->queryInteger(
        "SELECT COUNT(*) FROM (SELECT 1 FROM siparis_satir l JOIN siparis o ON o.id = l.siparis_id "
        "WHERE l.cari_id = ?1 AND l.miktar > l.teslim_edilen AND o.durum BETWEEN 1 AND 6 LIMIT ?2)",
        account, MaxRows);
    // The order must match BadgeColumns, because the client reads the row by position. The balance
    // count is converted to double for BAKIYESAYISI.
    const CellValue values[] = {basket, static_cast<std::int64_t>(fresh), static_cast<std::int64_t>(campaigns),
                                announcementCount(r.db(), today), static_cast<double>(balances)};
    LocalTable table;
    RowSetBuilder row(table, BadgeColumns);
    for (const CellValue& value : values)
        row.value(value);
    row.endRow();
    return rowsReply(std::move(table));
}

} // namespace

void registerContentOperations(Registry& registry)
{
    registry.add("DuyuruVer", Access::LoggedIn, duyuruVer);
    registry.add("DuyuruVer2", Access::LoggedIn, duyuruVer2);
    registry.add("AcilisEkranlarVer", Access::LoggedIn, acilisEkranlarVer);
    registry.add("AcilisReklamAdet", Access::LoggedIn, acilisReklamAdet);
    registry.add("AcilisREklamVer", Access::LoggedIn, acilisReklamVer);
    registry.add("KayanYaziGetir", Access::LoggedIn, kayanYaziGetir);
    registry.add("BannerResimVer", Access::LoggedIn, bannerResimVer);
    registry.add("BalonGetir", Access::LoggedIn, balonGetir);
}

} // namespace zelvan::server
