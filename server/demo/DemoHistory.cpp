// The order history of the demo data: orders in every state with their lines, dispatches and open
// balances, invoices and returns, collections and payments, and the statements they make.
#include "server/core/Money.h"
#include "server/demo/DemoRandom.h"
#include "server/demo/DemoTables.h"
#include "server/demo/DemoWorld.h"

#include <algorithm>
#include <array>
#include <optional>

namespace zelvan::server::demo {

namespace {

// Planned order count; the orders are spread over the HistoryDays before today.
constexpr int OrderCount = 20000;
constexpr int HistoryDays = 548; // 18 months
// Items are drawn with repetition, so the popular list can hold fewer than 2000 distinct items.
constexpr int PopularItems = 2000;
constexpr int Transfers = 20;
// Working hours in seconds since midnight: 28800 (08:00) to 64800 (18:00).
constexpr int DayStart = 8 * 3600, DayEnd = 18 * 3600;

constexpr std::array<std::string_view, 6> CustomerNotes{
    "Acil lütfen.", "Cumartesi teslim alınamaz.", "Faturayı şirket adına kesiniz.", "Eksik ürünleri sonra gönderin.",
    "Kargo ücreti alıcıya.", "Öğleden sonra teslim ediniz."};
constexpr std::array<std::string_view, 4> StaffNotes{"Stok kontrol edildi.", "Eksikler tedarikçiden istendi.",
                                                     "Müşteri arandı, onay alındı.", "Sevk adresi teyit edildi."};
constexpr std::array<std::string_view, 3> RepresentativeNotes{"Fiyat müşteriyle görüşüldü.",
                                                              "Kampanya dönemi siparişi.", "Vade 60 gün konuşuldu."};
constexpr std::array<std::string_view, 5> Kinds{"Nakit", "Çek", "Senet", "Kredi Kartı", "Havale/EFT"};
// These weights line up with Kinds by position, so 40 in 100 collection items are Havale/EFT and 5
// are Senet.
constexpr std::array<int, 5> KindWeights{15, 25, 5, 15, 40};
constexpr std::array<std::string_view, 4> Banks{"Örnekbank", "Kervanbank", "Yıldızbank", "Zelbank"};

// Statement movement types (operations.md 1.5).
enum Movement : int { Opening = 2, Sale = 3, Return = 4, Collection = 5, Payment = 6, Transfer = 7 };

// A point in time as a day, seconds since midnight and milliseconds. The defaulted comparison
// orders by those fields in turn, which lets std::min and the order sort compare moments.
struct Moment {
    Day day;
    int second = DayStart;
    int millisecond = 0;

    std::string text() const { return momentText(day, second, millisecond); }
    std::string clock() const { return clockText(second); }
    auto operator<=>(const Moment&) const = default;
};

struct Line {
    std::size_t item = 0;
    std::int64_t basketLine = 0;
    std::int64_t ordered = 0;
    // ordered keeps the basket quantity; quantity is what the order line is written with once a
    // balance was lowered or removed.
    std::int64_t quantity = 0; // after balance changes
    std::int64_t price = 0, discount = 0, vat = 0;
    bool campaign = false;
    // Indexed by the dispatch number passed to writeInvoice, 0 or 1.
    std::array<std::int64_t, 2> dispatched{}; // by the first and the second dispatch
    Day addedToBasket; // order lines keep the date the line went into the basket
    std::string note;
    std::optional<Moment> changed; // when the balance was changed or deleted

    std::int64_t delivered() const { return dispatched[0] + dispatched[1]; }
};

// One statement movement remembered per account, so ledger() can tell what had fallen due on a
// given day without reading the database back.
struct LedgerEvent {
    Day day;
    Day due;
    std::int64_t debit = 0, credit = 0;
};

struct Numbers {
    std::int64_t invoice = 0, deliveryNote = 0, collection = 0, transfer = 0;

