/*
 * Renders the desk's PDF reports. makeReport fills the page header and picks one of three
 * builders. Report 7 goes to salesTable. Report 6 without an account goes to receivables. Report 6
 * for one account goes to accountSummary. Movements feeds each account's movements, oldest first,
 * to position, which derives the balance and the open debits by due date. groupedTable lays out
 * both collective reports with per-representative subtotals, and relies on filteredAccounts having
 * sorted by representative. Every render is capped at MaxReportBytes.
 */
#include "server/ops/desk/DeskReports.h"

#include "remote/WireDate.h"
#include "server/core/SearchText.h"
#include "server/ops/desk/DeskAccounts.h"
#include "server/ops/history/HistoryCodes.h"
#include "server/reports/PdfReport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace zelvan::server {

namespace {

using reports::Align;
using reports::PdfReport;
using reports::RowKind;
using reports::TableColumn;

// 32 MiB, passed to every render call.
constexpr std::size_t MaxReportBytes = 32 << 20;
// Shown in place of any table or section that has no rows.
constexpr std::string_view NoRecords = "Kayıt bulunamadı.";
// The number of newest movements listed in the account summary.
constexpr int LastMovements = 15;

// ---- Dates ----

// Stored YYYY-MM-DD… as shown: DD.MM.YYYY
std::string shownDate(std::string_view stored)
{
    // Anything shorter than a full date is shown as stored.
    if (stored.size() < 10)
        return std::string(stored);
    return std::string(stored.substr(8, 2)) + "." + std::string(stored.substr(5, 2)) + "." +
           std::string(stored.substr(0, 4));
}

std::int64_t dayOf(std::string_view stored)
{
    // Only the first ten characters are parsed, so a time part is ignored. An unreadable stored
    // date throws, which ends the whole report.
    const auto day = parseDate(stored.substr(0, std::min<std::size_t>(stored.size(), 10)));
    if (!day)
        throw std::runtime_error("stored date not readable: " + std::string(stored));
    return static_cast<std::int64_t>(*day);
}

// The day `months` months before `date`, its day of the month cut to the length of that month;
// nothing before year 1.
std::optional<std::int64_t> monthsBefore(const std::string& date, std::int64_t months)
{
    const std::int64_t year = std::stoi(date.substr(0, 4));
    const std::int64_t month = std::stoi(date.substr(5, 2));
    // Counts months from year 0, month 1. A total under 12 falls before year 1.
    const std::int64_t total = year * 12 + month - 1 - months;
    if (total < 12)
        return std::nullopt;
    const int y = static_cast<int>(total / 12);
    const int m = static_cast<int>(total % 12) + 1;
    constexpr std::array<int, 12> Lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int length = Lengths[static_cast<std::size_t>(m - 1)] + (m == 2 && leap ? 1 : 0);
    char text[16];
    // The day of the month is cut to the target month's length. For example, day 31 of month 3
    // minus 1 month gives month 2, day 28, or day 29 in a leap year.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, std::min(std::stoi(date.substr(8, 2)), length));
    return dayOf(text);
}

// ---- Balances and receivables by due date ----

constexpr std::array<std::string_view, 5> AgeingTitles{"Vadesi Gelmemiş", "1-30 Gün", "31-60 Gün", "61-90 Gün",
                                                       "90+ Gün"};
// Days past the due date up to which a debit falls in "1-30 Gün", "31-60 Gün" and "61-90 Gün".
constexpr std::array<std::int64_t, 3> OverdueLimits{30, 60, 90};

struct Movement {
    // Day numbers come from dayOf, so subtracting two of them gives whole days.
    std::int64_t day;
    std::int64_t due;
    std::int64_t debit;
    std::int64_t credit;
};

struct Position {
    std::int64_t balance = 0;
    // One amount per AgeingTitles column, in the same order.
    std::array<std::int64_t, AgeingTitles.size()> ageing{};
};

// A debit counts as overdue only beyond the account's days of grace.
std::size_t ageingColumn(std::int64_t daysPastDue, std::int64_t grace)
{
    // For example, with grace 10, a debit 8 days past due stays in column 0, 45 days goes to
    // "31-60 Gün", and 120 days to "90+ Gün".
    if (daysPastDue <= grace)
        return 0;
    for (std::size_t i = 0; i < OverdueLimits.size(); ++i)
        if (daysPastDue <= OverdueLimits[i])
            return i + 1;
    return AgeingTitles.size() - 1;
}

// The balance at `day` and the open debits by due date: the credits settle the oldest debits first.
// Debits before `allOverdueBefore` count as "90+ Gün" whatever their due date.
Position position(const std::vector<Movement>& movements, std::int64_t day, std::int64_t grace,
                  std::int64_t allOverdueBefore = std::numeric_limits<std::int64_t>::min())
{
    Position p;
    std::int64_t credit = 0;
    // The first pass gives the balance and the sum of all credits, whatever their dates.
    for (const Movement& m : movements) {
        p.balance += m.debit - m.credit;
        credit += m.credit;
    }
    // The second pass spends that credit on debits in movement order. For example, debits 100 and
    // 50 against credit 120 settle the first fully and leave 30 open on the second. Credit rows
    // have debit 0 and are skipped. When credits exceed all debits, the ageing is all zero while
    // the balance is negative.
    for (const Movement& m : movements) {
        const std::int64_t settled = std::min(credit, m.debit);
        credit -= settled;
        if (m.debit == settled)
            continue;
        const std::size_t column =
            m.day < allOverdueBefore ? AgeingTitles.size() - 1 : ageingColumn(day - m.due, grace);
        p.ageing[column] += m.debit - settled;
    }
    return p;
}

// Movements of one account up to a day, oldest first.
class Movements {
public:
    explicit Movements(sqlite::Database& db)
        : s_(db, "SELECT tarih, vade, borc_kr, alacak_kr FROM cari_hareket WHERE cari_id = ?1 AND tarih <= ?2 "
                 "ORDER BY tarih, id")
    {
    }

