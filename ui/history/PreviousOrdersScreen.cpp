/*
 * Runs the previous-orders tab: a DataGrid over the ONCEKILER table, refilled through TabRowsLoad
 * each time the tab becomes current, and a context menu whose actions open an order's detail, the
 * balance dialog or the all-orders window. The load's job calls OncekiSiparisler2 for the
 * session's account, checks the answer against the declared columns, moves it into the table and
 * formats its numbers; afterLoad then sizes the columns. Member order matters: ONCEKILER and
 * cxGrid3 are declared, and so built, before load_, which takes references to both.
 */
#include "ui/history/PreviousOrdersScreen.h"

#include "remote/TServerMethods1Client.h"
#include "ui/history/PreviousOrderColumns.h"
#include "ui/history/Tayrinti_siparis.h"
#include "ui/history/Tbakiyesiparisler.h"
#include "ui/history/Ttumsiparisler.h"
#include "ui/screen/ClientSession.h"
#include "ui/widgets/DataGrid.h"
#include "workstation/NumberFormat.h"

#include <QMenu>
#include <QVBoxLayout>

namespace zelvan {

namespace {

// Used for both the row height and the header height.
constexpr int RowHeight = 40;
// The fixed width every note column gets after the best fit.
constexpr int NoteWidth = 200;

// Built before the load that needs it: the grid the load detaches.
DataGrid* makeGrid(QWidget* page)
{
    // Parented to the tab page, so Qt deletes the grid with the page.
    auto* grid = new DataGrid(gridColumns(previousOrderColumns()), page);
    grid->setObjectName(QStringLiteral("cxGrid3"));
    grid->setRowHeight(RowHeight);
    grid->setHeaderHeight(RowHeight);
    return grid;
}

} // namespace

PreviousOrdersScreen::PreviousOrdersScreen(ClientSession& session, ScreenPlace place, BusyIndicator* gifoncekiler,
                                           QObject* parent)
    : QObject(parent), cxGrid3(makeGrid(place.page)), session_(session), place_(place),
      load_(
          session, *cxGrid3, ONCEKILER, *gifoncekiler,
          [](TServerMethods1Client& proxy, const TSonucBilgisi& bilgi, LocalTable& into) {
              // The answer is checked against the same declarations the grid was built from before
              // it is moved into the screen's table.
              LocalTable& answer = proxy.OncekiSiparisler2(bilgi.CARINO());
              checkAnswer(previousOrderColumns(), answer, "OncekiSiparisler2");
              into = std::move(answer);
              SayiBicimle(into);
          },
          {}, [this](bool) { afterLoad(); })
{
    // Binds the grid to ONCEKILER, which every load refills in place.
    cxGrid3->setTable(&ONCEKILER);
    auto* layout = new QVBoxLayout(place_.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid3);
    buildMenu();
    // Both row signals ignore the index they carry and act on the grid's focused row instead.
    connect(cxGrid3, &DataGrid::rowDoubleClicked, this, [this](std::size_t) { SiparisiIncele1Click(); });
    connect(cxGrid3, &DataGrid::rowEntered, this, [this](std::size_t) { SiparisiIncele1Click(); });
    // Every switch to this tab starts a reload; switches to any other page are ignored.
    connect(place_.tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (place_.isPageAt(index))
            soncekiShow();
    });
}

PreviousOrdersScreen::~PreviousOrdersScreen() = default;

void PreviousOrdersScreen::buildMenu()
{
    // Parented to the grid, so the menu is deleted along with it.
    poponceki = new QMenu(cxGrid3);
    poponceki->setObjectName(QStringLiteral("poponceki"));
    SiparisiIncele1 = poponceki->addAction(QStringLiteral("Siparişi İncele"));
    SiparisiIncele1->setObjectName(QStringLiteral("SiparisiIncele1"));
    poponceki->addSeparator();
    SiparisBakiyeleriniz1 = poponceki->addAction(QStringLiteral("Sipariş Bakiyeleriniz"));
    SiparisBakiyeleriniz1->setObjectName(QStringLiteral("SiparisBakiyeleriniz1"));
    poponceki->addSeparator();
    TumSiparisler1 = poponceki->addAction(QStringLiteral("Tüm Siparişler"));
    TumSiparisler1->setObjectName(QStringLiteral("TumSiparisler1"));
    connect(SiparisiIncele1, &QAction::triggered, this, &PreviousOrdersScreen::SiparisiIncele1Click);
    connect(SiparisBakiyeleriniz1, &QAction::triggered, this, &PreviousOrdersScreen::SiparisBakiyeleriniz1Click);
    connect(TumSiparisler1, &QAction::triggered, this, &PreviousOrdersScreen::TumSiparisler1Click);
    cxGrid3->setContextMenu(poponceki);
}

void PreviousOrdersScreen::soncekiShow()
{
    load_.start(this);
}

void PreviousOrdersScreen::afterLoad()
{
    // Dates, names and amounts whole; the notes wrap in their fixed width.
    cxGrid3->bestFit();
    cxGrid3->setColumnWidth("VERENINNOTU", NoteWidth);
    cxGrid3->setColumnWidth("ALANNOTU", NoteWidth);
    // Only for sessions working on behalf is the seller note made visible, offered in the column
    // chooser and given the note width; for all other sessions it keeps its declared
    // HiddenNotOffered.
    if (session_.worksOnBehalf()) {
        cxGrid3->setColumnVisible("SATICINOTU", true);
        cxGrid3->setColumnOffered("SATICINOTU", true);
        cxGrid3->setColumnWidth("SATICINOTU", NoteWidth);
    }
}

void PreviousOrdersScreen::SiparisiIncele1Click()
{
    const std::size_t row = cxGrid3->focusedTableRow();
    // Does nothing while the grid is detached during a load, when no row has focus, or when a
    // focused row lies past the end of the current table.
    if (!cxGrid3->attached() || row == LocalTable::NoRow || row >= ONCEKILER.rowCount())
        return;
    // The row's IDNO, read as a whole number, identifies the order to open.
    Tayrinti_siparis::Ac(place_.page->window(), session_, RowValues(ONCEKILER, row).whole("IDNO"));
}

void PreviousOrdersScreen::SiparisBakiyeleriniz1Click()
{
    // Opens modally and takes the session's connection and account information rather than the
    // whole session.
    Tbakiyesiparisler::openModal(place_.page->window(), session_.bagc, session_.sbilgi);
}

void PreviousOrdersScreen::TumSiparisler1Click()
{
    Ttumsiparisler::Ac(place_.page->window(), session_, 0);
}

} // namespace zelvan