    // Left-pads the number with zeros to width digits, for example format("F", 8, 42) gives
    // "F00000042"; a number with more digits than width is written in full.
    static std::string format(std::string_view prefix, std::size_t width, std::int64_t n)
    {
        const std::string digits = std::to_string(n);
        return std::string(prefix) + std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
    }
};

// Writes every order-related table for the whole catalogue. orders() has to run before ledger(),
// because the collections are based on the sale and return movements that orders() records in
// ledger_.
class History {
public:
    // Each statement is prepared once and reused for every row by reset and rebinding.
    explicit History(World& world)
        : w_(world), db_(world.db),
          order_(db_, R"(
              INSERT INTO siparis (cari_id, tarih, durum, durum_tarihi, sevk_tarihi, teslim_tipi_id, kargo_turu_id,
                                   kargo_firma_id, aciklama, alan_notu, satici_notu, veren_id, veren_istasyon_id,
                                   tutar_kr, indirim_tutar_kr, net_tutar_kr, vergi_kr)
              VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17))"),
          line_(db_, R"(
              INSERT INTO siparis_satir (siparis_id, cari_id, sira, sepet_sirano, stok_id, miktar, teslim_edilen,
                                         birim_fiyat_kr, ilk_fiyat_kr, indirim_oran, kdv_oran, tutar_kr,
                                         indirim_tutar_kr, net_birim_fiyat_kr, net_tutar_kr, vergi_kr, kampanyali,
                                         aciklama, sepet_eklenme)
              VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18))"),
          dispatch_(db_, "INSERT INTO sevk (siparis_satir_id, miktar, tarih, irsaliye_no) VALUES (?1, ?2, ?3, ?4)"),
          change_(db_, R"(
              INSERT INTO bakiye_islem (siparis_satir_id, islem, eski_miktar, yeni_miktar, eski_fiyat_kr, yeni_fiyat_kr,
                                        eski_indirim, yeni_indirim, kullanici_id, zaman)
              VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?6, ?6, ?7, ?8))"),
          invoice_(db_, R"(
              INSERT INTO fatura (cari_id, evrak_no, belge_no, tip, tarih, saat, vade_gun, temsilci_id, irsaliye_no,
                                  irsaliye_tarihi, irsaliye_tipi, siparis_id, siparis_tipi, toplam_kr,
                                  toplam_indirim_kr, matrah_kr, kdv_tutar_kr, kdv_dahil_kr, aciklama)
              VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19))"),
          invoiceLine_(db_, R"(
              INSERT INTO fatura_satir (fatura_id, sira, stok_id, miktar, birim_fiyat_kr, tutar_kr, indirim1_oran,
                                        toplam_indirim_kr, net_birim_fiyat_kr, net_tutar_kr, kdv_oran, vergi_kr)
              VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12))"),
          collection_(db_, R"(
              INSERT INTO tahsilat (cari_id, tur, evrak_no, tarih, saat, temsilci_id, toplam_kr, aciklama)
              VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8))"),
          collectionItem_(db_, R"(
              INSERT INTO tahsilat_kalem (tahsilat_id, sira, cins, vade, tutar_kr, ref, aciklama)
              VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))"),
          movement_(db_, R"(
              INSERT INTO cari_hareket (cari_id, tarih, tur, evrak_no, borc_kr, alacak_kr, kaynak_id, vade, aciklama)
              VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9))"),
          ledger_(world.accounts.size())
    {
        // Seeded with an index outside the orders' range 1 to OrderCount, so choosing the popular
        // items shares no draws with any order.
        Rng rng(OrderStream, OrderCount + 1); // orders use the indexes 1 to OrderCount
        for (std::size_t i = 0; i < w_.items.size(); ++i)
            if (w_.items[i].active)
                activeItems_.push_back(i);
        for (int i = 0; i < PopularItems && !activeItems_.empty(); ++i)
            popular_.push_back(activeItems_[rng.below(activeItems_.size())]);
        for (const AccountFacts& a : w_.accounts)
            accountWeights_.push_back(a.orderWeight);
    }

    void orders();
    void ledger();

private:
    // The current moment of the world; later() never returns anything past it.
    Moment now() const { return {w_.today, w_.now, 0}; }
    Moment later(const Moment& m, Rng& rng, int minSeconds, int maxSeconds) const;
    Moment workingMoment(Rng& rng, Day day) const;
    std::size_t pickItem(Rng& rng) const;
    void writeOrder(Rng& rng, std::size_t account, Moment placed);
    void writeInvoice(Rng& rng, std::size_t account, std::int64_t order, const std::vector<Line>& lines,
                      const std::vector<std::int64_t>& lineIds, int dispatch, const Moment& at);
    void writeReturn(Rng& rng, std::size_t account, const Line& line, std::int64_t quantity, Day day);
    void move(std::size_t account, Day day, Movement type, const std::string& document, std::int64_t debit,
              std::int64_t credit, std::int64_t source, Day due, const std::string& note);
    void collect(Rng& rng, std::size_t account, Day day, std::int64_t amount, bool payment);

    World& w_;
    sqlite::Database& db_;
    sqlite::Statement order_, line_, dispatch_, change_, invoice_, invoiceLine_, collection_, collectionItem_,
        movement_;
    std::vector<std::size_t> activeItems_, popular_;
    std::vector<int> accountWeights_;
    std::vector<std::vector<LedgerEvent>> ledger_; // per account, for the collections
    Numbers numbers_;
};

