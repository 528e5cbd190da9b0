/*
 * Builds and drives the basket page: a grid over the shared BasketModel's table, mark-all buttons,
 * and a scrolling lower panel with the totals, the order form and the Excel export. The model's
 * replacing and replaced signals detach and reattach the grid around a reload, and loaded
 * refreshes the tab caption and the totals. Switching to the page reloads the basket and the order
 * form's delivery lists. The context menu edits a line, deletes it or empties the basket on the
 * server and then reloads. The event filter catches resizes of the grid and the page to refit
 * column widths and row heights.
 */
#include "ui/main/BasketScreen.h"

#include "ui/main/BasketColumns.h"
#include "ui/main/BasketModel.h"
#include "ui/screen/GridFitting.h"
#include "ui/main/ItemEntry.h"
#include "ui/main/OrderForm.h"
#include "ui/screen/ReportedCalls.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridColumns.h"

#include "workstation/MessageDialog.h"
#include "workstation/NumberFormat.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zelvan {

namespace {

// The totals, label beside value; the values show their design captions until the first computation.
struct TotalRow {
    // A pointer to a member, so that one table can fill the five value labels of the screen in
    // buildTotals.
    QLabel* BasketScreen::*value;
    const char* name;
    const char* label;
    const char* designCaption;
    bool bold;
};
constexpr TotalRow Totals[] = {
    {&BasketScreen::aratoplaml, "aratoplaml", "Toplam:", "Aratoplam:", false},
    {&BasketScreen::indiriml, "indiriml", "İndirim Toplam:", "İndirim Toplam:", false},
    {&BasketScreen::nettutarl, "nettutarl", "Ara Toplam:", "İndirim Toplam:", false},
    {&BasketScreen::vergil, "vergil", "Vergi:", "Vergi:", false},
    {&BasketScreen::geneltoplaml, "geneltoplaml", "Genel Toplam:", "Genel Toplam:", true},
};

// Rows are 40 pixels high where the page has room for them; on short screens (1024×768, 1366×768) one
// text line high, so that the grid keeps this many lines in sight while the order form below scrolls.
constexpr int RowHeight = 40;
constexpr int LinesInSight = 8;
// The cap on the lower scroll area and the minimum height of its content; fitToHeight also uses it
// to decide whether rows must be compact.
constexpr int PanelHeight = 170;

QPushButton* button(const char* caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

BasketScreen::BasketScreen(ClientSession& session, BasketModel& basket, ScreenPlace place, QLineEdit* searchBox,
                           QObject* parent)
    : QObject(parent), session_(session), basket_(basket), place_(place), searchBox_(searchBox)
{
    QWidget* page = place_.page;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);

    cxGrid2 = new DataGrid(basketColumns(), page);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    // Bound before the first load; rows appear once SepetGetir fills the model.
    cxGrid2->setTable(&basket_.sepet);
    cxGrid2->setRowHeight(RowHeight);
    cxGrid2->setHeaderHeight(RowHeight);
    // The footer shows the count of lines under the date column, and the sums of MIKTAR and
    // NETTUTAR.
    cxGrid2->setSummaries({
        {"VERILISTARIHI", SummaryKind::Count, ""},
        {"MIKTAR", SummaryKind::Sum, "MIKTAR"},
        {"NETTUTAR", SummaryKind::Sum, "NETTUTAR"},
    });
    buildMenu();
    cxGrid2->setContextMenu(PopupMenu1);
    // The filter refits the column widths on each resize of the grid.
    cxGrid2->installEventFilter(this);
    layout->addWidget(cxGrid2, 1);

    panelsec = new QWidget(page);
    panelsec->setObjectName(QStringLiteral("panelsec"));
    auto* marks = new QHBoxLayout(panelsec);
    marks->setContentsMargins(0, 0, 0, 0);
    Button4 = button("Hepsini Seç", "Button4", panelsec);
    Button5 = button("Seçimleri Kaldır", "Button5", panelsec);
    marks->addWidget(Button4);
    marks->addWidget(Button5);
    marks->addStretch();
    layout->addWidget(panelsec);

    panelScroll_ = new QScrollArea(page);
    panelScroll_->setObjectName(QStringLiteral("panelScroll"));
    panelScroll_->setFrameShape(QFrame::NoFrame);
    panelScroll_->setWidgetResizable(true);
    auto* lower = new QWidget(panelScroll_);
    lower->setObjectName(QStringLiteral("Panel4"));
    auto* row = new QHBoxLayout(lower);
    row->setContentsMargins(0, 0, 0, 0);
    totals_ = buildTotals(lower);
    // The order form receives the general total label, so it can read the amount it shows.
    orderForm = new OrderForm(session_, basket_, *geneltoplaml, lower, row);
    row->addWidget(totals_);
    auto* actions = new QVBoxLayout;
    Button2 = button("Excel Kaydet", "Button2", lower);
    for (QPushButton* b : {orderForm->Button1, Button2}) {
        b->setMinimumSize(110, 40);
        actions->addWidget(b);
    }
    actions->addStretch();
    row->addLayout(actions);
    lower->setMinimumHeight(PanelHeight);
    panelScroll_->setWidget(lower);
    // However short the page, the totals stay whole; the order form may scroll below them.
    panelScroll_->setMaximumHeight(PanelHeight);
    // The minimum height is the totals panel's own hint, so the totals are never cut and only the
    // order form scrolls.
    panelScroll_->setMinimumHeight(totals_->minimumSizeHint().height());
    layout->addWidget(panelScroll_);
    // Page resizes drive fitToHeight through the same filter.
    page->installEventFilter(this);

    // A click on a line's check box marks it, as the box promises. A double-click on that column, which
    // toggles the mark as it always has, begins with such a click: it toggles only when none came first.
    connect(cxGrid2, &DataGrid::checkBoxClicked, this, [this](std::size_t clicked, const std::string&) {
        toggleFocusedMark();
        // Records the row and the time of the click, so a double-click that follows can tell it
        // already toggled.
        markClicked_ = {clicked, QDateTime::currentMSecsSinceEpoch()};
    });
    connect(cxGrid2, &DataGrid::rowDoubleClicked, this, [this](std::size_t clicked) {
        // A double-click on the same row within the system double-click interval after a check box
        // click is that click's continuation. For example, a click on row 3 at 1000 ms and a
        // double-click on row 3 at 1200 ms with a 400 ms interval gives true, so the mark toggles
        // only once.
        const bool justClicked = markClicked_.first == clicked
                              && QDateTime::currentMSecsSinceEpoch() - markClicked_.second
                                     <= QApplication::doubleClickInterval();
        // Reset, so that a later double-click cannot pair with an old click.
        markClicked_ = {LocalTable::NoRow, 0};
        if (cxGrid2->focusedColumn() != "SEC" || !justClicked)
            Deitir1Click();
    });
    connect(Button4, &QPushButton::clicked, this, &BasketScreen::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &BasketScreen::Button5Click);
    connect(Button2, &QPushButton::clicked, this, &BasketScreen::Button2Click);
    // Opening the basket tab reloads it, so the page shows what the server holds now.
    connect(place_.tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (place_.isPageAt(index))
            ssepetShow();
    });
    // Between these two signals the grid reads nothing from the table while its rows are swapped.
    connect(&basket_, &BasketModel::replacing, cxGrid2, &DataGrid::detach);
    connect(&basket_, &BasketModel::replaced, cxGrid2, &DataGrid::attach);
    connect(&basket_, &BasketModel::loaded, this, &BasketScreen::showLoaded);
}

