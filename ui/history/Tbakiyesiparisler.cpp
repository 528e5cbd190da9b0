/*
 * Shows one account's open order balances: a grid with a state legend, an order footer, and a
 * context menu that deletes a balance, sets a new quantity or sets a new price. BakiyeAlalim loads
 * the lines, replaces `bakiyesepet` while the grid is detached, and shows the totals. Each change
 * of the grid's focused row runs SatirDegisti, which fetches that line's order footer into `asagi`
 * and shows it through DipGoster. Every menu action copies the focused line's keys, asks for
 * confirmation or new values, and goes through change, which sends one call and reloads. The
 * placement decides the visible buttons, the column set, the window state and whether Escape
 * closes.
 */
#include "ui/history/Tbakiyesiparisler.h"

#include "remote/CallVariants.h"
#include "ui/history/HistoryWindow.h"
#include "ui/history/OrderFooter.h"
#include "ui/history/OrderLineColumns.h"
#include "ui/history/Tbakiyedegistir.h"
#include "ui/history/Tfiyatdegistir.h"
#include "ui/screen/GridFitting.h"
#include "ui/screen/ReportedCalls.h"
#include "ui/screen/SepetToplamlari.h"
#include "ui/screen/WindowPlacement.h"
#include "ui/widgets/AmountEdit.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/StateLegend.h"
#include "workstation/MessageDialog.h"
#include "workstation/NumberFormat.h"

#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelvan {

namespace {

// What a change the server did not apply tells the user: the line changed after the list was loaded.
constexpr const char* NotDeleted = "Bakiye silinemedi: satır bu arada değişmiş, liste yenilendi.";
// Shown by change when the server's answer is not 1.
constexpr const char* NotChanged = "Bakiye değiştirilemedi: satır bu arada değişmiş, liste yenilendi.";
constexpr const char* PriceNotChanged = "Fiyat değiştirilemedi: satır bu arada değişmiş, liste yenilendi.";

// The keys of a balance line as the change operations take them.
struct LineKeys {
    std::int32_t stokno;
    std::int32_t sepetSirano;
    std::int32_t siparisSirano;
    std::string barkod;
};

// Maps the window's placement to the column set that adaptOrderLinesToUserType uses.
BalanceColumns balanceColumnsOf(Tbakiyesiparisler::Placement placement)
{
    switch (placement) {
    case Tbakiyesiparisler::Placement::Embedded: return BalanceColumns::Embedded;
    case Tbakiyesiparisler::Placement::Modal: return BalanceColumns::Modal;
    case Tbakiyesiparisler::Placement::Desk: return BalanceColumns::Desk;
    }
    // Reached only for a value outside the three enumerators.
    return BalanceColumns::Modal;
}

LineKeys keysOf(const RowValues& line)
{
    // The keys come from the line's STOK_STOKNO, SIRANO, STOKHAR_NO and BARKOD columns.
    return {line.whole("STOK_STOKNO"), line.whole("SIRANO"), line.whole("STOKHAR_NO"),
            line.text("BARKOD").toStdString()};
}

} // namespace

Tbakiyesiparisler::Tbakiyesiparisler(QWidget* owner, Connection& bagim_, const TSonucBilgisi& bilgi_,
                                     Placement placement)
    : QDialog(owner), bagim(bagim_), bilgi(bilgi_), placement_(placement)
{
    setObjectName(QStringLiteral("bakiyesiparisler"));
    setWindowTitle(QStringLiteral("Bakiye Siparişler"));
    auto* layout = new QVBoxLayout(this);
    cxGrid1 = orderLineGrid(OrderLineGrid::Movements, this);
    layout->addWidget(cxGrid1, 1);
    auto* legend = new StateLegend(this);
    legend->setObjectName(QStringLiteral("durumAciklamasi"));
    layout->addWidget(legend);
    dip = new OrderFooter(this);
    dip->setObjectName(QStringLiteral("dip"));
    layout->addWidget(dip);
    const HistoryButtons buttons = addHistoryButtons(*this, *layout, *cxGrid1);
    Kapat = buttons.kapat;
    ExcelKaydetTus = buttons.excel;
    // Embedded, the window has no close button.
    if (placement_ == Placement::Embedded) {
        Kapat->hide();
        // The main window shows the same legend right below the tab.
        legend->hide();
    }

    popbakiye = new QMenu(cxGrid1);
    popbakiye->setObjectName(QStringLiteral("popbakiye"));
    BakiyeyiSil1 = popbakiye->addAction(QStringLiteral("Bakiyeyi Sil"));
    BakiyeyiSil1->setObjectName(QStringLiteral("BakiyeyiSil1"));
    popbakiye->addSeparator();
    BakiyeDegistir1 = popbakiye->addAction(QStringLiteral("Bakiye Değiştir"));
    BakiyeDegistir1->setObjectName(QStringLiteral("BakiyeDegistir1"));
    popbakiye->addSeparator();
    FiyatDegistir1 = popbakiye->addAction(QStringLiteral("Fiyat Değiştir"));
    FiyatDegistir1->setObjectName(QStringLiteral("FiyatDegistir1"));
    // Only managers (type 2) change the prices of balances.
    FiyatDegistir1->setVisible(bilgi.MusteriTipi() == 2);
    cxGrid1->setContextMenu(popbakiye);
    connect(BakiyeyiSil1, &QAction::triggered, this, &Tbakiyesiparisler::BakiyeyiSil1Click);
    connect(BakiyeDegistir1, &QAction::triggered, this, &Tbakiyesiparisler::BakiyeDegistir1Click);
    connect(FiyatDegistir1, &QAction::triggered, this, &Tbakiyesiparisler::FiyatDegistir1Click);
    // A focus move in the grid loads the footer of the newly focused line's order.
    connect(cxGrid1, &DataGrid::focusedRowChanged, this, &Tbakiyesiparisler::SatirDegisti);

    // The shown columns depend on both the account's type and the placement.
    adaptOrderLinesToUserType(*cxGrid1, bilgi.MusteriTipi(), balanceColumnsOf(placement_));
}

