/*
 * Drives DataGrid over a LocalTable of five basket lines and checks what its model, proxy, header
 * and footer show: display formats, value list filters, sorting that keeps the focus on its table
 * row, column visibility and the chooser menu, width fitting, detach and attach, sheet export and
 * saving to Excel. Fixture builds the table, makes a grid over the declared columns and shows it,
 * and offers helpers that address cells by shown row and field key. Shown rows are mapped back
 * with tableRowAt, and most checks are stated in table rows so that they hold through sorting and
 * filtering.
 */
#include "tests/client/MessageRecorder.h"
#include "tests/client/SavePathAnswer.h"
#include "tests/widgets/Shots.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Icons.h"
#include "workstation/Folders.h"
#include "workstation/NumberFormat.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QPainter>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>

namespace zelvan {
namespace {

// Model testers built with this mode stop the test at the first inconsistency in a model's
// structure or signals.
constexpr auto Fatal = QAbstractItemModelTester::FailureReportingMode::Fatal;

// One basket line, in lineTable's field order; sec feeds the check box column and durum the status
// icon.
struct Line {
    int sec;
    int sirano;
    const char* adi;
    double miktar;
    std::optional<double> tutar; // nullopt: a null cell
    int durum;
};

// Basket lines in table order; the day numbers of TARIH count up from 45000 (2023-03-15).
const std::vector<Line> Lines = {
    {1, 10, "FREN BALATASI", 2, 1234.5, 1},
    {0, 11, "yağ filtresi", 1.5, 80, 0},
    {1, 12, "Kampana", 4, 10, 3},
    {0, 13, "KAYIŞ", 10, std::nullopt, 1},
    {1, 14, "amortisör", 1, 2500.25, 5},
};

// Defines seven fields and loads each line through a Loader, pushing fields by position, so the
// pushes must follow the order given to define.
LocalTable lineTable(const std::vector<Line>& lines)
{
    LocalTable t;
    t.define({{"SEC", FieldType::Int32, 0},
              {"SIRANO", FieldType::Int32, 0},
              {"STOKADI", FieldType::String, 60},
              {"MIKTAR", FieldType::Double, 0},
              {"NETTUTAR", FieldType::Double, 0},
              {"DURUM", FieldType::Int32, 0},
              {"TARIH", FieldType::Date, 0}});
    LocalTable::Loader load(t);
    double day = 45000;
    for (const Line& l : lines) {
        load.pushInteger(0, l.sec);
        load.pushInteger(1, l.sirano);
        load.pushText(2, l.adi);
        load.pushReal(3, l.miktar);
        if (l.tutar)
            load.pushReal(4, *l.tutar);
        else
            load.pushNull(4);
        load.pushInteger(5, l.durum);
        // TARIH takes consecutive day numbers, so each row is one day after the row before it.
        load.pushReal(6, day++);
        load.endRow();
    }
    // Applied once all rows are in and before any grid sees the table.
    SayiBicimle(t);
    return t;
}

// Adapts statusIcon to the column's icon callback, which receives the cell value as a 64-bit
// integer.
QPixmap stateIcon(std::int64_t value)
{
    return statusIcon(static_cast<int>(value));
}

// KALAN is declared although the table has no such field. SEC is shown but kept out of the
// chooser, SIRANO has weight 0 and is neither shown nor offered, and TARIH and KALAN start hidden
// but can be chosen.
std::vector<GridColumn> lineColumns()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {.field = "SEC", .caption = QStringLiteral("Seç"), .visibility = ColumnVisibility::ShownNotOffered, .kind = CellKind::CheckBox},
        {.field = "SIRANO", .weight = 0, .visibility = ColumnVisibility::HiddenNotOffered},
        {.field = "STOKADI", .caption = QStringLiteral("Stok Açıklama"), .weight = 3, .kind = CellKind::WrappedText},
        {.field = "MIKTAR", .caption = QStringLiteral("Miktar"), .alignment = right},
        {.field = "NETTUTAR", .caption = QStringLiteral("Net Tutar"), .weight = 2, .alignment = right},
        {.field = "DURUM", .caption = QStringLiteral("Durum"), .kind = CellKind::IconByValue, .icon = stateIcon},
        {.field = "TARIH", .caption = QStringLiteral("Tarih"), .visibility = ColumnVisibility::Hidden},
        {.field = "KALAN", .caption = QStringLiteral("Kalan"), .visibility = ColumnVisibility::Hidden},
    };
}

// A shown grid on a table of the lines above.
struct Fixture {
    // Declared before grid, so it is built first and destroyed last: the grid goes before the
    // table it points at.
    LocalTable table = lineTable(Lines);
    std::unique_ptr<DataGrid> grid;