Moment History::later(const Moment& m, Rng& rng, int minSeconds, int maxSeconds) const
{
    // Adds a random delay and carries whole days over. For example, second 60000 plus 30000 gives
    // 90000, which is the next day at second 3600.
    const std::int64_t total = m.second + rng.between(minSeconds, maxSeconds);
    Moment out{m.day + std::chrono::days(total / 86400), static_cast<int>(total % 86400),
               static_cast<int>(rng.between(0, 999))};
    // Outside working hours the staff act the next morning.
    if (out.second > DayEnd) {
        // A moment after 18:00 moves to the next day, between 08:00 and 09:00. A moment before
        // 08:00 produced by the day carry is left where it is.
        out.day += std::chrono::days(1);
        out.second = DayStart + static_cast<int>(rng.between(0, 3600));
    }
    // Capping at now keeps every status, dispatch and change time from lying in the future.
    return std::min(out, now());
}

Moment History::workingMoment(Rng& rng, Day day) const
{
    // On today the draw stops at the current time. If that is before 08:00, std::max collapses the
    // range to exactly 08:00.
    const int end = day == w_.today ? std::min(DayEnd, w_.now) : DayEnd;
    return {day, static_cast<int>(rng.between(DayStart, std::max(DayStart, end))), static_cast<int>(rng.between(0, 999))};
}

// Most orders draw on a few thousand items that sell well; the rest on the whole catalogue.
std::size_t History::pickItem(Rng& rng) const
{
    // 80 in 100 lines come from the popular list.
    if (!popular_.empty() && rng.chance(80))
        return popular_[rng.below(popular_.size())];
    return activeItems_[rng.below(activeItems_.size())];
}

void History::orders()
{
    if (activeItems_.empty())
        return;
    struct Planned {
        Moment placed;
        std::size_t account;
        int index;
    };
    // Planning runs first, with its own generator, so that the placement times can be sorted
    // before any order is written.
    Rng plan(OrderStream);
    std::vector<Planned> planned;
    for (int i = 0; i < OrderCount; ++i) {
        const std::size_t account = plan.weighted(accountWeights_);
        const AccountFacts& a = w_.accounts[account];
        std::int64_t age = plan.between(0, HistoryDays);
        // Accounts closed or blocked since stopped ordering a while ago.
        if (!a.active || a.blocked)
            age = std::min<std::int64_t>(HistoryDays, age + 120);
        Day day = w_.today - std::chrono::days(age);
        // A Sunday becomes the Saturday before it.
        if (isSunday(day))
            day -= std::chrono::days(1);
        // An order that would fall today before working hours moves to yesterday.
        if (day == w_.today && w_.now < DayStart)
            day -= std::chrono::days(1);
        planned.push_back({workingMoment(plan, day), account, i});
    }
    // Order numbers follow time.
    std::sort(planned.begin(), planned.end(), [](const Planned& a, const Planned& b) {
        // std::sort is not stable, so ties on the moment are broken by the planning index to keep
        // the result deterministic.
        return a.placed != b.placed ? a.placed < b.placed : a.index < b.index;
    });
    for (const Planned& p : planned) {
        // Each order's random draws depend only on its planning index, not on where it ended up in
        // the sort.
        Rng rng(OrderStream, static_cast<std::uint64_t>(p.index) + 1);
        writeOrder(rng, p.account, p.placed);
    }
}

