// The stock search, the stock list and the item entry dialog on the offscreen platform, logged in
// through the real login window, against the real server.
#include "server/admin/Admin.h"
#include "server/core/Clock.h"
#include "server/demo/DemoPictures.h"
#include "tests/client/GridPicture.h"
#include "tests/client/Shots.h"
#include "tests/main/InDialog.h"
#include "tests/main/MainWindowFixture.h"
#include "tests/main/PausingRelay.h"
#include "ui/widgets/AmountEdit.h"
#include "ui/main/ItemEntry.h"
#include "ui/main/PriceCell.h"
#include "ui/main/StockGrid.h"
#include "ui/main/StockScreen.h"
#include "ui/main/TForm1.h"
#include "ui/main/Tstokayarinti.h"
#include "ui/widgets/DataGrid.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <optional>
#include <random>

namespace zelvan::testing {
namespace {

// The text expected when the server cannot be reached.
const QString ConnectionFailed = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// Encodes the image as JPEG into memory through a QBuffer, at the given quality from 0 to 100. It
// returns the bytes as a string so they can be stored as a blob.
std::string jpegOf(const QImage& image, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes.toStdString();
}

// Types text key by key, as a keyboard does; QTest::keyClicks knows ASCII characters only.
void typeText(QWidget* widget, const QString& text)
{
    // The key code comes from the upper-case code point, and the event text is the character as
    // typed. For example, 'ç' is sent with the key of 'Ç' and the text "ç", so the widget's own
    // folding is what gets tested.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

double cell(const LocalTable& table, std::size_t row, std::string_view column)
{
    const int col = table.columnIndex(column);
    EXPECT_GE(col, 0) << column;
    // A missing column fails the test and yields 0.0, so the caller can go on without reading out
    // of range.
    return col < 0 ? 0.0 : table.number(row, static_cast<std::size_t>(col));
}

class StockTest : public MainWindowFixture {
protected:
    static StockScreen& screen(TForm1& form) { return *form.stockScreen; }
    static DataGrid& grid(TForm1& form) { return *form.stockScreen->cxGrid1; }

    // Types the text into the search box, presses Enter and waits for the search to end.
    static void search(TForm1& form, const QString& text)
    {
        // Cleared first so the typed text replaces the previous search and is not added to it.
        form.araedit->clear();
        typeText(form.araedit, text);
        QTest::keyClick(form.araedit, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !screen(form).searching(); }));
    }
    static void resizeTo(TForm1& form, int width)
    {
        // The height stays at 900. The test waits until the new width reads back, then handles
        // events once more so the grid can lay itself out for that width.
        form.resize(width, 900);
        ASSERT_TRUE(waitUntil([&] { return form.width() == width; }));
        QCoreApplication::processEvents();
    }
    // Maps each shown grid row to its table row through `tableRowAt`, because the order the grid
    // shows need not be the table's order. A missing part fails the test and returns row 0.
    static std::size_t shownRow(TForm1& form, std::string_view barkod)
    {
        const LocalTable& stok = form.stok;
        const auto col = static_cast<std::size_t>(stok.columnIndex("BARKOD"));
        for (std::size_t shown = 0; shown < grid(form).shownRowCount(); ++shown)
            if (stok.text(grid(form).tableRowAt(shown), col) == barkod)
                return shown;
        ADD_FAILURE() << "no row " << barkod;
        return 0;
    }
    // A double-click on the row of the part, as the user does it.
    static void doubleClick(TForm1& form, std::string_view barkod)
    {
        QTableView* view = grid(form).view();
        const int shown = static_cast<int>(shownRow(form, barkod));
        // After scrolling to the top, `rowViewportPosition` measures the row from the first row.
        view->scrollToTop();
        // Aims a third of the way across the viewport, halfway down the row. For example, a 900 px
        // viewport and a row at 60 with height 30 give the point (300, 75).
        const QPoint at(view->viewport()->width() / 3, view->rowViewportPosition(shown) + view->rowHeight(shown) / 2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        // A single click first selects the row; the double-click then acts on it.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    // Runs `act` on the item entry dialog that `open` brings up, inside its modal loop; false when
    // none came up.
    static bool inDialog(TForm1& form, const std::function<void()>& open,
                         const std::function<void(Tstokayarinti&)>& act)
    {
        return testing::inDialog<Tstokayarinti>(form, open, act);
    }
    // The same for the dialog a double-click on the part's row opens.
    static bool inDialogOf(TForm1& form, std::string_view barkod, const std::function<void(Tstokayarinti&)>& act)
    {
        return inDialog(form, [&] { doubleClick(form, barkod); }, act);
    }
    // The basket of an account as the server holds it.
    LocalTable basketOf(std::int32_t account)
    {
        // Reads through a separate session of user "MUDUR", so the result is the server's stored
        // basket, not the form's copy.
        Session s = as("MUDUR");
        LocalTable lines;
        lines.copyFrom(s->SepetVer(account));
        return lines;
    }
    void putIntoBasket(const std::string& user, std::int32_t account, std::int64_t item, double quantity, double price,
                       double rate)
    {
        Session s = as(user);
        // The add must return 1. The item id is narrowed to 32 bits for the call.
        ASSERT_EQ(s->SepetEkle(forAccount(account), account, static_cast<std::int32_t>(item), "", "", quantity, 18,
                               price, rate, 0, 0),
                  1);
    }
    // Stores the picture of an item and marks the item as having one.
    static void storePicture(server::sqlite::Database& db, std::int64_t item, const std::string& jpeg,
                             const std::string& sha256)
    {
        // The picture row stores the bytes, their size and their hash. The second statement marks
        // the item as having a picture; both are needed for the item to count as having one.
        server::sqlite::Statement(db, "INSERT INTO stok_resim (stok_id, jpeg, boyut, sha256) VALUES (?1, ?2, ?3, ?4)")
            .bind(1, item)
            .bindBlob(2, jpeg)
            .bind(3, static_cast<std::int64_t>(jpeg.size()))
            .bindBlob(4, sha256)
            .run();
        server::sqlite::Statement(db, "UPDATE stok SET resim_var = 1 WHERE id = ?1").bind(1, item).run();
    }
    void givePicture(std::int64_t item, const std::string& jpeg)
    {
        write([&](server::sqlite::Database& db) { storePicture(db, item, jpeg, server::demo::sha256(jpeg)); });
    }
    // Items ZLV-200001 on, of several brands, states and prices; every third with a picture, every
    // fifth on a campaign.
    void seedCatalogue(int count)
    {
        // The name, brand and maker lists line up by index. `k` picks the name and brand, and `m`
        // moves the model on by one for each group of five.
        static constexpr std::array<const char*, 5> Names{"ÖN FREN DİSKİ", "YAĞ FİLTRESİ", "ROTİL SOL", "TRİGER SETİ",
                                                          "AMORTİSÖR ARKA"};
        static constexpr std::array<const char*, 5> Brands{"TORKAN", "BOZOK FİLTRE", "ÇINAR AMORTİSÖR", "ANKA", "DELTA"};
        static constexpr std::array<const char*, 5> Models{"DOBLO 2010-2015", "CLIO IV 1.5 DCI", "EGEA SEDAN 2016-2023",
                                                           "FOCUS III 1.6 TDCI", "COROLLA 2013-2018"};
        static constexpr std::array<const char*, 5> Makers{"FIAT", "RENAULT", "FIAT", "FORD", "TOYOTA"};
        const server::demo::ItemPictures pictures;
        write([&](server::sqlite::Database& db) {
            const std::string today = server::localToday();
            for (int i = 0; i < count; ++i) {
                const auto k = static_cast<std::size_t>(i % 5);
                // For example, i=0 gives k=0, m=0; i=5 gives k=0, m=1; i=7 gives k=2, m=(2+1)%5=3.
                const auto m = (k + static_cast<std::size_t>(i / 5)) % 5;
                server::admin::ItemInput item;
                // Zero-padded to five digits: i=0 gives "ZLV-200001" and i=24 gives "ZLV-200025".
                item.barkod = "ZLV-2" + QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')).toStdString();
                item.adi = std::string(Names[k]) + " " + Models[m];
                item.marka = Brands[k];
                item.model = Models[m];
                item.ozelkod = Makers[m];
                item.finishKod = "FK" + std::to_string(7000 + i * 37);
                item.oemNo = std::to_string(51000 + i * 113) + "-A";
                item.oems = {std::to_string(770000 + i * 7), std::to_string(90100 + i), std::to_string(3300 + i * 3)};
                // For example, i=0 lists at 2500 and i=1 at 4233.
                item.listPrice = 2500 + i * 1733;
                // Every fourth item (i=0, 4, 8…) has none on hand, every eighth has 3 on the way,
                // and every sixth is new as of today.
                item.onHand = i % 4 == 0 ? 0 : 10;
                item.onTheWay = i % 8 == 0 ? 3 : 0;
                item.newSince = i % 6 == 0 ? today : "";
                const std::int64_t id = server::admin::writeItem(db, item);
                // Items i=1, 6, 11… get a campaign at eight tenths of the list price. Its dates
                // run from the day before today to nine days after, so the campaign holds on the
                // day the test runs.
                if (i % 5 == 1)
                    server::sqlite::Statement(db, "INSERT INTO kampanya (stok_id, fiyat_kr, baslangic, bitis) "
                                                  "VALUES (?1, ?2, date(?3, '-1 days'), date(?3, '+9 days'))")
                        .bindAll(id, item.listPrice * 8 / 10, today)
                        .run();
                // Items i=0, 3, 6… get a demo picture, its shape chosen by i modulo ShapeCount and
                // its variant by k modulo 4.
                if (i % 3 == 0) {
                    const auto& p = pictures.of(static_cast<server::demo::Shape>(i % server::demo::ShapeCount), k % 4);
                    storePicture(db, id, p.bytes, p.sha256);
                }
            }
        });
    }
};

// --- The search box and the search -----------------------------------------------------------------

TEST_F(StockTest, TypedTurkishLettersEnterAsLatinCapitals)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    const std::array<std::pair<QString, QString>, 3> cases{{
        {QStringLiteral("çşğüöı"), QStringLiteral("CSGUOI")},
        {QStringLiteral("ÇŞĞÜÖİ"), QStringLiteral("CSGUOI")},
        {QStringLiteral("fren i-10"), QStringLiteral("FREN I-10")},
    }};
    // Each case is typed into an emptied box. Both cases of the dotted and dotless letters come
    // out as the same capitals.
    for (const auto& [typed, shown] : cases) {
        form->araedit->clear();
        typeText(form->araedit, typed);
        EXPECT_EQ(form->araedit->text(), shown);
    }
}

TEST_F(StockTest, FewerThanThreeLettersWarnWithoutSearchingButShowTheList)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    // The page is first set away from the stock list, so the switch to it is seen on each try. "
    // ab  " still counts as two letters.
    for (const QString& text : {QStringLiteral("ab"), QStringLiteral("  ab  ")}) {
        form->sPageControl1->setCurrentWidget(form->sonceki);
        form->araedit->setText(text);
        QTest::keyClick(form->araedit, Qt::Key_Return);
        EXPECT_FALSE(screen(*form).searching());
        EXPECT_EQ(form->sPageControl1->currentWidget(), form->sstoklistesi);
    }
    const auto shown = messages.messages();
    ASSERT_EQ(shown.size(), 2u);
    for (const ShownMessage& m : shown) {
        EXPECT_EQ(m.text, QStringLiteral("Lütfen en az 3 harf giriniz !"));
        EXPECT_EQ(m.kind, mtWarning);
        EXPECT_EQ(m.buttons, mbOKOnly);
    }
    // No search ran: the stock table never got its columns, and the caption carries no count.
    EXPECT_EQ(form->stok.columnCount(), 0u);
    EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("Stok Listesi"));
}