BasketScreen::~BasketScreen() = default;

void BasketScreen::buildMenu()
{
    PopupMenu1 = new QMenu(cxGrid2);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Deitir1 = PopupMenu1->addAction(QStringLiteral("Satır Değiştir"));
    Deitir1->setObjectName(QStringLiteral("Deitir1"));
    PopupMenu1->addSeparator();
    SatrSil1 = PopupMenu1->addAction(QStringLiteral("Satır Sil"));
    SatrSil1->setObjectName(QStringLiteral("SatrSil1"));
    PopupMenu1->addSeparator();
    HepsiniSil1 = PopupMenu1->addAction(QStringLiteral("Hepsini Sil"));
    HepsiniSil1->setObjectName(QStringLiteral("HepsiniSil1"));
    connect(Deitir1, &QAction::triggered, this, &BasketScreen::Deitir1Click);
    connect(SatrSil1, &QAction::triggered, this, &BasketScreen::SatrSil1Click);
    connect(HepsiniSil1, &QAction::triggered, this, &BasketScreen::HepsiniSil1Click);
}

QWidget* BasketScreen::buildTotals(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("panelToplam"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 4, 8, 4);
    int line = 0;
    for (const TotalRow& t : Totals) {
        auto* label = new QLabel(QString::fromUtf8(t.label), panel);
        auto* value = new QLabel(QString::fromUtf8(t.designCaption), panel);
        value->setObjectName(QString::fromLatin1(t.name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (t.bold) {
            QFont font = value->font();
            font.setBold(true);
            label->setFont(font);
            value->setFont(font);
        }
        // Room for any amount up to ten thousand million.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("9.999.999.999,99")) + 2);
        grid->addWidget(label, line, 0);
        grid->addWidget(value, line, 1);
        // Stores the new label in the screen's member named by the table row.
        this->*t.value = value;
        ++line;
    }
    // The stretch after the last row keeps the total lines packed at the top.
    grid->setRowStretch(line, 1);
    return panel;
}

// Users working on behalf of others see and may offer the KALAN column, and dealer staff lose
// DURUM. A session that is both gets only the first change.
void BasketScreen::adaptToUserType()
{
    if (session_.worksOnBehalf()) {
        cxGrid2->setColumnVisible("KALAN", true);
        cxGrid2->setColumnOffered("KALAN", true);
    } else if (session_.isDealerStaff()) {
        cxGrid2->setColumnVisible("DURUM", false);
        cxGrid2->setColumnOffered("DURUM", false);
    }
}

bool BasketScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled grid is not refitted.
    if (watched == cxGrid2 && event->type() == QEvent::Resize && cxGrid2->isEnabled())
        SutunlariOranla(*cxGrid2);
    if (watched == place_.page && event->type() == QEvent::Resize)
        fitToHeight(place_.page->height());
    return QObject::eventFilter(watched, event);
}

void BasketScreen::fitToHeight(int pageHeight)
{
    // Children still have their old sizes here: what lies between grid and panel is taken from hints.
    const QLayout& layout = *place_.page->layout();
    const QMargins margins = layout.contentsMargins();
    // The grid, the marks panel and the scroll area make two gaps of spacing. The panel's hint
    // stands for its height because actual sizes are not updated yet.
    const int others = panelsec->sizeHint().height() + margins.top() + margins.bottom() + 2 * layout.spacing();
    const auto rowsOf = [this](int rowHeight, int headerHeight) {
        cxGrid2->setRowHeight(rowHeight);
        cxGrid2->setHeaderHeight(headerHeight);
        cxGrid2->keepRowsInSight(LinesInSight);
    };
    // Starts with full-height rows, so the grid's minimum hint is the height of LinesInSight such
    // rows.
    rowsOf(RowHeight, RowHeight);
    // Compact: rows of one text line; the header keeps two, as its captions wrap.
    const QFontMetrics metrics = cxGrid2->fontMetrics();
    // With a font 16 pixels high and an 18-pixel line spacing, compact rows are 24 pixels and the
    // header is 42.
    if (cxGrid2->minimumSizeHint().height() + PanelHeight + others > pageHeight)
        rowsOf(metrics.height() + 8, 2 * metrics.lineSpacing() + 6);
}

void BasketScreen::ssepetShow()
{
    // The basket first, then the order form's delivery and cargo lists.
    SepetGetir();
    orderForm->TeslimKargoGetir();
}

void BasketScreen::SepetGetir()
{
    basket_.SepetGetir();
}

void BasketScreen::showLoaded()
{
    // For example, a basket of 5 rows gives the tab caption "5=Sepet".
    place_.setCaption(QString::number(basket_.sepet.rowCount()) + QStringLiteral("=Sepet"));
    SepetToplamHesapla();
}

void BasketScreen::SepetToplamHesapla()
{
    const SepetToplamlari t = basket_.totals();
    const auto show = [](QLabel* label, double value) { label->setText(formatDisplay(value, MoneyDisplayFormat)); };
    show(aratoplaml, t.toplam);
    show(indiriml, t.indirim);
    show(vergil, t.vergi);
    show(nettutarl, t.araToplam);
    show(geneltoplaml, t.genelToplam);
}

// Each row's mark is sent to the server by its own call, one call per row, and the grid and totals
// refresh once at the end.
void BasketScreen::markAll(std::int32_t secim)
{
    for (std::size_t row = 0; row < basket_.sepet.rowCount(); ++row)
        basket_.mark(row, secim);
    cxGrid2->refresh();
    SepetToplamHesapla();
    // Focus returns to the search box with its text selected, so the next typing replaces it.
    if (searchBox_->isEnabled()) {
        searchBox_->selectAll();
        searchBox_->setFocus();
    }
}

void BasketScreen::Button4Click()
{
    markAll(1);
}

void BasketScreen::Button5Click()
{
    markAll(0);
}

// Returns nothing when no row is focused or the focused row is past the table's end. Otherwise it
// moves the table cursor to the line with that SIRANO, so callers can read recNo.
std::optional<std::int32_t> BasketScreen::focusedLine()
{
    LocalTable& sepet = basket_.sepet;
    const std::size_t row = cxGrid2->focusedTableRow();
    if (row == LocalTable::NoRow || row >= sepet.rowCount())
        return std::nullopt;
    const std::int32_t sirano = RowValues(sepet, row).whole("SIRANO");
    sepet.locate("SIRANO", CellValue{std::int64_t{sirano}});
    return sirano;
}

void BasketScreen::Deitir1Click()
{
    const std::optional<std::int32_t> sirano = focusedLine();
    if (!sirano)
        return;
    // Outside the mark column the line edit dialog opens over the page's window; on the mark
    // column the mark toggles.
    if (cxGrid2->focusedColumn() != "SEC") {
        SatirDuzenle(basket_, place_.page->window(), *sirano);
        return;
    }
    toggleFocusedMark();
}

void BasketScreen::toggleFocusedMark()
{
    if (!focusedLine())
        return;
    // recNo is valid here because focusedLine moved the cursor with locate.
    const std::size_t row = basket_.sepet.recNo();
    // SEC 0 becomes 1, and any other value becomes 0.
    basket_.mark(row, RowValues(basket_.sepet, row).whole("SEC") == 0 ? 1 : 0);
    cxGrid2->refresh();
    SepetToplamHesapla();
}

void BasketScreen::SatrSil1Click()
{
    const std::optional<std::int32_t> sirano = focusedLine();
    if (!sirano)
        return;
    const LocalTable& sepet = basket_.sepet;
    const std::size_t row = sepet.recNo();
    const RowValues line(sepet, row);
    // The barcode and the item name go to the server with the delete as its note.
    const std::string note = (line.text("BARKOD") + QLatin1Char('-') + line.text("STOKADI")).toStdString();
    if (MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    // This call uses the session's connection itself, not a clone.
    const bool deleted = callReported(session_.bagc, [&](TServerMethods1Client& proxy) {
        proxy.SepetSatirSil(copyOf(session_.sbilgi), *sirano, note);
    });
    if (!deleted)
        return;
    // The basket reloads before the user is told of the deletion, so the grid no longer shows the
    // line.
    SepetGetir();
    MesajGoster(QStringLiteral("Satır silindi !"), mtInformation, mbOKOnly, mbOK);
}

void BasketScreen::HepsiniSil1Click()
{
    // An empty basket asks nothing and calls nothing.
    if (!TabloDoluMu(basket_.sepet))
        return;
    // Only "Evet" empties the basket: closing the question is no consent.
    if (MesajGoster(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    const bool emptied = callReported(
        session_.bagc, [&](TServerMethods1Client& proxy) { proxy.SepetHepsiniSil(copyOf(session_.sbilgi)); });
    if (!emptied)
        return;
    // Here the message comes before the reload.
    MesajGoster(QStringLiteral("Sepet Silindi !"), mtInformation, mbOKOnly, mbOK);
    SepetGetir();
}

void BasketScreen::Button2Click()
{
    // Exports what the grid holds, with the page's window as the owner of the save dialog.
    ExcelKaydet(place_.page->window(), *cxGrid2);
}

} // namespace zelvan