void History::writeOrder(Rng& rng, std::size_t account, Moment placed)
{
    const AccountFacts& a = w_.accounts[account];
    const std::int64_t age = (w_.today - placed.day).count();
    // The state is chosen from the order's age in days. Orders at least four days old fall into
    // state 8 with a 2 in 100 chance; today's orders are states 1 or 2; older ones move through 3
    // to 5 and then to 6 or 7.
    int state = 0;
    if (age >= 4 && rng.chance(2))
        state = 8;
    else if (age == 0)
        state = rng.chance(70) ? 1 : 2;
    else if (age <= 2)
        state = std::array<int, 3>{1, 2, 3}[rng.weighted(std::array<int, 3>{20, 40, 40})];
    else if (age <= 5)
        state = std::array<int, 3>{3, 4, 5}[rng.weighted(std::array<int, 3>{30, 30, 40})];
    else if (age <= 30)
        state = 6;
    else
        state = rng.chance(8) ? 6 : 7; // a few dispatched long ago still wait for short items

    // The lines, as they were in the basket.
    std::vector<Line> lines;
    // The upper bound is drawn first (4 to 14), then the count (3 up to that bound), so short
    // orders are more common than long ones.
    const std::int64_t count = rng.between(3, rng.between(4, 14)); // about six lines
    for (std::int64_t i = 0; i < count; ++i) {
        const std::size_t item = pickItem(rng);
        // An item drawn twice is skipped instead of redrawn, so an order can end up with fewer
        // lines than count.
        if (std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.item == item; }))
            continue;
        const ItemFacts& facts = w_.items[item];
        const std::string_view unit = partKinds()[facts.kind].unit;
        Line l;
        l.item = item;
        l.basketLine = w_.nextBasketLine++;
        // Quantities depend on the part kind's unit: ADET uses a nested draw that favours small
        // counts up to 10, LT uses 1 to 20, and every other unit uses 1 to 4.
        l.ordered = unit == "ADET" ? rng.between(1, rng.between(1, 10)) : unit == "LT" ? rng.between(1, 20)
                                                                                       : rng.between(1, 4);
        l.quantity = l.ordered;
        l.campaign = !a.noCampaigns && rng.chance(5);
        // A campaign line takes 85% of the list price and no account discount; for example, a list
        // price of 10000 becomes 8500.
        l.price = l.campaign ? facts.listPrice * 85 / 100 : facts.listPrice;
        l.discount = l.campaign ? 0 : a.discountFor(facts.brand);
        l.vat = facts.vatRate;
        l.addedToBasket = placed.day - std::chrono::days(rng.between(0, 5));
        if (rng.chance(8))
            l.note = std::string(CustomerNotes[rng.below(CustomerNotes.size())]);
        lines.push_back(std::move(l));
    }

    // The user recorded against balance changes is the account's representative 70 times in 100,
    // otherwise the manager.
    const std::int64_t changer = rng.chance(70) ? a.representative : w_.manager;
    Moment status = placed;
    std::optional<Moment> firstDispatch, secondDispatch;
    if (state >= 2 && state <= 5)
        status = later(placed, rng, 600, 2 * 86400);
    if (state == 6 || state == 7) {
        firstDispatch = later(placed, rng, 86400, 3 * 86400);
        status = *firstDispatch;
        bool shortLines = false;
        for (Line& l : lines) {
            const std::int64_t r = rng.between(0, 99);
            // For each line, 80 in 100 ship in full, 15 ship a part from 0 to ordered − 1, and 5
            // ship nothing. An ordered quantity of 1 can only ship 1 or 0.
            l.dispatched[0] = r < 80 ? l.ordered : r < 95 ? rng.between(0, l.ordered - 1) : 0;
            shortLines = shortLines || l.dispatched[0] < l.ordered;
        }
        // Only state 7 closes its shortfalls: 60 in 100 by a second dispatch of exactly the
        // remainder, the others by cutting each short line's quantity down to what the first
        // dispatch delivered.
        if (state == 7 && shortLines) {
            if (rng.chance(60)) {
                secondDispatch = later(*firstDispatch, rng, 3 * 86400, 20 * 86400);
                for (Line& l : lines)
                    l.dispatched[1] = l.ordered - l.dispatched[0];
                status = *secondDispatch;
            } else { // the rest was given up: balances deleted
                status = later(*firstDispatch, rng, 86400, 10 * 86400);
                for (Line& l : lines)
                    if (l.dispatched[0] < l.ordered) {
                        l.quantity = l.dispatched[0];
                        l.changed = status;
                    }
            }
        }
    } else if (state == 8) {
        status = later(placed, rng, 3600, 3 * 86400);
        for (Line& l : lines) {
            // State 8 sets every line to zero, and the order's totals below come out as zero too.
            l.quantity = 0;
            l.changed = status;
        }
    } else {
        for (Line& l : lines)
            if (l.ordered > 1 && rng.chance(3)) { // a representative lowered an open balance
                l.quantity = rng.between(1, l.ordered - 1);
                l.changed = later(placed, rng, 600, 86400);
            }
    }

    // Order totals are summed from the quantities after every change, so a cut or zeroed line
    // counts for what is left.
    std::int64_t gross = 0, discount = 0, net = 0, vat = 0;
    for (const Line& l : lines) {
        const auto m = money::lineAmounts(l.quantity, l.price, l.discount, l.vat);
        gross += m.gross;
        discount += m.discount;
        net += m.net;
        vat += m.vat;
    }
    const bool byRepresentative = rng.chance(25);
    // The dealer is recorded as sender unless the order goes to the representative (25 in 100) or
    // the account has no dealer, whose id is 0.
    const std::int64_t sender = byRepresentative || a.dealer == 0 ? a.representative : a.dealer;
    const CargoCompany& cargo = w_.cargoCompanies[rng.below(w_.cargoCompanies.size())];
    const std::int64_t delivery = w_.deliveryTypes[rng.weighted(std::array<int, 3>{25, 60, 15})];

    order_.reset();
    // bindAll fills the first four parameters; the rest are bound by number because the dispatch
    // time, the workstation and the notes are conditional.
    order_.bindAll(a.id, placed.text(), state, status.text());
    if (firstDispatch)
        order_.bind(5, firstDispatch->text());
    else
        order_.bindNull(5);
    order_.bind(6, delivery).bind(7, cargo.type).bind(8, cargo.id);
    order_.bind(9, rng.chance(30) ? std::string(CustomerNotes[rng.below(CustomerNotes.size())]) : std::string());
    order_.bind(10, state >= 2 && rng.chance(10) ? std::string(StaffNotes[rng.below(StaffNotes.size())]) : std::string());
    order_.bind(11, byRepresentative && rng.chance(30)
                        ? std::string(RepresentativeNotes[rng.below(RepresentativeNotes.size())])
                        : std::string());
    order_.bind(12, sender);
    // A workstation id of 0 counts as none and is written as NULL.
    if (const std::int64_t workstation = w_.workstationOf(sender))
        order_.bind(13, workstation);
    else
        order_.bindNull(13);
    order_.bind(14, gross).bind(15, discount).bind(16, net).bind(17, vat).run();
    // The id of the order just inserted becomes the parent of its lines and invoices.
    const std::int64_t orderId = db_.lastInsertId();

    std::vector<std::int64_t> lineIds;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const auto m = money::lineAmounts(l.quantity, l.price, l.discount, l.vat);
        line_.reset();
        // The SQL uses ?8 twice, so the line's price is written to both birim_fiyat_kr and
        // ilk_fiyat_kr.
        line_.bindAll(orderId, a.id, static_cast<std::int64_t>(i + 1), l.basketLine, w_.items[l.item].id, l.quantity,
                      l.delivered(), l.price, l.discount, l.vat, m.gross, m.discount, m.netUnit, m.net, m.vat,
                      l.campaign ? 1 : 0, l.note, dayText(l.addedToBasket))
            .run();
        lineIds.push_back(db_.lastInsertId());
        if (l.changed) {
            change_.reset();
            // A line whose remaining quantity equals what was delivered is recorded as SIL, the
            // others as MIKTAR. A state 8 line (0 of 0) or a cut state 7 line is SIL; a lowered
            // open balance, such as 2 of 5 with none delivered, is MIKTAR.
            change_.bindAll(lineIds.back(), l.quantity == l.delivered() ? "SIL" : "MIKTAR", l.ordered, l.quantity,
                            l.price, l.discount, changer, l.changed->text())
                .run();
        }
    }
    // One invoice per dispatch, written after the lines, because the dispatch rows need the line
    // ids.
    if (firstDispatch)
        writeInvoice(rng, account, orderId, lines, lineIds, 0, *firstDispatch);
    if (secondDispatch)
        writeInvoice(rng, account, orderId, lines, lineIds, 1, *secondDispatch);
}