// A representative chooses another customer while a search runs: the rows, priced for the customer
// chosen before, do not come back into the list.
TEST_F(StockTest, ASearchForTheCustomerChosenBeforeIsDropped)
{
    // The relay holds each "StokAraPelto" call for 400 ms, so the search is still running when the
    // customer changes. Only calls made after the port is switched go through the relay.
    std::unique_ptr<TForm1> form = open("TEMSILCI");
    PausingRelay relay(port);
    form->bagc.setParam("Port", std::to_string(relay.port()));
    FaultRelay::Fault slow;
    slow.kind = FaultRelay::Kind::Delay;
    slow.operation = "StokAraPelto";
    slow.delay = std::chrono::milliseconds(400);
    relay.inject(slow);
    form->araedit->setText(QStringLiteral("ZLV"));
    form->stockScreen->SpeedButton2Click();
    ASSERT_TRUE(form->stockScreen->searching());
    form->sbilgi.setCARINO(static_cast<std::int32_t>(ids.a2));
    // The customer is changed while the search is still waiting at the relay.
    form->stockScreen->emptyForAnotherCustomer();
    ASSERT_TRUE(waitUntil([&] { return !form->stockScreen->searching(); }));
    // Shows the search really passed through the relay and was not answered before the change.
    EXPECT_GT(relay.hits(), 0);
    EXPECT_EQ(form->stok.rowCount(), 0u);
    EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("0=Stok Listesi"));
    EXPECT_TRUE(form->araedit->isEnabled());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StockTest, ThreeLettersAndBlanksAreSentWithTheBlanks)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    PausingRelay relay(port);
    form->bagc.setParam("Port", std::to_string(relay.port()));
    search(*form, QStringLiteral("fre   "));
    // The trailing blanks are expected, upper-cased, in the bytes the client sent.
    EXPECT_NE(relay.clientBytes().find(R"("value":"FRE   ")"), std::string::npos);
    EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("1=Stok Listesi"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StockTest, ASearchFillsTheListAndCountsItsRowsOnTheTab)
{
    seedCatalogue(25);
    std::unique_ptr<TForm1> form = open("BAYI");
    // Starts on the basket page so the search's switch to the stock list can be seen.
    form->sPageControl1->setCurrentWidget(form->ssepet);
    search(*form, QStringLiteral("zlv-2"));

    EXPECT_EQ(form->stok.rowCount(), 25u);
    EXPECT_EQ(grid(*form).shownRowCount(), 25u);
    EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("25=Stok Listesi"));
    EXPECT_EQ(form->sPageControl1->tabCounts(0).count, 25);
    EXPECT_EQ(form->sPageControl1->currentWidget(), form->sstoklistesi);
    EXPECT_TRUE(form->araedit->isEnabled());
    // After a search the box holds its text upper-cased and selected.
    EXPECT_EQ(form->araedit->selectedText(), QStringLiteral("ZLV-2"));
    EXPECT_FALSE(form->gifstokara->isVisible());
    // The OEM1 column's footer shows the row count.
    EXPECT_EQ(grid(*form).footerText("OEM1"), QStringLiteral("25"));
    const int price = form->stok.columnIndex("LISTEFIYAT1");
    ASSERT_GE(price, 0);
    EXPECT_EQ(form->stok.columns()[static_cast<std::size_t>(price)].displayFormat, "#,###,##0.00");

    // With no rows, the caption reads "0=…" while the tab's title keeps the plain text.
    search(*form, QStringLiteral("YOKBÖYLEBİRPARÇA"));
    EXPECT_EQ(form->stok.rowCount(), 0u);
    EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("0=Stok Listesi"));
    EXPECT_EQ(form->sPageControl1->tabCounts(0).count, 0);
    EXPECT_EQ(form->sPageControl1->tabCounts(0).title, QStringLiteral("Stok Listesi"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StockTest, TheSearchBoxTakesWhatTheServerAcceptsAndARefusalSaysWhy)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    // Text past 100 characters is cut off as it is set.
    form->araedit->setText(QString(150, QLatin1Char('A')));
    EXPECT_EQ(form->araedit->text().size(), 100) << "the server's limit of the search text";

    // The refusal message carries the account number.
    form->sbilgi.setCARINO(ids.a3); // an account this dealer may not work for: the server refuses
    search(*form, QStringLiteral("ZLV"));
    const auto shown = messages.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Bu cari hesap için yetkiniz yok: %1").arg(ids.a3));
    EXPECT_EQ(shown[0].kind, mtError);
}