    std::vector<Movement> upTo(std::int64_t account, const std::string& date)
    {
        s_.reset();
        s_.bindAll(account, date);
        std::vector<Movement> out;
        while (s_.step())
            out.push_back({dayOf(s_.text(0)), dayOf(s_.text(1)), s_.integer(2), s_.integer(3)});
        return out;
    }

private:
    sqlite::Statement s_;
};

std::string markedAmount(std::int64_t balance)
{
    const std::string shown = reports::amount(balance < 0 ? -balance : balance);
    // A zero balance is shown without a mark.
    return balance == 0 ? shown : shown + " " + std::string(balanceMark(balance));
}

// ---- Accounts of the representative filter ----

struct Account {
    std::int64_t id;
    std::string code;
    std::string name;
    // This is the user name even when the filter matched the representative's full name, so
    // grouping is always by user name.
    std::string seller; // user name of the account's representative
    // Comes from vade_kontrol_gun and feeds ageingColumn.
    std::int64_t grace;
    // Comes from vade_kontrol_ay. When positive, debits older than this many months count as
    // overdue.
    std::int64_t months;
    std::string sortName;
};

bool everySeller(const std::string& seller)
{
    const std::string wanted = aramaNorm(seller);
    // Normalised empty text or "." means no filter.
    return wanted.empty() || wanted == ".";
}

// The permitted accounts whose representative's user name or full name is `seller`, all for "." or
// "", ordered by representative, then name.
std::vector<Account> filteredAccounts(sqlite::Database& db, const Principal& p, const std::string& seller)
{
    const bool everyone = everySeller(seller);
    const std::string wanted = aramaNorm(seller);
    sqlite::Statement s(db, R"(
        SELECT c.id, c.kod, c.adi, COALESCE(k.adi, ''), COALESCE(k.tam_adi, ''), c.vade_kontrol_gun, c.vade_kontrol_ay
        FROM cari c LEFT JOIN kullanici k ON k.id = c.temsilci_id
        WHERE (?1 OR c.id IN (SELECT value FROM json_each(?2))))");
    bindPermitted(s, p);
    std::vector<Account> accounts;
    while (s.step()) {
        // Both the user name and the full name are normalised before comparing, so either one
        // selects the account.
        if (!everyone && aramaNorm(s.text(3)) != wanted && aramaNorm(s.text(4)) != wanted)
            continue;
        accounts.push_back({s.integer(0), std::string(s.text(1)), std::string(s.text(2)), std::string(s.text(3)),
                            s.integer(5), s.integer(6), aramaNorm(s.text(2))});
    }
    std::sort(accounts.begin(), accounts.end(), [](const Account& x, const Account& y) {
        // Sorting first by seller keeps each representative's accounts together, which the
        // subtotal break in groupedTable needs.
        return std::tie(x.seller, x.sortName, x.id) < std::tie(y.seller, y.sortName, y.id);
    });
    return accounts;
}

// One line per account grouped by representative, with subtotals and a grand total. Values are
// amounts; the one at `balance` is shown without sign and followed by its mark.
struct GroupedLine {
    const Account* account;
    std::vector<std::int64_t> values;
};

void groupedTable(PdfReport& pdf, const std::vector<std::string_view>& titles, std::size_t balance,
                  const std::vector<GroupedLine>& lines)
{
    if (lines.empty()) {
        pdf.text(std::string(NoRecords));
        return;
    }
    std::vector<TableColumn> columns{{"Cari Kodu", 1.1}, {"Cari Adı", 2.1}, {"Temsilci", 1.1}};
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // The column at `balance` is wider and is followed by a narrow "B/A" column for its mark.
        // cells below must insert that mark at the same place.
        columns.push_back({std::string(titles[i]), i == balance ? 1.8 : 1.5, Align::Right});
        if (i == balance)
            columns.push_back({"B/A", 0.35});
    }
    pdf.table(std::move(columns));

