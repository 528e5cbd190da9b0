#include "ui/main/StockScreen.h"

#include "remote/CallVariants.h"
#include "remote/Operations.h"
#include "ui/history/Tbakiyesiparisler.h"
#include "ui/history/Ttumsiparisler.h"
#include "ui/main/AramaHarfi.h"
#include "ui/main/BasketModel.h"
#include "ui/main/ItemEntry.h"
#include "ui/main/ListRowEntry.h"
#include "ui/main/StockGrid.h"
#include "ui/widgets/BusyIndicator.h"
#include "ui/widgets/ColumnFitting.h"
#include "ui/widgets/GridColumns.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/UpperCaseValidator.h"
#include "workstation/MessageDialog.h"
#include "workstation/NumberFormat.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QStyle>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <memory>

namespace zelvan {

namespace {

const QString Title = QStringLiteral("Stok Listesi");

// The longest search text the server accepts, from the shared operation table.
int maxSearchCharacters()
{
    return static_cast<int>(findOperation("StokAraPelto")->args.at(0).maxChars);
}

constexpr int WideRowHeight = 60;
constexpr int NarrowRowHeight = 100;

// The server answers a search with at most this many rows (its default search limit): a list that
// long was cut.
constexpr std::size_t SearchRowLimit = 1000;

// Columns the narrow layout gives a fixed width after the fitting; the price cell's comes from the
// scroll bar's extent.
struct FixedWidth {
    std::string_view column;
    int width;
};
constexpr std::array<FixedWidth, 4> NarrowWidths{{{"OEM1", 80}, {"OEM2", 70}, {"OEM3", 70}, {"OZELKOD", 60}}};
constexpr int PriceCellWidth = 150;

// Quantities only representatives may see; the campaign columns users without campaigns may not.
constexpr std::array<std::string_view, 3> QuantityColumns{"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"};
constexpr std::array<std::string_view, 2> CampaignColumns{"K", "KAMPFIYAT"};

} // namespace

StockScreen::StockScreen(ClientSession& session, BasketModel& basket, LocalTable& stok, ScreenPlace place,
                         SearchBar bar, QObject* parent)
    : QObject(parent), session_(session), basket_(basket), stok_(stok), place_(place), bar_(bar)
{
    QLineEdit* araedit = bar_.araedit;
    QFont font = araedit->font();
    font.setPixelSize(20);
    araedit->setFont(font);
    araedit->setValidator(new UpperCaseValidator(araedit));
    araedit->setMaxLength(maxSearchCharacters());
    araedit->installEventFilter(this);
    connect(bar_.SpeedButton2, &QToolButton::clicked, this, &StockScreen::SpeedButton2Click);
    connect(bar_.SpeedButton1, &QToolButton::clicked, this, &StockScreen::SpeedButton1Click);
    buildGrid();
}

StockScreen::~StockScreen() = default;

void StockScreen::buildGrid()
{
    cxGrid1 = new DataGrid(stockGridColumns(), place_.page);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setHeaderHeight(40);
    cxGrid1->setRowHeight(40);
    cxGrid1->setSummaries({{"OEM1", SummaryKind::Count, {}}});
    cxGrid1->setTable(&stok_);
    cxGrid1->installEventFilter(this);
    aramaSonucu = new QLabel(place_.page);
    aramaSonucu->setObjectName(QStringLiteral("aramaSonucu"));
    aramaSonucu->setStyleSheet(QStringLiteral("QLabel { color: rgb(160, 0, 0); font-weight: bold; padding: 4px; }"));
    aramaSonucu->hide();
    auto* layout = new QVBoxLayout(place_.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(aramaSonucu);
    layout->addWidget(cxGrid1);

    popstok = new QMenu(cxGrid1);
    popstok->setObjectName(QStringLiteral("popstok"));
    S2 = popstok->addAction(QStringLiteral("Sepete Ekle"));
    popstok->addSeparator();
    B1 = popstok->addAction(QStringLiteral("Sipariş Bakiyeleriniz"));
    popstok->addSeparator();
    s3 = popstok->addAction(QStringLiteral("Siparişleri Göster"));
    connect(S2, &QAction::triggered, this, &StockScreen::S2Click);
    connect(B1, &QAction::triggered, this, &StockScreen::B1Click);
    connect(s3, &QAction::triggered, this, &StockScreen::s3Click);
    cxGrid1->setContextMenu(popstok);
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this](std::size_t) { S2Click(); });
    // Keyboard-first: Enter on a row does what a double-click does.
    connect(cxGrid1, &DataGrid::rowEntered, this, [this](std::size_t) { S2Click(); });
}