TEST_F(StockTest, WithTheServerGoneASearchEmptiesTheListAndResetsTheCaption)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    search(*form, QStringLiteral("ZLV"));
    // Three parts match before the server is stopped.
    ASSERT_EQ(form->stok.rowCount(), 3u);
    stopServer();
    search(*form, QStringLiteral("ZLV"));

    const auto shown = messages.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, ConnectionFailed);
    EXPECT_EQ(shown[0].kind, mtError);
    EXPECT_EQ(form->stok.rowCount(), 0u);
    EXPECT_EQ(grid(*form).shownRowCount(), 0u);
    EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("Stok Listesi"));
    EXPECT_TRUE(form->araedit->isEnabled());
}

TEST_F(StockTest, ClearAndSearchDoNothingWhileASearchRuns)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    form->araedit->setText(QStringLiteral("ZLV"));
    QTest::keyClick(form->araedit, Qt::Key_Return);
    // While the search runs, the box is disabled and the busy picture shows.
    ASSERT_TRUE(screen(*form).searching());
    EXPECT_FALSE(form->araedit->isEnabled());
    EXPECT_TRUE(form->gifstokara->isVisible());
    // Clear and search are clicked during the search; the checks after it show neither had an
    // effect.
    form->SpeedButton1->click();
    form->araedit->setText(QStringLiteral("ab"));
    form->SpeedButton2->click();
    // Text set by code is still upper-cased.
    EXPECT_EQ(form->araedit->text(), QStringLiteral("AB"));
    ASSERT_TRUE(waitUntil([&] { return !screen(*form).searching(); }));
    EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("3=Stok Listesi"));
    EXPECT_TRUE(messages.messages().empty());

    // Clear, once the search is over, empties the list, drops the count and moves to the stock
    // list page.
    form->sPageControl1->setCurrentWidget(form->ssepet);
    form->SpeedButton1->click();
    EXPECT_EQ(form->stok.rowCount(), 0u);
    EXPECT_EQ(grid(*form).shownRowCount(), 0u);
    EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("Stok Listesi"));
    EXPECT_EQ(form->sPageControl1->currentWidget(), form->sstoklistesi);
    EXPECT_TRUE(form->araedit->text().isEmpty());
}