Tbakiyesiparisler::~Tbakiyesiparisler() = default;

void Tbakiyesiparisler::openModal(QWidget* owner, Connection& bagim, const TSonucBilgisi& bilgi, Placement placement)
{
    // Loaded before anything is shown; Goster then sets size or maximised state before exec opens
    // the window.
    Tbakiyesiparisler window(owner, bagim, bilgi, placement);
    if (!window.BakiyeAlalim())
        return;
    window.Goster();
    window.exec();
}

bool Tbakiyesiparisler::BakiyeAlalim()
{
    // Filled first into a local, so a failed or rejected answer leaves `bakiyesepet` and the grid
    // as they were.
    LocalTable answer;
    const bool loaded = reportFailure([&] {
        callDirect(bagim, [&](TServerMethods1Client& proxy) {
            LocalTable& rows = proxy.BakiyelerVer(bilgi.CARINO());
            checkAnswer(orderLineColumns(OrderLineGrid::Movements), rows, "BakiyelerVer");
            answer = std::move(rows);
        });
        return true;
    });
    if (!loaded)
        return false;
    // Detached while the table is replaced; attaching focuses a line again, which loads its footer.
    cxGrid1->detach();
    bakiyesepet = std::move(answer);
    SayiBicimle(bakiyesepet);
    // The table is bound here, not in the constructor, so the grid only ever sees a checked,
    // formatted table.
    cxGrid1->setTable(&bakiyesepet);
    // Totals count every line of the new table.
    dip->showTotals(sepetToplamlari(bakiyesepet, CountedLines::All));
    // Shows `asagi` again with the user type's rule applied to it.
    DipGoster();
    return true;
}

void Tbakiyesiparisler::Goster()
{
    // The desk placement is maximised; the other two are spread over the screen.
    if (placement_ == Placement::Desk)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        spreadOverScreen(*this, 50, 50);
}

void Tbakiyesiparisler::SatirDegisti(std::size_t row)
{
    // Ignores "no row" and rows past the end of the table, such as a row left over from a longer
    // list before a reload.
    if (row == LocalTable::NoRow || row >= bakiyesepet.rowCount())
        return;
    // The line's IDNO names the order whose footer is fetched.
    const std::int32_t idno = RowValues(bakiyesepet, row).whole("IDNO");
    reportFailure([&] {
        callDirect(bagim, [&](TServerMethods1Client& proxy) {
            // An order the server does not know (any more) has an empty footer.
            const TSiparisDipAyrinti* answer = proxy.SiparisAytintisiDip(0, idno);
            // A missing footer is replaced by a default record, so the previous line's footer does
            // not stay on screen.
            asagi.Kopyala(answer != nullptr ? *answer : TSiparisDipAyrinti{});
        });
        return true;
    });
    // Runs even when the call failed, showing `asagi` as it was.
    DipGoster();
}

void Tbakiyesiparisler::DipGoster()
{
    // Re-applied on every show, because each fetch overwrites `asagi` with the server's record.
    keepSellerNoteFor(bilgi.MusteriTipi(), asagi);
    dip->showOrder(asagi);
}