// One dispatch of an order: its delivery note on the lines and the invoice that goes with it.
void History::writeInvoice(Rng& rng, std::size_t account, std::int64_t order, const std::vector<Line>& lines,
                           const std::vector<std::int64_t>& lineIds, int dispatch, const Moment& at)
{
    const AccountFacts& a = w_.accounts[account];
    // The delivery note number is taken before it is known whether anything ships, so a dispatch
    // with no quantity still uses up a number.
    const std::string note = Numbers::format("IRS", 8, ++numbers_.deliveryNote);
    const auto which = static_cast<std::size_t>(dispatch);
    struct Amounts {
        std::size_t line;
        std::int64_t gross, discount, net, vat;
    };
    std::vector<Amounts> amounts;
    Amounts total{0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // Lines with nothing in this dispatch get no dispatch row and no invoice line.
        const std::int64_t q = l.dispatched[which];
        if (q == 0)
            continue;
        dispatch_.reset();
        dispatch_.bindAll(lineIds[i], q, at.text(), note).run();
        // Invoice lines take the discount off the line amount (FaturaGetir).
        const std::int64_t gross = q * l.price;
        // Unlike the order lines, which use money::lineAmounts, the invoice amounts come from the
        // dispatched quantity times the price, with the discount and VAT rates applied through
        // money::rha over 10000.
        const std::int64_t discount = money::rha(gross * l.discount, 10000);
        const std::int64_t vat = money::rha((gross - discount) * l.vat, 10000);
        amounts.push_back({i, gross, discount, gross - discount, vat});
        total.gross += gross;
        total.discount += discount;
        total.net += gross - discount;
        total.vat += vat;
    }
    // No invoice is written when no line shipped in this dispatch.
    if (amounts.empty())
        return;

    // Sales invoices and return invoices share one counter and differ only in their prefix, F or
    // IF; the second number on the invoice repeats it after the year.
    const std::int64_t number = ++numbers_.invoice;
    const std::string document = Numbers::format("F", 8, number);
    invoice_.reset();
    invoice_.bindAll(a.id, document, Numbers::format("ZLV" + std::to_string(yearOf(at.day)), 9, number), 1,
                     dayText(at.day), at.clock(), a.term, a.representative, note, dayText(at.day), 1, order, 1,
                     total.gross, total.discount, total.net, total.vat, total.net + total.vat,
                     "Sipariş " + std::to_string(order))
        .run();
    const std::int64_t invoice = db_.lastInsertId();
    int position = 0;
    for (const Amounts& m : amounts) {
        const Line& l = lines[m.line];
        const std::int64_t q = l.dispatched[which];
        invoiceLine_.reset();
        invoiceLine_.bindAll(invoice, ++position, w_.items[l.item].id, q, l.price, m.gross, l.discount, m.discount,
                             money::rha(m.net, q), m.net, l.vat, m.vat)
            .run();
    }
    // The sale becomes a debit of net plus VAT on the statement, due after the account's term in
    // days.
    move(account, at.day, Sale, document, total.net + total.vat, 0, invoice, at.day + std::chrono::days(a.term),
         "Satış Faturası " + document);

    // Now and then something comes back.
    if (rng.chance(3)) {
        // A return, with a chance of 3 in 100, picks one invoiced line and returns 1 up to its
        // dispatched quantity, dated 3 to 30 days later but no later than today.
        const Line& l = lines[amounts[rng.below(amounts.size())].line];
        const std::int64_t quantity = rng.between(1, l.dispatched[which]);
        const Day back = std::min(at.day + std::chrono::days(rng.between(3, 30)), w_.today);
        writeReturn(rng, account, l, quantity, back);
    }
}