// --- The price cell and the layout ------------------------------------------------------------------

TEST(PriceCellText, ShowsCampaignAndDiscountOnlyWhenAboveZero)
{
    // The lines for campaign price and discount appear only when above zero. Amounts use dot
    // grouping, comma decimals and "\r\n" after each line.
    EXPECT_EQ(FiyatBilgisiMetni({1234.5, 0, 0, 1234.5, 1456.71}),
              QStringLiteral("Liste Fiyatı: 1.234,50\r\nNetFiyat: 1.234,50\r\nKDV li Fiyat: 1.456,71\r\n"));
    // The expected figures agree: 85 less 5 % is 80,75.
    EXPECT_EQ(FiyatBilgisiMetni({100, 85, 5, 80.75, 95.29}),
              QStringLiteral("Liste Fiyatı: 100,00\r\nKampanyalı Fiyat: 85,00\r\nİskonto %: 5,00\r\n"
                             "NetFiyat: 80,75\r\nKDV li Fiyat: 95,29\r\n"));
}

TEST_F(StockTest, ASearchSaysWhenItFoundNothingOrOnlyTheFirstThousandParts)
{
    // 1001 parts all match "TOPLU", one more than the list holds.
    write([&](server::sqlite::Database& db) {
        for (int i = 0; i < 1001; ++i) {
            server::admin::ItemInput item;
            item.barkod = "ZLV-3" + std::to_string(10000 + i);
            item.adi = "TOPLU PARÇA " + std::to_string(i);
            item.listPrice = 1000;
            server::admin::writeItem(db, item);
        }
    });
    std::unique_ptr<TForm1> form = open("BAYI");
    const QLabel& said = *screen(*form).aramaSonucu;

    search(*form, QStringLiteral("BÖYLE BİR PARÇA YOK"));
    EXPECT_EQ(form->stok.rowCount(), 0u);
    EXPECT_TRUE(said.isVisibleTo(form.get()));
    // The label shows the search text as the box folded it, without Turkish letters.
    EXPECT_EQ(said.text(), QStringLiteral("“BOYLE BIR PARCA YOK” için parça bulunamadı.")) << "the text as the box folds it";

    search(*form, QStringLiteral("TOPLU"));
    EXPECT_EQ(form->stok.rowCount(), 1000u);
    EXPECT_TRUE(said.isVisibleTo(form.get()));
    EXPECT_EQ(said.text(), QStringLiteral("İlk 1000 parça gösteriliyor, daha fazlası olabilir — aramayı daraltın."));

    search(*form, QStringLiteral("FREN"));
    EXPECT_GT(form->stok.rowCount(), 0u);
    EXPECT_FALSE(said.isVisibleTo(form.get()));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(StockTest, TheGridShowsThePriceCellUpTo1152PixelsAndThePriceColumnsAbove)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    search(*form, QStringLiteral("ZLV"));
    DataGrid& g = grid(*form);
    // The price cell's width is 150 less this scroll bar width.
    const int h = g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g);

    // 1152 px is the widest window with the narrow layout; at 1153 px the wide layout takes over.
    resizeTo(*form, 1152);
    for (std::string_view column : PriceColumns)
        EXPECT_FALSE(g.columnVisible(column)) << column;
    EXPECT_TRUE(g.columnVisible(FiyatBilgisi));
    EXPECT_EQ(g.rowHeight(), 100);
    EXPECT_EQ(g.columnWidth("OEM1"), 80);
    EXPECT_EQ(g.columnWidth("OEM2"), 70);
    EXPECT_EQ(g.columnWidth("OEM3"), 70);
    EXPECT_EQ(g.columnWidth("OZELKOD"), 60);
    EXPECT_EQ(g.columnWidth(FiyatBilgisi), 150 - h);

    resizeTo(*form, 1153);
    for (std::string_view column : PriceColumns)
        EXPECT_TRUE(g.columnVisible(column)) << column;
    EXPECT_FALSE(g.columnVisible(FiyatBilgisi));
    EXPECT_EQ(g.rowHeight(), 60);
    // Just above the limit a share is too narrow for some captions and amounts: they keep their words
    // and figures whole, and the columns still fit the grid.
    const QFontMetrics metrics(g.font());
    EXPECT_GT(g.columnWidth("DURUM"), metrics.horizontalAdvance(QStringLiteral("Durum")));
    EXPECT_GT(g.columnWidth("KAMPFIYAT"), metrics.horizontalAdvance(QStringLiteral("Kampanyalı")));
    int total = 0;
    // Columns are named by key, or by field where the key is empty. The visible widths must add up
    // to no more than the viewport, so nothing scrolls sideways.
    for (const GridColumn& c : g.columns())
        if (g.columnVisible(c.key.empty() ? c.field : c.key))
            total += g.columnWidth(c.key.empty() ? c.field : c.key);
    EXPECT_LE(total, g.viewportWidth());

    // On a wide screen the others follow their weights (the description weighs 3, the brand 2), less
    // what "Durum" and "Kampanyalı" need beyond their shares.
    resizeTo(*form, 1920);
    // Weights 3 and 2 make twice ADI close to three times MARKA; 6 px allows for rounding.
    EXPECT_NEAR(2 * g.columnWidth("ADI"), 3 * g.columnWidth("MARKA"), 6);
    EXPECT_GT(g.columnWidth("DURUM"), metrics.horizontalAdvance(QStringLiteral("Durum")));
    EXPECT_GT(g.columnWidth("K"), metrics.horizontalAdvance(QStringLiteral("Kampanyalı")));
}