void StockScreen::adaptToUserType()
{
    if (session_.worksOnBehalf()) {
        for (std::string_view column : QuantityColumns) {
            cxGrid1->setColumnOffered(column, true);
            cxGrid1->setColumnVisible(column, true);
        }
    } else if (session_.withoutCampaigns()) {
        campaignWithdrawn_ = true;
        for (std::string_view column : CampaignColumns) {
            cxGrid1->setColumnVisible(column, false);
            cxGrid1->setColumnOffered(column, false);
        }
    }
}

bool StockScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cxGrid1 && event->type() == QEvent::Resize) {
        // No re-layout while a search fills the table.
        if (bar_.araedit->isEnabled())
            StokIzgarasiniDuzenle();
        return false;
    }
    if (watched != bar_.araedit || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // araeditKeyPress: Enter searches; Turkish letters go in as their Latin letters.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Ara();
        return true;
    }
    const QString typed = key->text();
    if (typed.size() == 1 && AramaHarfi(typed.front()) != typed.front()) {
        bar_.araedit->insert(QString(AramaHarfi(typed.front())));
        return true;
    }
    return false;
}

void StockScreen::SpeedButton2Click()
{
    if (bar_.araedit->isEnabled())
        Ara();
}

void StockScreen::Ara()
{
    place_.bringToFront();
    const QString text = bar_.araedit->text();
    if (text.trimmed().size() < 3) {
        MesajGoster(QStringLiteral("Lütfen en az 3 harf giriniz !"), mtWarning, mbOKOnly, mbOK);
        return;
    }
    if (search_.running())
        return;
    bar_.araedit->setEnabled(false);
    bar_.gifstokara->start();
    cxGrid1->detach();
    cxGrid1->clearFilters();
    // The worker gets its own clone and copy, and fills a table of its own: `stok` changes only on
    // this thread, in the finishing step.
    std::shared_ptr<Connection> clone = session_.bagc.Clone();
    auto identity = std::make_shared<const TSonucBilgisi>(session_.sbilgi);
    auto rows = std::make_shared<LocalTable>();
    auto failure = std::make_shared<CallFailure>();
    const std::string kod = text.toStdString();
    search_.start(
        this, [clone, identity, rows, failure, kod] { return StokListesiGetir(*clone, *identity, kod, *rows, *failure); },
        [this, rows, failure, identity](bool hata) {
            // Another customer chosen meanwhile: the rows carry the earlier customer's prices.
            const bool stale = identity->CARINO() != session_.sbilgi.CARINO();
            finishSearch(hata && !stale, stale ? LocalTable{} : std::move(*rows), *failure, stale);
        });
}

bool StockScreen::StokListesiGetir(Connection& own, const TSonucBilgisi& bilgi, const std::string& kod,
                                   LocalTable& into, CallFailure& failure)
{
    return !callQuietly(
        own, 0,
        [&](TServerMethods1Client& proxy) {
        LocalTable& answer = proxy.StokAraPelto(kod, copyOf(bilgi));
        checkStockAnswer(answer);
        into = std::move(answer);
        SayiBicimle(into);
        },
        &failure);
}