    // The grid is sized, given the table and shown before any step, so header sections and cell
    // rectangles exist for mouse clicks.
    explicit Fixture(std::vector<GridColumn> columns = lineColumns())
        : grid(std::make_unique<DataGrid>(std::move(columns)))
    {
        grid->resize(900, 320);
        grid->setTable(&table);
        grid->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    QString text(std::size_t shownRow, std::string_view key) const
    {
        // Reads the view's proxy model, so shownRow counts rows after sorting and filtering, not
        // table rows.
        return grid->view()->model()->index(static_cast<int>(shownRow), grid->columnIndex(key)).data().toString();
    }

    std::vector<QString> shownColumn(std::string_view key) const
    {
        std::vector<QString> texts;
        for (std::size_t r = 0; r < grid->shownRowCount(); ++r)
            texts.push_back(text(r, key));
        return texts;
    }

    QHeaderView& header() const { return *grid->view()->horizontalHeader(); }

    // Returns a point in the header viewport, a third of the way into the section by default, or
    // fromRight pixels in from its right end.
    QPoint headerPoint(std::string_view key, int fromRight = -1) const
    {
        const int column = grid->columnIndex(key);
        const int left = header().sectionViewportPosition(column);
        const int x = fromRight < 0 ? left + header().sectionSize(column) / 3 : left + header().sectionSize(column) - fromRight;
        return {x, header().height() / 2};
    }

    void clickHeader(std::string_view key) const { QTest::mouseClick(header().viewport(), Qt::LeftButton, {}, headerPoint(key)); }

    // The filter button sits at the right end of the section.
    void clickFilterButton(std::string_view key) const
    {
        QTest::mouseClick(header().viewport(), Qt::LeftButton, {}, headerPoint(key, 9));
    }

    QPoint cellCentre(std::size_t shownRow, std::string_view key) const
    {
        const QModelIndex index = grid->view()->model()->index(static_cast<int>(shownRow), grid->columnIndex(key));
        return grid->view()->visualRect(index).center();
    }
};

TEST(DataGrid, ModelAndProxyStayConsistentThroughEveryChange)
{
    Fixture f;
    // One tester watches the source model and one the view's proxy through every step below.
    QAbstractItemModelTester sourceTester(f.grid->model(), Fatal);
    QAbstractItemModelTester proxyTester(f.grid->view()->model(), Fatal);

    f.clickHeader("NETTUTAR");
    f.grid->setFilter("SEC", {QStringLiteral("1")});
    // Three of the five lines have SEC 1.
    EXPECT_EQ(f.grid->shownRowCount(), 3u);

    f.grid->detach();
    EXPECT_EQ(f.grid->shownRowCount(), 0u);
    f.table = lineTable({Lines[0], Lines[1], Lines[3]});
    f.grid->attach();
    EXPECT_EQ(f.grid->shownRowCount(), 1u);

    // A mark changed in place, then a row added: both reach the grid through refresh().
    f.table.setRecNo(1);
    f.table.edit();
    f.table.setFieldValue("SEC", std::int64_t{1});
    f.table.post();
    f.grid->refresh();
    // Row 1 had SEC 0, so marking it raises the filtered count from 1 to 2.
    EXPECT_EQ(f.grid->shownRowCount(), 2u);
    f.table.append();
    f.table.setFieldValue("SEC", std::int64_t{1});
    f.table.setFieldValue("STOKADI", std::string("BUJİ"));
    f.table.post();
    f.grid->refresh();
    EXPECT_EQ(f.grid->shownRowCount(), 3u);

    f.clickHeader("STOKADI");
    // With the sort still on, clearing the filters shows all four rows, the appended one included.
    f.grid->clearFilters();
    EXPECT_EQ(f.grid->shownRowCount(), 4u);
    // Removing the table empties the grid instead of leaving its old rows.
    f.grid->setTable(nullptr);
    EXPECT_EQ(f.grid->shownRowCount(), 0u);
}

TEST(DataGrid, ColumnsFollowTheirDeclaredVisibilityAndTheChooserOffersExactlyTheOffered)
{
    Fixture f;
    const std::vector<std::pair<const char*, bool>> visible = {
        {"SEC", true}, {"SIRANO", false}, {"STOKADI", true}, {"TARIH", false}, {"KALAN", false}};
    for (const auto& [key, shown] : visible)
        EXPECT_EQ(f.grid->columnVisible(key), shown) << key;
    EXPECT_FALSE(f.grid->columnOffered("SEC"));
    EXPECT_FALSE(f.grid->columnOffered("SIRANO"));
    // Captions follow declaration order, skipping columns that are not offered.
    EXPECT_EQ(f.grid->chooserCaptions(),
              (QStringList{QStringLiteral("Stok Açıklama"), QStringLiteral("Miktar"), QStringLiteral("Net Tutar"),
                           QStringLiteral("Durum"), QStringLiteral("Tarih"), QStringLiteral("Kalan")}));

    // The program withdraws one column and offers another.
    f.grid->setColumnOffered("DURUM", false);
    // A column offered without a caption is listed by its field key, in its declared place.
    f.grid->setColumnOffered("SIRANO", true);
    EXPECT_EQ(f.grid->chooserCaptions(),
              (QStringList{QStringLiteral("SIRANO"), QStringLiteral("Stok Açıklama"), QStringLiteral("Miktar"),
                           QStringLiteral("Net Tutar"), QStringLiteral("Tarih"), QStringLiteral("Kalan")}));

    f.grid->showColumnChooser();
    // The chooser opens as the active popup, so it is looked up there.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList listed;
    for (QAction* action : menu->actions()) {
        listed << action->text();
        // Each action is checked exactly when its column is visible; SIRANO, Tarih and Kalan start
        // hidden.
        EXPECT_EQ(action->isChecked(), action->text() != QStringLiteral("SIRANO") && action->text() != QStringLiteral("Tarih")
                                           && action->text() != QStringLiteral("Kalan"))
            << action->text().toStdString();
    }
    EXPECT_EQ(listed, f.grid->chooserCaptions());
    testing::saveShot(menu->grab(), "datagrid-chooser");
    // Ticking "Tarih" shows the column and leaves the menu open for the next one.
    QAction* tarih = menu->actions().at(4);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(tarih).center());
    EXPECT_TRUE(f.grid->columnVisible("TARIH"));
    EXPECT_TRUE(menu->isVisible());
    menu->close();

