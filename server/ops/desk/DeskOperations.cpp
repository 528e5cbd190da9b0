/*
 * Registers the representatives' desk operations. Each handler first calls representativesOnly. It
 * then reads under a reader lease, mostly inside a read transaction, with the permission condition
 * bound at ?1 and ?2 by bindPermitted. Dispatched orders count only inside the window from
 * dispatchWindowStart. raporGetir validates and normalises its arguments into a ReportRequest
 * before any read, then streams the PDF from makeReport.
 */
#include "server/ops/desk/DeskOperations.h"

#include "records/TTusSonuclari.h"
#include "server/core/SearchText.h"
#include "server/dispatch/Replies.h"
#include "server/ops/desk/DeskAccounts.h"
#include "server/ops/desk/DeskReports.h"
#include "server/ops/history/HistoryCodes.h"
#include "server/ops/history/HistoryValues.h"

#include <array>
#include <cmath>

namespace zelvan::server {

namespace {

// The widest span of whole days that report 7 accepts between its two dates.
constexpr double MaxReportDays = 3660;

// Every handler in this file calls this first, so a customer session reaches accessDenied before
// any database read.
void representativesOnly(const OpContext& ctx)
{
    if (!ctx.principal().worksOnBehalf())
        accessDenied();
}

Reply cariAra(OpContext& ctx, const Args& args)
{
    representativesOnly(ctx);
    const std::string& wanted = args.text("aranan");
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    // An empty text is found in every account.
    sqlite::Statement s(r.db(), "SELECT c.id, c.adi FROM cari c "
                                "WHERE (?1 OR c.id IN (SELECT value FROM json_each(?2))) AND instr(c.arama, ?3) > 0");
    bindPermitted(s, ctx.principal());
    // The search text is normalised with aramaNorm before the substring test against c.arama.
    s.bind(3, aramaNorm(wanted));
    return rowsReply(customerRows(r.db(), s));
}

Reply sepetSayisi(OpContext& ctx, const Args&)
{
    representativesOnly(ctx);
    Storage::Lease r = ctx.storage.reader();
    // Counts accounts that have at least one basket line, not the lines themselves.
    sqlite::Statement s(r.db(), "SELECT COUNT(DISTINCT cari_id) FROM sepet "
                                "WHERE (?1 OR cari_id IN (SELECT value FROM json_each(?2)))");
    bindPermitted(s, ctx.principal());
    s.step();
    return valueReply(static_cast<std::int32_t>(s.integer(0)));
}

// The counter of each order state on the desk's buttons.
struct StateCounter {
    OrderState state;
    // A pointer to the TTusSonuclari setter that stores this state's count.
    void (TTusSonuclari::*set)(std::int32_t);
};

// Rows for states not listed here are ignored by tusSonuclariVer.
constexpr std::array<StateCounter, 6> StateCounters{{
    {Received, &TTusSonuclari::setAlindi},
    {Seen, &TTusSonuclari::setGoruldu},
    {Approved, &TTusSonuclari::setOnaylandi},
    {PartlyPrepared, &TTusSonuclari::setParcaliHazirlandi},
    {Prepared, &TTusSonuclari::setHazirlandi},
    {Dispatched, &TTusSonuclari::setSevkEdildi},
}};

Reply tusSonuclariVer(OpContext& ctx, const Args&)
{
    representativesOnly(ctx);
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    // Dispatched orders count only within the last days of the setting sevk_gun.
    sqlite::Statement s(r.db(), R"(
        SELECT durum, COUNT(*) FROM siparis
        WHERE (?1 OR cari_id IN (SELECT value FROM json_each(?2))) AND durum BETWEEN ?3 AND ?4
          AND (durum <> ?4 OR sevk_tarihi >= ?5)
        GROUP BY durum)");
    bindPermitted(s, ctx.principal());
    // BETWEEN takes every state numerically from Received to Dispatched. ?4 doubles as the state
    // whose rows must also pass the date window.
    s.bind(3, Received).bind(4, Dispatched);
    s.bind(5, dispatchWindowStart(r.db(), ctx.settings.dispatchDays, ctx.clock.localNow()));
    TTusSonuclari counts;
    // Each grouped row is matched against the table, and its count goes through the
    // pointer-to-member setter.
    while (s.step())
        for (const StateCounter& c : StateCounters)
            if (c.state == s.integer(0))
                (counts.*c.set)(static_cast<std::int32_t>(s.integer(1)));
    return recordReply(&counts);
}

// The accounts each desk code lists: those with a basket line (0) or with an order in the state.
constexpr std::array<int, 7> DeskCodeStates{0, Received, Approved, Seen, PartlyPrepared, Prepared, Dispatched};

Reply cariSepetVer(OpContext& ctx, const Args& args)
{
    representativesOnly(ctx);
    const std::int32_t n = args.integer("n");
    if (n < 1 || n > static_cast<std::int32_t>(DeskCodeStates.size()))
        invalidArgument("n");
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    sqlite::Statement s(r.db(), R"(
        SELECT c.id, c.adi FROM cari c
        WHERE (?1 OR c.id IN (SELECT value FROM json_each(?2)))
          AND CASE WHEN ?3 = 0 THEN EXISTS (SELECT 1 FROM sepet WHERE cari_id = c.id)
                   ELSE EXISTS (SELECT 1 FROM siparis o WHERE o.durum = ?3 AND o.cari_id = c.id
                                                          AND (o.durum <> ?4 OR o.sevk_tarihi >= ?5)) END)");
    bindPermitted(s, ctx.principal());
    s.bind(3, DeskCodeStates[static_cast<std::size_t>(n - 1)])
        .bind(4, Dispatched)
        .bind(5, dispatchWindowStart(r.db(), ctx.settings.dispatchDays, ctx.clock.localNow()));
    return rowsReply(customerRows(r.db(), s));
}

Reply raporGetir(OpContext& ctx, const Args& args)
{
    representativesOnly(ctx);
    ReportRequest request;
    request.number = args.integer("raporno");
    // raporno must be 6 or 7, and bolum must repeat it.
    if (request.number != 6 && request.number != 7)
        invalidArgument("raporno");
    if (args.integer("bolum") != request.number)
        invalidArgument("bolum");
    request.seller = args.text("saticiadi");
    request.from = dateArgument(args.real("tarih1"), "tarih1");
    request.to = dateArgument(args.real("tarih2"), "tarih2");
    if (request.number == 7) {
        // Only report 7 accepts its dates in either order.
        if (request.to < request.from)
            std::swap(request.from, request.to);
        // The span is measured on the floors of the raw day numbers. For example, tarih1 45000.7
        // and tarih2 48700.2 give 48700 - 45000 = 3700, which exceeds 3660 and is refused. fabs
        // makes the order of the two dates irrelevant.
        if (std::fabs(std::floor(args.real("tarih2")) - std::floor(args.real("tarih1"))) > MaxReportDays)
            invalidArgument("tarih2");
    } else if (args.integer("carino") != 0) {
        request.account = ctx.account(args.integer("carino"));
    }
    const Principal& p = ctx.principal();
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction t(r.db());
    // The heading carries the company name, the user name and the local time, which makeReport
    // prints in the page header.
    return streamReply(makeReport(r.db(), p, request, {ctx.settings.companyName, p.userName, ctx.clock.localNow()}));
}

} // namespace

void registerDeskOperations(Registry& registry)
{
    registry.add("CariAra", Access::LoggedIn, cariAra);
    registry.add("SepetSayisi", Access::LoggedIn, sepetSayisi);
    registry.add("TusSonuclariVer", Access::LoggedIn, tusSonuclariVer);
    registry.add("CariSepetVer", Access::LoggedIn, cariSepetVer);
    registry.add("RaporGetir", Access::LoggedIn, raporGetir);
}

} // namespace zelvan::server
