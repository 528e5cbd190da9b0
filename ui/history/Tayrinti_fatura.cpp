/*
 * Shows one invoice in a modal dialog: its lines in a grid, the first line's document fields in
 * one caption group and the server's totals in another. Ac builds the window on its own stack,
 * calls Getir, and runs EnIyile and exec only when both server calls succeed. Getir fetches the
 * lines with FaturaGetir for the session's account and the totals with FaturaAltGetir, each
 * through callReported. EnIyile must follow Getir because it reads the grid's first row and alt.
 * The window is destroyed when Ac returns.
 */
#include "ui/history/Tayrinti_fatura.h"

#include "ui/history/HistoryWindow.h"
#include "ui/screen/ClientSession.h"
#include "ui/screen/ReportedCalls.h"
#include "ui/screen/WindowPlacement.h"
#include "ui/widgets/CaptionValueGroup.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/NumberFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <string_view>

namespace zelvan {

namespace {

using enum ColumnVisibility;
using L = Look;
using R = Reads;

// The invoice's lines in the answer's order: shown, hidden but offered, hidden. The window reads the
// first line's date, kind, representative, number and term.
constexpr ColumnDecl LineColumns[] = {
    {"OEMNO", "Oem No", 1, Shown, L::Text},
    {"STOKADI", "Açıklama", 1, Shown, L::Text},
    {"FINISHKOD", "Finish Kod", 1, Shown, L::Text},
    {"MARKA", "Marka", 1, Shown, L::Text},
    {"MODEL", "Model", 1, Shown, L::Text},
    {"ANAGRUP", "Ana Grup", 1, Shown, L::Text},
    {"BIRIM", "Birim", 1, Shown, L::Text},
    {"STOKHAR_MIKTAR", "Miktar", 1, Shown, L::Amount, R::Number},
    {"STOKHAR_TLBIRIMFIYATI", "Birim Fiyat", 1, Shown, L::Amount},
    {"STOKHAR_TLTUTAR", "Tutar", 1, Shown, L::Amount},
    {"STOKHAR_INDIRIM1", "%İnd1 ", 1, Shown, L::Amount},
    {"STOKHAR_INDIRIM2", "%İnd2", 1, Shown, L::Amount},
    {"KDV", "Kdv", 1, Shown, L::Amount},
    {"STOKHAR_TOPLAMINDIRIM", "İndirim Tutarı", 1, Shown, L::Amount},
    {"STOKHAR_TOPLAMMASRAF", "Masraf Toplamı", 1, Shown, L::Amount},
    {"STOKHAR_NETTLBIRIMFIYATI", "Net Birim Fiyat", 1, Shown, L::Amount},
    {"STOKHAR_NETTLTUTAR", "Net Tutar", 1, Shown, L::Amount},
    {"OZELKOD", "Özel Kod", 1, Hidden, L::Text},
    {"BARKOD", "Barkod", 1, Hidden, L::Text},
    {"STOKHAR_HAREKETTARIHI", "Tarih", 1, Hidden, L::Text, R::Number},
    {"STOKHAR_HAREKETTIPI2", "Türü", 1, Hidden, L::Text, R::Text},
    {"EVRAKNO", "Evrak No", 1, Hidden, L::Text, R::Text},
    {"STOKHAR_TLVERGI", "Vergi", 1, Hidden, L::Amount},
    {"IRSALIYEEVRAKNO", "İrsaliye No", 1, Hidden, L::Text},
    {"STOKHAR_IRSTARIHI", "İrsaliye Tarihi", 1, Hidden, L::Text},
    {"SATIRACIKLMASI", "Açıklama", 1, Hidden, L::Text},
    {"STOKHAR_SAAT", "Saat", 1, Hidden, L::Text},
    {"STOKHAR_VADE", "Vade(Gün)", 1, Hidden, L::Amount, R::WholeNumber},
    {"SIPARISEVRAKNO", "Sipariş EvrakNo", 1, Hidden, L::Text},
    {"SIPARISTARIHI", "Sipariş Tarihi", 1, Hidden, L::Text},
    {"IRSALIYETIP2", "İrsaliye Tipi", 1, Hidden, L::Text},
    {"STOKHAR_INDIRIM3", "%İnd3", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_INDIRIM4", "%İnd4", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_INDIRIM5", "%İnd5", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_INDIRIM6", "%İnd6", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_INDIRIM7", "%İnd7", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_INDIRIM8", "%İnd8", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_DOVIZBIRIMFIYATI", "Döviz Birim Fiyat", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_DOVIZVERGI", "Döviz Vergi", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_DOVIZTUTAR", "Döviz Tutar", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_PARTI", "Parti", 1, HiddenNotOffered, L::Text},
    {"STOKHAR_BEDEN", "Beden", 1, HiddenNotOffered, L::Text},
    {"STOKHAR_RENK", "Renk", 1, HiddenNotOffered, L::Text},
    {"STOKHAR_MASRAF1", "%Masraf1", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_MASRAF2", "%Masraf2", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_DOVIZTOPLAMINDIRIM", "Döviz İndirim Tutar", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_DOVIZTOPLAMMASRAF", "Döviz Masraf Tutarı", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_NETDOVIZBIRIMFIYATI", "Net Döviz Birim Fiyat", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_NETDOVIZTUTAR", "Net Döviz Tutar", 1, HiddenNotOffered, L::Amount},
    {"STOKHAR_KURTL", "KurTL", 1, HiddenNotOffered, L::Amount},
    {"SATICIADI", "Satıcısı", 1, HiddenNotOffered, L::Text, R::Text},
    {"SIPARISTIPI", "", 1, HiddenNotOffered, L::Text},
    {"IRSALIYETIPINO", "", 1, HiddenNotOffered, L::Text},
    {"STOKCARIKOD", "", 1, HiddenNotOffered, L::Text},
    {"SUBE_NO", "", 1, HiddenNotOffered, L::Text},
    {"STOKHAR_CARINO", "", 1, HiddenNotOffered, L::Text},
    {"KUR_KURSIMGE", "", 1, HiddenNotOffered, L::Text},
    {"URETICIKODU", "", 1, HiddenNotOffered, L::Text},
    {"DPKOD", "", 1, HiddenNotOffered, L::Text},
    {"ENADI", "", 1, HiddenNotOffered, L::Text},
    {"PKOD", "", 1, HiddenNotOffered, L::Text},
    {"BELGENO", "", 1, HiddenNotOffered, L::Text},
    {"IDNO", "", 1, HiddenNotOffered, L::Text},
};

// The first line's fields of "Evrak Bilgileri", top to bottom.
constexpr std::array<std::string_view, 5> InformationFields{
    "STOKHAR_HAREKETTARIHI", "STOKHAR_HAREKETTIPI2", "SATICIADI", "EVRAKNO", "STOKHAR_VADE"};

// The invoice's totals as the server keeps them, in the order of the totals panel; not a grid: the
// declaration serves the check of the answer.
constexpr ColumnDecl TotalColumns[] = {
    {"TOPLAM", "Toplam:", 0, HiddenNotOffered, L::Amount, R::Number},
    {"TOPLAMINDIRIM", "İndirim Toplam:", 0, HiddenNotOffered, L::Amount, R::Number},
    {"MATRAH", "Ara Toplam:", 0, HiddenNotOffered, L::Amount, R::Number},
    {"KDVTUTAR", "Vergi:", 0, HiddenNotOffered, L::Amount, R::Number},
    {"KDVDAHIL", "Genel Toplam:", 0, HiddenNotOffered, L::Amount, R::Number},
};

} // namespace

// Only builds the widgets; nothing is asked of the server until Getir runs.
Tayrinti_fatura::Tayrinti_fatura(QWidget* owner, ClientSession& session) : QDialog(owner), session_(session)
{
    setObjectName(QStringLiteral("ayrinti_fatura"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntısı"));
    auto* layout = new QVBoxLayout(this);
    cxGrid1 = new DataGrid(gridColumns(LineColumns), this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // Footer: the number of lines under OEMNO and the quantity sum under STOKHAR_MIKTAR.
    cxGrid1->setSummaries({{"OEMNO", SummaryKind::Count}, {"STOKHAR_MIKTAR", SummaryKind::Sum, "STOKHAR_MIKTAR"}});
    // Bound to fatura before any rows arrive; Getir later refills that same table between detach
    // and attach.
    cxGrid1->setTable(&fatura);
    // Stretch factor 1 gives the grid all the height the panels and buttons leave over.
    layout->addWidget(cxGrid1, 1);

    auto* panels = new QHBoxLayout;
    // Its five captions pair by index with InformationFields, which EnIyile walks line by line, so
    // the two must keep the same length and order.
    evrakBilgileri = new CaptionValueGroup(QStringLiteral("Evrak Bilgileri"),
                                           {"Tarih:", "Evrak Cinsi:", "Temsilci:", "Evrak No:", "Vade (Gün):"},
                                           Qt::AlignLeft, this);
    evrakBilgileri->setObjectName(QStringLiteral("evrakBilgileri"));
    evrakBilgileri->setLeastValueWidth(220);
    panels->addWidget(evrakBilgileri);
    // The stretch pushes the totals group to the right edge.
    panels->addStretch(1);
    // The captions follow TotalColumns' order, and EnIyile indexes TotalColumns by line number, so
    // the caption list must never be longer than that array.
    toplamlar = new CaptionValueGroup(
        QString(), {"Toplam:", "İndirim Toplam:", "Ara Toplam:", "Vergi:", "Genel Toplam:"}, Qt::AlignRight, this);
    toplamlar->setObjectName(QStringLiteral("toplamlar"));
    // Wide enough for a ten-digit grouped amount with two decimals, plus a 4-pixel margin.
    toplamlar->setLeastValueWidth(fontMetrics().horizontalAdvance(QStringLiteral("9.999.999.999,99")) + 4);
    panels->addWidget(toplamlar);
    layout->addLayout(panels);

    // The shared history buttons go below the panels; the dialog keeps only pointers to them.
    const HistoryButtons buttons = addHistoryButtons(*this, *layout, *cxGrid1);
    Kapat = buttons.kapat;
    ExcelKaydetTus = buttons.excel;
}

Tayrinti_fatura::~Tayrinti_fatura() = default;

bool Tayrinti_fatura::Getir(std::int32_t idno)
{
    // Captures by reference and runs only inside callReported, while Getir's idno is still alive.
    const auto lines = [&](TServerMethods1Client& proxy) {
        LocalTable& answer = proxy.FaturaGetir(session_.sbilgi.CARINO(), idno);
        checkAnswer(LineColumns, answer, "FaturaGetir");
        // The grid is detached while fatura is replaced and its numbers formatted, and attached
        // again only once the table is complete.
        cxGrid1->detach();
        fatura = std::move(answer);
        SayiBicimle(fatura);
        cxGrid1->attach();
    };
    const auto totals = [&](TServerMethods1Client& proxy) {
        LocalTable& answer = proxy.FaturaAltGetir(idno);
        checkAnswer(TotalColumns, answer, "FaturaAltGetir");
        // alt is replaced only after its check, and only when the lines call has already
        // succeeded.
        alt = std::move(answer);
    };
    // The totals are not asked for once the lines failed: one message for one failure.
    return callReported(session_.bagc, lines) && callReported(session_.bagc, totals);
}

void Tayrinti_fatura::EnIyile()
{
    // Column widths are fitted first, then both panels are filled, and only then is the window
    // sized and placed.
    cxGrid1->bestFit();
    // An invoice without a totals row shows zero totals; the server's values are shown as they are.
    for (int line = 0; line < toplamlar->lines(); ++line) {
        const std::string_view field = TotalColumns[static_cast<std::size_t>(line)].field;
        // Only the first row of alt is read; any further rows are ignored.
        const double value = alt.isEmpty() ? 0.0 : RowValues(alt, 0).number(field);
        toplamlar->value(line)->setText(formatDisplay(value, MoneyDisplayFormat));
    }
    for (int line = 0; line < evrakBilgileri->lines(); ++line)
        evrakBilgileri->value(line)->setText(cxGrid1->cellText(0, InformationFields[static_cast<std::size_t>(line)]));
    spreadOverScreen(*this, 40, 50);
}

void Tayrinti_fatura::Ac(QWidget* owner, ClientSession& session, std::int32_t idno)
{
    Tayrinti_fatura window(owner, session);
    // On false the window is never shown; callReported has already reported the failure.
    if (!window.Getir(idno))
        return;
    window.EnIyile();
    // exec blocks until the dialog closes, and the stack window is then destroyed at the end of
    // Ac.
    window.exec();
}

} // namespace zelvan
