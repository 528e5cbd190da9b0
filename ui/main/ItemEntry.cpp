// The preparing operations of the item entry dialog: fill it from its source row, show it, and carry
// out a confirmation as a new or a changed basket line.
#include "ui/main/ItemEntry.h"

#include "ui/widgets/AmountEdit.h"
#include "ui/main/BasketModel.h"
#include "ui/screen/ReportedCalls.h"
#include "ui/main/Tstokayarinti.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/MessageDialog.h"
#include "workstation/NumberFormat.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <array>
#include <cmath>

namespace zelvan {

namespace {

// Positions `table` on the first row whose `column` holds `value` unless it stands there already.
bool positionOn(LocalTable& table, std::string_view column, std::int64_t value)
{
    const int col = table.columnIndex(column);
    if (col < 0)
        return false;
    const std::size_t current = table.recNo();
    if (current != LocalTable::NoRow && table.number(current, static_cast<std::size_t>(col)) == static_cast<double>(value))
        return true;
    return table.locate(column, CellValue{value});
}

// What the dialog is filled with differs by source and campaign flag only in these three points.
enum class RateLabel { WithRate, Campaign, Plain };
struct ListPrefill {
    bool rateFromRow;        // the discount rate field takes INDIRIM (else 0)
    RateLabel label;         // the caption of the discount rate
    bool vatPriceFromNet;    // "KDV Dahil" is computed from NETFIYAT and KDV (else KDVDAHIL)
};

ListPrefill prefillOf(ItemSource source, bool campaign)
{
    switch (source) {
    case ItemSource::Stock:
        return campaign ? ListPrefill{false, RateLabel::Campaign, false} : ListPrefill{true, RateLabel::WithRate, false};
    case ItemSource::NewItems:
        return campaign ? ListPrefill{true, RateLabel::Campaign, false} : ListPrefill{true, RateLabel::WithRate, true};
    case ItemSource::Campaign:
        break;
    }
    return {true, RateLabel::Plain, true};
}

double withVat(double net, double vatRate)
{
    return IkiHaneYuvarla(net * (vatRate / 100 + 1));
}

void fillPart(Tstokayarinti& dialog, const RowValues& row, std::string_view nameColumn)
{
    dialog.barkod->setText(row.text("BARKOD"));
    dialog.adi->setText(row.text(nameColumn));
    dialog.finishkod->setText(row.text("FINISHKOD"));
    dialog.marka->setText(row.text("MARKA"));
    dialog.model->setText(row.text("MODEL"));
}

void prepare(Tstokayarinti& dialog, const ClientSession& session, std::int32_t stokno)
{
    dialog._stokno = stokno;
    dialog._bag = &session.bagc;
    dialog.setPricesEditable(session.worksOnBehalf());
}

// What a confirmation sends besides the dialog's figures, taken before the dialog runs so that a
// table reloaded meanwhile cannot change it.
struct LineData {
    std::int32_t stokno = 0;
    std::string barkod;
    std::string stokadi;
    double kdv = 0;
    std::int32_t k = 0;
};

struct Confirmed {
    double miktar;
    double fiyat;
    double indirim;
};

// The server refuses a line (answer 0) for a part no longer sold, or beyond the limits of quantity and
// basket lines; the user must know that nothing was stored.
const QString NotAddedText = QStringLiteral(
    "Parça sepete eklenemedi: parça artık satılmıyor olabilir ya da miktar veya sepet satır sınırı aşıldı.");
const QString NotChangedText = QStringLiteral(
    "Sepet satırı değiştirilemedi: satır artık sepette olmayabilir ya da miktar sınırı aşıldı.");

Confirmed confirmedFigures(const Tstokayarinti& dialog)
{
    return {static_cast<double>(dialog.miktar().value_or(Tstokayarinti::MinQuantity)), dialog.birimfiyat->value(),
            dialog.indoran->value()};
}

void SepeteSatirEkle(BasketModel& basket, const LineData& line, const Confirmed& figures)
{
    ClientSession& session = basket.session();
    const TSonucBilgisi& identity = session.sbilgi;
    std::int32_t added = 1;
    const bool answered = callReported(session.bagc, [&](TServerMethods1Client& proxy) {
        added = proxy.SepetEkle(copyOf(identity), identity.CARINO(), line.stokno, line.barkod, line.stokadi,
                                figures.miktar, line.kdv, figures.fiyat, figures.indirim, identity.Sirano(), line.k);
    });
    if (answered && added == 0)
        MesajGoster(NotAddedText, mtWarning, mbOKOnly, mbOK);
    // Reloaded whatever the answer: a line the server stored before its answer was lost must show, or
    // adding the part again would add to its quantity.
    basket.SepetGetir();
}

void SepetSatiriGuncelle(BasketModel& basket, std::int32_t sirano, const LineData& line, const Confirmed& figures)
{
    ClientSession& session = basket.session();
    const TSonucBilgisi& identity = session.sbilgi;
    std::int32_t changed = 1;
    const bool answered = callReported(session.bagc, [&](TServerMethods1Client& proxy) {
        changed = proxy.SepetGuncelle(copyOf(identity), identity.CARINO(), 0, line.barkod, line.stokadi,
                                      figures.miktar, line.kdv, figures.fiyat, figures.indirim, identity.Sirano(), sirano);
    });
    if (answered && changed == 0)
        MesajGoster(NotChangedText, mtWarning, mbOKOnly, mbOK);
}

} // namespace

bool ListedenEkle(BasketModel& basket, QWidget* owner, LocalTable& source, ItemSource kind, std::int32_t stokno)
{
    if (!positionOn(source, "STOK_STOKNO", stokno))
        return false;
    const RowValues row{source, source.recNo()};
    const bool campaign = row.number("K") > 0;
    const ListPrefill prefill = prefillOf(kind, campaign);
    const double rate = row.number("INDIRIM");
    const double vatRate = row.number("KDV");

    Tstokayarinti dialog(owner);
    prepare(dialog, basket.session(), stokno);
    fillPart(dialog, row, "ADI");
    dialog.kdvoran = vatRate;
    dialog.birimfiyat->setValue(row.number("FIYAT"));
    dialog.indoran->setValue(prefill.rateFromRow ? rate : 0.0);
    switch (prefill.label) {
    case RateLabel::WithRate:
        dialog.indirimoran->setText(QStringLiteral("İndirim:  % ") + formatDisplay(rate, MoneyDisplayFormat));
        break;
    case RateLabel::Campaign:
        dialog.indirimoran->setText(QStringLiteral("Kampanyalı"));
        break;
    case RateLabel::Plain:
        dialog.indirimoran->setText(QStringLiteral("İndirim:"));
        break;
    }
    dialog.indtutar->setValue(row.number("NETFIYAT"));
    dialog.kdvdahiltutar->setValue(prefill.vatPriceFromNet ? withVat(row.number("NETFIYAT"), vatRate)
                                                           : row.number("KDVDAHIL"));
    dialog.kdvlifiyat = row.number("KDVDAHIL");

    const LineData line{stokno, row.text("BARKOD").toStdString(), row.text("ADI").toStdString(),
                        static_cast<double>(std::llround(vatRate)), row.whole("K")};
    if (dialog.exec() != 1)
        return false;
    SepeteSatirEkle(basket, line, confirmedFigures(dialog));
    return true;
}

bool SatirDuzenle(BasketModel& basket, QWidget* owner, std::int32_t sirano)
{
    LocalTable& sepet = basket.sepet;
    if (!positionOn(sepet, "SIRANO", sirano))
        return false;
    const RowValues row{sepet, sepet.recNo()};
    const double vatRate = row.number("KDV");
    const double vatPrice = withVat(row.number("NETBIRIMFIYAT"), vatRate);

    Tstokayarinti dialog(owner);
    // Changing a line says so: the adding dialog's title and button would promise a new line.
    dialog.setWindowTitle(QStringLiteral("Sepet Satırı Değiştir"));
    dialog.ParcaliTus1->setText(QStringLiteral("Güncelle"));
    prepare(dialog, basket.session(), row.whole("STOKNO"));
    fillPart(dialog, row, "STOKADI");
    dialog.kdvoran = vatRate;
    dialog.birimfiyat->setValue(row.number("BIRIMFIYAT"));
    dialog.indoran->setValue(row.number("INDIRIMORANI1"));
    dialog.indirimoran->setText(QStringLiteral("İndirim:"));
    dialog.indtutar->setValue(row.number("NETBIRIMFIYAT"));
    dialog.kdvdahiltutar->setValue(vatPrice);
    dialog.kdvlifiyat = vatPrice;
    dialog.adet->setValue(row.whole("MIKTAR"));

    const LineData line{0, row.text("BARKOD").toStdString(), row.text("STOKADI").toStdString(),
                        static_cast<double>(std::llround(vatRate)), 0};
    if (dialog.exec() != 1)
        return false;
    SepetSatiriGuncelle(basket, sirano, line, confirmedFigures(dialog));
    // Reloaded whatever the answer, so that the basket shows what the server holds.
    basket.SepetGetir();
    return true;
}

} // namespace zelvan