// What each user type sees of the stock list, in a wide window after a search.
struct TypeCase {
    // The user name passed to `open` and used as the test name.
    const char* user;
    bool quantities; // KALAN, ALINANSIPARIS, VERILENSIPARIS shown and offered
    bool campaign;   // K and KAMPFIYAT shown and offered
};

class StockUserTypeTest : public StockTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(StockUserTypeTest, AdaptsTheColumns)
{
    const TypeCase& c = GetParam();
    std::unique_ptr<TForm1> form = open(c.user, 1400);
    form->sbilgi.setCARINO(ids.a1);
    search(*form, QStringLiteral("ZLV"));
    DataGrid& g = grid(*form);
    for (std::string_view column : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
        EXPECT_EQ(g.columnVisible(column), c.quantities) << column;
        EXPECT_EQ(g.columnOffered(column), c.quantities) << column;
    }
    for (std::string_view column : {"K", "KAMPFIYAT"}) {
        EXPECT_EQ(g.columnVisible(column), c.campaign) << column;
        EXPECT_EQ(g.columnOffered(column), c.campaign) << column;
    }
    EXPECT_EQ(g.chooserCaptions().contains(QStringLiteral("Kampanyalı Fiyat")), c.campaign);
}

// Each user name becomes the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(Types, StockUserTypeTest,
                         ::testing::Values(TypeCase{"BAYI", false, true}, TypeCase{"TEMSILCI", true, true},
                                           TypeCase{"MUDUR", true, true}, TypeCase{"KAMPANYASIZ", false, false}),
                         [](const auto& typeCase) { return std::string(typeCase.param.user); });

// --- From the list into the basket ------------------------------------------------------------------

TEST_F(StockTest, DoubleClickingAPartNotInTheBasketAddsALineFromTheStockRow)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    search(*form, QStringLiteral("ZLV"));
    // The values come from the stock row. The price 100,00 less 10 % gives 90,00, and 90,00 × 1.18
    // = 106,20.
    const bool seen = inDialogOf(*form, "ZLV-100001", [&](Tstokayarinti& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Sepete Ekle"));
        EXPECT_EQ(d.barkod->text(), QStringLiteral("ZLV-100001"));
        EXPECT_EQ(d.adi->text(), QStringLiteral("ÖN FREN BALATASI DOBLO 1.3 MULTIJET"));
        EXPECT_EQ(d.marka->text(), QStringLiteral("TORKAN"));
        EXPECT_EQ(d.model->text(), QStringLiteral("DOBLO 2010-2015"));
        EXPECT_EQ(d.birimfiyat->text(), QStringLiteral("100,00"));
        EXPECT_EQ(d.indoran->text(), QStringLiteral("10,00"));
        EXPECT_EQ(d.indirimoran->text(), QStringLiteral("İndirim:  % 10,00"));
        EXPECT_EQ(d.indtutar->text(), QStringLiteral("90,00"));
        EXPECT_EQ(d.kdvdahiltutar->text(), QStringLiteral("106,20"));
        EXPECT_EQ(d.adet->value(), 1);
        EXPECT_EQ(d.geneltutar->text(), QStringLiteral("106,20"));
        // A dealer changes only the quantity.
        EXPECT_TRUE(d.birimfiyat->isReadOnly());
        EXPECT_TRUE(d.indoran->isReadOnly());
        // Typing into the read-only price changes nothing.
        d.birimfiyat->selectAll();
        QTest::keyClicks(d.birimfiyat, QStringLiteral("200"));
        EXPECT_EQ(d.birimfiyat->text(), QStringLiteral("100,00"));

        QTest::keyClick(d.adet, Qt::Key_Up);
        QTest::keyClick(d.adet, Qt::Key_Up);
        EXPECT_EQ(d.adet->value(), 3);
        // Three at 106,20 make 318,60.
        EXPECT_EQ(d.geneltutar->text(), QStringLiteral("318,60"));
        // Return on the quantity accepts the dialog.
        QTest::keyClick(d.adet, Qt::Key_Return);
    });
    ASSERT_TRUE(seen);

    // The line is checked on the server and also in the form's basket copy.
    const LocalTable lines = basketOf(ids.a1);
    ASSERT_EQ(lines.rowCount(), 1u);
    EXPECT_EQ(cell(lines, 0, "STOKNO"), static_cast<double>(ids.fren));
    EXPECT_EQ(cell(lines, 0, "MIKTAR"), 3.0);
    ASSERT_EQ(form->sepet.rowCount(), 1u);
    EXPECT_EQ(form->caption(form->ssepet), QStringLiteral("1=Sepet"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StockTest, APartTheServerNoLongerSellsIsNotAddedAndTheUserIsTold)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    search(*form, QStringLiteral("ZLV"));
    // Taken out of sale while the list shows it.
    write([&](server::sqlite::Database& db) {
        // The part is taken off sale after the list has shown it, so only the add can find out.
        server::sqlite::Statement(db, "UPDATE stok SET aktif = 0 WHERE id = ?1").bindAll(ids.fren).run();
    });
    ASSERT_TRUE(inDialogOf(*form, "ZLV-100001", [](Tstokayarinti& d) { QTest::keyClick(d.adet, Qt::Key_Return); }));

    EXPECT_EQ(basketOf(ids.a1).rowCount(), 0u);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, mtWarning);
    // The warning text is checked only by its start.
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("Parça sepete eklenemedi")));
}

TEST_F(StockTest, EnterOnARowOpensTheDialogAsADoubleClickDoes)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    search(*form, QStringLiteral("ZLV"));
    QTableView* view = grid(*form).view();
    const int shown = static_cast<int>(shownRow(*form, "ZLV-100001"));
    const bool seen = inDialog(
        *form,
        [&] {
            // The row is chosen through the model's index in column 1 before Return is pressed.
            view->setFocus();
            view->setCurrentIndex(view->model()->index(shown, 1));
            QTest::keyClick(view, Qt::Key_Return);
        },
        [&](Tstokayarinti& d) {
            EXPECT_EQ(d.barkod->text(), QStringLiteral("ZLV-100001"));
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Sepete Ekle"));
            // Closes the dialog without adding anything.
            d.ParcaliTus2Click();
        });
    EXPECT_TRUE(seen);
}

