// The sales representative's desk against the real server: opened by the login
// and by "Başka Cari Seç", its lists, counts and customer details, choosing,
// the ways out, and the balances it opens.
#include "app/Tgirisform.h"
#include "remote/ConnectionCheck.h"
#include "server/core/Clock.h"
#include "tests/client/DeskAnswer.h"
#include "tests/client/FaultRelay.h"
#include "tests/client/Shots.h"
#include "tests/main/BasketFixture.h"
#include "tests/main/InDialog.h"
#include "tests/main/UserActions.h"
#include "ui/history/Tbakiyesiparisler.h"
#include "ui/main/StockScreen.h"
#include "ui/salesrep/CustomerInfo.h"
#include "ui/widgets/CaptionValueGroup.h"
#include "ui/widgets/GridColumns.h"

#include <QGridLayout>
#include <QScreen>
#include <QTest>

namespace zelvan::testing {
namespace {

// The connection message as a QString, for comparing with the shown message texts.
const QString ConnectionLost = QString::fromUtf8(ConnectionFailedText);
// Given to the relay as the error text of injected refusals; the tests expect exactly this text
// among the messages, so the client must show the server's reason unchanged.
constexpr const char* Refusal = "Deneme: sunucu bu isteği yerine getiremedi";

class DeskTest : public BasketFixture {
protected:
    void SetUp() override
    {
        BasketFixture::SetUp();
        writeDispatch();
    }

    // The login window of `user`, driven as the user does; the desk it opens is
    // answered by whoever the test set up.
    std::unique_ptr<ClientSession> logIn(const std::string& user)
    {
        // The computer id follows the user: TEMSILCI gives "pc-temsilci", the same id the death
        // test sets for this login.
        setComputerId("pc-" + QString::fromStdString(user).toLower().toStdString());
        std::unique_ptr<ClientSession> session = newSession();
        Tgirisform login(nullptr, session->bagc, session->sbilgi);
        login.show();
        login.adi->setText(QString::fromStdString(user));
        login.sifre->setText(QString::fromStdString(user + "123"));
        // The login handler is called directly; the desk it opens is answered by a DeskAnswer set
        // up beforehand, and the wait ends once the login dialog is accepted.
        login.Button1Click();
        EXPECT_TRUE(waitUntil([&] { return login.result() == QDialog::Accepted; }));
        return session;
    }

    // A desk over the session, its counts fetched, shown without its modal loop.
    static std::unique_ptr<Tseccari> openDesk(ClientSession& session)
    {
        // show() instead of the modal loop leaves the test free to click and type in the desk;
        // both count calls must succeed first, as they do when the desk opens normally.
        auto desk = std::make_unique<Tseccari>(nullptr, session.bagc, session.sbilgi);
        EXPECT_TRUE(desk->SepetSayisiYaz());
        EXPECT_TRUE(desk->TusSonuclari());
        desk->show();
        return desk;
    }

    // An order of one brake pad for `account`, placed by the manager and then put
    // into `state`.
    void orderInState(std::int32_t account, int state)
    {
        // The order is placed through the server API as MUDUR, so the desk lists it like any other
        // order.
        Session s = as("MUDUR");
        EXPECT_EQ(
            s->SepetEkle(forAccount(account), account, static_cast<std::int32_t>(ids.fren), "", "", 2, 18, 0, 0, 0, 0),
            1);
        // Every row of the account's basket is marked with 1 before the order is saved.
        const LocalTable& basket = s->SepetVer(account);
        for (std::size_t r = 0; r < basket.rowCount(); ++r)
            s->SepetSecimGuncelle(
                static_cast<std::int32_t>(basket.integer(r, static_cast<std::size_t>(basket.columnIndex("SIRANO")))),
                1);
        EXPECT_TRUE(s->SiparisKaydet(forAccount(account), account, 2, 1, "", 0, 42));
        // The newest order, the one just saved, gets the state; sevk_tarihi is set to now only for
        // state 6, and the CASE without ELSE leaves it NULL for the others.
        write([&](server::sqlite::Database& db) {
            server::sqlite::Statement(db,
                "UPDATE siparis SET durum = ?1, sevk_tarihi = "
                "CASE WHEN ?1 = 6 THEN ?2 END "
                "WHERE id = (SELECT MAX(id) FROM siparis)")
                .bindAll(state, server::localNow())
                .run();
        });
    }