void History::writeReturn(Rng& rng, std::size_t account, const Line& line, std::int64_t quantity, Day day)
{
    const AccountFacts& a = w_.accounts[account];
    const std::int64_t number = ++numbers_.invoice;
    const std::string document = Numbers::format("IF", 8, number);
    const std::string note = Numbers::format("IRS", 8, ++numbers_.deliveryNote);
    const std::int64_t gross = quantity * line.price;
    const std::int64_t discount = money::rha(gross * line.discount, 10000);
    const std::int64_t net = gross - discount;
    const std::int64_t vat = money::rha(net * line.vat, 10000);
    const std::string clock = clockText(static_cast<int>(rng.between(DayStart, DayEnd)));
    invoice_.reset();
    // Type 2 with no order: parameter 12 is NULL and 13 is 0, where a sale invoice writes the
    // order id and 1.
    invoice_.bindAll(a.id, document, Numbers::format("ZLV" + std::to_string(yearOf(day)), 9, number), 2,
                     dayText(day), clock, a.term, a.representative, note, dayText(day), 2);
    invoice_.bindNull(12).bind(13, 0).bind(14, gross).bind(15, discount).bind(16, net).bind(17, vat);
    invoice_.bind(18, net + vat).bind(19, "Hatalı ürün iadesi").run();
    const std::int64_t invoice = db_.lastInsertId();
    invoiceLine_.reset();
    invoiceLine_.bindAll(invoice, 1, w_.items[line.item].id, quantity, line.price, gross, line.discount, discount,
                         money::rha(net, quantity), net, line.vat, vat)
        .run();
    // The return is credited in full, net plus VAT, and is due on its own date.
    move(account, day, Return, document, 0, net + vat, invoice, day, "Satış İade Faturası " + document);
}