    const auto cells = [&](std::string code, std::string name, std::string seller,
                           const std::vector<std::int64_t>& values) {
        std::vector<std::string> out{std::move(code), std::move(name), std::move(seller)};
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i == balance) {
                out.push_back(reports::amount(values[i] < 0 ? -values[i] : values[i]));
                out.emplace_back(balanceMark(values[i]));
            } else {
                out.push_back(reports::amount(values[i]));
            }
        }
        return out;
    };
    const auto shownSeller = [](const std::string& seller) { return seller.empty() ? std::string("-") : seller; };
    // The subtotal and total vectors are sized from titles, so every line must carry exactly
    // titles.size() values.
    std::vector<std::int64_t> subtotal(titles.size());
    std::vector<std::int64_t> total(titles.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const GroupedLine& line = lines[n];
        pdf.row(cells(line.account->code, line.account->name, shownSeller(line.account->seller), line.values));
        for (std::size_t i = 0; i < titles.size(); ++i) {
            subtotal[i] += line.values[i];
            total[i] += line.values[i];
        }
        // A subtotal follows the last line, and any line whose next line has a different seller.
        // The running subtotal then restarts from zero.
        if (n + 1 == lines.size() || lines[n + 1].account->seller != line.account->seller) {
            pdf.row(cells("", "Ara Toplam", shownSeller(line.account->seller), subtotal), RowKind::Subtotal);
            std::fill(subtotal.begin(), subtotal.end(), 0);
        }
    }
    pdf.row(cells("", "Genel Toplam", "", total), RowKind::Total);
}

std::string sellerShown(const std::string& seller)
{
    return everySeller(seller) ? "Tümü" : seller;
}

// ---- Report 6 for every account of the filter: "Cari Toplu Alacak Vadeleri" ----

void receivables(sqlite::Database& db, const Principal& p, const ReportRequest& r, PdfReport& pdf)
{
    const std::vector<Account> accounts = filteredAccounts(db, p, r.seller);
    Movements movements(db);
    const std::int64_t day = dayOf(r.from);
    std::vector<GroupedLine> lines;
    for (const Account& a : accounts) {
        // Accounts looking back a limited number of months count everything older as overdue.
        const auto limit = a.months > 0 ? monthsBefore(r.from, a.months) : std::nullopt;
        const Position at = position(movements.upTo(a.id, r.from), day, a.grace,
                                     limit.value_or(std::numeric_limits<std::int64_t>::min()));
        // Accounts whose balance is zero on the day are left out of the report.
        if (at.balance == 0)
            continue;
        // Values run as the balance at index 0, then the five ageing amounts, matching "Bakiye"
        // plus AgeingTitles.
        GroupedLine line{&a, {at.balance}};
        line.values.insert(line.values.end(), at.ageing.begin(), at.ageing.end());
        lines.push_back(std::move(line));
    }
    std::vector<std::string_view> titles{"Bakiye"};
    titles.insert(titles.end(), AgeingTitles.begin(), AgeingTitles.end());
    groupedTable(pdf, titles, 0, lines);
}

