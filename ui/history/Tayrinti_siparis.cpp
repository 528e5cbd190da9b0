/*
 * Builds the order detail window: a grid bound to `sepet` showing the order's lines in the Detail
 * column set, and an OrderFooter below it for totals and footer texts. Ac drives it in a fixed
 * order. Getir fetches the lines, then the footer record into `asagi`, both inside one
 * reportFailure call. SepetHesapla then works only from what Getir stored, so it must come second.
 * Only then does exec show the window. Each resize refits the grid's columns.
 */
#include "ui/history/Tayrinti_siparis.h"

#include "remote/CallVariants.h"
#include "ui/history/HistoryWindow.h"
#include "ui/history/OrderFooter.h"
#include "ui/history/OrderLineColumns.h"
#include "ui/screen/ClientSession.h"
#include "ui/screen/GridFitting.h"
#include "ui/screen/ReportedCalls.h"
#include "ui/screen/WindowPlacement.h"
#include "ui/widgets/DataGrid.h"
#include "workstation/NumberFormat.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace zelvan {

Tayrinti_siparis::Tayrinti_siparis(QWidget* owner, ClientSession& session) : QDialog(owner), session_(session)
{
    setObjectName(QStringLiteral("ayrinti_siparis"));
    setWindowTitle(QStringLiteral("Sipariş Ayrıntısı"));
    auto* layout = new QVBoxLayout(this);
    // The grid's columns and the answer check in Getir use the same Detail set, so a checked
    // answer always matches the grid.
    cxGrid1 = orderLineGrid(OrderLineGrid::Detail, this);
    cxGrid1->setTable(&sepet);
    layout->addWidget(cxGrid1, 1);
    alt = new OrderFooter(this);
    alt->setObjectName(QStringLiteral("alt"));
    layout->addWidget(alt);
    const HistoryButtons buttons = addHistoryButtons(*this, *layout, *cxGrid1);
    Kapat = buttons.kapat;
    ExcelKaydetTus = buttons.excel;
}

Tayrinti_siparis::~Tayrinti_siparis() = default;

bool Tayrinti_siparis::Getir(std::int32_t idno)
{
    return reportFailure([&] {
        callChecked(session_.bagc, [&](TServerMethods1Client& proxy) {
            LocalTable& answer = proxy.SiparisAyrintisi(session_.sbilgi.CARINO(), idno);
            checkAnswer(orderLineColumns(OrderLineGrid::Detail), answer, "SiparisAyrintisi");
            // The grid holds a pointer to `sepet` (set in the constructor), so it stays detached
            // while the table is replaced and its numbers formatted, and only sees the finished
            // table.
            cxGrid1->detach();
            sepet = std::move(answer);
            SayiBicimle(sepet);
            cxGrid1->attach();
        });
        callChecked(session_.bagc, [&](TServerMethods1Client& proxy) {
            // An unknown order has no footer: it stays empty.
            if (const TSiparisDipAyrinti* dip = proxy.SiparisAytintisiDip(0, idno))
                asagi.Kopyala(*dip);
            // Runs whether or not a footer came back, so the user type's rule is applied to
            // whatever `asagi` holds, a default record in a fresh window.
            keepSellerNoteFor(session_.userType(), asagi);
        });
        // True once both calls have returned; Ac relies on a false Getir to skip the window.
        return true;
    });
}

void Tayrinti_siparis::SepetHesapla()
{
    // Without lines (they could not be fetched) the totals are zero.
    alt->showTotals(sepet.rowCount() == 0 ? SepetToplamlari{} : sepetToplamlari(sepet, CountedLines::All));
    alt->showOrder(asagi);
    spreadOverScreen(*this, 50, 50);
}

void Tayrinti_siparis::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Refitted after the base class has applied the new size, so the weights share the new width.
    fitToWeights(*cxGrid1);
}

void Tayrinti_siparis::Ac(QWidget* owner, ClientSession& session, std::int32_t idno)
{
    // Lives on the stack: created, filled and shown within this call, gone after exec returns.
    Tayrinti_siparis window(owner, session);
    if (!window.Getir(idno))
        return;
    window.SepetHesapla();
    window.exec();
}

} // namespace zelvan
