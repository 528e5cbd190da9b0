// Sending the marked basket lines as an order: the form's lists, its checks, the confirmation and the
// server's answer.
#include "tests/main/BasketFixture.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/SiparisOzeti.h"
#include "workstation/NumberFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <tuple>

namespace zelvan::testing {
namespace {

// Checks the summary layout: seven fields joined by CRLF, each label padded so its colon sits at
// index 9. An empty last field still leaves "Açıklama : ".
TEST(OrderSummary, SevenLinesBehindLabelsOfElevenCharacters)
{
    const QString summary = siparisOzetiMetni({QStringLiteral("ALI"), QStringLiteral("ABC"), QStringLiteral("X"),
                                               QStringLiteral("Y"), QStringLiteral("165,20"), QStringLiteral("Z"),
                                               QString()});
    EXPECT_EQ(summary, QStringLiteral("Kullanıcı: ALI\r\nCari     : ABC\r\nTeslim   : X\r\nKargo    : Y\r\n"
                                      "Tutar    : 165,20\r\nKargo    : Z\r\nAçıklama : "));
    // Every line, the empty-valued last one included, must have its first colon at index 9.
    for (const QString& line : summary.split(QStringLiteral("\r\n")))
        EXPECT_EQ(line.indexOf(QLatin1Char(':')), 9) << line.toStdString();
}

class OrderTest : public BasketFixture {
public:
    using BasketFixture::stopServer;
    using BasketFixture::write;

protected:
    // The basket fixture's set-up runs first; writeDispatch runs after it, before each order test.
    void SetUp() override
    {
        BasketFixture::SetUp();
        writeDispatch();
    }
    // An order as the server stored it. It holds the ids of the delivery type, cargo type and
    // cargo company, and the message.
    struct SentOrder {
        std::int64_t teslim = 0, kargo = 0, firma = 0;
        std::string aciklama;
        std::vector<std::int64_t> lines; // basket line numbers of its lines
    };
    // Reads every stored order by id. For each order a fresh statement fetches its lines' basket
    // numbers in sira order.
    std::vector<SentOrder> sentOrders()
    {
        std::vector<SentOrder> out;
        write([&](server::sqlite::Database& db) {
            server::sqlite::Statement o(db, "SELECT id, teslim_tipi_id, kargo_turu_id, kargo_firma_id, aciklama FROM siparis ORDER BY id");
            while (o.step()) {
                // Column 0, the order id, is only used to look up the lines; columns 1 to 4 fill
                // the struct.
                SentOrder s{o.integer(1), o.integer(2), o.integer(3), std::string(o.text(4)), {}};
                server::sqlite::Statement l(db, "SELECT sepet_sirano FROM siparis_satir WHERE siparis_id = ?1 ORDER BY sira");
                l.bind(1, o.integer(0));
                while (l.step())
                    s.lines.push_back(l.integer(0));
                out.push_back(std::move(s));
            }
        });
        return out;
    }
    // Lists the company box's entries in order, the leading blank one included.
    static QStringList companies(TForm1& form)
    {
        QStringList out;
        for (int i = 0; i < order(form).kargocombo->count(); ++i)
            out << order(form).kargocombo->itemText(i);
        return out;
    }
};

TEST_F(OrderTest, ACargoTypeListsItsCompaniesHeadedByABlankAndACompanyShowsItsWarning)
{
    writeBasket(true, false);
    std::unique_ptr<TForm1> form = openBasket();
    OrderForm& o = order(*form);

    // Clicking cargo type 0 fills the companies with a blank entry first and selects none (index
    // -1).
    o.boxkargo->button(0)->click();
    EXPECT_EQ(companies(*form), (QStringList{QStringLiteral(" "), QStringLiteral("Aras Kargo"), QStringLiteral("Yurtiçi Kargo")}));
    EXPECT_EQ(o.kargocombo->currentIndex(), -1);
    // chooseCargo takes a type index and then a company index that counts the blank, so (0, 1) is
    // "Aras Kargo" with its two-line warning.
    chooseCargo(*form, 0, 1);
    EXPECT_EQ(o.uyarikargo->toPlainText(), QStringLiteral("Alıcı ödemeli gönderilmez.\nCumartesi dağıtım yok."));

    // Another type clears the warning and replaces the list.
    o.boxkargo->button(1)->click();
    EXPECT_TRUE(o.uyarikargo->toPlainText().isEmpty());
    EXPECT_EQ(companies(*form), (QStringList{QStringLiteral(" "), QStringLiteral("Öztürk Ambarı")}));
    EXPECT_EQ(o.kargocombo->currentIndex(), -1);
    chooseCargo(*form, 1, 0); // the blank entry has no warning
    EXPECT_TRUE(o.uyarikargo->toPlainText().isEmpty());

    // Showing the tab again reloads the groups; the companies stay until a type is clicked.
    chooseCargo(*form, 1, 1);
    // Leaving the basket tab and coming back reloads the type groups. The cargo type is
    // unselected, while the delivery choice and the company text stay.
    form->sPageControl1->setCurrentWidget(form->sstoklistesi);
    form->sPageControl1->setCurrentWidget(form->ssepet);
    EXPECT_EQ(o.boxkargo->itemIndex(), -1);
    EXPECT_EQ(o.teslimbox->itemIndex(), 1);
    EXPECT_EQ(o.kargocombo->currentText(), QStringLiteral("Öztürk Ambarı"));
    EXPECT_TRUE(messages.messages().empty());
}

// The checks of "Gönder", in their order: each case fails exactly one.
struct CheckCase {
    // Used as the case name, and its suffix picks the focus check.
    const char* name;
    // Whether the basket is written with a marked line.
    bool marked;
    // Puts the form in the state that fails this case's check.
    void (*prepare)(TForm1&);
    // The one warning text expected, as UTF-8.
    const char* message;
};
// Lets gtest print only the case name instead of the struct's bytes.
void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << c.name;
}

class OrderCheckTest : public OrderTest, public ::testing::WithParamInterface<CheckCase> {};

// A failed check shows one OK-only warning and never opens the confirmation. The confirmation is
// set to accept, so shown being false proves it never opened.
TEST_P(OrderCheckTest, ReportsTheFirstFailingCheckAndSendsNothing)
{
    const CheckCase& c = GetParam();
    writeBasket(c.marked, false);
    std::unique_ptr<TForm1> form = openBasket();
    // The window is made active so focus can move to the company box, which the company cases
    // check.
    form->activateWindow();
    c.prepare(*form);
    // Drops messages from opening and preparing, so only the check's warning is counted.
    messages.clear();
    ConfirmationAnswer confirmation(true);
    order(*form).Button1->click();

    const std::vector<ShownMessage> shown = messages.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(shown[0].kind, mtWarning);
    EXPECT_EQ(shown[0].buttons, mbOKOnly);
    EXPECT_FALSE(confirmation.shown);
    EXPECT_EQ(orderCount(), 0);
    // Only the cases whose names end in "Company" are checked for focus on the company box.
    if (std::string_view(c.name).ends_with("Company")) {
        EXPECT_EQ(QApplication::focusWidget(), order(*form).kargocombo);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, OrderCheckTest,
    ::testing::Values(
        CheckCase{"NothingMarked", false, [](TForm1& f) { chooseCargo(f, 0, 1); }, "Gönderilecek Parça Yok "},
        CheckCase{"NoDeliveryType", true,
                  [](TForm1& f) {
                      chooseCargo(f, 0, 1);
                      // -1 unselects the delivery type after a full cargo choice, so only the
                      // delivery check fails.
                      order(f).teslimbox->setItemIndex(-1);
                  },
                  "Lütfen Teslim Durumu Seçiniz !"},
        CheckCase{"NoCargoType", true, [](TForm1&) {}, "Lütfen Kargo Türünü Seçiniz !"},
        CheckCase{"NoCompany", true, [](TForm1& f) { order(f).boxkargo->button(0)->click(); }, "Lütfen Kargo  Seçiniz !"},
        CheckCase{"BlankCompany", true, [](TForm1& f) { chooseCargo(f, 0, 0); }, "Lütfen Kargo  Seçiniz !"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(OrderTest, AnsweringNoInTheConfirmationSendsNothingAndKeepsTheMessage)
{
    // Answering No in the confirmation: the summary is built from the form's values, nothing is
    // stored and the message stays typed.
    writeBasket(true, false);
    std::unique_ptr<TForm1> form = openBasket();
    chooseCargo(*form, 0, 2);
    order(*form).aciklamagir->setPlainText(QStringLiteral("Acil\nTeşekkürler"));
    ConfirmationAnswer confirmation(false);
    order(*form).Button1->click();

    ASSERT_TRUE(confirmation.shown);
    ASSERT_FALSE(form->sbilgi.CariAdi().empty());
    // The message's LF becomes CRLF in the summary, so "Acil\nTeşekkürler" shows as
    // "Acil\r\nTeşekkürler". Tutar is the marked total with a comma as decimal point.
    EXPECT_EQ(confirmation.summary,
              QStringLiteral("Kullanıcı: BAYI\r\nCari     : ") + QString::fromStdString(form->sbilgi.CariAdi())
                  + QStringLiteral("\r\nTeslim   : Kargo ile Gönderilsin\r\nKargo    : Kargo\r\nTutar    : 106,20\r\n"
                                   "Kargo    : Yurtiçi Kargo\r\nAçıklama : Acil\r\nTeşekkürler"));
    EXPECT_EQ(orderCount(), 0);
    EXPECT_EQ(order(*form).aciklamagir->toPlainText(), QStringLiteral("Acil\nTeşekkürler"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(OrderTest, ASentOrderHoldsTheChoicesAndTheMarkedLinesAndTheBasketIsReloaded)
{
    // Two lines come back; the server's data below shows only lines[0] marked.
    const std::vector<std::int32_t> lines = writeBasket(true, false);
    std::unique_ptr<TForm1> form = openBasket();
    OrderForm& o = order(*form);
    // Delivery button 2 is stored as delivery id 3, and cargo button 0 as cargo id 1.
    o.teslimbox->button(2)->click();
    chooseCargo(*form, 0, 2); // "Yurtiçi Kargo", company number 42
    o.aciklamagir->setPlainText(QStringLiteral("Lütfen faturayı ekleyin.\nTeşekkürler"));
    // Accepts the confirmation after saving a picture of it.
    ConfirmationAnswer confirmation(true, [](TONAYSIP& dialog) { saveShot(dialog.grab(), "order-confirmation"); });
    o.Button1->click();

    ASSERT_TRUE(confirmation.shown);
    const std::vector<ShownMessage> shown = messages.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Siparişiniz Gönderildi !"));
    EXPECT_EQ(shown[0].kind, mtInformation);

    const std::vector<SentOrder> orders = sentOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].teslim, 3);
    EXPECT_EQ(orders[0].kargo, 1);
    EXPECT_EQ(orders[0].firma, 42);
    // The message's LF is stored as CRLF.
    EXPECT_EQ(orders[0].aciklama, "Lütfen faturayı ekleyin.\r\nTeşekkürler");
    EXPECT_EQ(orders[0].lines, (std::vector<std::int64_t>{lines[0]}));

    // Only the unmarked line stays on the server.
    EXPECT_EQ(serverLines(), (std::vector<std::int32_t>{lines[1]}));
    // After the reload one unmarked line is left, so the caption reads 1=Sepet and the shown total
    // is 0,00.
    EXPECT_EQ(form->sepet.rowCount(), 1u);
    EXPECT_EQ(form->caption(form->ssepet), QStringLiteral("1=Sepet"));
    EXPECT_EQ(basket(*form).geneltoplaml->text(), QStringLiteral("0,00"));
    // The form keeps its choices; only the message is cleared.
    EXPECT_TRUE(o.aciklamagir->toPlainText().isEmpty());
    EXPECT_EQ(o.teslimbox->itemIndex(), 2);
    EXPECT_EQ(o.boxkargo->itemIndex(), 0);
    EXPECT_EQ(o.kargocombo->currentText(), QStringLiteral("Yurtiçi Kargo"));
}

// Lines at 1, 10 and 20 %, with quantities where the VAT of the line and the VAT of its units differ:
// the totals the basket shows are the totals of the order the server stores.
TEST_F(OrderTest, TheTotalsShownAreTheTotalsStoredAtEveryRate)
{
    // Rates are in hundredths of a percent (100 = 1 %), and prices in kuruş (1234 = 12,34).
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement rate(db, "UPDATE stok SET kdv_oran = ?1, liste_fiyat_kr = ?2 WHERE id = ?3");
        for (auto [vat, price, item] : {std::tuple{100, 1234, ids.fren}, std::tuple{1000, 5, ids.filtre},
                                        std::tuple{2000, 1003, ids.amortisor}}) {
            // Reset lets the one statement be bound and run again for the next item.
            rate.reset();
            rate.bindAll(vat, price, item).run();
        }
        // Campaigns are removed so list prices and rates alone decide the totals.
        db.exec("DELETE FROM kampanya");
    });
    Session s = as("BAYI");
    for (auto [item, quantity] : {std::pair{ids.fren, 7}, std::pair{ids.filtre, 9}, std::pair{ids.amortisor, 4}})
        ASSERT_EQ(s->SepetEkle(forAccount(ids.a1), ids.a1, static_cast<std::int32_t>(item), "", "", quantity, 18, 0, 0, 0, 0), 1);
    // Marks every basket line so all three go into the order.
    for (std::int32_t line : serverLines())
        s->SepetSecimGuncelle(line, 1);

    std::unique_ptr<TForm1> form = openBasket();
    chooseCargo(*form, 0, 1);
    // The shown texts are kept before sending, because the basket reloads afterwards.
    const QString vat = basket(*form).vergil->text();
    const QString total = basket(*form).geneltoplaml->text();
    ConfirmationAnswer confirmation(true);
    order(*form).Button1->click();
    ASSERT_TRUE(confirmation.shown);
    ASSERT_EQ(messages.texts(), std::vector<QString>{QStringLiteral("Siparişiniz Gönderildi !")});

    std::int64_t storedVat = 0, storedTotal = 0;
    write([&](server::sqlite::Database& db) {
        // Amounts are stored in kuruş; net plus VAT is the grand total. For example, 10620 becomes
        // 106,20 after dividing by 100 and formatting.
        server::sqlite::Statement o(db, "SELECT vergi_kr, net_tutar_kr + vergi_kr FROM siparis");
        ASSERT_TRUE(o.step());
        storedVat = o.integer(0);
        storedTotal = o.integer(1);
    });
    EXPECT_EQ(vat, formatDisplay(static_cast<double>(storedVat) / 100, MoneyDisplayFormat));
    EXPECT_EQ(total, formatDisplay(static_cast<double>(storedTotal) / 100, MoneyDisplayFormat));
}

// An order the server does not record: the form and the basket stay as they are.
struct FailureCase {
    // Case name, also used as the test name suffix.
    const char* name;
    // Makes the server fail after the form is filled and before the send.
    void (*arrange)(OrderTest&, TForm1&);
    // The messages expected in order; the last one must be an error.
    std::vector<const char*> shown;
};
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class OrderFailureTest : public OrderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OrderFailureTest, ReportsTheFailureAndKeepsTheFormAndTheBasket)
{
    const FailureCase& c = GetParam();
    const std::vector<std::int32_t> lines = writeBasket(true, false);
    std::unique_ptr<TForm1> form = openBasket();
    chooseCargo(*form, 0, 1);
    order(*form).aciklamagir->setPlainText(QStringLiteral("Mesaj"));
    // Arrange runs after the form is filled; the first case replaces the message with 1,001
    // characters.
    c.arrange(*this, *form);
    ConfirmationAnswer confirmation(true);
    order(*form).Button1->click();

    ASSERT_TRUE(confirmation.shown);
    const std::vector<ShownMessage> shown = messages.messages();
    ASSERT_EQ(shown.size(), c.shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].text, QString::fromUtf8(c.shown[i]));
    EXPECT_EQ(shown.back().kind, mtError);
    // A failed send keeps the typed message and both basket lines.
    EXPECT_FALSE(order(*form).aciklamagir->toPlainText().isEmpty());
    EXPECT_EQ(form->sepet.rowCount(), 2u);
    // Stored data is compared only for cases with a single message, which leaves out ServerGone.
    if (c.shown.size() == 1) {
        EXPECT_EQ(orderCount(), 0);
        EXPECT_EQ(serverLines(), lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, OrderFailureTest,
    ::testing::Values(
        // A message beyond 1,000 characters makes the server raise an error rather than answer.
        FailureCase{"ServerRaisesAnError",
                    [](OrderTest&, TForm1& f) { order(f).aciklamagir->setPlainText(QString(1001, QLatin1Char('x'))); },
                    {"Sipariş Göndermede Hata"}},
        FailureCase{"ServerRefuses",
                    [](OrderTest& test, TForm1&) {
                        test.write([](server::sqlite::Database& db) {
                            // Sets the order block on every customer row, so the server refuses
                            // the order.
                            server::sqlite::Statement(db, "UPDATE cari SET siparis_engeli = 1").run();
                        });
                    },
                    {"Sipariş Göndermede Hata"}},
        FailureCase{"ServerGone", [](OrderTest& test, TForm1&) { test.stopServer(); },
                    {"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!", "Sipariş Göndermede Hata"}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace zelvan::testing