// ---- Report 7: "Cari Alış Satış Tablosu (Satıcılı)" ----

void salesTable(sqlite::Database& db, const Principal& p, const ReportRequest& r, PdfReport& pdf)
{
    const std::vector<Account> accounts = filteredAccounts(db, p, r.seller);
    sqlite::Statement sums(db, "SELECT tur, SUM(borc_kr), SUM(alacak_kr) FROM cari_hareket "
                               "WHERE cari_id = ?1 AND tarih BETWEEN ?2 AND ?3 GROUP BY tur");
    sqlite::Statement balance(db, "SELECT COALESCE(SUM(borc_kr) - SUM(alacak_kr), 0) FROM cari_hareket "
                                  "WHERE cari_id = ?1 AND tarih <= ?2");
    std::vector<GroupedLine> lines;
    for (const Account& a : accounts) {
        sums.reset();
        sums.bindAll(a.id, r.from, r.to);
        bool moved = false;
        std::int64_t sales = 0, returns = 0, collections = 0, payments = 0;
        while (sums.step()) {
            moved = true;
            // Sales and payments are summed from the debit column, and returns and collections
            // from the credit column.
            switch (sums.integer(0)) {
            case SalesInvoice: sales += sums.integer(1); break;
            case ReturnInvoice: returns += sums.integer(2); break;
            case Collection: collections += sums.integer(2); break;
            case Payment: payments += sums.integer(1); break;
            default: break; // openings and transfers only move the balance
            }
        }
        // An account with no movement in the range is left out, even if it carries a balance.
        if (!moved)
            continue;
        balance.reset();
        balance.bindAll(a.id, r.to);
        balance.step();
        // The sixth value, at index 5, is the balance at the end of the range and gets the B/A
        // mark.
        lines.push_back({&a, {sales, returns, sales - returns, collections, payments, balance.integer(0)}});
    }
    groupedTable(pdf, {"Satış", "İade", "Net Satış", "Tahsilat", "Tediye", "Dönem Sonu Bakiye"}, 5, lines);
}

// ---- Report 6 for one account: "Cari Özeti" ----

std::string joined(std::initializer_list<std::string_view> parts, std::string_view separator)
{
    std::string out;
    for (const std::string_view part : parts) {
        // Empty parts are skipped with their separator. For example, {"", "X"} joined by " / "
        // gives "X".
        if (part.empty())
            continue;
        if (!out.empty())
            out += separator;
        out += part;
    }
    return out;
}