std::size_t Tbakiyesiparisler::focusedLine() const
{
    const std::size_t row = cxGrid1->focusedTableRow();
    // Returns NoRow while the grid is detached or its row lies outside the table, so the menu
    // actions then do nothing.
    return cxGrid1->attached() && row < bakiyesepet.rowCount() ? row : LocalTable::NoRow;
}

bool Tbakiyesiparisler::change(const std::function<std::int32_t(TServerMethods1Client&)>& send,
                               const char* notApplied)
{
    std::int32_t answer = 0;
    const bool sent = reportFailure([&] {
        callDirect(bagim, [&](TServerMethods1Client& proxy) { answer = send(proxy); });
        return true;
    });
    if (!sent)
        return false;
    // Reloads whether or not the server applied the change, so the grid shows the current lines;
    // the reload's own result is not used. For example, an answer of 1 gives true, while 0
    // reloads, shows the warning and gives false.
    BakiyeAlalim();
    if (answer == 1)
        return true;
    MesajGoster(QString::fromUtf8(notApplied), mtWarning, mbOKOnly, mbOK);
    return false;
}

void Tbakiyesiparisler::BakiyeyiSil1Click()
{
    const std::size_t row = focusedLine();
    if (row == LocalTable::NoRow)
        return;
    // Everything sent is copied out of the row before any dialog or reload, because change
    // replaces `bakiyesepet` and the row index may then point at another line.
    const RowValues line(bakiyesepet, row);
    const LineKeys keys = keysOf(line);
    const double miktar = line.number("MIKTAR");
    const double kalan = line.number("KALAN");
    // Deleting defaults to No; the quantity change below defaults to Yes.
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"), mtConfirmation, mbYesNo, mbNo)
        != mrYes)
        return;
    change(
        [&](TServerMethods1Client& proxy) {
            // The delete sends the line's ordered quantity and its remaining balance as read
            // before the reload.
            return proxy.BakiyeDuzenle(copyOf(bilgi), keys.stokno, keys.sepetSirano, keys.siparisSirano, miktar, kalan,
                                       keys.barkod);
        },
        NotDeleted);
}

void Tbakiyesiparisler::BakiyeDegistir1Click()
{
    const std::size_t row = focusedLine();
    if (row == LocalTable::NoRow)
        return;
    const RowValues line(bakiyesepet, row);
    const LineKeys keys = keysOf(line);
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"), mtConfirmation, mbYesNo, mbYes)
        != mrYes)
        return;
    // The on-hand row is shown unless the account's type is 0.
    Tbakiyedegistir dialog(this, line, bilgi.MusteriTipi() != 0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new quantity is sent as both quantity arguments.
    const double yeni = dialog.adet->value();
    if (change(
            [&](TServerMethods1Client& proxy) {
                return proxy.BakiyeDegistir(copyOf(bilgi), keys.stokno, keys.sepetSirano, keys.siparisSirano, yeni,
                                            yeni, keys.barkod);
            },
            NotChanged))
        MesajGoster(QStringLiteral("Bakiye Değiştirildi !"), mtInformation, mbOKOnly, mbOK);
}

void Tbakiyesiparisler::FiyatDegistir1Click()
{
    const std::size_t row = focusedLine();
    if (row == LocalTable::NoRow)
        return;
    const RowValues line(bakiyesepet, row);
    const LineKeys keys = keysOf(line);
    const double miktar = line.number("MIKTAR");
    // The dialog starts from the line's unit price, first discount rate and VAT rate.
    Tfiyatdegistir dialog(this, line.number("BIRIMFIYAT"), line.number("INDIRIMORANI1"), line.number("KDV"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Read only after Accepted, from the dialog's two amount fields.
    const double iskonto = dialog._iskonto->value();
    const double fiyat = dialog._fiyat->value();
    // The stock number is not sent: the price belongs to the line, whatever its item.
    if (change(
            [&](TServerMethods1Client& proxy) {
                // The line's ordered quantity is sent as both quantity arguments, with the new
                // price and discount.
                return proxy.BakiyeFiyatDegistir(copyOf(bilgi), 0, keys.sepetSirano, keys.siparisSirano, miktar, miktar,
                                                 keys.barkod, fiyat, iskonto);
            },
            PriceNotChanged))
        StandartBilgi(QStringLiteral("Fiyat Değiştirildi !"));
}

void Tbakiyesiparisler::reject()
{
    if (placement_ != Placement::Embedded)
        QDialog::reject();
}

void Tbakiyesiparisler::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Rescaled after the base class has applied the new size.
    SutunlariOranla(*cxGrid1);
}

} // namespace zelvan