void StockScreen::finishSearch(bool hata, LocalTable rows, const CallFailure& failure, bool stale)
{
    if (stale) {
        // The list stays as the change of customer left it.
    } else if (hata) {
        stok_.emptyRows();
        place_.setCaption(Title);
        aramaSonucu->hide();
    } else {
        stok_ = std::move(rows);
        place_.setCaption(QString::number(stok_.rowCount()) + QLatin1Char('=') + Title);
        // The box keeps the searched text while the search runs.
        tellFound(bar_.araedit->text());
    }
    bar_.araedit->setEnabled(true);
    cxGrid1->attach();
    bar_.araedit->selectAll();
    bar_.araedit->setFocus();
    bar_.gifstokara->stop();
    // The server's own reason when it refused the search; the connection message for anything else;
    // nothing when the session is over (the new login says so).
    if (hata && !failure.sessionEnded)
        MesajGoster(failure.refusal.empty() ? QString::fromUtf8(ConnectionFailedText)
                                            : QString::fromStdString(failure.refusal),
                    mtError, mbOKOnly, mbOK);
    StokIzgarasiniDuzenle();
}

void StockScreen::tellFound(const QString& text)
{
    if (stok_.rowCount() == 0)
        aramaSonucu->setText(QStringLiteral("“%1” için parça bulunamadı.").arg(text.trimmed()));
    else if (stok_.rowCount() >= SearchRowLimit)
        aramaSonucu->setText(
            QStringLiteral("İlk %1 parça gösteriliyor, daha fazlası olabilir — aramayı daraltın.").arg(stok_.rowCount()));
    aramaSonucu->setVisible(stok_.rowCount() == 0 || stok_.rowCount() >= SearchRowLimit);
}

void StockScreen::showTable()
{
    cxGrid1->detach();
    cxGrid1->attach();
}

void StockScreen::SpeedButton1Click()
{
    if (!bar_.araedit->isEnabled())
        return;
    if (stok_.columnCount() > 0) {
        stok_.emptyRows();
        showTable();
        place_.setCaption(Title);
    }
    place_.bringToFront();
    aramaSonucu->hide();
    cxGrid1->clearFilters();
    bar_.araedit->clear();
    bar_.araedit->selectAll();
    bar_.araedit->setFocus();
}

void StockScreen::emptyForAnotherCustomer()
{
    if (stok_.columnCount() > 0) {
        stok_.emptyRows();
        showTable();
    }
    aramaSonucu->hide();
    place_.setCaption(QStringLiteral("0=") + Title);
}

void StockScreen::StokIzgarasiniDuzenle()
{
    const bool wide = wideScreen(place_.page->window()->width());
    cxGrid1->setUpdatesEnabled(false);
    for (std::string_view column : PriceColumns)
        cxGrid1->setColumnVisible(column, wide && !(campaignWithdrawn_ && column == "KAMPFIYAT"));
    cxGrid1->setColumnVisible(FiyatBilgisi, !wide);
    cxGrid1->setRowHeight(wide ? WideRowHeight : NarrowRowHeight);
    const int h = cxGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, cxGrid1);
    cxGrid1->fitByWeight(cxGrid1->width() - h - 10);
    if (!wide) {
        std::vector<std::string_view> fixedColumns{FiyatBilgisi};
        for (const FixedWidth& fixed : NarrowWidths) {
            cxGrid1->setColumnWidth(fixed.column, fixed.width);
            fixedColumns.push_back(fixed.column);
        }
        cxGrid1->setColumnWidth(FiyatBilgisi, PriceCellWidth - h);
        // The fixed widths come on top of the shares: the others make room, so that the price cell at
        // the right end stays in sight.
        cxGrid1->fitWithin(cxGrid1->width() - h - 10, fixedColumns);
    }
    cxGrid1->setUpdatesEnabled(true);
}

void StockScreen::S2Click()
{
    enterListRow(basket_, place_.page->window(), stok_, ItemSource::Stock, cxGrid1->focusedTableRow());
}

void StockScreen::B1Click()
{
    Tbakiyesiparisler::openModal(place_.page->window(), session_.bagc, session_.sbilgi);
}

void StockScreen::s3Click()
{
    const std::size_t row = cxGrid1->focusedTableRow();
    if (row == LocalTable::NoRow || row >= stok_.rowCount())
        return;
    Ttumsiparisler::Ac(place_.page->window(), session_, RowValues(stok_, row).whole("STOK_STOKNO"));
}

} // namespace zelvan