std::string accountSummary(sqlite::Database& db, const ReportRequest& r, reports::PageHeader header)
{
    sqlite::Statement card(db, R"(
        SELECT c.kod, c.adi, c.adres1, c.adres2, c.ilce, c.il, c.tel1, c.tel2, c.gsm, c.vergi_dairesi, c.vergi_no,
               COALESCE(NULLIF(k.tam_adi, ''), k.adi, ''), c.vade_gun, c.indirim_oran, c.vade_kontrol_gun
        FROM cari c LEFT JOIN kullanici k ON k.id = c.temsilci_id
        WHERE c.id = ?1)");
    card.bind(1, r.account);
    const bool found = card.step();
    // The header is complete before the card is checked, so an unknown account still yields a PDF,
    // containing only NoRecords.
    header.title = "Cari Özeti";
    header.parameters = {"Tarih: " + shownDate(r.from)};
    if (found)
        header.parameters.push_back("Cari: " + std::string(card.text(0)) + " " + std::string(card.text(1)));
    // The seller only names whom the summary is for.
    if (!everySeller(r.seller))
        header.parameters.push_back("Satıcı: " + r.seller);
    PdfReport pdf(std::move(header));
    if (!found) {
        pdf.text(std::string(NoRecords));
        return pdf.render(MaxReportBytes);
    }
    pdf.heading("Cari Bilgileri");
    pdf.field("Cari Kodu:", std::string(card.text(0)));
    pdf.field("Cari Adı:", std::string(card.text(1)));
    pdf.field("Adres:", joined({card.text(2), card.text(3)}, " "));
    pdf.field("İlçe / İl:", joined({card.text(4), card.text(5)}, " / "));
    pdf.field("Telefon:", joined({card.text(6), card.text(7), card.text(8)}, ", "));
    pdf.field("Vergi Dairesi / No:", joined({card.text(9), card.text(10)}, " / "));
    pdf.field("Temsilci:", std::string(card.text(11)));
    pdf.field("Vade:", reports::count(card.integer(12)) + " gün");
    pdf.field("İndirim:", "%" + reports::amount(card.integer(13)));
    const std::int64_t grace = card.integer(14);

    const std::int64_t day = dayOf(r.from);
    // No month limit applies here, so only the grace days decide ageing.
    const Position at = position(Movements(db).upTo(r.account, r.from), day, grace);
    pdf.heading("Bakiye");
    pdf.field("Bakiye (" + shownDate(r.from) + "):", markedAmount(at.balance));

    pdf.heading("Vadesine Göre Açık Alacaklar");
    std::vector<TableColumn> ageingColumns;
    std::vector<std::string> ageingCells;
    std::int64_t open = 0;
    for (std::size_t i = 0; i < AgeingTitles.size(); ++i) {
        ageingColumns.push_back({std::string(AgeingTitles[i]), 1, Align::Right});
        ageingCells.push_back(reports::amount(at.ageing[i]));
        open += at.ageing[i];
    }
    ageingColumns.push_back({"Toplam", 1, Align::Right});
    ageingCells.push_back(reports::amount(open));
    pdf.table(std::move(ageingColumns));
    pdf.row(std::move(ageingCells));

    // Orders saved up to the day, in their present state.
    pdf.heading("Açık Siparişler");
    // date(?4, '+1 day') includes orders stamped at any time on the report day itself.
    sqlite::Statement orders(db, "SELECT durum, COUNT(*), SUM(net_tutar_kr) FROM siparis "
                                 "WHERE cari_id = ?1 AND durum BETWEEN ?2 AND ?3 AND tarih < date(?4, '+1 day') "
                                 "GROUP BY durum ORDER BY durum");
    orders.bindAll(r.account, Received, Dispatched, r.from);
    std::int64_t orderCount = 0, orderAmount = 0;
    bool anyOrder = false;
    while (orders.step()) {
        // The table header is emitted only when the first row arrives, so an empty section shows
        // NoRecords instead.
        if (!anyOrder)
            pdf.table({{"Durum", 2}, {"Sipariş Sayısı", 1, Align::Right}, {"Net Tutar", 1, Align::Right}});
        anyOrder = true;
        orderCount += orders.integer(1);
        orderAmount += orders.integer(2);
        pdf.row({std::string(orderStateText(orders.integer(0))), reports::count(orders.integer(1)),
                 reports::amount(orders.integer(2))});
    }
    if (anyOrder)
        pdf.row({"Toplam", reports::count(orderCount), reports::amount(orderAmount)}, RowKind::Total);
    else
        pdf.text(std::string(NoRecords));

    pdf.heading("Açık Sipariş Bakiyeleri");
    sqlite::Statement lines(db, R"(
        SELECT s.id, s.tarih, st.barkod, st.adi, ss.miktar, ss.teslim_edilen, ss.net_birim_fiyat_kr
        FROM siparis_satir ss
        JOIN siparis s ON s.id = ss.siparis_id
        JOIN stok st ON st.id = ss.stok_id
        WHERE ss.cari_id = ?1 AND ss.miktar > ss.teslim_edilen AND s.durum BETWEEN ?2 AND ?3
          AND s.tarih < date(?4, '+1 day')
        ORDER BY s.tarih, s.id, ss.sira)");
    lines.bindAll(r.account, Received, Dispatched, r.from);
    bool anyLine = false;
    while (lines.step()) {
        if (!anyLine)
            pdf.table({{"Sipariş No", 1.2},
                       {"Tarih", 1},
                       {"Barkod", 1.3},
                       {"Stok Açıklama", 3.4},
                       {"Miktar", 0.8, Align::Right},
                       {"Teslim", 0.8, Align::Right},
                       {"Kalan", 0.8, Align::Right},
                       {"Net Fiyat", 1, Align::Right}});
        anyLine = true;
        pdf.row({std::to_string(lines.integer(0)), shownDate(lines.text(1)), std::string(lines.text(2)),
                 std::string(lines.text(3)), reports::count(lines.integer(4)), reports::count(lines.integer(5)),
                 reports::count(lines.integer(4) - lines.integer(5)), reports::amount(lines.integer(6))});
    }
    if (!anyLine)
        pdf.text(std::string(NoRecords));

    pdf.heading("Son Hareketler");
    sqlite::Statement last(db, "SELECT tarih, tur, evrak_no, aciklama, borc_kr, alacak_kr FROM cari_hareket "
                               "WHERE cari_id = ?1 AND tarih <= ?2 ORDER BY tarih DESC, id DESC LIMIT ?3");
    last.bindAll(r.account, r.from, LastMovements);
    struct Shown {
        std::string date, type, document, text;
        std::int64_t debit, credit;
    };
    std::vector<Shown> shown;
    while (last.step())
        shown.push_back({std::string(last.text(0)), std::string(movementType(last.integer(1)).text),
                         std::string(last.text(2)), std::string(last.text(3)), last.integer(4), last.integer(5)});
    if (shown.empty()) {
        pdf.text(std::string(NoRecords));
        return pdf.render(MaxReportBytes);
    }
    // The running balance ends at the balance of the day.
    std::int64_t running = at.balance;
    // Works back from the balance on the day to the balance before the oldest shown movement. For
    // example, a balance of 500, with a newest debit of 200 and an older credit of 100, starts at
    // 400.
    for (const Shown& m : shown)
        running -= m.debit - m.credit;
    pdf.table({{"Tarih", 1},
               {"Tür", 1.4},
               {"Evrak No", 1.1},
               {"Açıklama", 2.4},
               {"Borç", 1.1, Align::Right},
               {"Alacak", 1.1, Align::Right},
               {"Bakiye", 1.3, Align::Right}});
    // Walks oldest to newest, adding each net movement back. Continuing the example, this shows
    // 300 after the credit and 500 after the debit, so the last row equals the day's balance.
    for (auto m = shown.rbegin(); m != shown.rend(); ++m) {
        running += m->debit - m->credit;
        pdf.row({shownDate(m->date), m->type, m->document, m->text, reports::amount(m->debit),
                 reports::amount(m->credit), markedAmount(running)});
    }
    return pdf.render(MaxReportBytes);
}

} // namespace