TEST_F(StockTest, DoubleClickingAPartInTheBasketChangesThatLine)
{
    // Puts in a line with quantity 2, price 0 and rate 0 before the window opens, so the dialog
    // finds the part already in the basket.
    putIntoBasket("BAYI", ids.a1, ids.fren, 2, 0, 0);
    std::unique_ptr<TForm1> form = open("BAYI");
    search(*form, QStringLiteral("ZLV"));
    const bool seen = inDialogOf(*form, "ZLV-100001", [&](Tstokayarinti& d) {
        EXPECT_EQ(d.barkod->text(), QStringLiteral("ZLV-100001"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Sepet Satırı Değiştir"));
        EXPECT_EQ(d.ParcaliTus1->text(), QStringLiteral("Güncelle"));
        EXPECT_EQ(d.adet->value(), 2);
        EXPECT_EQ(d.indirimoran->text(), QStringLiteral("İndirim:"));
        EXPECT_EQ(d.indoran->text(), QStringLiteral("10,00"));
        EXPECT_EQ(d.kdvdahiltutar->text(), QStringLiteral("106,20"));
        // 2 × 106,20 = 212,40.
        EXPECT_EQ(d.geneltutar->text(), QStringLiteral("212,40"));
        d.adet->setValue(5);
        d.ParcaliTus1->click();
    });
    ASSERT_TRUE(seen);

    const LocalTable lines = basketOf(ids.a1);
    // Still one line: the existing line changed, and no second line was added.
    ASSERT_EQ(lines.rowCount(), 1u);
    EXPECT_EQ(cell(lines, 0, "MIKTAR"), 5.0);
    ASSERT_EQ(form->sepet.rowCount(), 1u);
    EXPECT_EQ(cell(form->sepet, 0, "MIKTAR"), 5.0);
}

TEST_F(StockTest, ACampaignRowOpensWithoutDiscount)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    search(*form, QStringLiteral("ZLV"));
    const bool seen = inDialog(
        *form,
        [&] {
            // Focuses the row through its table row and starts the S2 action instead of clicking.
            grid(*form).setFocusedTableRow(grid(*form).tableRowAt(shownRow(*form, "ZLV-100002")));
            screen(*form).S2->trigger();
        },
        [&](Tstokayarinti& d) {
            EXPECT_EQ(d.indirimoran->text(), QStringLiteral("Kampanyalı"));
            // Campaign price 40,00 with rate 0: 40 × 1.18 = 47,20.
            EXPECT_EQ(d.birimfiyat->text(), QStringLiteral("40,00"));
            EXPECT_EQ(d.indoran->text(), QStringLiteral("0,00"));
            EXPECT_EQ(d.kdvdahiltutar->text(), QStringLiteral("47,20"));
            d.ParcaliTus2->click();
        });
    ASSERT_TRUE(seen);
    EXPECT_EQ(basketOf(ids.a1).rowCount(), 0u);
}

// The lists of new and campaign items fill the dialog a little differently from the stock list.
TEST_F(StockTest, EachListFillsTheDiscountAndThePriceWithVatItsOwnWay)
{
    struct Case {
        ItemSource source;
        std::int64_t k;
        const char* label;
        const char* rate;
        const char* withVat; // 999,00 is the row's own KDVDAHIL, 106,20 the one computed from NETFIYAT
    };
    const std::array<Case, 5> cases{{
        {ItemSource::Stock, 0, "İndirim:  % 10,00", "10,00", "999,00"},
        {ItemSource::Stock, 1, "Kampanyalı", "0,00", "999,00"},
        {ItemSource::NewItems, 0, "İndirim:  % 10,00", "10,00", "106,20"},
        {ItemSource::NewItems, 1, "Kampanyalı", "10,00", "999,00"},
        {ItemSource::Campaign, 1, "İndirim:", "10,00", "106,20"},
    }};
    std::unique_ptr<TForm1> form = open("BAYI");
    search(*form, QStringLiteral("ZLV-100001"));
    // The search result is copied so the cases can edit K and KDVDAHIL without touching the form's
    // own list.
    LocalTable list;
    list.copyFrom(form->stok);
    ASSERT_EQ(list.rowCount(), 1u);
    for (const Case& c : cases) {
        // Each case goes to row 0, edits, sets the fields and posts before the dialog opens from
        // the copy.
        list.setRecNo(0);
        list.edit();
        list.setFieldValue("K", CellValue{c.k});
        list.setFieldValue("KDVDAHIL", CellValue{999.0});
        list.post();
        const bool seen = inDialog(
            *form,
            [&] { EXPECT_FALSE(ListedenEkle(form->basket, form.get(), list, c.source, static_cast<std::int32_t>(ids.fren))); },
            [&](Tstokayarinti& d) {
                EXPECT_EQ(d.indirimoran->text(), QString::fromUtf8(c.label));
                EXPECT_EQ(d.indoran->text(), QString::fromUtf8(c.rate));
                EXPECT_EQ(d.kdvdahiltutar->text(), QString::fromUtf8(c.withVat));
                // The total is 999,00 in every case.
                EXPECT_EQ(d.geneltutar->text(), QStringLiteral("999,00"));
                d.ParcaliTus2Click();
            });
        ASSERT_TRUE(seen);
    }
    EXPECT_TRUE(basketOf(ids.a1).isEmpty());
}

TEST_F(StockTest, ARepresentativeChangesThePriceAndTheServerTakesIt)
{
    // For a representative the price and the rate can be edited.
    std::unique_ptr<TForm1> form = open("TEMSILCI");
    form->sbilgi.setCARINO(ids.a1);
    search(*form, QStringLiteral("ZLV"));
    const bool seen = inDialogOf(*form, "ZLV-100001", [&](Tstokayarinti& d) {
        EXPECT_FALSE(d.birimfiyat->isReadOnly());
        EXPECT_FALSE(d.indoran->isReadOnly());
        d.birimfiyat->setFocus();
        d.birimfiyat->selectAll();
        // Typing 200 recomputes the amounts: 200 less 10 % = 180,00, and × 1.18 = 212,40.
        QTest::keyClicks(d.birimfiyat, QStringLiteral("200"));
        EXPECT_EQ(d.indtutar->text(), QStringLiteral("180,00"));
        EXPECT_EQ(d.kdvdahiltutar->text(), QStringLiteral("212,40"));
        EXPECT_EQ(d.geneltutar->text(), QStringLiteral("212,40"));
        // Enter moves between the price and the rate.
        QTest::keyClick(d.birimfiyat, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.indoran->selectedText(), QStringLiteral("10,00"));
        d.ParcaliTus1Click();
    });
    ASSERT_TRUE(seen);

    const LocalTable lines = basketOf(ids.a1);
    ASSERT_EQ(lines.rowCount(), 1u);
    // The server keeps the typed price, the rate and the net price.
    EXPECT_EQ(cell(lines, 0, "BIRIMFIYAT"), 200.0);
    EXPECT_EQ(cell(lines, 0, "INDIRIMORANI1"), 10.0);
    EXPECT_EQ(cell(lines, 0, "NETBIRIMFIYAT"), 180.0);
}

TEST_F(StockTest, ABasketLineOpensWithItsQuantityAndRateAndIsSentBackUnchanged)
{
    // Price 100 and rate 5: 95,00 net, 95 × 1.18 = 112,10, and 4 × 112,10 = 448,40 in the dialog.
    putIntoBasket("TEMSILCI", ids.a1, ids.fren, 4, 100, 5);
    std::unique_ptr<TForm1> form = open("TEMSILCI");
    form->sbilgi.setCARINO(ids.a1);
    search(*form, QStringLiteral("ZLV"));
    const bool seen = inDialogOf(*form, "ZLV-100001", [&](Tstokayarinti& d) {
        EXPECT_EQ(d.adet->value(), 4);
        EXPECT_EQ(d.indoran->text(), QStringLiteral("5,00"));
        EXPECT_EQ(d.indtutar->text(), QStringLiteral("95,00"));
        EXPECT_EQ(d.kdvdahiltutar->text(), QStringLiteral("112,10"));
        EXPECT_EQ(d.geneltutar->text(), QStringLiteral("448,40"));
        d.ParcaliTus1Click();
    });
    ASSERT_TRUE(seen);

    const LocalTable lines = basketOf(ids.a1);
    ASSERT_EQ(lines.rowCount(), 1u);
    EXPECT_EQ(cell(lines, 0, "MIKTAR"), 4.0);
    EXPECT_EQ(cell(lines, 0, "BIRIMFIYAT"), 100.0);
    EXPECT_EQ(cell(lines, 0, "INDIRIMORANI1"), 5.0);
}

TEST_F(StockTest, AQuantityOutsideTheRangeIsRefusedAndCancellingSendsNothing)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    search(*form, QStringLiteral("ZLV"));
    const bool seen = inDialogOf(*form, "ZLV-100001", [&](Tstokayarinti& d) {
        d.adet->setFocus();
        d.adet->selectAll();
        // The quantity is emptied, which lies outside the range.
        QTest::keyClick(d.adet, Qt::Key_Backspace);
        QTest::keyClick(d.adet, Qt::Key_Return);
        // The refusal leaves the dialog open.
        EXPECT_TRUE(d.isVisible());
        d.ParcaliTus2->click();
    });
    ASSERT_TRUE(seen);
    const auto shown = messages.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Miktar 1 ile 10000 arasında olmalıdır !"));
    EXPECT_EQ(shown[0].kind, mtWarning);
    EXPECT_EQ(basketOf(ids.a1).rowCount(), 0u);
}

