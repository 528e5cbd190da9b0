#include "ui/history/StatementScreen.h"

#include "remote/TServerMethods1Client.h"
#include "ui/history/RunningBalance.h"
#include "ui/history/Tayrinti_fatura.h"
#include "ui/history/Tayrinti_tahsilat.h"
#include "ui/screen/ClientSession.h"
#include "ui/screen/GridFitting.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/NumberFormat.h"

#include <QEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace zelvan {

namespace {

using enum ColumnVisibility;
using L = Look;
using R = Reads;

constexpr int RowHeight = 40;

// The statement's columns in the answer's order. BAKIYE and D are the client's own: overwritten by the
// running-balance pass (checkBalanceColumns checks that the answer can take them).
constexpr ColumnDecl Columns[] = {
    {"CARINO", "", 1, HiddenNotOffered, L::Text},
    {"TARIH", "Tarih", 1, Shown, L::Text},
    {"TURADI", "Tür Adı", 2, Shown, L::Text, R::Text},
    {"EVRAK", "Evrak No", 2, Shown, L::Text},
    {"BORC", "Borç", 2, Shown, L::Amount, R::Number},
    {"ALACAK", "Alacak", 2, Shown, L::Amount, R::Number},
    {"KUR", "Kur", 1, Shown, L::Text},
    {"BAKIYE", "Bakiye", 2, Shown, L::Amount},
    {"D", "D", 1, Shown, L::Text},
    {"IDNO", "", 1, HiddenNotOffered, L::Text, R::WholeNumber},
    {"ACIKLAMA", "Açıklama", 3, Shown, L::Text},
};

// The balance mark is a single letter: centred in its column, as a cell and in the footer.
std::vector<GridColumn> statementGridColumns()
{
    std::vector<GridColumn> columns = gridColumns(Columns);
    for (GridColumn& c : columns)
        if (c.field == "D")
            c.alignment = Qt::AlignCenter;
    return columns;
}

// Debit and credit summed; under "Bakiye" their net and under "D" its mark, both from the two sums.
std::vector<FooterSummary> statementSummaries()
{
    const auto net = [](const FooterSums& sums) { return netBalanceText(sums("BORC"), sums("ALACAK")); };
    return {
        {"BORC", SummaryKind::Sum, "BORC"},
        {"ALACAK", SummaryKind::Sum, "ALACAK"},
        {"BAKIYE", SummaryKind::Derived, {}, net},
        {"D", SummaryKind::Derived, {}, [net](const FooterSums& sums) { return netMarkText(net(sums)); }},
    };
}

// Built before the load that needs it: the grid the load detaches.
DataGrid* makeGrid(QWidget* page)
{
    auto* grid = new DataGrid(statementGridColumns(), page);
    grid->setObjectName(QStringLiteral("cxGridEkstre"));
    grid->setRowHeight(RowHeight);
    grid->setHeaderHeight(RowHeight);
    grid->setSorting(false);
    grid->setSummaries(statementSummaries());
    return grid;
}

} // namespace

StatementDocument documentOf(const QString& turadi)
{
    if (turadi == QStringLiteral("Tediye") || turadi == QStringLiteral("Tahsilat"))
        return StatementDocument::Collection;
    if (turadi.contains(QStringLiteral("Fatura")))
        return StatementDocument::Invoice;
    return StatementDocument::None;
}

StatementScreen::StatementScreen(ClientSession& session, ScreenPlace place, BusyIndicator* gifekstre, QObject* parent)
    : QObject(parent), cxGridEkstre(makeGrid(place.page)), session_(session), place_(place),
      load_(
          session, *cxGridEkstre, EKSTRE, *gifekstre,
          [](TServerMethods1Client& proxy, const TSonucBilgisi& bilgi, LocalTable& into) {
              LocalTable& answer = proxy.CariEkstreVer(bilgi.CARINO());
              checkAnswer(Columns, answer, "CariEkstreVer");
              checkBalanceColumns(answer, "CariEkstreVer");
              into = std::move(answer);
          },
          // Also after a failed load: the rows kept get their balance again before the grid shows them.
          [this](bool) {
              runBalance(EKSTRE);
              SayiBicimle(EKSTRE);
          },
          // The shares again with the rows in the grid, so that dates and amounts are shown whole.
          [this](bool) { fitToWeights(*cxGridEkstre); })
{
    cxGridEkstre->setTable(&EKSTRE);
    auto* layout = new QVBoxLayout(place_.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGridEkstre);

    popekstre = new QMenu(cxGridEkstre);
    popekstre->setObjectName(QStringLiteral("popekstre"));
    HareketIncele1 = popekstre->addAction(QStringLiteral("Hareket İncele"));
    HareketIncele1->setObjectName(QStringLiteral("HareketIncele1"));
    cxGridEkstre->setContextMenu(popekstre);

    cxGridEkstre->installEventFilter(this);

    connect(HareketIncele1, &QAction::triggered, this, &StatementScreen::HareketIncele1Click);
    connect(cxGridEkstre, &DataGrid::rowDoubleClicked, this, [this](std::size_t) { HareketIncele1Click(); });
    connect(place_.tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (place_.isPageAt(index))
            sccariekstreShow();
    });
}

StatementScreen::~StatementScreen() = default;

bool StatementScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cxGridEkstre && event->type() == QEvent::Resize)
        fitToWeights(*cxGridEkstre);
    return QObject::eventFilter(watched, event);
}

void StatementScreen::sccariekstreShow()
{
    load_.start(this);
}

void StatementScreen::HareketIncele1Click()
{
    const std::size_t row = cxGridEkstre->focusedTableRow();
    if (!cxGridEkstre->attached() || row == LocalTable::NoRow || row >= EKSTRE.rowCount())
        return;
    const RowValues values(EKSTRE, row);
    QWidget* owner = place_.page->window();
    switch (documentOf(values.text("TURADI"))) {
    case StatementDocument::Invoice: Tayrinti_fatura::Ac(owner, session_, values.whole("IDNO")); break;
    case StatementDocument::Collection: Tayrinti_tahsilat::Ac(owner, session_, values.whole("IDNO")); break;
    case StatementDocument::None: break;
    }
}

} // namespace zelvan
