/*
 * Runs one offer tab, new items or campaign items, chosen by `kind`. The constructor builds the
 * grid on the tab's page and hands TabRowsLoad the fetch for that kind plus two callbacks: one
 * writes the row count into the tab caption on success, and the other refits the columns after any
 * load. Switching to the tab starts a load, and a double-click or Enter on a row opens the item
 * entry dialog through enterListRow.
 */
#include "ui/main/OfferScreen.h"

#include "remote/TServerMethods1Client.h"
#include "ui/main/ListRowEntry.h"
#include "ui/main/OfferColumns.h"
#include "ui/screen/ClientSession.h"
#include "ui/widgets/ColumnFitting.h"
#include "ui/widgets/DataGrid.h"
#include "workstation/NumberFormat.h"

#include <QEvent>
#include <QVBoxLayout>

#include <array>
#include <string_view>

namespace zelvan {

namespace {

constexpr int CampaignRowHeight = 55;
constexpr int CampaignHeaderHeight = 40;
// Room the campaign grid keeps free of columns: its scroll bar and frame.
constexpr int CampaignReserve = 30;

// Quantities only representatives may see; the campaign columns users without campaigns may not.
constexpr std::array<std::string_view, 3> QuantityColumns{"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"};
constexpr std::array<std::string_view, 2> CampaignColumns{"K", "KAMPFIYAT"};

bool isCampaign(ItemSource kind)
{
    return kind == ItemSource::Campaign;
}

std::span<const ColumnDecl> columnsOf(ItemSource kind)
{
    return isCampaign(kind) ? campaignItemColumns() : newItemColumns();
}

DataGrid* makeGrid(QWidget* page, ItemSource kind)
{
    // The columns come from this kind's declarations, the same ones checkAnswer holds the server's
    // answer against.
    auto* grid = new DataGrid(gridColumns(columnsOf(kind)), page);
    grid->setObjectName(isCampaign(kind) ? QStringLiteral("cxkampanyali") : QStringLiteral("cxGrid6"));
    if (isCampaign(kind)) {
        grid->setRowHeight(CampaignRowHeight);
        grid->setHeaderHeight(CampaignHeaderHeight);
    }
    grid->setSummaries({{"OEM1", SummaryKind::Count, {}}});
    return grid;
}

TabRowsLoad::Fetch fetchOf(ItemSource kind)
{
    const char* answerName = isCampaign(kind) ? "KampanyaliVer" : "YenilerVer";
    // `into` receives the answer only after checkAnswer has returned, and SayiBicimle is then
    // applied to the stored table.
    return [kind, answerName](TServerMethods1Client& proxy, const TSonucBilgisi& bilgi, LocalTable& into) {
        LocalTable& answer =
            isCampaign(kind) ? proxy.KampanyaliVer(bilgi.CARINO(), bilgi.MusteriTipi()) : proxy.YenilerVer(bilgi.CARINO());
        checkAnswer(columnsOf(kind), answer, answerName);
        into = std::move(answer);
        SayiBicimle(into);
    };
}

} // namespace

// `load_` is built from `*grid` and `rows`, so it must stay declared after both in the class.
OfferScreen::OfferScreen(ClientSession& session, BasketModel& basket, ScreenPlace place, BusyIndicator* busy,
                         ItemSource kind, QObject* parent)
    : QObject(parent), grid(makeGrid(place.page, kind)), session_(session), basket_(basket), place_(place),
      kind_(kind),
      load_(session, *grid, rows, *busy, fetchOf(kind),
            [this](bool failed) {
                // For example, 12 rows on the campaign tab give the caption "12=Kampanyalı". A
                // failed load leaves the caption as it was, while the other callback refits the
                // columns either way.
                if (!failed)
                    place_.setCaption(QString::number(rows.rowCount()) +
                                      (isCampaign(kind_) ? QStringLiteral("=Kampanyalı") : QStringLiteral("=Yeni Stoklar")));
            },
            [this](bool) { fitColumns(); })
{
    grid->setTable(&rows);
    grid->installEventFilter(this);
    auto* layout = new QVBoxLayout(place_.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    adaptToUserType();
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](std::size_t) { enterFocusedRow(); });
    connect(grid, &DataGrid::rowEntered, this, [this](std::size_t) { enterFocusedRow(); });
    // Every switch to this page reloads it; switches to other pages are ignored.
    connect(place_.tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (place_.isPageAt(index))
            load();
    });
}

OfferScreen::~OfferScreen() = default;

void OfferScreen::adaptToUserType()
{
    // Representatives get the quantity columns shown and offered. Only other users lose the
    // campaign columns, and only on the new-items tab.
    if (session_.worksOnBehalf()) {
        for (std::string_view column : QuantityColumns) {
            grid->setColumnOffered(column, true);
            grid->setColumnVisible(column, true);
        }
    } else if (session_.withoutCampaigns() && !isCampaign(kind_)) {
        // The campaign tab itself is never shown to them.
        for (std::string_view column : CampaignColumns) {
            grid->setColumnVisible(column, false);
            grid->setColumnOffered(column, false);
        }
    }
}

bool OfferScreen::eventFilter(QObject* watched, QEvent* event)
{
    // No re-layout while a load runs (the grid is disabled then).
    if (watched == grid && event->type() == QEvent::Resize && grid->isEnabled())
        fitColumns();
    // The event is always passed on, so the grid handles its own resize too.
    return QObject::eventFilter(watched, event);
}

void OfferScreen::fitColumns()
{
    // Updates stay off while the widths change, so the grid repaints once.
    grid->setUpdatesEnabled(false);
    // New items stretch by weight over the viewport. The campaign grid stretches over its width
    // less CampaignReserve on a wide window and otherwise takes best-fit widths.
    if (!isCampaign(kind_))
        grid->fitByWeight(grid->viewportWidth());
    else if (wideScreen(place_.page->window()->width()))
        grid->fitByWeight(grid->width() - CampaignReserve);
    else
        grid->bestFit();
    grid->setUpdatesEnabled(true);
}

void OfferScreen::load()
{
    load_.start(this);
}

void OfferScreen::enterFocusedRow()
{
    if (!grid->attached())
        return;
    // The row may be NoRow, and enterListRow then does nothing.
    enterListRow(basket_, place_.page->window(), rows, kind_, grid->focusedTableRow());
}

} // namespace zelvan