    // CARIKOD of each row in list order, so comparing two results also checks their order.
    static std::vector<std::string> codes(const LocalTable& customers)
    {
        std::vector<std::string> out;
        const auto col = static_cast<std::size_t>(customers.columnIndex("CARIKOD"));
        for (std::size_t r = 0; r < customers.rowCount(); ++r)
            out.emplace_back(customers.text(r, col));
        return out;
    }

    // Types `text` into the search box as the user does and presses Enter.
    static void search(Tseccari& desk, const QString& text)
    {
        // Clearing first makes the typed text replace what was there instead of adding to it.
        desk.NEdit1->clear();
        QTest::keyClicks(desk.NEdit1, text);
        QTest::keyClick(desk.NEdit1, Qt::Key_Return);
    }

    // Gives LocalTable::NoRow when the account is not listed, which callers assert against.
    static std::size_t rowOf(const Tseccari& desk, std::int32_t account)
    {
        const auto col = static_cast<std::size_t>(desk.CARILER.columnIndex("CARINO"));
        for (std::size_t r = 0; r < desk.CARILER.rowCount(); ++r)
            if (desk.CARILER.integer(r, col) == account)
                return r;
        return LocalTable::NoRow;
    }
};

TEST_F(DeskTest, TheLoginOfARepresentativeOpensTheDeskAndChoosingWritesOnlyTheCustomer)
{
    // before is filled inside the answer while the desk is up and nothing has been chosen, so it
    // holds the session as the login left it.
    TSonucBilgisi before;
    QRect geometry;
    bool startsEmpty = false, detailsHidden = false, searchFocused = false;
    QString title;
    const DeskAnswer desk([&](Tseccari& d) {
        before.Kopyala(d.bilgim);
        title = d.windowTitle();
        geometry = d.geometry();
        startsEmpty = d.CARILER.rowCount() == 0;
        detailsHidden = !d.cariBilgileri->isVisible();
        searchFocused = d.focusWidget() == d.NEdit1;
        chooseAccount(ids.a2)(d);
    });
    std::unique_ptr<ClientSession> session = logIn("TEMSILCI");

    EXPECT_EQ(desk.shown, 1);
    EXPECT_EQ(title, QStringLiteral("Cari Seçimi"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The desk fills the available area less 50 pixels on every side: an area of 1920 × 1040 at
    // 0,0 gives 50, 50, 1820 × 940.
    EXPECT_EQ(geometry, QRect(area.left() + 50, area.top() + 50, area.width() - 100, area.height() - 100));
    EXPECT_TRUE(startsEmpty);
    EXPECT_TRUE(detailsHidden);
    EXPECT_TRUE(searchFocused);

    // Only CARINO, carikod and CariAdi may differ from the copy taken before the choice; any other
    // changed field fails the equality.
    TSonucBilgisi expected = before;
    expected.setCARINO(ids.a2);
    expected.setcarikod("120.01.0002");
    expected.setCariAdi("Demirtaş Otomotiv");
    EXPECT_EQ(session->sbilgi, expected);
    // No customer was set before choosing.
    EXPECT_EQ(before.CARINO(), 0);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DeskTest, ARowWithoutAPositiveNumberCannotBeChosen)
{
    std::unique_ptr<ClientSession> session = loggedIn("MUDUR");
    const TSonucBilgisi before = session->sbilgi;
    std::unique_ptr<Tseccari> desk = openDesk(*session);
    // All customers are listed first, so that there are rows to change.
    desk->sBitBtn2->click();
    LocalTable rows;
    rows.copyFrom(desk->CARILER);
    ASSERT_GE(rows.rowCount(), 2u);
    // The first two rows get 0 and -3 and are shown again through CarileriGoster, so the desk
    // holds rows whose numbers are not positive.
    const std::int64_t numbers[] = {0, -3};
    for (std::size_t r = 0; r < 2; ++r) {
        rows.setRecNo(r);
        rows.edit();
        rows.setFieldValue("CARINO", CellValue(numbers[r]));
        rows.post();
    }
    desk->CarileriGoster(std::move(rows));
    for (std::size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(numbers[r]);
        desk->cxGrid1->setFocusedTableRow(r);
        // Both Seç and a double-click are tried on each row; neither may close the desk or change
        // the session.
        desk->Sec1->click();
        doubleClick(*desk->cxGrid1, r, "CARIKOD");
        EXPECT_TRUE(desk->isVisible());
        EXPECT_NE(desk->result(), QDialog::Accepted);
        EXPECT_EQ(session->sbilgi, before);
    }
    // A listed customer with a number is chosen by a double-click as by "Seç".
    const std::size_t other = 2 < desk->CARILER.rowCount() ? 2 : LocalTable::NoRow;
    ASSERT_NE(other, LocalTable::NoRow);
    doubleClick(*desk->cxGrid1, other, "CARIKOD");
    EXPECT_EQ(desk->result(), QDialog::Accepted);
    EXPECT_EQ(session->sbilgi.CARINO(), RowValues(desk->CARILER, other).whole("CARINO"));
}

struct StateButtonCase {
    // A pointer to member lets one table name the button each case clicks.
    QToolButton* Tseccari::*button;
    const char* hint;
    std::int32_t code;
    const char* caption; // with the orders and the basket of the test
};

TEST_F(DeskTest, TheStateButtonsShowTheCountsAndListWhatTheServerAnswersForTheirCodes)
{
    // One order each for a1, a2 and a3, in states 1, 3 and 6, plus the basket written below, give
    // the four buttons whose caption is 1.
    orderInState(ids.a1, 1);
    orderInState(ids.a2, 3);
    orderInState(ids.a3, 6);
    writeBasket(true, false);
    const StateButtonCase cases[] = {
        {&Tseccari::sepettus, "Sipariş sepetinde \r\nstok olan carileri listeler.", 1, "1"},
        {&Tseccari::alinditus, "Yeni Alınan \r\nSiparişleri Listeler", 2, "1"},
        {&Tseccari::onaylanditus, "Onaylanan Siparişler", 3, "1"},
        {&Tseccari::goruldutus, "Görülen Siparişler", 4, "0"},
        {&Tseccari::parcalihazirlandi, "Eksik Hazırlanan siparişler", 5, "0"},
        {&Tseccari::hazirlanditus, "Hazırlanan Siparişler", 6, "0"},
        {&Tseccari::sevktus, "Sevk Edilen Siparişler", 7, "1"},
    };
    std::unique_ptr<ClientSession> session = loggedIn("MUDUR");
    std::unique_ptr<Tseccari> desk = openDesk(*session);
    Session server = as("MUDUR");
    for (const StateButtonCase& c : cases) {
        SCOPED_TRACE(c.code);
        // The member pointer is applied to this desk to get the case's button.
        QToolButton* button = (*desk).*c.button;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
        button->click();
        // The server's own answer for the code is the reference, asked with forAccount(0).
        const std::vector<std::string> expected = codes(server->CariSepetVer(forAccount(0), c.code));
        EXPECT_EQ(codes(desk->CARILER), expected);
        // The footer under CARIKOD shows the number of listed rows.
        EXPECT_EQ(desk->cxGrid1->footerText("CARIKOD"), QString::number(expected.size()));
        // The details group is shown only when the list has rows.
        EXPECT_EQ(desk->cariBilgileri->isVisible(), !expected.empty());
    }
    // The basket code lists only a1, the customer whose basket was written.
    EXPECT_EQ(codes(server->CariSepetVer(forAccount(0), 1)), std::vector<std::string>{"120.01.0001"});

    // Without a basket the basket button shows no number.
    write([&](server::sqlite::Database& db) { server::sqlite::Statement(db, "DELETE FROM sepet").run(); });
    // The desk is opened again so that its counts are fetched after the delete.
    desk = openDesk(*session);
    // An empty basket count shows as no text, not 0, while the order count of 1 stays.
    EXPECT_EQ(desk->sepettus->text(), QString());
    EXPECT_EQ(desk->alinditus->text(), QStringLiteral("1"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DeskTest, TheSearchBoxListsMatchingCustomersInUpperCaseAndAllForAnEmptyText)
{
    struct SearchCase {
        const char* user;
        const char* typed;
        const char* shown;
        std::vector<std::string> listed;
    };
    // An empty listed skips the fixed check, so those cases compare only with the server's answer
    // and, for an empty text, with the customer count.
    const SearchCase cases[] = {
        {"MUDUR", "kuzey", "KUZEY", {"120.01.0003"}},
        {"MUDUR", "izmir", "IZMIR", {"120.01.0002"}},
        {"MUDUR", "", "", {}},
        {"TEMSILCI", "", "", {}},
        {"TEMSILCI", "kuzey", "KUZEY", {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " '" + c.typed + "'");
        std::unique_ptr<ClientSession> session = loggedIn(c.user);
        std::unique_ptr<Tseccari> desk = openDesk(*session);
        search(*desk, QString::fromUtf8(c.typed));
        // The typed text is upper-cased in the box: "kuzey" reads "KUZEY".
        EXPECT_EQ(desk->NEdit1->text(), QString::fromUtf8(c.shown));
        // The whole text is left selected, so the next typing replaces it.
        EXPECT_EQ(desk->NEdit1->selectedText(), desk->NEdit1->text());
        EXPECT_EQ(desk->focusWidget(), desk->NEdit1);
        // The server's own answer decides; an empty text lists every customer the
        // user serves.
        const std::vector<std::string> expected = codes(as(c.user)->CariAra(forAccount(0), c.shown));
        EXPECT_EQ(codes(desk->CARILER), expected);
        if (!c.listed.empty()) {
            EXPECT_EQ(codes(desk->CARILER), c.listed);
        }
        if (std::string_view(c.typed).empty()) {
            // An empty text lists 4 customers for MUDUR and 2 for TEMSILCI.
            EXPECT_EQ(codes(desk->CARILER).size(), std::string_view(c.user) == "MUDUR" ? 4u : 2u);
        }
    }
}

TEST_F(DeskTest, TheAllCustomersButtonEmptiesTheBoxAndListsEveryCustomer)
{
    std::unique_ptr<ClientSession> session = loggedIn("TEMSILCI");
    std::unique_ptr<Tseccari> desk = openDesk(*session);
    // "demir" narrows the list to a single customer before the button is pressed.
    search(*desk, QStringLiteral("demir"));
    EXPECT_EQ(codes(desk->CARILER), std::vector<std::string>{"120.01.0002"});
    desk->sBitBtn2->click();
    EXPECT_EQ(desk->NEdit1->text(), QString());
    // The list keeps the server's order, which here is not sorted by code.
    EXPECT_EQ(codes(desk->CARILER), (std::vector<std::string>{"120.01.0002", "120.01.0001"}));
    EXPECT_EQ(desk->focusWidget(), desk->NEdit1);
    // The first row is focused and its details shown.
    EXPECT_EQ(desk->cxGrid1->focusedTableRow(), desk->cxGrid1->tableRowAt(0));
    EXPECT_TRUE(desk->cariBilgileri->isVisible());
}

TEST_F(DeskTest, TheDetailsGroupComposesTheFocusedCustomersLines)
{
    std::unique_ptr<ClientSession> session = loggedIn("MUDUR");
    std::unique_ptr<Tseccari> desk = openDesk(*session);
    search(*desk, QStringLiteral("kuzey"));
    // Exactly one customer matches, so the row changed below is the one shown.
    ASSERT_EQ(desk->CARILER.rowCount(), 1u);
    LocalTable rows;
    rows.copyFrom(desk->CARILER);
    rows.setRecNo(0);
    rows.edit();
    // These values replace the row's fields; TEL2 is left null to show how an empty second phone
    // is composed.
    const std::pair<const char*, CellValue> cells[] = {
        {"TLBAKIYE", 1234.5},
        {"DURUM", std::string("B")},
        {"ADRES1", std::string("Atatürk Cd. 5")},
        {"ADRES2", std::string("Kat 2")},
        {"ILCE", std::string("İlkadım")},
        {"IL", std::string("Samsun")},
        {"VERGIDAIRESI", std::string("19 Mayıs")},
        {"VERGINO", std::string("3456789012")},
        {"TEL1", std::string("0362 111 22 33")},
        {"TEL2", CellValue()},
        {"YETKILI", std::string("Şükrü Öztürk")},
        {"INDIRIM", 7.5},
    };
    for (const auto& [field, value] : cells)
        rows.setFieldValue(field, value);
    rows.post();
    desk->CarileriGoster(std::move(rows));

    struct Line {
        const char* caption;
        const char* value;
    };
    // The address lines are joined by newlines with ILCE/IL last, and the two phones by a newline,
    // so a null TEL2 leaves a trailing newline; the balance 1234.5 with DURUM B reads "1.234,50
    // B", and the discount 7.5 reads "7,50".
    const Line lines[] = {
        {"CariKod:", "120.01.0003"},
        {"Cari Adı:", "Kuzey Oto"},
        {"Yetkili:", "Şükrü Öztürk"},
        {"Adres:", "Atatürk Cd. 5\nKat 2\nİlkadım/Samsun"},
        {"Telefon:", "0362 111 22 33\n"},
        {"Vergi D.:", "19 Mayıs/3456789012"},
        {"Bakiye:", "1.234,50 B"},
        {"İndirim %:", "7,50"},
    };
    CaptionValueGroup& group = *desk->cariBilgileri;
    ASSERT_TRUE(group.isVisible());
    // The group has 15 lines; only the captions listed here are checked.
    ASSERT_EQ(group.lines(), 15);
    const auto* grid = static_cast<QGridLayout*>(group.layout());
    for (const Line& line : lines) {
        SCOPED_TRACE(line.caption);
        int found = -1;
        // Captions are read from column 0 of the group's grid; the last line with a matching
        // caption wins, and its value must equal both the fixed text and customerInfo at the same
        // index.
        for (int i = 0; i < group.lines(); ++i)
            if (static_cast<QLabel*>(grid->itemAtPosition(i, 0)->widget())->text() == QString::fromUtf8(line.caption))
                found = i;
        ASSERT_GE(found, 0);
        EXPECT_EQ(group.value(found)->text(), QString::fromUtf8(line.value));
        EXPECT_EQ(group.value(found)->text(), customerInfo(desk->CARILER, 0).at(static_cast<std::size_t>(found)));
    }
    desk->resize(1280, 800);
    // Processing events lets the layout settle at the new size before the desk is grabbed.
    QApplication::processEvents();
    const QPixmap picture = desk->grab();
    saveShot(picture, "desk");
    // Each of these parts must appear whole in the picture, without being cut off.
    for (const QWidget* part : std::initializer_list<const QWidget*>{
             desk->cariBilgileri, desk->cxGrid1, desk->sevktus, desk->NEdit1, desk->Sec1, desk->Vazgec1})
        expectShownWhole(*desk, picture.toImage(), *part);
    EXPECT_GE(group.value(12)->width(), group.value(12)->sizeHint().width()) << "the balance is never cut";
}

// A list that fails keeps the rows shown and says why: the server's reason, or
// the connection message.
TEST_F(DeskTest, AFailingListKeepsThePreviousRowsAndSaysWhy)
{
    struct FailCase {
        const char* name;
        FaultRelay::Kind kind;
        const char* operation;
        std::function<void(Tseccari&)> act;
        QString said;
    };
    // Refuse with an empty operation makes the server unreachable, so the basket button fails with
    // the connection message; Garbage breaks the answer of the list-all call.
    const FailCase cases[] = {
        {"search refused", FaultRelay::Kind::ErrorAnswer, "CariAra",
            [](Tseccari& d) { search(d, QStringLiteral("oto")); }, QString::fromUtf8(Refusal)},
        {"state list refused", FaultRelay::Kind::ErrorAnswer, "CariSepetVer", [](Tseccari& d) { d.alinditus->click(); },
            QString::fromUtf8(Refusal)},
        {"server out of reach", FaultRelay::Kind::Refuse, "", [](Tseccari& d) { d.sepettus->click(); }, ConnectionLost},
        {"answer broken", FaultRelay::Kind::Garbage, "CariAra", [](Tseccari& d) { d.sBitBtn2->click(); },
            ConnectionLost},
    };
    // One relay serves every case; the session below is sent through it by changing only its port.
    FaultRelay relay(port);
    std::unique_ptr<ClientSession> session = loggedIn("MUDUR");
    session->bagc.setParam("Port", std::to_string(relay.port()));
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new desk, listing all four customers before the fault is injected.
        std::unique_ptr<Tseccari> desk = openDesk(*session);
        desk->sBitBtn2->click();
        const std::vector<std::string> before = codes(desk->CARILER);
        ASSERT_EQ(before.size(), 4u);
        // Messages are cleared here, so only the failed action's message is compared.
        messages.clear();
        // errorText is the reason an ErrorAnswer carries, and it is expected as the message.
        relay.inject({.kind = c.kind, .operation = c.operation, .errorText = Refusal});
        c.act(*desk);
        // The fault is removed before the checks, so calls made later go through normally.
        relay.clear();
        EXPECT_EQ(messages.texts(), std::vector<QString>{c.said});
        // The failed list leaves the earlier rows, the desk and its details as they were.
        EXPECT_EQ(codes(desk->CARILER), before);
        EXPECT_TRUE(desk->isVisible());
        EXPECT_TRUE(desk->cariBilgileri->isVisible());
    }
}

// Counts that cannot be fetched: the failure is shown and no desk comes up;
// from the main window the customer, the stock list and the basket stay as they
// were.
TEST_F(DeskTest, CountsThatFailShowTheReasonAndNoDesk)
{
    FaultRelay relay(port);
    std::unique_ptr<TForm1> form = open("TEMSILCI");
    // Only the session's calls after opening go through the relay; the form opened normally.
    form->bagc.setParam("Port", std::to_string(relay.port()));
    form->araedit->setText(QStringLiteral("ZLV"));
    // A filled stock list is what the failure must leave alone.
    form->stockScreen->SpeedButton2Click();
    ASSERT_TRUE(waitUntil([&] { return !form->stockScreen->searching(); }));
    const std::size_t listed = form->stok.rowCount();
    ASSERT_GT(listed, 0u);
    const QString caption = form->caption(form->sstoklistesi);
    for (const char* operation : {"SepetSayisi", "TusSonuclariVer"}) {
        SCOPED_TRACE(operation);
        messages.clear();
        // One count operation at a time is made to fail.
        relay.inject({.kind = FaultRelay::Kind::ErrorAnswer, .operation = operation, .errorText = Refusal});
        // This answer would close any desk that came up; shown staying 0 proves none did.
        const DeskAnswer desk([](Tseccari& d) { d.close(); });
        // The fault stays until relay.clear(), so both the direct Tseccari::Sec and the button
        // meet it; the refusal is expected twice.
        EXPECT_EQ(Tseccari::Sec(form.get(), form->bagc, form->sbilgi), std::nullopt);
        form->musteritus->click();
        relay.clear();
        EXPECT_EQ(desk.shown, 0);
        EXPECT_EQ(messages.texts(), (std::vector<QString>{QString::fromUtf8(Refusal), QString::fromUtf8(Refusal)}));
        EXPECT_EQ(form->sbilgi.CARINO(), ids.a1);
        EXPECT_EQ(form->stok.rowCount(), listed);
        EXPECT_EQ(form->caption(form->sstoklistesi), caption);
    }
}

TEST_F(DeskTest, AnotherCustomerResetsTheStockListAndLoadsHisBasket)
{
    writeBasket(true, false); // two lines for a1
    // The form starts with a2, whose basket is empty, so a1's two lines can only come from the
    // switch.
    std::unique_ptr<TForm1> form = open("TEMSILCI", ids.a2, 1280);
    EXPECT_EQ(form->sepet.rowCount(), 0u);
    EXPECT_EQ(form->B2BFirmaBilgi1->FirmaAdi(), QStringLiteral("Demirtaş Otomotiv"));
    form->araedit->setText(QStringLiteral("ZLV"));
    form->stockScreen->SpeedButton2Click();
    ASSERT_TRUE(waitUntil([&] { return !form->stockScreen->searching(); }));
    ASSERT_GT(form->stok.rowCount(), 0u);
    form->sPageControl1->setCurrentWidget(form->ssepet);

    {
        // Gone before the next desk opens: two answers would race for it.
        const DeskAnswer desk(chooseAccount(ids.a1));
        form->musteritus->click();
        EXPECT_EQ(desk.shown, 1);
    }
    EXPECT_EQ(form->sbilgi.CARINO(), ids.a1);
    EXPECT_EQ(form->B2BFirmaBilgi1->FirmaAdi(), QStringLiteral("Yıldırım Oto Yedek Parça Ltd. Şti."));
    EXPECT_EQ(form->B2BFirmaBilgi1->KullaniciAdi(), QStringLiteral("TEMSILCI"));
    // After the switch a1's basket is loaded, the stock list is emptied and the stock tab is shown
    // again with the search box focused and its text selected.
    EXPECT_EQ(form->sepet.rowCount(), 2u);
    EXPECT_EQ(form->stok.rowCount(), 0u);
    EXPECT_EQ(form->stockScreen->cxGrid1->shownRowCount(), 0u);
    EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("0=Stok Listesi"));
    EXPECT_EQ(form->sPageControl1->currentWidget(), form->sstoklistesi);
    EXPECT_EQ(form->focusWidget(), form->araedit);
    EXPECT_EQ(form->araedit->selectedText(), QStringLiteral("ZLV"));

    // Closed with the close box, the desk changes no customer.
    const DeskAnswer closed([](Tseccari& d) { d.close(); });
    form->musteritus->click();
    EXPECT_EQ(closed.shown, 1);
    EXPECT_EQ(form->sbilgi.CARINO(), ids.a1);
    EXPECT_EQ(form->sepet.rowCount(), 2u);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DeskTest, TheBalancesOfAListedCustomerLeaveTheChosenCustomerAlone)
{
    // Two orders for a2, in states 1 and 2, make the two rows the balances window shows.
    orderInState(ids.a2, 1);
    orderInState(ids.a2, 2);
    struct BalanceCase {
        const char* user;
        bool ilkFiyat;
    };
    // The ILKFIYAT column and FiyatDegistir1 are expected only for MUDUR.
    for (const BalanceCase c : {BalanceCase{"TEMSILCI", false}, BalanceCase{"MUDUR", true}}) {
        SCOPED_TRACE(c.user);
        std::unique_ptr<ClientSession> session = loggedIn(c.user);
        const TSonucBilgisi before = session->sbilgi;
        std::unique_ptr<Tseccari> desk = openDesk(*session);
        desk->sBitBtn2->click();
        const std::size_t row = rowOf(*desk, ids.a2);
        ASSERT_NE(row, LocalTable::NoRow);
        // The focused row, not the session's customer, decides whose balances open.
        desk->cxGrid1->setFocusedTableRow(row);
        const bool shown = inDialog<Tbakiyesiparisler>(
            *desk, [&] { desk->BakiyeleriniGoster1->trigger(); },
            [&](Tbakiyesiparisler& w) {
                EXPECT_EQ(w.bakiyesepet.rowCount(), 2u);
                EXPECT_EQ(w.bilgi.CARINO(), ids.a2);
                EXPECT_TRUE(w.isMaximized());
                // These three columns are shown and offered to both users.
                for (std::string_view key : {"ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS"}) {
                    EXPECT_TRUE(w.cxGrid1->columnVisible(key)) << key;
                    EXPECT_TRUE(w.cxGrid1->columnOffered(key)) << key;
                }
                EXPECT_EQ(w.cxGrid1->columnVisible("ILKFIYAT"), c.ilkFiyat);
                EXPECT_EQ(w.cxGrid1->columnOffered("ILKFIYAT"), c.ilkFiyat);
                EXPECT_EQ(w.FiyatDegistir1->isVisible(), c.ilkFiyat);
                w.Kapat->click();
            });
        EXPECT_TRUE(shown);
        // Opening the balances must not change the session's identity.
        EXPECT_EQ(session->sbilgi, before);
        EXPECT_TRUE(desk->isVisible());
        EXPECT_TRUE(messages.messages().empty());
    }
}

// The ways out of the desk that end the program, with exit code 0.
struct EndCase {
    const char* name;
    bool fromMainWindow;
    const char* failingCount; // an operation whose failure stops the opening, or none
    // What the DeskAnswer does with the desk once it shows.
    void (*act)(Tseccari&);
};

// GoogleTest runs test suites whose names end in DeathTest before the others.
class DeskDeathTest : public DeskTest, public ::testing::WithParamInterface<EndCase> { };

TEST_P(DeskDeathTest, TheProgramEnds)
{
    const EndCase& c = GetParam();
    // EXPECT_EXIT runs the block in a child process, which must end with exit code 0 through the
    // desk's way out.
    EXPECT_EXIT(
        {
            std::unique_ptr<FaultRelay> relay;
            std::unique_ptr<TForm1> form;
            if (c.fromMainWindow)
                form = open("TEMSILCI");
            const DeskAnswer desk([&](Tseccari& d) { c.act(d); });
            if (form) {
                // From the main window the desk opens through "Başka Cari Seç".
                form->musteritus->click();
            } else {
                setComputerId("pc-temsilci");
                std::unique_ptr<ClientSession> session = newSession();
                // With a failing count, the relay is injected before the login, so the count the
                // desk fetches while opening fails.
                if (c.failingCount) {
                    relay = std::make_unique<FaultRelay>(port);
                    relay->inject({.kind = FaultRelay::Kind::ErrorAnswer, .operation = c.failingCount});
                    session->bagc.setParam("Port", std::to_string(relay->port()));
                }
                Tgirisform login(nullptr, session->bagc, session->sbilgi);
                login.show();
                login.adi->setText(QStringLiteral("TEMSILCI"));
                login.sifre->setText(QStringLiteral("TEMSILCI123"));
                login.Button1Click();
                // The wait's result is not checked, since the process is expected to have ended
                // during it.
                waitUntil([&] { return login.result() == QDialog::Accepted; });
            }
            std::exit(3); // only reached when the program went on
        },
        ::testing::ExitedWithCode(0), "");
}

// Each case is named after its name field, as in
// Ways/DeskDeathTest.TheProgramEnds/VazgecAfterTheLogin.
INSTANTIATE_TEST_SUITE_P(Ways, DeskDeathTest,
    ::testing::Values(EndCase{"VazgecAfterTheLogin", false, nullptr, [](Tseccari& d) { d.Vazgec1->click(); }},
        EndCase{"TheCloseBoxAfterTheLogin", false, nullptr, [](Tseccari& d) { d.close(); }},
        EndCase{"CountsThatFailAtTheLogin", false, "TusSonuclariVer", [](Tseccari& d) { d.close(); }},
        EndCase{"VazgecFromTheMainWindow", true, nullptr, [](Tseccari& d) { d.Vazgec1->click(); }}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace zelvan::testing