    // A field the table does not have shows empty cells.
    f.grid->setColumnVisible("KALAN", true);
    // KALAN has no field in the table, so its cells read as empty strings.
    EXPECT_EQ(f.text(0, "KALAN"), QString());
    // An unknown key makes setColumnVisible throw, while columnIndex reports it as -1.
    EXPECT_THROW(f.grid->setColumnVisible("YOK", true), std::invalid_argument);
    EXPECT_EQ(f.grid->columnIndex("YOK"), -1);
}

TEST(DataGrid, CellsShowTheirValuesInTheColumnsDisplayFormat)
{
    Fixture f;
    f.grid->setColumnVisible("TARIH", true);
    struct Case {
        std::size_t row;
        const char* key;
        const char* shown;
    };
    // Amounts and quantities show a dot between thousands and a comma before two decimals. A null
    // NETTUTAR shows empty, and the check box and icon columns carry no text, because their
    // content comes through other roles.
    const Case cases[] = {
        {0, "NETTUTAR", "1.234,50"}, {4, "NETTUTAR", "2.500,25"}, {1, "MIKTAR", "1,50"},
        {3, "NETTUTAR", ""},         {1, "STOKADI", "yağ filtresi"}, {0, "TARIH", "15.03.2023"},
        {0, "SEC", ""},              {0, "DURUM", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.text(c.row, c.key), QString::fromUtf8(c.shown)) << c.row << ' ' << c.key;

    const QAbstractItemModel& model = *f.grid->view()->model();
    // The column's alignment reaches the view through TextAlignmentRole, and the cells are
    // read-only.
    const QModelIndex tutar = model.index(0, f.grid->columnIndex("NETTUTAR"));
    EXPECT_EQ(tutar.data(Qt::TextAlignmentRole).toInt(), static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(model.flags(tutar) & Qt::ItemIsEditable);
}

// Day numbers come from the table as stored; one that names no date shows nothing rather than
// being converted past what whole numbers hold.
TEST(DataGrid, DayNumbersWithoutADateShowAnEmptyCell)
{
    LocalTable table;
    table.define({{"TARIH", FieldType::DateTime, 0}});
    // NaN, infinity and -1e300 name no date; 45000.5 is half a day after the first basket date, so
    // its text starts with that date.
    const double days[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e300, 45000.5};
    LocalTable::Loader load(table);
    for (double day : days) {
        load.pushReal(0, day);
        load.endRow();
    }
    DataGrid grid({{.field = "TARIH", .caption = QStringLiteral("Tarih")}});
    grid.setTable(&table);
    const QAbstractItemModel& model = *grid.view()->model();
    // Only the first three rows hold values that name no date.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(model.index(row, 0).data().toString(), QString()) << row;
    const QString noon = model.index(3, 0).data().toString();
    EXPECT_TRUE(noon.startsWith(QStringLiteral("15.03.2023"))) << noon.toStdString();
}

TEST(DataGrid, IconAndCheckBoxColumnsGiveTheirPictureAndMark)
{
    Fixture f;
    const QAbstractItemModel& model = *f.grid->view()->model();
    const int durum = f.grid->columnIndex("DURUM");
    const int sec = f.grid->columnIndex("SEC");
    for (std::size_t row = 0; row < Lines.size(); ++row) {
        const QModelIndex icon = model.index(static_cast<int>(row), durum);
        // Each DURUM picture must match statusIcon for that line's state, compared as images.
        EXPECT_EQ(icon.data(Qt::DecorationRole).value<QPixmap>().toImage(), statusIcon(Lines[row].durum).toImage()) << row;
        const QModelIndex mark = model.index(static_cast<int>(row), sec);
        // SEC shows a mark, but the user can neither check nor edit it.
        EXPECT_EQ(mark.data(Qt::CheckStateRole).toInt(), Lines[row].sec == 1 ? Qt::Checked : Qt::Unchecked) << row;
        EXPECT_FALSE(model.flags(mark) & (Qt::ItemIsUserCheckable | Qt::ItemIsEditable));
    }
    // Ticked only for 1; a picture only where the icon gives one.
    f.table.setRecNo(0);
    f.table.edit();
    f.table.setFieldValue("SEC", std::int64_t{2});
    f.table.setFieldValue("DURUM", std::int64_t{9});
    f.table.post();
    f.grid->refresh();
    EXPECT_EQ(model.index(0, sec).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(model.index(0, durum).data(Qt::DecorationRole).isValid());

    // A click on a check box changes nothing: the mark changes only through the table.
    QTest::mouseClick(f.grid->view()->viewport(), Qt::LeftButton, {}, f.cellCentre(2, "SEC"));
    EXPECT_EQ(model.index(2, sec).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Row 2's SEC field, column 0, still holds 1 after the click.
    EXPECT_EQ(f.table.integer(2, 0), 1);
}

TEST(DataGrid, ValueListFiltersNarrowTheShownRows)
{
    Fixture f;
    // Values come from the table with duplicates merged, so SEC offers only 0 and 1.
    EXPECT_EQ(f.grid->filterValues("SEC"), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    // Numbers in numeric order, the empty cell first; texts in Turkish order regardless of case.
    EXPECT_EQ(f.grid->filterValues("NETTUTAR"),
              (QStringList{QString(), QStringLiteral("10,00"), QStringLiteral("80,00"), QStringLiteral("1.234,50"),
                           QStringLiteral("2.500,25")}));
    EXPECT_EQ(f.grid->filterValues("STOKADI"),
              (QStringList{QStringLiteral("amortisör"), QStringLiteral("FREN BALATASI"), QStringLiteral("Kampana"),
                           QStringLiteral("KAYIŞ"), QStringLiteral("yağ filtresi")}));

    f.grid->setFilter("SEC", {QStringLiteral("1")});
    EXPECT_TRUE(f.grid->filtered());
    EXPECT_EQ(f.grid->shownRowCount(), 3u);
    // Another column offers only the values of the rows the first filter lets through.
    EXPECT_EQ(f.grid->filterValues("STOKADI"),
              (QStringList{QStringLiteral("amortisör"), QStringLiteral("FREN BALATASI"), QStringLiteral("Kampana")}));
    // Kampana has SEC 1 but KAYIŞ does not, so only table row 2 is left, although both values are
    // chosen.
    f.grid->setFilter("STOKADI", {QStringLiteral("Kampana"), QStringLiteral("KAYIŞ")});
    EXPECT_EQ(f.grid->shownRowCount(), 1u);
    EXPECT_EQ(f.grid->tableRowAt(0), 2u);

    // An empty value list lifts that column's filter instead of hiding every row.
    f.grid->setFilter("STOKADI", {});
    EXPECT_EQ(f.grid->shownRowCount(), 3u);
    f.grid->clearFilters();
    EXPECT_FALSE(f.grid->filtered());
    EXPECT_EQ(f.grid->shownRowCount(), Lines.size());
}

TEST(DataGrid, TheHeaderFilterButtonOpensTheValueList)
{
    Fixture f;
    // Clicking the button opens the filter without sorting the column.
    f.clickFilterButton("SEC");
    EXPECT_EQ(f.header().sortIndicatorSection(), -1) << "the button does not sort";
    auto* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    auto* list = popup->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    // The list holds "(Tümü)" first, then the column's values 0 and 1.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("(Tümü)"));
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("1"));
    testing::saveShot(popup->grab(), "datagrid-filter");

    // Ticking 1 filters to three rows and unticks "(Tümü)"; ticking "(Tümü)" again lifts the
    // filter and clears the value ticks.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(f.grid->shownRowCount(), 3u);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_FALSE(f.grid->filtered());
    EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
    popup->close();

    // With header filters off, the same click opens no popup.
    f.grid->setHeaderFilters(false);
    f.clickFilterButton("SEC");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(DataGrid, TypingMovesTheFocusToTheNextRowStartingWithTheText)
{
    Fixture f;
    // Type-ahead searches the focused column, so STOKADI is made the focused column first.
    f.grid->setFocusedColumn("STOKADI");
    f.grid->view()->setFocus();
    // Each key extends the typed prefix, matched regardless of case: "ka" reaches Kampana, then
    // "kay" reaches KAYIŞ.
    QTest::keyClicks(f.grid->view(), QStringLiteral("ka"));
    EXPECT_EQ(f.grid->focusedTableRow(), 2u); // "Kampana"
    QTest::keyClicks(f.grid->view(), QStringLiteral("y"));
    EXPECT_EQ(f.grid->focusedTableRow(), 3u); // "KAYIŞ"
    QTest::keyClicks(f.grid->view(), QStringLiteral("z"));
    EXPECT_EQ(f.grid->focusedTableRow(), 3u) << "a key that matches nothing is dropped";
    // The dropped "z" left the prefix at "kay", so two backspaces give "k", which the focused
    // KAYIŞ still matches, and the focus stays.
    QTest::keyClick(f.grid->view(), Qt::Key_Backspace);
    QTest::keyClick(f.grid->view(), Qt::Key_Backspace);
    EXPECT_EQ(f.grid->focusedTableRow(), 3u) << "\"k\" still matches the focused row";

    // Turkish case rules: "Y" finds "yağ filtresi", searching on from the focused row and wrapping.
    EXPECT_TRUE(f.grid->searchFocusedColumn(QStringLiteral("YAĞ")));
    EXPECT_EQ(f.grid->focusedTableRow(), 1u);
    // From row 1 the search goes on to amortisör, where the capital İ matches the lowercase i
    // under Turkish rules.
    EXPECT_TRUE(f.grid->searchFocusedColumn(QStringLiteral("AMORTİSÖR")));
    EXPECT_EQ(f.grid->focusedTableRow(), 4u);
    // A failed search returns false and leaves the focus where it was.
    EXPECT_FALSE(f.grid->searchFocusedColumn(QStringLiteral("zz")));
    EXPECT_EQ(f.grid->focusedTableRow(), 4u);
    EXPECT_EQ(f.grid->focusedColumn(), "STOKADI");
}

TEST(DataGrid, FooterSumsAndCountsTheShownRowsInTheColumnsFormat)
{
    Fixture f;
    // Each summary names the column whose footer it fills and, for a sum, the field it adds up; a
    // count names no field.
    f.grid->setSummaries({{"SEC", SummaryKind::Count, {}},
                          {"MIKTAR", SummaryKind::Sum, "MIKTAR"},
                          {"NETTUTAR", SummaryKind::Sum, "NETTUTAR"}});
    EXPECT_EQ(f.grid->footerText("SEC"), QStringLiteral("5"));
    // MIKTAR: 2 + 1.5 + 4 + 10 + 1 = 18.5; NETTUTAR: 1234.5 + 80 + 10 + 2500.25 = 3824.75, with
    // the null adding nothing.
    EXPECT_EQ(f.grid->footerText("MIKTAR"), QStringLiteral("18,50"));
    EXPECT_EQ(f.grid->footerText("NETTUTAR"), QStringLiteral("3.824,75"));
    EXPECT_EQ(f.grid->footerText("STOKADI"), QString());

    f.grid->setFilter("SEC", {QStringLiteral("0")});
    EXPECT_EQ(f.grid->footerText("SEC"), QStringLiteral("2"));
    EXPECT_EQ(f.grid->footerText("NETTUTAR"), QStringLiteral("80,00"));

    // A detached grid has no rows, so its footers are empty.
    f.grid->detach();
    EXPECT_EQ(f.grid->footerText("SEC"), QString());
}

TEST(DataGrid, FittingByWeightSharesTheWidthAmongVisibleColumns)
{
    // The line columns weigh 8 where visible; eleven more bring the sum to 40, as in the basket.
    std::vector<GridColumn> columns = lineColumns();
    // SEC, MIKTAR and DURUM weigh 1 by default, STOKADI 3 and NETTUTAR 2, making 8; X, nine F
    // columns and G add 3 + 27 + 2 = 32.
    columns.push_back({.field = "X", .caption = QStringLiteral("X"), .weight = 3});
    for (int i = 0; i < 9; ++i)
        columns.push_back({.field = "F" + std::to_string(i), .caption = QStringLiteral("F"), .weight = 3});
    columns.push_back({.field = "G", .caption = QStringLiteral("G"), .weight = 2});
    DataGrid grid(std::move(columns));
    // Set while TARIH is hidden, so the fit below must leave this width alone.
    grid.setColumnWidth("TARIH", 77);
    // Wide enough that every share holds its caption's words.
    grid.fitByWeight(4030 - 30);
    EXPECT_EQ(grid.columnWidth("X"), 300);
    EXPECT_EQ(grid.columnWidth("STOKADI"), 300);
    EXPECT_EQ(grid.columnWidth("NETTUTAR"), 200);
    EXPECT_EQ(grid.columnWidth("SEC"), 100);
    grid.setColumnVisible("TARIH", true);
    EXPECT_EQ(grid.columnWidth("TARIH"), 77) << "hidden columns keep their width";
}

// A narrow share never cuts a date or an amount: the wide description gives way.
TEST(DataGrid, FittingByWeightKeepsDatesAndAmountsWhole)
{
    Fixture f;
    f.grid->setColumnVisible("TARIH", true);
    // Every shown row's text in TARIH and NETTUTAR is then checked against the final column width.
    f.grid->fitByWeight(520);
    const QFontMetrics metrics = f.grid->view()->fontMetrics();
    for (std::string_view key : {"TARIH", "NETTUTAR"})
        for (std::size_t row = 0; row < f.grid->shownRowCount(); ++row)
            EXPECT_GT(f.grid->columnWidth(key), metrics.horizontalAdvance(f.text(row, key))) << key << " row " << row;
}

TEST(DataGrid, BestFitSizesColumnsToHeaderAndContents)
{
    Fixture f;
    // Both columns start too narrow, so bestFit has to widen them.
    f.grid->setColumnWidth("STOKADI", 20);
    f.grid->setColumnWidth("MIKTAR", 20);
    f.grid->bestFit();
    const QFontMetrics metrics = f.grid->view()->fontMetrics();
    EXPECT_GE(f.grid->columnWidth("STOKADI"), metrics.horizontalAdvance(QStringLiteral("FREN BALATASI")));
    // "Miktar" is wider than "18,50" and the filter button needs room beside it.
    EXPECT_GT(f.grid->columnWidth("MIKTAR"), metrics.horizontalAdvance(QStringLiteral("Miktar")) + 14);
}

TEST(DataGrid, RowAndHeaderHeights)
{
    Fixture f;
    f.grid->setRowHeight(40);
    f.grid->setHeaderHeight(40);
    // Pending events are processed before the heights are read back from the view and the header.
    QApplication::processEvents();
    EXPECT_EQ(f.grid->rowHeight(), 40);
    EXPECT_EQ(f.grid->view()->rowHeight(3), 40);
    EXPECT_EQ(f.header().height(), 40);
}

TEST(DataGrid, TheFocusFollowsItsTableRowThroughSorting)
{
    Fixture f;
    std::vector<std::size_t> reported;
    // Records every focusedRowChanged; only the report for setting row 3 is expected, and none
    // from the sorts.
    QObject::connect(f.grid.get(), &DataGrid::focusedRowChanged, f.grid.get(), [&](std::size_t row) { reported.push_back(row); });
    f.grid->setFocusedTableRow(3);
    EXPECT_EQ(f.grid->focusedTableRow(), 3u);

    f.clickHeader("STOKADI");
    EXPECT_EQ(f.shownColumn("STOKADI"), (std::vector<QString>{QStringLiteral("amortisör"), QStringLiteral("FREN BALATASI"),
                                                              QStringLiteral("Kampana"), QStringLiteral("KAYIŞ"),
                                                              QStringLiteral("yağ filtresi")}));
    // KAYIŞ is table row 3 and comes fourth by name, so the current index moves to shown row 3
    // while the focus stays on table row 3.
    EXPECT_EQ(f.grid->focusedTableRow(), 3u);
    EXPECT_EQ(f.grid->view()->currentIndex().row(), 3);
    EXPECT_EQ(f.grid->tableRowAt(0), 4u);

    // A second click sorts descending; numbers compare as numbers.
    f.clickHeader("NETTUTAR");
    f.clickHeader("NETTUTAR");
    // Descending by amount, the null comes last.
    EXPECT_EQ(f.shownColumn("NETTUTAR"), (std::vector<QString>{QStringLiteral("2.500,25"), QStringLiteral("1.234,50"),
                                                               QStringLiteral("80,00"), QStringLiteral("10,00"), QString()}));
    EXPECT_EQ(f.grid->focusedTableRow(), 3u);
    EXPECT_EQ(reported, (std::vector<std::size_t>{3}));
}

TEST(DataGrid, DetachedShowsNothingAndAttachShowsTheNewRows)
{
    Fixture f;
    f.grid->setFocusedTableRow(2);
    f.grid->detach();
    EXPECT_FALSE(f.grid->attached());
    EXPECT_EQ(f.grid->model()->rowCount(), 0);
    // Detaching empties the model and clears the focus to NoRow.
    EXPECT_EQ(f.grid->focusedTableRow(), LocalTable::NoRow);

    // Filled while detached: the grid never looks at it until attach().
    f.table = lineTable({Lines[4], Lines[3], Lines[2], Lines[1]});
    f.grid->attach();
    EXPECT_EQ(f.shownColumn("STOKADI"), (std::vector<QString>{QStringLiteral("amortisör"), QStringLiteral("KAYIŞ"),
                                                              QStringLiteral("Kampana"), QStringLiteral("yağ filtresi")}));
    EXPECT_EQ(f.grid->focusedTableRow(), 2u) << "the focused row is kept when the table still has it";

    f.grid->setFocusedTableRow(3);
    f.grid->detach();
    f.table = lineTable({Lines[0]});
    f.grid->attach();
    EXPECT_EQ(f.grid->focusedTableRow(), 0u) << "else the first row is focused";

    f.grid->detach();
    f.table = lineTable({});
    f.grid->attach();
    // An empty table leaves nothing to focus.
    EXPECT_EQ(f.grid->focusedTableRow(), LocalTable::NoRow);
}

TEST(DataGrid, AttachingAHundredThousandRowsIsOneReset)
{
    std::vector<Line> many;
    many.reserve(100'000);
    for (int i = 0; i < 100'000; ++i)
        many.push_back({i % 2, i, "PARÇA", 1, i * 1.25, i % 6});
    Fixture f;
    f.grid->setSummaries({{"NETTUTAR", SummaryKind::Sum, "NETTUTAR"}});
    // Counts reset and insert notices on the source model, to show that loading comes only through
    // resets.
    QSignalSpy resets(f.grid->model(), &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy inserts(f.grid->model(), &QAbstractItemModel::rowsAboutToBeInserted);
    f.grid->detach();
    f.table = lineTable(many);
    f.grid->attach();
    EXPECT_EQ(resets.count(), 2); // detach and attach
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(f.grid->shownRowCount(), 100'000u);
    // The sum of i × 1.25 for i from 0 to 99,999 is 1.25 × 4,999,950,000 = 6,249,937,500.
    EXPECT_EQ(f.grid->footerText("NETTUTAR"), QStringLiteral("6.249.937.500,00"));
    // Scrolling to the end and grabbing makes the view paint rows at the far end of the hundred
    // thousand.
    f.grid->view()->scrollToBottom();
    f.grid->grab();
}

TEST(DataGrid, SheetHoldsTheShownRowsAndVisibleColumnsAsTheGridShowsThem)
{
    Fixture f;
    f.grid->setColumnVisible("TARIH", true);
    f.grid->setColumnVisible("KALAN", true);
    f.grid->setColumnVisible("STOKADI", false);
    // DURUM is dragged to the first visual position, so the sheet follows the header's visual
    // order, not declaration order.
    f.header().moveSection(f.header().visualIndex(f.grid->columnIndex("DURUM")), 0);
    f.clickHeader("MIKTAR");
    f.grid->setFilter("SEC", {QStringLiteral("0")});

    const Sheet sheet = f.grid->toSheet();
    EXPECT_EQ(sheet.captions, (std::vector<QString>{QStringLiteral("Durum"), QStringLiteral("Seç"), QStringLiteral("Miktar"),
                                                    QStringLiteral("Net Tutar"), QStringLiteral("Tarih"), QStringLiteral("Kalan")}));
    // Numbers go out as doubles, dates as their shown text, and a null or missing field as
    // monostate.
    const std::vector<std::vector<SheetCell>> rows = {
        {0.0, 0.0, 1.5, 80.0, QStringLiteral("16.03.2023"), std::monostate{}},
        {1.0, 0.0, 10.0, std::monostate{}, QStringLiteral("18.03.2023"), std::monostate{}},
    };
    EXPECT_EQ(sheet.rows, rows);
    f.grid->setFilter("SEC", {QStringLiteral("1")});
    EXPECT_EQ(f.grid->toSheet().rows.front().front(), SheetCell{5.0});
}

TEST(DataGrid, DoubleClickAndButtonsReportTheTableRow)
{
    std::vector<GridColumn> columns = lineColumns();
    // A button column has no field; its key is what buttonClicked reports.
    columns.push_back({.caption = QStringLiteral("İndir"), .kind = CellKind::Button, .key = "INDIR"});
    Fixture f(std::move(columns));
    f.clickHeader("STOKADI");
    ASSERT_EQ(f.grid->tableRowAt(1), 0u); // "FREN BALATASI" is second in name order

    std::vector<std::size_t> doubleClicked;
    std::vector<std::pair<std::size_t, std::string>> pressed;
    QObject::connect(f.grid.get(), &DataGrid::rowDoubleClicked, f.grid.get(),
                     [&](std::size_t row) { doubleClicked.push_back(row); });
    QObject::connect(f.grid.get(), &DataGrid::buttonClicked, f.grid.get(),
                     [&](std::size_t row, const std::string& key) { pressed.emplace_back(row, key); });
    // A double-click arrives as a click followed by the double-click event.
    QTest::mouseClick(f.grid->view()->viewport(), Qt::LeftButton, {}, f.cellCentre(1, "MIKTAR"));
    QTest::mouseDClick(f.grid->view()->viewport(), Qt::LeftButton, {}, f.cellCentre(1, "MIKTAR"));
    // After the name sort, shown row 1 is table row 0, and the double-click also makes MIKTAR the
    // focused column.
    EXPECT_EQ(doubleClicked, (std::vector<std::size_t>{0}));
    EXPECT_EQ(f.grid->focusedColumn(), "MIKTAR");
    QTest::mouseClick(f.grid->view()->viewport(), Qt::LeftButton, {}, f.cellCentre(0, "INDIR"));
    // Shown row 0 is amortisör, table row 4, and it is reported along with the button's key.
    EXPECT_EQ(pressed, (std::vector<std::pair<std::size_t, std::string>>{{4, "INDIR"}}));
}

TEST(DataGrid, RightClickOpensTheContextMenu)
{
    Fixture f;
    QMenu menu;
    menu.addAction(QStringLiteral("Satır Değiştir"));
    f.grid->setContextMenu(&menu);
    QWidget* viewport = f.grid->view()->viewport();
    const QPoint at = f.cellCentre(2, "STOKADI");
    // The right click focuses the row under the pointer; the context menu event is then sent
    // separately to open the menu.
    QTest::mouseClick(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(f.grid->focusedTableRow(), 2u) << "the row under the pointer is focused first";
    menu.close();
}

TEST(DataGrid, ExcelKaydetWritesWhatTheGridShows)
{
    Fixture f;
    testing::MessageRecorder messages;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    QString filter;
    {
        // Inside this scope the save dialog is answered with the path "sepet", and the filter it
        // offers is recorded in filter.
        testing::SavePathAnswer answer(dir.filePath(QStringLiteral("sepet")), &filter);
        ExcelKaydet(f.grid.get(), *f.grid);
    }
    EXPECT_EQ(filter, QStringLiteral("Excel (*.xls*)"));
    QFile written(dir.filePath(QStringLiteral("sepet.xls")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "a name without extension gets .xls";
    EXPECT_EQ(written.read(8), QByteArray::fromHex("D0CF11E0A1B11AE1")) << "a legacy workbook";

    {
        // An empty answer acts as a cancelled dialog: no second file may appear and no message is
        // shown.
        testing::SavePathAnswer cancelled(QString(), &filter);
        ExcelKaydet(f.grid.get(), *f.grid);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sepet.xls")});
    EXPECT_TRUE(messages.messages().empty());

    // Saving into a folder that does not exist returns false and gives one error message, with an
    // OK button, naming the file.
    EXPECT_FALSE(saveWorkbook(*f.grid, dir.filePath(QStringLiteral("yok/sepet.xlsx"))));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, mtError);
    EXPECT_EQ(messages.messages()[0].buttons, mbOKOnly);
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("sepet.xlsx")));
}

TEST(DataGrid, TheSaveDialogSpeaksTurkishAndOpensInTheDocumentsFolder)
{
    // A new user account: a home folder without a Documents folder yet.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // HOME points at an empty temporary folder and is put back by RestoreHome's destructor on any
    // exit from the test.
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    struct RestoreHome {
        QByteArray value;
        ~RestoreHome() { qputenv("HOME", value); }
    } restore{previousHome};
    Fixture f;
    QString folder;
    QStringList buttons;
    QTimer look;
    look.setInterval(10);
    // The dialog is modal, so ExcelKaydet blocks; a timer looks for it every 10 ms, records its
    // folder and button texts, then rejects it so the call returns.
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        look.stop();
        folder = dialog->directory().absolutePath();
        for (const QPushButton* b : dialog->findChildren<QPushButton*>())
            buttons << b->text();
        dialog->reject();
    });
    look.start();
    ExcelKaydet(f.grid.get(), *f.grid);

    // The dialog is expected to open in Documents under the new HOME, although that folder did not
    // exist beforehand.
    EXPECT_EQ(folder, QDir(home.filePath(QStringLiteral("Documents"))).absolutePath());
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Kaydet"))) << buttons.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("İptal"))) << buttons.join(QLatin1Char('|')).toStdString();
}

// The price cell of the stock list: right-aligned lines over the row's own background.
void drawPrice(QPainter& p, const QStyleOptionViewItem& option, const LocalTable& table, std::size_t row)
{
    const bool selected = option.state & QStyle::State_Selected;
    // Fills the whole cell first, highlighted when the cell is selected, so the text sits on the
    // row's own colours.
    p.fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    p.setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    // Field 4 is NETTUTAR; the second line shows it at 90 percent.
    const QString text = QStringLiteral("Liste Fiyatı: %1\nNetFiyat: %2")
                             .arg(formatDisplay(table.number(row, 4), MoneyDisplayFormat),
                                  formatDisplay(table.number(row, 4) * 0.9, MoneyDisplayFormat));
    p.drawText(option.rect.adjusted(10, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, text);
}

TEST(DataGrid, Screenshot)
{
    std::vector<GridColumn> columns = lineColumns();
    // A custom-drawn column has no field, only a key; its cells are painted by draw.
    columns.push_back({.caption = QStringLiteral("Fiyat Bilgisi"), .weight = 2, .kind = CellKind::CustomDrawn, .draw = drawPrice,
                       .key = "FiyatBilgisi"});
    columns.push_back({.caption = QStringLiteral("İndir"), .kind = CellKind::Button, .key = "INDIR"});
    Fixture f(std::move(columns));
    f.grid->resize(1000, 330);
    f.grid->setRowHeight(44);
    f.grid->setHeaderHeight(40);
    f.grid->setSummaries({{"STOKADI", SummaryKind::Count, {}}, {"MIKTAR", SummaryKind::Sum, "MIKTAR"},
                          {"NETTUTAR", SummaryKind::Sum, "NETTUTAR"}});
    QApplication::processEvents();
    // Fitted to the viewport width once pending events have settled the layout.
    f.grid->fitByWeight(f.grid->viewportWidth());
    f.grid->setFilter("DURUM", {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5")});
    f.clickHeader("NETTUTAR");
    f.grid->setFocusedTableRow(2);
    f.grid->setFocusedColumn("MIKTAR");
    testing::saveShot(f.grid->grab(), "datagrid");
    EXPECT_EQ(f.grid->footerText("STOKADI"), QStringLiteral("4"));
    EXPECT_EQ(f.grid->footerText("NETTUTAR"), QStringLiteral("3.744,75"));
}

} // namespace
} // namespace zelvan
