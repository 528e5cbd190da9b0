// The basket tab: its totals, marks, deletions and column layout, against the real server.
#include "server/admin/Admin.h"
#include "tests/client/GridPicture.h"
#include "tests/main/BasketFixture.h"
#include "ui/main/BasketColumns.h"
#include "ui/screen/GridFitting.h"
#include "ui/screen/SepetToplamlari.h"
#include "ui/widgets/DataGrid.h"
#include "workstation/NumberFormat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

namespace zelvan::testing {
namespace {

// ---- The totals of the marked lines

struct Line {
    // The line's mark as the SEC column holds it: 1 marked, 0 not. The cases below expect unmarked
    // lines to add nothing to any of the five totals.
    int sec;
    double tutar;
    double indirim;
    // The line's own VAT amount, not a rate. MixedRates gives 7,2 (8 % of 90) and 10 (20 % of 50)
    // and expects their sum, 17,20.
    double vergi;
};

// Builds a table with only the four columns the totals read, one row per line in the vector's
// order. Each row is appended, filled and posted before the next one. An empty vector gives a
// defined table with no rows.
LocalTable basketOf(const std::vector<Line>& lines)
{
    LocalTable t;
    // The columns are declared before the first append, so setFieldValue can find them by name.
    t.define({{"SEC", FieldType::Int32}, {"TUTAR", FieldType::Double}, {"INDIRIMTUTAR", FieldType::Double},
              {"VERGITUTARI", FieldType::Double}});
    for (const Line& l : lines) {
        t.append();
        t.setFieldValue("SEC", std::int64_t{l.sec});
        t.setFieldValue("TUTAR", l.tutar);
        t.setFieldValue("INDIRIMTUTAR", l.indirim);
        t.setFieldValue("VERGITUTARI", l.vergi);
        t.post();
    }
    return t;
}

// `name` labels the case twice: PrintTo prints it and the suite's name generator uses it.
struct TotalsCase {
    const char* name;
    std::vector<Line> lines;
    // Toplam, İndirim Toplam, Ara Toplam, Vergi, Genel Toplam as shown.
    std::array<const char*, 5> shown;
};
// gtest calls PrintTo to describe a parameter in failure output. Printing only the name keeps the
// line vectors out of the message.
void PrintTo(const TotalsCase& c, std::ostream* out)
{
    *out << c.name;
}

class BasketTotalsTest : public ::testing::TestWithParam<TotalsCase> {};

// Worked through TwoMarked: Toplam 100 + 50 = 150, İndirim 10, Ara Toplam 150 − 10 = 140, Vergi
// 16,2 + 9 = 25,2, Genel Toplam 140 + 25,2 = 165,2. Each value is compared as formatted text.
TEST_P(BasketTotalsTest, SumsTheMarkedLinesEachWithItsOwnVat)
{
    const TotalsCase& c = GetParam();
    const SepetToplamlari t = sepetToplamlari(basketOf(c.lines));
    // The order here must match the order of `shown` in TotalsCase. The index streamed with each
    // failure tells which of the five differed.
    const std::array<double, 5> values{t.toplam, t.indirim, t.araToplam, t.vergi, t.genelToplam};
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(formatDisplay(values[i], MoneyDisplayFormat), QString::fromUtf8(c.shown[i])) << i;
}

// The lambda turns each case's name into the test's suffix. gtest needs these names to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BasketTotalsTest,
    ::testing::Values(
        TotalsCase{"TwoMarked", {{1, 100, 10, 16.2}, {1, 50, 0, 9}}, {"150,00", "10,00", "140,00", "25,20", "165,20"}},
        TotalsCase{"SecondUnmarked", {{1, 100, 10, 16.2}, {0, 50, 0, 9}}, {"100,00", "10,00", "90,00", "16,20", "106,20"}},
        TotalsCase{"NoneMarked", {{0, 100, 10, 16.2}, {0, 50, 0, 9}}, {"0,00", "0,00", "0,00", "0,00", "0,00"}},
        // 8 % of 90,00 and 20 % of 50,00: a fixed 18 % of the sum would charge 25,20.
        TotalsCase{"MixedRates", {{1, 100, 10, 7.2}, {1, 50, 0, 10}}, {"150,00", "10,00", "140,00", "17,20", "157,20"}},
        // Rounded after every addition: three halves of a kuruş make 0,03, not 0,02.
        TotalsCase{"RoundedAsSummed", {{1, 0.005, 0, 0.005}, {1, 0.005, 0, 0.005}, {1, 0.005, 0, 0.005}},
                   {"0,03", "0,00", "0,03", "0,03", "0,06"}},
        TotalsCase{"Empty", {}, {"0,00", "0,00", "0,00", "0,00", "0,00"}}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Columns and fitting

TEST(BasketColumns, DeclareTheGridInTheAnswersOrder)
{
    const std::vector<GridColumn> columns = basketColumns();
    // Column 0 is the check box mark and the last is KALAN. Tests elsewhere and the screen read
    // columns by field name, so the count and both ends are pinned here.
    ASSERT_EQ(columns.size(), 50u);
    EXPECT_EQ(columns.front().field, "SEC");
    EXPECT_EQ(columns.front().kind, CellKind::CheckBox);
    EXPECT_EQ(columns.front().visibility, ColumnVisibility::ShownNotOffered);
    EXPECT_EQ(columns.back().field, "KALAN");
    EXPECT_EQ(columns.back().visibility, ColumnVisibility::HiddenNotOffered);
    // Sums the weights of the columns that start out visible, whether or not they are offered in
    // the chooser. The fitting shares the grid's width in units of this weight.
    int shownWeight = 0;
    for (const GridColumn& c : columns)
        if (c.visibility == ColumnVisibility::Shown || c.visibility == ColumnVisibility::ShownNotOffered)
            shownWeight += c.weight;
    EXPECT_EQ(shownWeight, 21);
}

// First case: only two of the columns the screen reads are present. Second case: more columns, but
// SEC is declared as a String. A throw is expected both times.
TEST(BasketColumns, RefuseAnAnswerWithoutTheColumnsTheScreenReads)
{
    LocalTable answer;
    answer.define({{"SEC", FieldType::Int32}, {"SIRANO", FieldType::Int32}});
    EXPECT_THROW(checkBasketAnswer(answer), std::runtime_error);
    answer.define({{"SEC", FieldType::String}, {"SIRANO", FieldType::Int32}, {"STOKNO", FieldType::Int32},
                   {"BARKOD", FieldType::String}, {"STOKADI", FieldType::String}, {"MIKTAR", FieldType::Double},
                   {"TUTAR", FieldType::Double}, {"INDIRIMTUTAR", FieldType::Double}, {"NETTUTAR", FieldType::Double}});
    EXPECT_THROW(checkBasketAnswer(answer), std::runtime_error);
}

// A weighs 3 and the 37 C columns weigh 1 each, so the visible weight is 40. Hidden H is left out;
// had it counted, the unit would be 2000 ÷ 43, not a whole 50. A gets 3 × 50 = 150. The test names
// put 2080 as a wide screen and 1024 as a narrow one.
TEST(GridFitting, SharesTheWidthByWeightOnWideScreens)
{
    // Visible columns weighing 40 in a grid 2030 pixels wide: the unit is (2030 − 30) ÷ 40 = 50.
    std::vector<GridColumn> columns;
    columns.push_back({"A", QStringLiteral("A"), 3});
    for (int i = 0; i < 37; ++i)
        columns.push_back({"C" + std::to_string(i), QStringLiteral("C"), 1});
    columns.push_back({"H", QStringLiteral("H"), 3, ColumnVisibility::Hidden});
    DataGrid grid(columns);
    grid.resize(2030, 300);
    SutunlariOranla(grid, 2080);
    EXPECT_EQ(grid.columnWidth("A"), 150);
    EXPECT_EQ(grid.columnWidth("C0"), 50);
}

// Twenty columns of weight 1 in a 1230 grid give a 60 pixel unit. K's caption needs "Kampanyalı"
// plus 14 pixels for what sits beside it. T is right-aligned and holds a twelve-character amount.
// Both must grow past that share.
TEST(GridFitting, ANarrowShareNeverCutsACaptionInsideAWordOrAnAmount)
{
    // The unit is (1230 − 30) ÷ 20 = 60 pixels: too narrow for "Kampanyalı" beside its button, or for
    // 1.234.567,89.
    std::vector<GridColumn> columns;
    columns.push_back({"K", QStringLiteral("Kampanyalı Fiyat"), 1});
    columns.push_back({"T", QStringLiteral("T"), 1, ColumnVisibility::Shown, CellKind::Text, Qt::AlignRight | Qt::AlignVCenter});
    for (int i = 0; i < 18; ++i)
        columns.push_back({"C" + std::to_string(i), QString(), 1});
    // Only T gets content, so K's width has to come from its caption alone.
    LocalTable table;
    table.define({{"K", FieldType::String}, {"T", FieldType::String}});
    table.append();
    table.setFieldValue("T", std::string("1.234.567,89"));
    table.post();
    DataGrid grid(columns);
    grid.setTable(&table);
    grid.resize(1230, 300);
    SutunlariOranla(grid, 1280);
    const QFontMetrics metrics(grid.font());
    EXPECT_GT(grid.columnWidth("K"), metrics.horizontalAdvance(QStringLiteral("Kampanyalı")) + 14);
    EXPECT_GT(grid.columnWidth("T"), metrics.horizontalAdvance(QStringLiteral("1.234.567,89")));
    // The others give up what those two need, as far as they have room, and the grid still fits.
    EXPECT_LT(grid.columnWidth("C0"), 60);
    int total = 0;
    for (const GridColumn& c : columns)
        total += grid.columnWidth(c.field);
    // 1230 − 30 = 1200 is the room the unit was computed from. Growing K and T must not push the
    // sum past it.
    EXPECT_LE(total, 1200);
}

// By weight, KISA would be three times as wide as UZUN. At 1024 the content decides instead, so
// the long part name has to win.
TEST(GridFitting, FitsColumnsToTheirContentOnNarrowScreens)
{
    LocalTable table;
    table.define({{"KISA", FieldType::String}, {"UZUN", FieldType::String}});
    table.append();
    table.setFieldValue("KISA", std::string("x"));
    table.setFieldValue("UZUN", std::string("ÖN FREN BALATASI DOBLO 1.3 MULTIJET ARKA TAKIM"));
    table.post();
    DataGrid grid({{"KISA", QStringLiteral("K"), 3}, {"UZUN", QStringLiteral("U"), 1}});
    grid.setTable(&table);
    grid.resize(1230, 300);
    SutunlariOranla(grid, 1024);
    EXPECT_GT(grid.columnWidth("UZUN"), grid.columnWidth("KISA"));
}

// ---- The tab against the server

class BasketTest : public BasketFixture {
protected:
    void SetUp() override
    {
        BasketFixture::SetUp();
        // Every test of this suite starts with the three delivery types and the cargo lists
        // written, so the order form's lists are filled.
        writeDispatch();
    }
    // Label order: aratoplaml, indiriml, nettutarl, vergil, geneltoplaml. In the loaded tests,
    // aratoplaml shows the sum before discount (150,00) and nettutarl the sum after it (140,00).
    static QStringList totals(TForm1& form)
    {
        BasketScreen& b = basket(form);
        return {b.aratoplaml->text(), b.indiriml->text(), b.nettutarl->text(), b.vergil->text(),
                b.geneltoplaml->text()};
    }
};

// The window is opened without switching to the basket tab, so nothing has been computed yet.
// nettutarl's design caption is "İndirim Toplam:" as well, and the test expects it as it stands.
TEST_F(BasketTest, ValuesShowTheirDesignCaptionsUntilTheFirstComputation)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    EXPECT_EQ(totals(*form), (QStringList{QStringLiteral("Aratoplam:"), QStringLiteral("İndirim Toplam:"),
                                          QStringLiteral("İndirim Toplam:"), QStringLiteral("Vergi:"),
                                          QStringLiteral("Genel Toplam:")}));
    EXPECT_EQ(form->sepet.columnCount(), 0u); // closed until the first load
}

// Both lines are marked, so the totals equal the TwoMarked case. The brake pad is 100 less 10 with
// 16,20 VAT (18 % of 90). The filter is 50 with 9,00 VAT. The tab's caption carries the row count.
// The MIKTAR footer is 1 + 1.
TEST_F(BasketTest, ShowingTheTabLoadsTheBasketItsTotalsAndTheOrderLists)
{
    writeBasket(true, true);
    std::unique_ptr<TForm1> form = openBasket();

    EXPECT_EQ(form->sepet.rowCount(), 2u);
    EXPECT_EQ(form->caption(form->ssepet), QStringLiteral("2=Sepet"));
    EXPECT_EQ(totals(*form), (QStringList{QStringLiteral("150,00"), QStringLiteral("10,00"), QStringLiteral("140,00"),
                                          QStringLiteral("25,20"), QStringLiteral("165,20")}));
    DataGrid& grid = *basket(*form).cxGrid2;
    EXPECT_EQ(grid.shownRowCount(), 2u);
    EXPECT_EQ(grid.footerText("MIKTAR"), QStringLiteral("2,00"));
    EXPECT_EQ(grid.footerText("NETTUTAR"), QStringLiteral("140,00"));
    EXPECT_TRUE(grid.footerText("VERILISTARIHI").contains(QLatin1Char('2')));

    OrderForm& o = order(*form);
    ASSERT_EQ(o.teslimbox->count(), 3);
    // Index 1 is the second delivery type, preselected as the most used one. No cargo type is
    // preselected (−1).
    EXPECT_EQ(o.teslimbox->itemIndex(), 1);
    EXPECT_EQ(o.teslimbox->itemText(1), QStringLiteral("Kargo ile Gönderilsin"));
    ASSERT_EQ(o.boxkargo->count(), 2);
    EXPECT_EQ(o.boxkargo->itemIndex(), -1);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(BasketTest, ASingleDeliveryTypeIsSelected)
{
    // Only the first type (sira 0) stays active. With one entry left, the form is expected to
    // select it by itself.
    write([](server::sqlite::Database& db) { server::sqlite::Statement(db, "UPDATE teslim_tipi SET aktif = 0 WHERE sira > 0").run(); });
    std::unique_ptr<TForm1> form = openBasket();
    ASSERT_EQ(order(*form).teslimbox->count(), 1);
    EXPECT_EQ(order(*form).teslimbox->itemIndex(), 0);
}

TEST_F(BasketTest, AClickOrADoubleClickOnTheMarkTogglesItOnceHereAndOnTheServer)
{
    const std::vector<std::int32_t> lines = writeBasket(true, true);
    std::unique_ptr<TForm1> form = openBasket();
    DataGrid& grid = *basket(*form).cxGrid2;
    QTableView* view = grid.view();
    const QModelIndex cell = view->model()->index(1, grid.columnIndex("SEC"));
    // Makes sure the shown row 1 is the filter's line, so the click below toggles the filter and
    // not the brake pad.
    ASSERT_EQ(grid.tableRowAt(1), rowOf(*form, lines[1]));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());

    // The click unmarks the filter. The totals then match the SecondUnmarked case, while the
    // footer still adds both lines.
    EXPECT_EQ(serverMarks(), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(totals(*form), (QStringList{QStringLiteral("100,00"), QStringLiteral("10,00"), QStringLiteral("90,00"),
                                          QStringLiteral("16,20"), QStringLiteral("106,20")}));
    // The footer still counts every line.
    EXPECT_EQ(grid.footerText("NETTUTAR"), QStringLiteral("140,00"));

    // A double-click, as the window receives it: a click, then the double-click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    // The filter started this step at 0 and ends at 1. The click and the double-click together
    // must toggle it only once.
    EXPECT_EQ(serverMarks(), (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(basket(*form).geneltoplaml->text(), QStringLiteral("165,20"));

    // "Satır Değiştir" on the mark column toggles it as well.
    grid.setFocusedTableRow(rowOf(*form, lines[1]));
    grid.setFocusedColumn("SEC");
    // With the focus on the SEC column, "Satır Değiştir" toggles the mark back to {1, 0} and shows
    // no message.
    basket(*form).Deitir1Click();
    EXPECT_EQ(serverMarks(), (std::vector<std::int32_t>{1, 0}));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(BasketTest, MarkingAllAndNoneIsStoredLineByLine)
{
    writeBasket(false, true);
    std::unique_ptr<TForm1> form = openBasket();
    // Text is typed into the search box first, so the test can check that marking all leaves that
    // text selected.
    form->araedit->setText(QStringLiteral("FREN"));
    basket(*form).Button4->click();
    EXPECT_EQ(serverMarks(), (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(basket(*form).geneltoplaml->text(), QStringLiteral("165,20"));
    // Ready for the next search.
    EXPECT_EQ(form->araedit->selectedText(), QStringLiteral("FREN"));

    // Unmarking all zeroes the five totals, while the MIKTAR footer still counts both lines.
    basket(*form).Button5->click();
    EXPECT_EQ(serverMarks(), (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(totals(*form), QStringList(5, QStringLiteral("0,00")));
    EXPECT_EQ(basket(*form).cxGrid2->footerText("MIKTAR"), QStringLiteral("2,00"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(BasketTest, WithTheServerGoneMarkingAllWarnsOncePerLineAndKeepsTheLocalMarks)
{
    writeBasket(false, false);
    std::unique_ptr<TForm1> form = openBasket();
    stopServer();
    // Messages from stopping the server are dropped, so only those from marking are counted.
    messages.clear();
    basket(*form).Button4Click();
    EXPECT_EQ(messages.texts(), std::vector<QString>(2, QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")));
    // 165,20 shows both lines counted as marked here, although the server could not store either
    // mark.
    EXPECT_EQ(basket(*form).geneltoplaml->text(), QStringLiteral("165,20"));

    // A failed reload keeps the lines and the caption.
    messages.clear();
    // The failed reload keeps the two rows and the "2=Sepet" caption, and warns exactly once.
    basket(*form).SepetGetir();
    EXPECT_EQ(form->sepet.rowCount(), 2u);
    EXPECT_EQ(form->caption(form->ssepet), QStringLiteral("2=Sepet"));
    EXPECT_EQ(messages.texts().size(), 1u);
}

TEST_F(BasketTest, DeletingALineAsksAndOnlyYesDeletes)
{
    const std::vector<std::int32_t> lines = writeBasket(true, true);
    std::unique_ptr<TForm1> form = openBasket();
    DataGrid& grid = *basket(*form).cxGrid2;

    // "Hayır" and the close box (mrCancel) are each tried on the brake pad's line. The server's
    // lines must stay as they were after both.
    for (int refusal : {int{mrNo}, int{mrCancel}}) {
        grid.setFocusedTableRow(rowOf(*form, lines[0]));
        messages.answer(refusal);
        basket(*form).SatrSil1->trigger();
        EXPECT_EQ(serverLines(), lines);
    }
    const std::vector<ShownMessage> asked = messages.messages();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Satırı silmek istiyor musunuz "));
    EXPECT_EQ(asked[0].kind, mtConfirmation);
    EXPECT_EQ(asked[0].buttons, mbYesNo);
    // The question's default button is "Hayır", so a stray Enter keeps the line.
    EXPECT_EQ(asked[0].first, mbNo);

    messages.clear();
    grid.setFocusedTableRow(rowOf(*form, lines[0]));
    messages.answer(mrYes);
    // After "Evet", only the filter remains: 50,00 plus 18 % VAT of 9,00 gives 59,00.
    basket(*form).SatrSil1Click();
    EXPECT_EQ(serverLines(), (std::vector<std::int32_t>{lines[1]}));
    EXPECT_EQ(form->caption(form->ssepet), QStringLiteral("1=Sepet"));
    EXPECT_EQ(basket(*form).geneltoplaml->text(), QStringLiteral("59,00"));
    const std::vector<ShownMessage> shown = messages.messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, QStringLiteral("Satır silindi !"));
    EXPECT_EQ(shown[1].kind, mtInformation);

    std::string note;
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement s(db, "SELECT notu FROM sepet_silinen");
        ASSERT_TRUE(s.step());
        note = s.text(0);
    });
    // The deletion is logged in sepet_silinen with a note made of the line's barcode, a dash and
    // the item name.
    EXPECT_EQ(note, "ZLV-100001-ÖN FREN BALATASI DOBLO 1.3 MULTIJET");
}

TEST_F(BasketTest, DeletingWithNoLineFocusedDoesNothing)
{
    // No basket is written, so the grid has no focused line. None of the three actions may ask or
    // report anything.
    std::unique_ptr<TForm1> form = openBasket();
    basket(*form).SatrSil1Click();
    basket(*form).Deitir1Click();
    basket(*form).HepsiniSil1Click(); // an empty basket asks nothing
    EXPECT_TRUE(messages.messages().empty());
}

// Emptying the basket: only "Evet" empties it; "Hayır" and the question's close box keep it.
struct EmptyCase {
    const char* name;
    int answer;
    bool emptied;
};
void PrintTo(const EmptyCase& c, std::ostream* out)
{
    *out << c.name;
}

class EmptyBasketTest : public BasketTest, public ::testing::WithParamInterface<EmptyCase> {};

// The question is expected in every case. Only mrYes leads to the second message and an empty
// basket, here and on the server. Otherwise exactly one message is shown and both rows stay.
TEST_P(EmptyBasketTest, EmptiesOnlyOnYes)
{
    const EmptyCase& c = GetParam();
    const std::vector<std::int32_t> lines = writeBasket(true, false);
    std::unique_ptr<TForm1> form = openBasket();
    messages.answer(c.answer);
    basket(*form).HepsiniSil1->trigger();

    const std::vector<ShownMessage> shown = messages.messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text, QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "));
    EXPECT_EQ(shown[0].kind, mtConfirmation);
    EXPECT_EQ(shown[0].buttons, mbYesNo);
    EXPECT_EQ(shown[0].first, mbNo);
    if (c.emptied) {
        EXPECT_TRUE(serverLines().empty());
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].text, QStringLiteral("Sepet Silindi !"));
        EXPECT_EQ(shown[1].kind, mtInformation);
        EXPECT_EQ(form->caption(form->ssepet), QStringLiteral("0=Sepet"));
        EXPECT_EQ(basket(*form).geneltoplaml->text(), QStringLiteral("0,00"));
    } else {
        EXPECT_EQ(serverLines(), lines);
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_EQ(form->sepet.rowCount(), 2u);
    }
}

// mrCancel stands for closing the question by its close box.
INSTANTIATE_TEST_SUITE_P(Answers, EmptyBasketTest,
                         ::testing::Values(EmptyCase{"Evet", mrYes, true}, EmptyCase{"Hayir", mrNo, false},
                                           EmptyCase{"CloseBox", mrCancel, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// What each user type sees of the basket's columns.
struct ColumnCase {
    const char* user;
    bool kalan;
    bool durum;
};
void PrintTo(const ColumnCase& c, std::ostream* out)
{
    *out << c.user;
}

class BasketColumnsByTypeTest : public BasketTest, public ::testing::WithParamInterface<ColumnCase> {};

// The window is opened without switching to the basket tab, so column visibility and chooser
// offers have to be set from the user type at opening. For KALAN, visible and offered go together.
TEST_P(BasketColumnsByTypeTest, ShowsAndOffersTheColumnsOfTheType)
{
    const ColumnCase& c = GetParam();
    std::unique_ptr<TForm1> form = open(c.user);
    const DataGrid& grid = *basket(*form).cxGrid2;
    EXPECT_EQ(grid.columnVisible("KALAN"), c.kalan);
    EXPECT_EQ(grid.columnOffered("KALAN"), c.kalan);
    EXPECT_EQ(grid.chooserCaptions().contains(QStringLiteral("Kalan")), c.kalan);
    EXPECT_EQ(grid.columnVisible("DURUM"), c.durum);
    EXPECT_EQ(grid.chooserCaptions().contains(QStringLiteral("Durum")), c.durum);
}

// BAYI sees DURUM but not KALAN. TEMSILCI and MUDUR see both. PERSONEL sees neither.
INSTANTIATE_TEST_SUITE_P(Types, BasketColumnsByTypeTest,
                         ::testing::Values(ColumnCase{"BAYI", false, true}, ColumnCase{"TEMSILCI", true, true},
                                           ColumnCase{"MUDUR", true, true}, ColumnCase{"PERSONEL", false, false}),
                         [](const auto& p) { return std::string(p.param.user); });

TEST_F(BasketTest, Screenshot)
{
    // The brake pad is marked and the filter is not. The shock absorber is added twice over,
    // making three lines.
    const std::vector<std::int32_t> lines = writeBasket(true, false);
    {
        Session s = as("BAYI");
        EXPECT_EQ(s->SepetEkle(forAccount(ids.a1), ids.a1, static_cast<std::int32_t>(ids.amortisor), "", "", 2, 18, 0, 0, 0, 0), 1);
    }
    std::unique_ptr<TForm1> form = openBasket(1400);
    OrderForm& o = order(*form);
    // Picks the first cargo type and list place 1, Aras Kargo; place 0 is blank. Its two-line
    // warning fills uyarikargo for the picture.
    chooseCargo(*form, 0, 1);
    o.aciklamagir->setPlainText(QStringLiteral("Öğleden önce teslim rica ederiz."));
    basket(*form).cxGrid2->setFocusedTableRow(rowOf(*form, lines[1]));
    // Pending events are handled first, so the layout is settled before the columns are fitted and
    // the window is grabbed.
    QApplication::processEvents();
    // As on a wide screen: the columns share the grid's width by weight.
    SutunlariOranla(*basket(*form).cxGrid2, 1920);
    const QPixmap shot = form->grab();
    saveShot(shot, "basket");

    // The grid, its buttons, the totals and the order form whole in the window; every line in sight
    // with the icon of its stock state, and only the focused line in the selection colour.
    const QImage picture = shot.toImage();
    const BasketScreen& b = basket(*form);
    for (const QWidget* part : std::initializer_list<const QWidget*>{
             b.cxGrid2, b.Button4, b.Button5, b.Button2, b.aratoplaml, b.indiriml, b.nettutarl, b.vergil, b.geneltoplaml,
             o.teslimbox, o.boxkargo, o.kargocombo, o.uyarikargo, o.aciklamagir, o.Button1})
        expectShownWhole(*form, picture, *part);
    const DataGrid& grid = *b.cxGrid2;
    ASSERT_EQ(rowsInSight(grid).size(), 3u);
    expectStateIconsShown(*form, picture, grid, form->sepet, "DURUM");
    const QTableView& view = *grid.view();
    // The highlight colour is taken from the palette group that matches whether the window is
    // active, since the view paints the selection in that group.
    const QColor selection =
        view.palette().color(view.isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    for (const std::size_t shown : rowsInSight(grid)) {
        const QRect row = rowIn(*form, grid, shown);
        const bool focused = grid.tableRowAt(shown) == rowOf(*form, lines[1]);
        // A row counts as selected when more than half its pixels are near the highlight colour.
        // Only the filter's focused row may pass.
        EXPECT_EQ(pixelsNear(picture, row, selection) > row.width() * row.height() / 2, focused) << "shown row " << shown;
    }
}

// Shop PCs and laptops: at 1024×768 and 1366×768 the window fits the screen, at least eight lines are in
// sight, and the totals are shown whole with every amount readable; the order form below may scroll.
class SmallScreenTest : public BasketFixture, public ::testing::WithParamInterface<QSize> {};

// Ten items, each at 99 pieces and all marked, give totals of up to 16 characters. The labels must
// fit such amounts at these sizes.
TEST_P(SmallScreenTest, TheBasketShowsEightLinesAndItsTotalsWhole)
{
    writeDispatch();
    std::vector<std::int64_t> items;
    write([&](server::sqlite::Database& db) {
        // The window opens with a row in kayan_yazi present, as well as the full basket.
        db.exec("INSERT INTO kayan_yazi (metin, sira, baslangic) VALUES ('Yeni kampanya ürünleri', 1, '2020-01-01')");
        for (int i = 0; i < 10; ++i) {
            server::admin::ItemInput item;
            item.barkod = "ZLV-20000" + std::to_string(i);
            item.adi = "ÖN AMORTİSÖR TAKIMI ŞANZIMAN DİŞLİSİ " + std::to_string(i);
            item.listPrice = 123456789;
            items.push_back(server::admin::writeItem(db, item));
        }
    });
    Session s = as("BAYI");
    for (std::int64_t item : items)
        ASSERT_EQ(s->SepetEkle(forAccount(ids.a1), ids.a1, static_cast<std::int32_t>(item), "", "", 99, 18, 0, 0, 0, 0), 1);
    for (std::int32_t line : serverLines())
        s->SepetSecimGuncelle(line, 1);

    const QSize screen = GetParam();
    std::unique_ptr<TForm1> form = openBasket(screen.width());
    form->resize(screen);
    QApplication::processEvents();
    // If the window's minimum size is larger than the screen, resize cannot shrink it. This check
    // reports that case.
    EXPECT_EQ(form->size(), screen) << "the window cannot be made that small";
    const QPixmap shot = form->grab();
    saveShot(shot, ("basket-" + std::to_string(screen.width()) + "x" + std::to_string(screen.height())).c_str());

    const QImage picture = shot.toImage();
    const BasketScreen& b = basket(*form);
    EXPECT_GE(rowsInSight(*b.cxGrid2).size(), 8u);
    for (const QLabel* amount : {b.aratoplaml, b.indiriml, b.nettutarl, b.vergil, b.geneltoplaml}) {
        expectShownWhole(*form, picture, *amount);
        // A label narrower than its size hint would cut its amount, even if the label itself lies
        // whole in the window.
        EXPECT_GE(amount->width(), amount->sizeHint().width()) << amount->text().toStdString();
    }
    EXPECT_EQ(b.geneltoplaml->text(), QStringLiteral("1.297.999.989,00"));
}

// Names each case by its size, such as 1024x768.
INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenTest, ::testing::Values(QSize(1024, 768), QSize(1366, 768)),
                         [](const auto& p) { return std::to_string(p.param.width()) + "x" + std::to_string(p.param.height()); });

} // namespace
} // namespace zelvan::testing
