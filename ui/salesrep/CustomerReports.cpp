/*
 * Three report entries share one path, requestReport, driven by a constant ReportEntry. The entry
 * sets the report number, whether a focused customer is required, where the customer number and
 * the representative come from, and whether one date or two are asked for. The request is filled
 * in, the Ttarihsec date dialog runs, and only on acceptance is RaporGetirAc called inside
 * reportFailure.
 */
#include "ui/salesrep/CustomerReports.h"

#include "records/TSonucBilgisi.h"
#include "ui/salesrep/ReportDownload.h"
#include "ui/salesrep/Ttarihsec.h"
#include "ui/screen/ReportedCalls.h"

namespace zelvan {

namespace {

// The report entries of the desk's popup menu.
enum class Customer { FocusedRow, Identity, All };
enum class Seller { FocusedRow, User };
enum class Dates { One, Two };

struct ReportEntry {
    std::int32_t raporno;
    bool needsRow; // a focused customer with a positive CARINO
    Customer customer;
    Seller seller;
    Dates dates;
};

constexpr ReportEntry CariOzeti{6, true, Customer::FocusedRow, Seller::FocusedRow, Dates::One};
constexpr ReportEntry AlisSatisTablosu{7, true, Customer::Identity, Seller::FocusedRow, Dates::Two};
// This uses the same report number as CariOzeti. Only customer 0 and the seller taken from the
// identity record tell the two apart.
constexpr ReportEntry TopluAlacakVadeleri{6, false, Customer::All, Seller::User, Dates::One};

std::int32_t customerOf(const ReportEntry& entry, const TSonucBilgisi& bilgim, const std::optional<FocusedCustomer>& row)
{
    switch (entry.customer) {
    // Only entries with needsRow use FocusedRow, and requestReport has already returned by this
    // point when row is empty.
    case Customer::FocusedRow: return row->carino;
    case Customer::Identity: return bilgim.CARINO();
    case Customer::All: break;
    }
    // Customer::All sends 0 as the customer number.
    return 0;
}

QString sellerOf(const ReportEntry& entry, const TSonucBilgisi& bilgim, const std::optional<FocusedCustomer>& row)
{
    if (entry.seller == Seller::FocusedRow)
        return row->saticisi;
    // A representative sees his own customers; everyone else every customer.
    return bilgim.MusteriTipi() == 1 ? QString::fromStdString(bilgim.ADI()) : QStringLiteral(".");
}

void requestReport(QWidget* owner, Connection& bag, const TSonucBilgisi& bilgim, const ReportEntry& entry,
                   const std::optional<FocusedCustomer>& row)
{
    // A missing row or a CARINO of 0 or less ends quietly, with no message and no date dialog.
    if (entry.needsRow && (!row || row->carino <= 0))
        return;
    ReportRequest request;
    request.raporno = entry.raporno;
    request.carino = customerOf(entry, bilgim, row);
    request.saticiadi = sellerOf(entry, bilgim, row);
    {
        // The scope destroys the date dialog before the download starts.
        Ttarihsec dates(owner);
        if (entry.dates == Dates::One)
            dates.TekTarih();
        if (dates.exec() != QDialog::Accepted)
            return;
        request.tarih1 = dates.Tarih1();
        // A one-date report sends the same date as both ends of the range.
        request.tarih2 = entry.dates == Dates::One ? request.tarih1 : dates.Tarih2();
    }
    // Called from the desk's menu: nothing may escape into its event loop.
    reportFailure([&] {
        RaporGetirAc(owner, bag, bilgim.Sirano(), request);
        return true;
    });
}

} // namespace

void CariOzetiGoster(QWidget* owner, Connection& bag, const TSonucBilgisi& bilgim, const std::optional<FocusedCustomer>& row)
{
    requestReport(owner, bag, bilgim, CariOzeti, row);
}

void CariAlisSatisTablosu(QWidget* owner, Connection& bag, const TSonucBilgisi& bilgim,
                          const std::optional<FocusedCustomer>& row)
{
    requestReport(owner, bag, bilgim, AlisSatisTablosu, row);
}

void CariTopluAlacakVadeleri(QWidget* owner, Connection& bag, const TSonucBilgisi& bilgim)
{
    // No row is passed, which suits an entry that does not need a focused customer.
    requestReport(owner, bag, bilgim, TopluAlacakVadeleri, std::nullopt);
}

} // namespace zelvan