void History::move(std::size_t account, Day day, Movement type, const std::string& document, std::int64_t debit,
                   std::int64_t credit, std::int64_t source, Day due, const std::string& note)
{
    movement_.reset();
    movement_.bindAll(w_.accounts[account].id, dayText(day), static_cast<int>(type), document, debit, credit);
    // A source of 0 means no source row, as for opening entries and transfers, and is written as
    // NULL.
    if (source != 0)
        movement_.bind(7, source);
    else
        movement_.bindNull(7);
    movement_.bind(8, dayText(due)).bind(9, note).run();
    // Every movement is also remembered in memory for the collection pass in ledger().
    ledger_[account].push_back({day, due, debit, credit});
}

// A collection (the customer paid) or a payment (the distributor refunded a credit balance).
void History::collect(Rng& rng, std::size_t account, Day day, std::int64_t amount, bool payment)
{
    const AccountFacts& a = w_.accounts[account];
    // Payments and collections share one counter; TD and TH tell them apart.
    const std::string document = Numbers::format(payment ? "TD" : "TH", 8, ++numbers_.collection);
    const std::string clock = clockText(static_cast<int>(rng.between(DayStart, DayEnd)));
    collection_.reset();
    collection_.bindAll(a.id, payment ? 2 : 1, document, dayText(day), clock, a.representative, amount,
                        payment ? "Alacak bakiyesi iadesi" : "")
        .run();
    const std::int64_t id = db_.lastInsertId();
    // One to three items of different kinds.
    const std::int64_t parts = payment || amount < 500000 ? 1 : rng.between(1, 3);
    std::int64_t left = amount;
    for (std::int64_t i = 1; i <= parts; ++i) {
        // Every item except the last is an equal share rounded down to a multiple of 1000, and the
        // last takes what is left. For 1234567 in three parts: 411000, 411000, then 412567.
        const std::int64_t part = i == parts ? left : left / (parts - i + 1) / 1000 * 1000;
        left -= part;
        // A payment always uses Havale/EFT; collections draw their kind from the weights.
        const std::string_view kind = payment ? "Havale/EFT" : Kinds[rng.weighted(KindWeights)];
        Day due = day;
        std::string reference;
        // Cheques and notes fall due 30 to 120 days later, card items after 30 days; cash and
        // transfers fall due on the day itself.
        if (kind == "Çek" || kind == "Senet") {
            due += std::chrono::days(rng.between(30, 120));
            reference = (kind == "Çek" ? "Çek No " : "Senet No ") + rng.digits(7);
        } else if (kind == "Kredi Kartı") {
            due += std::chrono::days(30);
            reference = "Provizyon " + rng.digits(6);
        } else if (kind == "Havale/EFT") {
            reference = "Ref " + rng.digits(10);
        }
        collectionItem_.reset();
        collectionItem_.bindAll(id, i, kind, dayText(due), part, reference,
                                kind == "Nakit" ? std::string() : std::string(Banks[rng.below(Banks.size())]))
            .run();
    }
    // A payment debits the account because it returns a credit; a collection credits it.
    if (payment)
        move(account, day, Payment, document, amount, 0, id, day, "Tediye " + document);
    else
        move(account, day, Collection, document, 0, amount, id, day, "Tahsilat " + document);
}

