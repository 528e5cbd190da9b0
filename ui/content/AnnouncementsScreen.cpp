/*
 * Shows announcement pictures in a one-column grid and follows an entry's arama text on double
 * click. Making this screen's page current calls load, which fetches the list on a cloned
 * connection in the background, decodes the pictures there and then fills the grid. Meanwhile the
 * grid is disabled and the busy indicator runs. A failed call shows an error unless the session
 * has ended.
 */
#include "ui/content/AnnouncementsScreen.h"

#include "remote/CallVariants.h"
#include "remote/TServerMethods1Client.h"
#include "ui/content/HexPicture.h"
#include "ui/screen/ClientSession.h"
#include "ui/widgets/BusyIndicator.h"
#include "workstation/MessageDialog.h"

#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace zelvan {

namespace {

// Row height in pixels. It also caps the height of each picture and sizes the placeholder.
constexpr int RowHeight = 405;

struct Announcement {
    bool hasPicture = false;
    QImage picture; // null when the text did not decode
    QString arama;
};

QTableWidget* makeGrid(QWidget* page)
{
    auto* grid = new QTableWidget(0, 1, page);
    grid->setObjectName(QStringLiteral("cxGridduyuru"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The very wide icon width means only the row height limits how a picture is drawn.
    grid->setIconSize(QSize(4096, RowHeight));
    grid->setSortingEnabled(false);
    return grid;
}

QTableWidgetItem* rowItem(const Announcement& a)
{
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (a.hasPicture) {
        // Pictures are only ever scaled down: a 300-pixel-high image stays at 300, and an
        // 800-pixel one becomes 405. A picture that failed to decode gets the square placeholder.
        const QPixmap pixmap = a.picture.isNull() ? missingPicture(QSize(RowHeight, RowHeight))
                                                  : QPixmap::fromImage(a.picture.scaledToHeight(
                                                        std::min(a.picture.height(), RowHeight), Qt::SmoothTransformation));
        item->setData(Qt::DecorationRole, pixmap);
    }
    // arama is kept on the item under its own role, so followFocused can read it back without a
    // separate list.
    item->setData(AnnouncementsScreen::AramaRole, a.arama);
    return item;
}

} // namespace

AnnouncementsScreen::AnnouncementsScreen(ClientSession& session, ScreenPlace place, BusyIndicator* gifduyuru,
                                         Follow follow, QObject* parent)
    : QObject(parent), cxGridduyuru(makeGrid(place.page)), session_(session), place_(place), gifduyuru_(gifduyuru),
      follow_(std::move(follow))
{
    auto* layout = new QVBoxLayout(place_.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGridduyuru);
    // The clicked row and column are ignored; followFocused acts on the current item, which the
    // double click has just set.
    connect(cxGridduyuru, &QTableWidget::cellDoubleClicked, this, [this](int, int) { followFocused(); });
    connect(place_.tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Only the page this screen owns triggers a load, and every return to that page reloads
        // it.
        if (place_.isPageAt(index))
            load();
    });
}

AnnouncementsScreen::~AnnouncementsScreen() = default;

void AnnouncementsScreen::load()
{
    // A request that arrives while a load is running is dropped rather than queued.
    if (load_.running())
        return;
    gifduyuru_->start();
    cxGridduyuru->setEnabled(false);
    // The background call runs on a clone of the session's connection rather than on the session's
    // own connection.
    std::shared_ptr<Connection> clone = session_.bagc.Clone();
    // rows and failure are shared pointers because the background lambda fills them and the
    // completion lambda reads them afterwards.
    auto rows = std::make_shared<std::vector<Announcement>>();
    auto failure = std::make_shared<CallFailure>();
    load_.start(
        this,
        [clone, rows, failure] {
            // Pictures are decoded here, off the user-interface thread; one that does not decode shows
            // the placeholder rather than costing the others.
            return !callQuietly(
                *clone, 0,
                [&](TServerMethods1Client& proxy) {
                    const TAcilisEkranlar* answer = proxy.AcilisEkranlarVer();
                    // A null answer leaves rows empty and still counts as success, so the grid is
                    // cleared.
                    if (answer == nullptr)
                        return;
                    for (const auto& item : *answer) {
                        Announcement a;
                        a.hasPicture = !item->Resim().empty();
                        if (a.hasPicture)
                            a.picture = hexPicture(item->Resim());
                        a.arama = QString::fromStdString(item->Arama());
                        rows->push_back(std::move(a));
                    }
                },
                failure.get());
        },
        [this, rows, failure](bool failed) {
            if (!failed) {
                // Setting the count to zero first drops every old item before the new rows are
                // laid out.
                cxGridduyuru->setRowCount(0);
                cxGridduyuru->setRowCount(static_cast<int>(rows->size()));
                for (std::size_t r = 0; r < rows->size(); ++r)
                    cxGridduyuru->setItem(static_cast<int>(r), 0, rowItem((*rows)[r]));
            }
            cxGridduyuru->setEnabled(true);
            gifduyuru_->stop();
            // The server's refusal text is shown when one came back, and ConnectionFailedText
            // otherwise.
            if (failed && !failure->sessionEnded)
                MesajGoster(failure->refusal.empty() ? QString::fromUtf8(ConnectionFailedText)
                                                     : QString::fromStdString(failure->refusal),
                            mtError, mbOKOnly, mbOK);
        });
}

void AnnouncementsScreen::followFocused()
{
    const QTableWidgetItem* item = cxGridduyuru->currentItem();
    // Double clicks are ignored while a load keeps the grid disabled.
    if (item == nullptr || !cxGridduyuru->isEnabled())
        return;
    const QString arama = item->data(AramaRole).toString();
    // A blank or whitespace-only arama is not followed.
    if (!arama.trimmed().isEmpty())
        follow_(arama);
}

} // namespace zelvan