std::string makeReport(sqlite::Database& db, const Principal& p, const ReportRequest& r, const ReportHeading& heading)
{
    reports::PageHeader header;
    header.company = heading.company;
    header.user = heading.user;
    // printedAt must hold a date-time of at least 16 characters. Characters 11 to 15 give the
    // hours and minutes.
    header.printed = shownDate(heading.printedAt) + " " + heading.printedAt.substr(11, 5);
    if (r.number == 7) {
        header.title = "Cari Alış Satış Tablosu (Satıcılı)";
        header.parameters = {"Tarih Aralığı: " + shownDate(r.from) + " - " + shownDate(r.to),
                             "Satıcı: " + sellerShown(r.seller)};
        PdfReport pdf(std::move(header), reports::Orientation::Landscape);
        salesTable(db, p, r, pdf);
        return pdf.render(MaxReportBytes);
    }
    // For report 6, account 0 means every account of the seller filter. Any other value gets the
    // single-account summary.
    if (r.account == 0) {
        header.title = "Cari Toplu Alacak Vadeleri";
        header.parameters = {"Tarih: " + shownDate(r.from), "Satıcı: " + sellerShown(r.seller)};
        PdfReport pdf(std::move(header), reports::Orientation::Landscape);
        receivables(db, p, r, pdf);
        return pdf.render(MaxReportBytes);
    }
    return accountSummary(db, r, std::move(header));
}

} // namespace zelvan::server