// Opening balances before the statement window, then each account paying what falls due at its own
// rhythm; the few with a credit balance get it back; some balances move between accounts.
void History::ledger()
{
    // The opening date is 31 December of the year before last: in year Y it is Y−2-12-31.
    const Day opening = Day{std::chrono::year{yearOf(w_.today) - 2} / std::chrono::December / 31};
    for (std::size_t account = 0; account < w_.accounts.size(); ++account) {
        Rng rng(LedgerStream, account);
        const std::int64_t r = rng.between(0, 99);
        // 80 in 100 accounts open with a debit, 5 in 100 with a credit and the rest with nothing.
        // Account 0 always gets a debit.
        if (r < 80 || account == 0) // BAYI's statement opens with a balance carried over
            move(account, opening, Opening, "", rng.between(1000, 60000) * 100, 0, 0, opening, "Açılış fişi");
        else if (r < 85)
            move(account, opening, Opening, "", 0, rng.between(500, 5000) * 100, 0, opening, "Açılış fişi");
    }
    for (int i = 0; i < Transfers; ++i) {
        // The three passes seed their generators with disjoint index ranges (accounts, then
        // accounts plus i, then twice the accounts plus the account), so none of them shares draws
        // with another.
        Rng rng(LedgerStream, w_.accounts.size() + static_cast<std::size_t>(i));
        const std::size_t from = rng.below(w_.accounts.size());
        const std::size_t to = rng.below(w_.accounts.size());
        // A transfer to the same account is dropped, so fewer than Transfers transfers can be
        // written.
        if (from == to)
            continue;
        const Day day = w_.today - std::chrono::days(rng.between(1, HistoryDays));
        const std::int64_t amount = rng.between(500, 20000) * 100;
        const std::string document = Numbers::format("VR", 6, ++numbers_.transfer);
        // Both sides carry the same document number: a credit on the giving account and a debit of
        // the same amount on the receiving one.
        move(from, day, Transfer, document, 0, amount, 0, day, "Virman: " + w_.accounts[to].kod + " hesabına");
        move(to, day, Transfer, document, amount, 0, 0, day, "Virman: " + w_.accounts[from].kod + " hesabından");
    }
    for (std::size_t account = 0; account < w_.accounts.size(); ++account) {
        Rng rng(LedgerStream, 2 * w_.accounts.size() + account);
        // A copy, because collect appends to ledger_[account] while the loop runs; this account's
        // own payments are counted through paid and refunded instead.
        std::vector<LedgerEvent> events = ledger_[account];
        std::sort(events.begin(), events.end(), [](const LedgerEvent& a, const LedgerEvent& b) { return a.day < b.day; });
        // Each account's rhythm: it pays every 14 to 35 days, settles 60 to 100% of what is due,
        // and counts debits as due 0 to 30 days after their due date.
        const std::int64_t every = rng.between(14, 35);
        const std::int64_t share = rng.between(60, 100);
        const std::int64_t lateness = rng.between(0, 30);
        std::int64_t paid = 0, refunded = 0;
        // Pay days drift by up to 3 days either way and stop before today.
        for (Day day = opening + std::chrono::days(rng.between(1, every)); day < w_.today;
             day += std::chrono::days(every + rng.between(-3, 3))) {
            std::int64_t due = 0, balance = 0;
            for (const LedgerEvent& e : events) {
                // The break relies on events being sorted by day.
                if (e.day > day)
                    break;
                balance += e.debit - e.credit;
                // A debit counts only once its due date plus the lateness has passed, while every
                // credit up to the day reduces what is due.
                if (e.due + std::chrono::days(lateness) <= day)
                    due += e.debit;
                due -= e.credit;
            }
            // What was already paid lowers both figures; refunds raise them again.
            due += refunded - paid;
            balance += refunded - paid;
            // The refund takes priority over a collection on the same day; 50000 is 500 lira in
            // kuruş.
            if (balance < -50000) { // a credit of more than 500 lira is paid back
                collect(rng, account, day, -balance, true);
                refunded += -balance;
            } else if (due > 50000) {
                // The amount is rounded down to a multiple of 1000: a due of 250000 with a share
                // of 75 gives 187500, and the payment is 187000.
                const std::int64_t amount = due * share / 100 / 1000 * 1000;
                if (amount > 0) {
                    collect(rng, account, day, amount, false);
                    paid += amount;
                }
            }
        }
    }
}

} // namespace

void writeHistory(World& world)
{
    // Everything, including the derived updates below, is committed in a single transaction.
    sqlite::Transaction t(world.db);
    History history(world);
    history.orders();
    history.ledger();
    // The derived values: open order quantities per item (stock on hand grows with them, so that the
    // stock states chosen for the catalogue stay as they are) and the accounts' statement totals.
    sqlite::Statement open(world.db, R"(
        UPDATE stok SET alinan_siparis = o.acik, kalan = CASE WHEN stok.kalan > 0 THEN stok.kalan + o.acik ELSE 0 END
        FROM (SELECT stok_id, SUM(miktar - teslim_edilen) AS acik FROM siparis_satir
              WHERE miktar > teslim_edilen GROUP BY stok_id) AS o
        WHERE stok.id = o.stok_id)");
    // Items with no open order lines are left unchanged, because the join only covers items with
    // an open quantity.
    open.run();
    sqlite::Statement balances(world.db, R"(
        UPDATE cari SET borc_kr = h.borc, alacak_kr = h.alacak
        FROM (SELECT cari_id, SUM(borc_kr) AS borc, SUM(alacak_kr) AS alacak FROM cari_hareket GROUP BY cari_id) AS h
        WHERE cari.id = h.cari_id)");
    // The totals are summed from every movement written above, including openings, transfers and
    // refunds; accounts with no movement keep their earlier values.
    balances.run();
    t.commit();
}

} // namespace zelvan::server::demo