TEST(AmountReading, TheDecimalSeparatorAndGroupsOnlyWhereTheyFit)
{
    // With the Turkish locale, a lone dot with one or two digits after it reads as a decimal
    // point, while groups of three read as thousands. Misplaced groups and an empty text give no
    // value, and "0,125" is expected as 0.13. With the English locale, "1,5" still reads as 1.5.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        const QLocale& locale;
        const char* typed;
        std::optional<double> read;
    } cases[] = {
        {turkish, "1,5", 1.5},          {turkish, "1.5", 1.5},         {turkish, "1.000,50", 1000.5},
        {turkish, "1.00", 1.0},         {turkish, "1.000", 1000.0},    {turkish, "12.345.678,9", 12345678.9},
        {turkish, "1.2.3", std::nullopt}, {turkish, "1.00,5", std::nullopt}, {turkish, "", std::nullopt},
        {turkish, "0,125", 0.13},       {english, "1.5", 1.5},         {english, "1,000.50", 1000.5},
        {english, "1,5", 1.5},
    };
    // Each case is compared as an optional, so "no value" must match exactly.
    for (const auto& c : cases)
        EXPECT_EQ(readAmount(QString::fromUtf8(c.typed), c.locale), c.read) << c.typed;
}

TEST(ItemEntryDialog, ShowingItAgainKeepsTheTotalWorkedOut)
{
    // Quantity 2 at 10 gives 20 when the dialog is shown.
    Tstokayarinti dialog(nullptr);
    dialog.kdvlifiyat = 10;
    dialog.adet->setValue(2);
    dialog.show();
    EXPECT_EQ(dialog.geneltutar->value(), 20.0);
    dialog.geneltutar->setValue(17.5); // as a recomputation after a changed discount leaves it
    dialog.hide();                     // minimised and restored
    dialog.show();
    // Showing the dialog again keeps the total that was set and does not work it out afresh.
    EXPECT_EQ(dialog.geneltutar->value(), 17.5);
}

TEST_F(StockTest, WithNoRowTheListOpensNoDialog)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    search(*form, QStringLiteral("YOKBOYLEBIRPARCA"));
    // With no row, neither S2 nor s3 opens a dialog.
    screen(*form).S2->trigger();
    screen(*form).s3->trigger();
    EXPECT_EQ(form->findChild<Tstokayarinti*>(), nullptr);
    EXPECT_TRUE(messages.messages().empty());
}

