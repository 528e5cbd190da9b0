/*
 * Builds the documents tab: a grid over the member table, with a download button column added to
 * the declared ones, filled by a background load each time the tab becomes current. The worker
 * lambda fetches the list through the proxy, checks its columns and formats its numbers. The
 * finishing lambda puts the row count into the tab caption. A button click hands its row to
 * IndirClick, which asks first and then opens the download window with a cloned connection.
 */
#include "ui/content/FilesScreen.h"

#include "remote/TServerMethods1Client.h"
#include "ui/content/Tbelgeindir.h"
#include "ui/screen/ClientSession.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/MessageDialog.h"
#include "workstation/NumberFormat.h"

#include <QVBoxLayout>

#include <array>

namespace zelvan {

namespace {

constexpr int RowHeight = 45;
constexpr int HeaderHeight = 40;
constexpr char ButtonKey[] = "Indir";

// The answer must carry these columns; SIRANO and DOSYAYOL stay hidden, and SIRANO is read when a
// row is downloaded.
constexpr std::array FileColumns{
    ColumnDecl{"SIRANO", "", 0, ColumnVisibility::HiddenNotOffered, Look::Text, Reads::WholeNumber},
    ColumnDecl{"ACIKLAMA", "Dosya Açıklama", 3, ColumnVisibility::ShownNotOffered, Look::Text, Reads::Text},
    ColumnDecl{"DOSYAYOL", "", 0, ColumnVisibility::HiddenNotOffered, Look::Text},
};

DataGrid* makeGrid(QWidget* page)
{
    std::vector<GridColumn> columns = gridColumns(FileColumns);
    GridColumn button;
    button.caption = QStringLiteral("İndir");
    button.visibility = ColumnVisibility::ShownNotOffered;
    button.kind = CellKind::Button;
    button.alignment = Qt::AlignCenter;
    button.key = ButtonKey;
    // Inserted at index 2, after the description and before the hidden DOSYAYOL column, so the
    // button sits right of the description.
    columns.insert(columns.begin() + 2, button);
    auto* grid = new DataGrid(std::move(columns), page);
    grid->setObjectName(QStringLiteral("cxgriddosyalar"));
    grid->setRowHeight(RowHeight);
    grid->setHeaderHeight(HeaderHeight);
    grid->setHeaderFilters(false);
    return grid;
}

} // namespace

FilesScreen::FilesScreen(ClientSession& session, ScreenPlace place, BusyIndicator* gifdosyalar, QObject* parent)
    : QObject(parent), cxgriddosyalar(makeGrid(place.page)), session_(session), place_(place),
      load_(
          session, *cxgriddosyalar, dosyatable, *gifdosyalar,
          [](TServerMethods1Client& proxy, const TSonucBilgisi&, LocalTable& into) {
              LocalTable& answer = proxy.DosyaListesi();
              checkAnswer(FileColumns, answer, "DosyaListesi");
              into = std::move(answer);
              // Numbers are formatted in the local table after the answer has been moved into it.
              SayiBicimle(into);
          },
          [this](bool) {
              // Caption such as "4=Dosyalar" for four rows; the flag is ignored, so the count is
              // written whatever the load's outcome.
              place_.setCaption(QString::number(dosyatable.rowCount()) + QStringLiteral("=Dosyalar"));
          })
{
    cxgriddosyalar->setTable(&dosyatable);
    auto* layout = new QVBoxLayout(place_.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxgriddosyalar);
    // Only the button whose key is ButtonKey starts a download; clicks carrying any other key are
    // ignored.
    connect(cxgriddosyalar, &DataGrid::buttonClicked, this, [this](std::size_t row, const std::string& key) {
        if (key == ButtonKey)
            IndirClick(row);
    });
    connect(place_.tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (place_.isPageAt(index))
            tabdosyalarShow();
    });
}

FilesScreen::~FilesScreen() = default;

void FilesScreen::tabdosyalarShow()
{
    load_.start(this);
}

void FilesScreen::IndirClick(std::size_t row)
{
    // A row index left over from a reload that shrank the table returns quietly: row 5 of a 3-row
    // table asks nothing.
    if (!cxgriddosyalar->attached() || row >= dosyatable.rowCount())
        return;
    const RowValues values(dosyatable, row);
    const std::int32_t sirano = values.whole("SIRANO");
    const QString aciklama = values.text("ACIKLAMA");
    if (MesajGoster(QStringLiteral("Belge: ") + aciklama + QStringLiteral("\nİndirmek İstiyor musunuz ?"), mtConfirmation,
                    mbYesNo, mbYes)
        != mrYes)
        return;
    // The window gets a clone of the session's connection rather than the session's own, and is
    // destroyed when exec returns.
    std::unique_ptr<Tbelgeindir> window = Tbelgeindir::Yeni(place_.page->window(), sirano, aciklama, session_.sbilgi);
    window->bag = session_.bagc.Clone();
    window->exec();
}

} // namespace zelvan
