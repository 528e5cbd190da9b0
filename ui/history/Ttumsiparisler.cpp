/*
 * Loads the order lines of one account, for one item or for all items, and shows them in a modal
 * dialog. Ac builds the window, Getir fetches the lines through the window's own connection and
 * binds them to the grid, Goster places the window, and exec runs it. The constructor builds the
 * grid and the shared history buttons, and each resize refits the column widths.
 */
#include "ui/history/Ttumsiparisler.h"

#include "remote/CallVariants.h"
#include "ui/history/HistoryWindow.h"
#include "ui/history/OrderLineColumns.h"
#include "ui/screen/ClientSession.h"
#include "ui/screen/GridFitting.h"
#include "ui/screen/ReportedCalls.h"
#include "ui/screen/WindowPlacement.h"
#include "ui/widgets/DataGrid.h"
#include "workstation/NumberFormat.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace zelvan {

Ttumsiparisler::Ttumsiparisler(QWidget* owner, const ClientSession& session, std::int32_t stokno_)
    : QDialog(owner), bilgi(session.sbilgi), stokno(stokno_), bagim(session.bagc.Clone())
{
    setObjectName(QStringLiteral("tumsiparisler"));
    setWindowTitle(QStringLiteral("Sipariş Hareketleri"));
    auto* layout = new QVBoxLayout(this);
    cxGrid1 = orderLineGrid(OrderLineGrid::Movements, this);
    layout->addWidget(cxGrid1, 1);
    const HistoryButtons buttons = addHistoryButtons(*this, *layout, *cxGrid1);
    Kapat = buttons.kapat;
    ExcelKaydetTus = buttons.excel;
    adaptOrderLinesToUserType(*cxGrid1, session.userType(), BalanceColumns::None);
}

Ttumsiparisler::~Ttumsiparisler() = default;

bool Ttumsiparisler::Getir()
{
    return reportFailure([&] {
        callDirect(*bagim, [&](TServerMethods1Client& proxy) {
            LocalTable& answer = proxy.TumSiparislerVer(bilgi.CARINO(), stokno);
            // checkAnswer throws when a required column is missing or of another kind;
            // reportFailure then reports it, and bakiyesepet keeps no rows.
            checkAnswer(orderLineColumns(OrderLineGrid::Movements), answer, "TumSiparislerVer");
            bakiyesepet = std::move(answer);
            SayiBicimle(bakiyesepet);
        });
        // The grid is bound only after the call returns, so it never reads a table that is being
        // replaced.
        cxGrid1->setTable(&bakiyesepet);
        return true;
    });
}

void Ttumsiparisler::Goster()
{
    spreadOverScreen(*this, 50, 50);
}

void Ttumsiparisler::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitToWeights(*cxGrid1);
}

void Ttumsiparisler::Ac(QWidget* owner, const ClientSession& session, std::int32_t stokno)
{
    // The window lives on the stack: exec blocks until the user closes it, and the window is
    // destroyed when Ac returns.
    Ttumsiparisler window(owner, session, stokno);
    if (!window.Getir())
        return;
    window.Goster();
    window.exec();
}

} // namespace zelvan