// --- The picture ------------------------------------------------------------------------------------

TEST_F(StockTest, ThePictureReplacesThePlaceholderAndTheProgressBarGoes)
{
    // Only the first part gets a blue picture. A blue centre pixel shows that picture; the second
    // part's centre must not be blue.
    QImage blue(400, 300, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    givePicture(ids.fren, jpegOf(blue));
    std::unique_ptr<TForm1> form = open("BAYI");
    search(*form, QStringLiteral("ZLV"));
    const auto centre = [](const Tstokayarinti& d) {
        const QImage shown = d.Image1->pixmap().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    for (const char* barkod : {"ZLV-100001", "ZLV-100002"}) {
        const bool withPicture = std::string_view(barkod) == "ZLV-100001";
        const bool seen = inDialogOf(*form, barkod, [&](Tstokayarinti& d) {
            ASSERT_TRUE(waitUntil([&] { return d.pictureDone(); }));
            EXPECT_FALSE(d.ProgressBar1->isVisible());
            const QColor c = centre(d);
            // Loose limits allow for JPEG changing the colour slightly.
            EXPECT_EQ(c.blue() > 200 && c.red() < 60, withPicture) << barkod;
            d.ParcaliTus2Click();
        });
        ASSERT_TRUE(seen);
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StockTest, ClosingTheDialogStopsThePictureTransfer)
{
    // Noise keeps the picture large, so that the transfer can be held in the middle.
    QImage noise(800, 600, QImage::Format_RGB32);
    // A fixed seed makes the same picture on each run.
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random() & 0xffffffu);
    givePicture(ids.fren, jpegOf(noise, 95));
    std::unique_ptr<TForm1> form = open("BAYI");
    search(*form, QStringLiteral("ZLV"));
    form->SepetGetir();
    PausingRelay relay(port);
    form->bagc.setParam("Port", std::to_string(relay.port()));
    relay.allow(160 * 1024); // two of the server's 64 KiB frames and part of a third

    int closedBefore = -1;
    const bool seen = inDialogOf(*form, "ZLV-100001", [&](Tstokayarinti& d) {
        // Waits until the relay's allowance is used up and the bar shows some progress; the bar
        // must not have reached its maximum.
        ASSERT_TRUE(waitUntil([&] {
            return relay.budget() == 0 && d.ProgressBar1->isVisible() && d.ProgressBar1->value() > 0;
        }));
        EXPECT_LT(d.ProgressBar1->value(), d.ProgressBar1->maximum());
        // Taken before closing, so a later rise can only be the picture task's connection.
        closedBefore = relay.clientsClosed();
        d.ParcaliTus2->click();
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(form->findChild<Tstokayarinti*>(), nullptr);

    // The rest of the third frame reaches the task: it sees the cancellation and closes its connection.
    relay.allow(80 * 1024);
    EXPECT_TRUE(waitUntil([&] { return relay.clientsClosed() > closedBefore; }));
    EXPECT_TRUE(messages.messages().empty());
    // The list is untouched: three rows as before.
    EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("3=Stok Listesi"));
    EXPECT_TRUE(basketOf(ids.a1).isEmpty());
}

// --- Screenshots ------------------------------------------------------------------------------------

TEST_F(StockTest, Screenshots)
{
    seedCatalogue(25);
    // 1600 px wide gives the wide layout first.
    std::unique_ptr<TForm1> form = open("BAYI", 1600);
    search(*form, QStringLiteral("ZLV-2"));
    QCoreApplication::processEvents();
    // In each layout the search bar and the list whole in the window, every row in sight with the icon
    // of its stock state, and in the narrow one each row's price cell written.
    const auto look = [&](const char* name, bool narrow) {
        SCOPED_TRACE(name);
        const QPixmap shot = form->grab();
        saveShot(shot, name);
        const QImage picture = shot.toImage();
        const DataGrid& g = grid(*form);
        // Each of these must appear whole in the screenshot.
        for (const QWidget* part : std::initializer_list<const QWidget*>{form->araedit, form->SpeedButton2, form->SpeedButton1, &g})
            expectShownWhole(*form, picture, *part);
        expectStateIconsShown(*form, picture, g, form->stok, "DURUM");
        ASSERT_EQ(g.columnVisible(FiyatBilgisi), narrow);
        if (narrow) {
            // Each visible row's price cell, less 2 px on each side, needs at least three colours
            // to count as written.
            for (const std::size_t shown : rowsInSight(g))
                EXPECT_GE(colourCount(picture, cellIn(*form, g, shown, FiyatBilgisi).adjusted(2, 2, -2, -2)), 3)
                    << "price cell of shown row " << shown;
        }
    };
    look("stock-list-wide", false);
    // 1100 px is within the narrow layout, at most 1152 px.
    resizeTo(*form, 1100);
    look("stock-list-narrow", true);

    // ZLV-200001 is item i=0, which has a picture.
    const bool seen = inDialogOf(*form, "ZLV-200001", [&](Tstokayarinti& d) {
        ASSERT_TRUE(waitUntil([&] { return d.pictureDone(); }));
        // Raises the quantity to 2 before the shot.
        QTest::keyClick(d.adet, Qt::Key_Up);
        const QPixmap shot = d.grab();
        saveShot(shot, "item-entry");
        const QImage picture = shot.toImage();
        for (const QWidget* part : std::initializer_list<const QWidget*>{
                 d.barkod, d.adi, d.finishkod, d.marka, d.model, d.Image1, d.adet, d.birimfiyat, d.indoran, d.indtutar,
                 d.kdvdahiltutar, d.geneltutar, d.ParcaliTus1, d.ParcaliTus2})
            expectShownWhole(d, picture, *part);
        EXPECT_FALSE(d.ProgressBar1->isVisible());
        d.ParcaliTus2Click();
    });
    ASSERT_TRUE(seen);
}

} // namespace
} // namespace zelvan::testing
