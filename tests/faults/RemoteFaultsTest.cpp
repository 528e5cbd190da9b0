// Every remote call the client makes, through each fault of a relay between the client and the real
// server (tests/client/FaultRelay.h). A row is one call of one screen: how the window is brought to it,
// the action that makes it, what the client says by how it meets the fault, and what the window and the
// server hold afterwards. Every row runs through every fault: the client says what went wrong in its
// own words and nothing reaches the safety net, no partial file is left, the server holds what it held
// or what the user was told, and once the fault is lifted the same action succeeds in the same window.
// A row is one test: its faults run one after the other, each with a client of its own, on one server.
#include "app/LoginGate.h"
#include "app/Tdosyaindir.h"
#include "app/Tgirisform.h"
#include "server/admin/AdminVersions.h"
#include "server/core/Clock.h"
#include "server/core/Money.h"
#include "server/demo/DemoPictures.h"
#include "tests/client/DeskAnswer.h"
#include "tests/client/FaultRelay.h"
#include "tests/main/BasketFixture.h"
#include "tests/main/InDialog.h"
#include "ui/content/Tacilisreklam.h"
#include "ui/content/Tkullanicikayit.h"
#include "ui/history/BalancesTab.h"
#include "ui/history/PreviousOrdersScreen.h"
#include "ui/history/StatementScreen.h"
#include "ui/history/Tayrinti_fatura.h"
#include "ui/history/Tayrinti_siparis.h"
#include "ui/history/Tayrinti_tahsilat.h"
#include "ui/history/Tbakiyedegistir.h"
#include "ui/history/Tbakiyesiparisler.h"
#include "ui/history/Tfiyatdegistir.h"
#include "ui/history/Ttumsiparisler.h"
#include "ui/main/StockScreen.h"
#include "ui/main/Tstokayarinti.h"
#include "ui/salesrep/Tseccari.h"
#include "ui/salesrep/Ttarihsec.h"
#include "ui/widgets/AmountEdit.h"
#include "ui/widgets/BackgroundTask.h"
#include "ui/widgets/CaptionValueGroup.h"
#include "ui/widgets/ClientApplication.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/ClientSettings.h"
#include "workstation/DocumentOpener.h"

#include <QBuffer>
#include <QDateTimeEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QSpinBox>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>

namespace zelvan::testing {
namespace {

namespace fs = std::filesystem;
using Kind = FaultRelay::Kind;

constexpr const char* ConnectionLost = "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!";
constexpr const char* LoginFailed = "Bağlantı Kurulamadı !";
constexpr const char* Refusal = "Deneme: sunucu bu isteği yerine getiremedi";
constexpr const char* DeleteQuestion = "Satırı silmek istiyor musunuz ";
constexpr const char* EmptyQuestion = "Tüm Sepeti Silmek İstiyor musunuz ";
constexpr const char* OrderFailed = "Sipariş Göndermede Hata";
constexpr const char* OrderSent = "Siparişiniz Gönderildi !";
constexpr const char* BalanceDeleteQuestion = "Sipariş Bakiyesini Silmek İstiyor musunuz ?";
constexpr const char* BalanceChangeQuestion = "Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?";
constexpr const char* BalanceChanged = "Bakiye Değiştirildi !";
constexpr const char* ReportCutShort = "Rapor eksik indirildi, kaydedilmedi.";

// How the client meets a fault: the server out of reach, the server's refusal (an error answer), an
// exchange that broke (cut short, garbage, no answer in time), or only a slow answer.
enum class Seen { Unreachable, Refused, Broken, Slow };

struct FaultCase {
    const char* name;
    Kind kind;
    Seen seen;
    bool reachesServer; // the server carries the call out before the client meets the fault
    bool streamsOnly;
};

const FaultCase Faults[] = {
    {"Refused", Kind::Refuse, Seen::Unreachable, false, false},
    {"ErrorAnswer", Kind::ErrorAnswer, Seen::Refused, false, false},
    {"DroppedAtTheCall", Kind::DropAtCall, Seen::Broken, false, false},
    {"DroppedInTheAnswer", Kind::DropInAnswer, Seen::Broken, true, false},
    {"StreamCutShort", Kind::TruncateStream, Seen::Broken, true, true},
    {"GarbageAnswer", Kind::Garbage, Seen::Broken, false, false},
    {"NoAnswerInTime", Kind::Stall, Seen::Broken, true, false},
    {"SlowAnswer", Kind::Delay, Seen::Slow, true, false},
};

// With an answer held back, the client gives up after this; the wait is the case's cost.
constexpr const char* ShortTimeoutMs = "1000";
// A slow answer comes this much later, well within the client's time-out.
constexpr std::chrono::milliseconds SlowAnswerDelay{150};

// What the server holds that an action may change: the basket of BAYI's account, the orders, the open
// quantity and the price of each of the account's order lines (by line) and the requests.
struct Line {
    std::int64_t sirano = 0, stokno = 0, sec = 0, miktar = 0;
    friend bool operator==(const Line&, const Line&) = default;
};
struct Balance {
    std::int64_t open = 0, price = 0, discount = 0;
    friend bool operator==(const Balance&, const Balance&) = default;
};
struct Held {
    std::vector<Line> basket;
    std::int64_t orders = 0;
    std::map<std::int64_t, Balance> balances;
    std::int64_t requests = 0;
    friend bool operator==(const Held&, const Held&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Held& h)
    {
        out << "basket [";
        for (const Line& l : h.basket)
            out << " " << l.sirano << ":" << l.stokno << " sec " << l.sec << " x" << l.miktar;
        out << " ], orders " << h.orders << ", balances [";
        for (const auto& [line, b] : h.balances)
            out << " " << line << ": x" << b.open << " at " << b.price << " less " << b.discount;
        return out << " ], requests " << h.requests;
    }
};

// Where the fault is injected: before the login, before the main window opens, in the open main window,
// or right before the action of a window that needs no login.
enum class Stage { Login, Startup, Window, Alone };

// The messages the client shows, in order, by how it met the fault; `done` when the action succeeded.
// `foundOut`: what a client that finds out says when the exchange broke after the server had carried
// the call out (empty: it cannot tell, and says what `broken` says). `cutShort`: what a client that
// counts a stream's bytes says when it ends early (empty: what `broken` says).
struct Said {
    std::vector<const char*> unreachable, refused, broken, done, foundOut;
    std::vector<const char*> cutShort = {};
};

class RemoteFaults;

struct Row {
    const char* name;
    const char* operation;
    bool stream;
    Stage stage;
    void (*prepare)(RemoteFaults&); // brings the window to where the action starts (no fault yet)
    void (*act)(RemoteFaults&);     // the action, to its end
    Said said;
    void (*failed)(RemoteFaults&, Seen); // what holds after the action failed
    void (*succeeded)(RemoteFaults&);    // what holds after it succeeded
    // The server's change the action makes; nullptr when it changes nothing there.
    bool (*confirmed)(const Held& before, const Held& after);
    const char* user = "BAYI"; // who logs in; what the server holds is BAYI's account's all the same
};
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

constexpr std::int32_t SetupVersion = ClientVersion; // published as ours: the login opens no update
const std::string SetupProgram = "MZ" + std::string(6000, '\x5a');

class RemoteFaults : public BasketFixture, public ::testing::WithParamInterface<Row> {
public:
    // The client of one case and the relay in front of the server.
    const FaultCase* fault = nullptr;
    std::unique_ptr<FaultRelay> relay;
    const char* user = "BAYI"; // who logs in, the row's
    std::unique_ptr<ClientSession> session; // until the main window takes it
    std::unique_ptr<Tgirisform> login;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Tkullanicikayit> request;
    std::unique_ptr<Connection> updateConnection;
    std::unique_ptr<Tdosyaindir> update;
    std::vector<QString> launches;
    bool pictureShown = false;
    // A history window the action opened, and the rows it showed.
    bool windowShown = false;
    std::size_t windowRows = 0;
    // The representative's desk of the desk rows, shown without its modal loop; how many desks
    // "Başka Cari Seç" showed; the documents handed to the viewer.
    std::unique_ptr<Tseccari> desk;
    int desksShown = 0;
    std::vector<QString> opened;

    void SetUp() override
    {
        BasketFixture::SetUp();
        // The fixture's announcement makes the opening advert show after the start-up loads: closed at once.
        advertCloser_.setInterval(10);
        QObject::connect(&advertCloser_, &QTimer::timeout, &advertCloser_, [] {
            if (auto* advert = qobject_cast<Tacilisreklam*>(QApplication::activeModalWidget()))
                advert->reject();
        });
        advertCloser_.start();
        writeDispatch();
        write([&](server::sqlite::Database& db) {
            server::sqlite::Statement(db, "INSERT INTO kayan_yazi (metin, sira, baslangic) VALUES ('Yeni kampanya', 1, '2020-01-01')")
                .run();
            const std::array<std::string_view, 2> lines{"ZELVAN", "B2B"};
            server::sqlite::Statement(db, "INSERT INTO banner (gif, aktif, yuklenme) VALUES (?1, 1, '2026-01-01')")
                .bindBlob(1, server::demo::bannerGif(lines))
                .run();
            server::sqlite::Statement(db, "INSERT INTO duyuru (sira, baslik, baslangic) VALUES (1, 'Kampanya', '2020-01-01')")
                .run();
        });
        givePicture(ids.fren);
        publishSetup();
        Tdosyaindir::setSetupLauncher([this](const QString& program, const QStringList&) { launches.push_back(program); });
        setDocumentOpener([this](const QString& path) {
            opened.push_back(path);
            return true;
        });
    }

    void TearDown() override
    {
        endCase();
        Tdosyaindir::setSetupLauncher(nullptr);
        setDocumentOpener({});
        clientSettings().updatePublicKey = savedKey_;
        BasketFixture::TearDown();
    }

    // --- The client's connections pass the relay; where the fault holds an answer back, the client
    // gives up soon.
    void throughRelay(Connection& connection) const
    {
        connection.setParam("Port", std::to_string(relay->port()));
    }
    void shortTimeout(Connection& connection) const
    {
        if (fault->kind == Kind::Stall)
            connection.setParam("CommunicationTimeout", ShortTimeoutMs);
    }

    // --- Steps of the rows.
    // The user's answer to the next question.
    void answerNext(int result) { messages.answer(result); }
    // One attempt of the row's user at the login window, created at the first attempt.
    void logIn()
    {
        const DeskAnswer answer(chooseAccount(ids.a1));
        if (!login) {
            login = std::make_unique<Tgirisform>(nullptr, session->bagc, session->sbilgi);
            login->show();
            login->adi->setText(QString::fromUtf8(user));
            login->sifre->setText(QString::fromUtf8(user) + QStringLiteral("123"));
        }
        login->Button1Click();
        ASSERT_TRUE(waitUntil([&] { return login->result() == QDialog::Accepted || login->Button1->isEnabled(); }));
    }
    bool loggedIn() const { return login && login->result() == QDialog::Accepted; }
    // Opens the main window, or runs its start-up loads again.
    void startUp()
    {
        if (!form) {
            form = std::make_unique<TForm1>(std::move(session));
            form->resize(1280, 900);
            form->show();
        } else {
            form->startStartupLoads();
        }
        ASSERT_TRUE(waitUntil([&] { return !form->startupLoadsRunning(); }));
    }
    // The server's basket of BAYI's account as the rows start from: the brake pad marked, the filter not.
    void resetBasket()
    {
        write([&](server::sqlite::Database& db) {
            server::sqlite::Statement(db, "DELETE FROM sepet WHERE cari_id = ?1").bindAll(ids.a1).run();
        });
        writeBasket(true, false);
    }
    void showStockTab() { form->sPageControl1->setCurrentWidget(form->sstoklistesi); }
    // Shows the basket tab anew, which loads the basket and the order lists.
    void showBasketTab()
    {
        showStockTab();
        form->sPageControl1->setCurrentWidget(form->ssepet);
    }
    void search(const QString& text)
    {
        form->araedit->setText(text);
        form->stockScreen->SpeedButton2Click();
        ASSERT_TRUE(waitUntil([&] { return !form->stockScreen->searching(); }));
    }
    // The basket loaded and the stock list holding the one part `barkod`, focused.
    void partListed(const QString& barkod)
    {
        resetBasket();
        form->SepetGetir();
        search(barkod);
        ASSERT_EQ(form->stok.rowCount(), 1u);
        form->stockScreen->cxGrid1->setFocusedTableRow(0);
    }
    // The basket tab with the first shown line focused, outside the mark column.
    void firstLineFocused()
    {
        resetBasket();
        showBasketTab();
        DataGrid& grid = *basket(*form).cxGrid2;
        ASSERT_GT(grid.shownRowCount(), 0u);
        grid.setFocusedTableRow(grid.tableRowAt(0));
        grid.setFocusedColumn("MIKTAR");
    }
    // Opens the item entry dialog through `open`, lets its picture task end, then runs `act` in it.
    void inItemDialog(const std::function<void()>& open, const std::function<void(Tstokayarinti&)>& act)
    {
        const bool shown = inDialog<Tstokayarinti>(*form, open, [&](Tstokayarinti& d) {
            EXPECT_TRUE(waitUntil([&] { return d.pictureDone(); }));
            const QImage picture = d.Image1->pixmap().toImage();
            const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
            pictureShown = centre.blue() > 200 && centre.red() < 60;
            act(d);
        });
        ASSERT_TRUE(shown);
    }
    void openRequest()
    {
        request = Tkullanicikayit::Ac(form.get(), form->bagc, form->sbilgi);
    }
    void openUpdate()
    {
        if (update)
            return;
        updateConnection = settings();
        throughRelay(*updateConnection);
        shortTimeout(*updateConnection);
        update = Tdosyaindir::Yeni(nullptr, SetupVersion);
        update->bag = updateConnection.get();
    }
    fs::path setupTarget() const { return fs::path(Tdosyaindir::HedefYol().toStdString()); }

    // BAYI's account has one order, of the brake pads (made directly on the server once).
    void orderPlaced()
    {
        if (held().orders > 0)
            return;
        resetBasket();
        Session s = as("BAYI");
        ASSERT_TRUE(s->SiparisKaydet(forAccount(ids.a1), ids.a1, 2, 1, "", 0, 42));
    }
    PreviousOrdersScreen& previousOrders() { return *form->previousOrdersScreen; }
    // Shows the tab "Önceki Siparişler" anew, which loads the list.
    void showPreviousOrders()
    {
        showStockTab();
        form->sPageControl1->setCurrentWidget(form->sonceki);
        ASSERT_TRUE(waitUntil([&] { return !previousOrders().loading(); }));
    }
    // The list loaded with the order focused.
    void orderFocused()
    {
        orderPlaced();
        showPreviousOrders();
        ASSERT_EQ(previousOrders().ONCEKILER.rowCount(), 1u);
        previousOrders().cxGrid3->setFocusedTableRow(0);
    }
    // Runs `open`; a window of type `Window` that comes up is noted with its rows and closed.
    template <class Window>
    void noteWindow(const std::function<void()>& open, const LocalTable& (*rows)(Window&))
    {
        windowShown = false;
        windowRows = 0;
        windowShown = inDialog<Window>(*form, open, [&](Window& w) {
            windowRows = rows(w).rowCount();
            w.reject();
        });
    }
    void openOrderDetail()
    {
        noteWindow<Tayrinti_siparis>([&] { previousOrders().SiparisiIncele1Click(); },
                                     [](Tayrinti_siparis& w) -> const LocalTable& { return w.sepet; });
    }
    void openMovements()
    {
        noteWindow<Ttumsiparisler>([&] { previousOrders().TumSiparisler1Click(); },
                                   [](Ttumsiparisler& w) -> const LocalTable& { return w.bakiyesepet; });
    }

    // BAYI's account has one open balance: the brake pads of its order, OpenBalance of them at the price
    // they were ordered at, none delivered, the order received. A balance a case closed, lowered or priced
    // anew is opened again, with the amounts and totals the server derives from it.
    static constexpr std::int64_t OpenBalance = 5;
    void balanceOpen()
    {
        orderPlaced();
        write([&](server::sqlite::Database& db) {
            std::int64_t id = 0, order = 0, item = 0, price = 0, discount = 0, vat = 0, open = 0;
            {
                server::sqlite::Statement line(db, "SELECT id, siparis_id, stok_id, ilk_fiyat_kr, indirim_oran, kdv_oran, "
                                                   "miktar - teslim_edilen FROM siparis_satir WHERE cari_id = ?1");
                line.bindAll(ids.a1);
                ASSERT_TRUE(line.step());
                id = line.integer(0);
                order = line.integer(1);
                item = line.integer(2);
                price = line.integer(3);
                discount = line.integer(4);
                vat = line.integer(5);
                open = line.integer(6);
            }
            const auto a = server::money::lineAmounts(OpenBalance, price, discount, vat);
            server::sqlite::Statement(db, "UPDATE siparis_satir SET miktar = ?2, teslim_edilen = 0, birim_fiyat_kr = ?3, "
                                          "tutar_kr = ?4, indirim_tutar_kr = ?5, net_birim_fiyat_kr = ?6, net_tutar_kr = ?7, "
                                          "vergi_kr = ?8 WHERE id = ?1")
                .bindAll(id, OpenBalance, price, a.gross, a.discount, a.netUnit, a.net, a.vat)
                .run();
            server::sqlite::Statement(db, "UPDATE stok SET alinan_siparis = alinan_siparis + ?2 WHERE id = ?1")
                .bindAll(item, OpenBalance - open)
                .run();
            server::sqlite::Statement(db, R"(
                UPDATE siparis SET durum = 1,
                  tutar_kr = (SELECT SUM(tutar_kr) FROM siparis_satir WHERE siparis_id = ?1),
                  indirim_tutar_kr = (SELECT SUM(indirim_tutar_kr) FROM siparis_satir WHERE siparis_id = ?1),
                  net_tutar_kr = (SELECT SUM(net_tutar_kr) FROM siparis_satir WHERE siparis_id = ?1),
                  vergi_kr = (SELECT SUM(vergi_kr) FROM siparis_satir WHERE siparis_id = ?1)
                WHERE id = ?1)")
                .bindAll(order)
                .run();
        });
    }
    // The main window works for BAYI's account, as a manager's may.
    void forBayisAccount() { form->sbilgi.setCARINO(static_cast<std::int32_t>(ids.a1)); }
    // The balances window of the tab "Bakiyeler"; null while the tab holds none.
    Tbakiyesiparisler* balances() const { return form->balancesTab->window(); }
    // Shows the tab "Bakiyeler" anew, which builds its window and loads the balances.
    void showBalances()
    {
        showStockTab();
        form->sPageControl1->setCurrentWidget(form->sTabbakiyeler);
    }
    // The tab loaded with the open balance focused.
    void balanceFocused()
    {
        balanceOpen();
        showBalances();
        ASSERT_NE(balances(), nullptr);
        ASSERT_EQ(balances()->bakiyesepet.rowCount(), 1u);
        balances()->cxGrid1->setFocusedTableRow(0);
    }
    void openBalancesWindow()
    {
        noteWindow<Tbakiyesiparisler>([&] { form->stockScreen->B1Click(); },
                                      [](Tbakiyesiparisler& w) -> const LocalTable& { return w.bakiyesepet; });
    }

    // BAYI's statement: an invoice of one line and a collection of one item, each with its movement,
    // written once.
    static constexpr std::int64_t InvoiceNo = 70;
    static constexpr std::int64_t CollectionNo = 80;
    void documentsWritten()
    {
        write([&](server::sqlite::Database& db) {
            if (*db.queryInteger("SELECT COUNT(*) FROM fatura") > 0)
                return;
            const std::string date = std::to_string(std::stoi(server::localToday().substr(0, 4)) - 1) + "-03-01";
            server::sqlite::Statement(db, "INSERT INTO fatura (id, cari_id, evrak_no, tip, tarih, saat, vade_gun, temsilci_id, "
                                          "toplam_kr, toplam_indirim_kr, matrah_kr, kdv_tutar_kr, kdv_dahil_kr) VALUES "
                                          "(?1, ?2, 'ZLV2026000070', 1, ?3, '14:05:09', 0, ?4, 0, 0, 0, 0, 0)")
                .bindAll(InvoiceNo, ids.a1, date, ids.temsilci)
                .run();
            // 2 × 50,00 plain, 18 % VAT: 118,00.
            server::sqlite::Statement(db, "INSERT INTO fatura_satir (fatura_id, sira, stok_id, miktar, birim_fiyat_kr, "
                                          "tutar_kr, toplam_indirim_kr, net_birim_fiyat_kr, net_tutar_kr, kdv_oran, vergi_kr) "
                                          "VALUES (?1, 1, ?2, 2, 5000, 10000, 0, 5000, 10000, 1800, 1800)")
                .bindAll(InvoiceNo, ids.fren)
                .run();
            server::sqlite::Statement(db, "INSERT INTO tahsilat (id, cari_id, tur, evrak_no, tarih, saat, toplam_kr) "
                                          "VALUES (?1, ?2, 1, 'THS-80', ?3, '11:12:13', 5000)")
                .bindAll(CollectionNo, ids.a1, date)
                .run();
            server::sqlite::Statement(db, "INSERT INTO tahsilat_kalem (tahsilat_id, sira, cins, vade, tutar_kr) "
                                          "VALUES (?1, 1, 'Nakit', ?2, 5000)")
                .bindAll(CollectionNo, date)
                .run();
            server::sqlite::Statement(db, "INSERT INTO cari_hareket (cari_id, tarih, tur, evrak_no, borc_kr, alacak_kr, "
                                          "kaynak_id, vade) VALUES (?1, ?2, 3, 'ZLV2026000070', 11800, 0, ?3, ?2), "
                                          "(?1, ?2, 5, 'THS-80', 0, 5000, ?4, ?2)")
                .bindAll(ids.a1, date, InvoiceNo, CollectionNo)
                .run();
            server::sqlite::Statement(db, "UPDATE cari SET borc_kr = borc_kr + 11800, alacak_kr = alacak_kr + 5000 WHERE id = ?1")
                .bindAll(ids.a1)
                .run();
        });
    }
    StatementScreen& statement() { return *form->statementScreen; }
    // Shows the tab "Cari Ekstre" anew, which loads the statement.
    void showStatement()
    {
        showStockTab();
        form->sPageControl1->setCurrentWidget(form->sccariekstre);
        ASSERT_TRUE(waitUntil([&] { return !statement().loading(); }));
    }
    // The statement loaded with the row of type `turadi` focused.
    void statementRowFocused(const char* turadi)
    {
        documentsWritten();
        showStatement();
        LocalTable& rows = statement().EKSTRE;
        for (std::size_t r = 0; r < rows.rowCount(); ++r)
            if (RowValues(rows, r).text("TURADI") == QString::fromUtf8(turadi)) {
                statement().cxGridEkstre->setFocusedTableRow(r);
                return;
            }
        FAIL() << "the statement has no row " << turadi;
    }
    void openInvoice()
    {
        noteWindow<Tayrinti_fatura>([&] { statement().HareketIncele1Click(); },
                                    [](Tayrinti_fatura& w) -> const LocalTable& { return w.fatura; });
    }
    void openCollection()
    {
        noteWindow<Tayrinti_tahsilat>([&] { statement().HareketIncele1Click(); },
                                      [](Tayrinti_tahsilat& w) -> const LocalTable& { return w.TAH; });
    }

    // The stock list holding the parts of a search, the basket of BAYI's account loaded.
    void stockListed()
    {
        resetBasket();
        form->SepetGetir();
        showStockTab();
        search(QStringLiteral("ZLV"));
    }
    // "Başka Cari Seç"; a desk that shows chooses BAYI's account again.
    void chooseAnotherCustomer()
    {
        const DeskAnswer answer(chooseAccount(ids.a1));
        form->musteritus->click();
        desksShown = answer.shown;
    }
    // The desk over the main window's session, its counts fetched once, listing the one customer the
    // search "DEMIR" finds, focused; BAYI's account's basket as the rows start from.
    void deskListsOne()
    {
        resetBasket();
        if (!desk) {
            desk = std::make_unique<Tseccari>(nullptr, form->bagc, form->sbilgi);
            ASSERT_TRUE(desk->SepetSayisiYaz());
            ASSERT_TRUE(desk->TusSonuclari());
            desk->show();
        }
        desk->NEdit1->setText(QStringLiteral("DEMIR"));
        ASSERT_TRUE(desk->NEdit1Enter());
        ASSERT_EQ(deskCodes(), std::vector<std::string>{"120.01.0002"});
    }
    std::vector<std::string> deskCodes() const
    {
        std::vector<std::string> codes;
        const auto col = static_cast<std::size_t>(desk->CARILER.columnIndex("CARIKOD"));
        for (std::size_t r = 0; r < desk->CARILER.rowCount(); ++r)
            codes.emplace_back(desk->CARILER.text(r, col));
        return codes;
    }
    // "Cari Özeti Göster" of the focused customer (a2), its date dialog answered.
    void requestSummary()
    {
        const bool shown = inDialog<Ttarihsec>(*desk, [&] { desk->CariOzetiGoster1->trigger(); }, [](Ttarihsec& d) {
            d.DateTimePicker1->setDateTime(QDateTime(QDate(2025, 3, 14), QTime(10, 30)));
            d.Button1->click();
        });
        ASSERT_TRUE(shown);
    }
    fs::path summaryFile() const { return home / "Documents" / ("rapor" + std::to_string(6 + ids.a2) + ".pdf"); }
    std::ptrdiff_t documentsKept() const
    {
        return std::distance(fs::directory_iterator(home / "Documents"), fs::directory_iterator());
    }
    // After "Başka Cari Seç" failed: no desk, the window works for BAYI's account with the stock list and
    // the basket it had.
    void expectCustomerKept()
    {
        EXPECT_EQ(desksShown, 0);
        EXPECT_EQ(form->sbilgi.CARINO(), ids.a1);
        EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("3=Stok Listesi"));
        EXPECT_EQ(form->stok.rowCount(), 3u);
        EXPECT_EQ(form->sepet.rowCount(), 2u);
    }
    // After a customer was chosen on the desk: the stock list emptied for him, his basket loaded.
    void expectCustomerChosen()
    {
        EXPECT_EQ(desksShown, 1);
        EXPECT_EQ(form->sbilgi.CARINO(), ids.a1);
        EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("0=Stok Listesi"));
        EXPECT_EQ(form->stok.rowCount(), 0u);
        EXPECT_EQ(form->sepet.rowCount(), 2u);
        EXPECT_EQ(form->sPageControl1->currentWidget(), form->sstoklistesi);
    }
    // The desk still shows the one customer it listed, with its details.
    void expectDeskKept()
    {
        ASSERT_NE(desk, nullptr);
        EXPECT_TRUE(desk->isVisible());
        EXPECT_EQ(deskCodes(), std::vector<std::string>{"120.01.0002"});
        EXPECT_TRUE(desk->cariBilgileri->isVisible());
    }

    Held held()
    {
        Held h;
        write([&](server::sqlite::Database& db) {
            server::sqlite::Statement lines(db, "SELECT id, stok_id, sec, miktar FROM sepet WHERE cari_id = ?1 ORDER BY id");
            lines.bindAll(ids.a1);
            while (lines.step())
                h.basket.push_back({lines.integer(0), lines.integer(1), lines.integer(2), lines.integer(3)});
            h.orders = *db.queryInteger("SELECT COUNT(*) FROM siparis");
            server::sqlite::Statement ordered(db, "SELECT id, miktar - teslim_edilen, birim_fiyat_kr, indirim_oran "
                                                  "FROM siparis_satir WHERE cari_id = ?1");
            ordered.bindAll(ids.a1);
            while (ordered.step())
                h.balances[ordered.integer(0)] = {ordered.integer(1), ordered.integer(2), ordered.integer(3)};
            h.requests = *db.queryInteger("SELECT COUNT(*) FROM istek");
        });
        return h;
    }

    // --- The run of one case.
    void expectSaid(const std::vector<const char*>& expected, const char* when)
    {
        SCOPED_TRACE(when);
        const std::vector<ShownMessage> shown = messages.messages();
        for (const ShownMessage& m : shown)
            EXPECT_NE(m.text, QString::fromUtf8(UnexpectedErrorText)) << "an exception reached the safety net";
        std::vector<QString> texts;
        for (const ShownMessage& m : shown)
            texts.push_back(m.text);
        EXPECT_EQ(texts.size(), expected.size()) << ::testing::PrintToString(texts);
        for (std::size_t i = 0; i < std::min(texts.size(), expected.size()); ++i)
            EXPECT_EQ(texts[i], QString::fromUtf8(expected[i]));
    }

    // One fault through the row's call, then the same action with the fault lifted.
    void runCase(const Row& row)
    {
        const FaultCase& fc = *fault;
        FaultRelay::Fault injected;
        injected.kind = fc.kind;
        injected.operation = row.operation;
        injected.errorClass = "EServerError";
        injected.errorText = Refusal;
        injected.delay = SlowAnswerDelay;

        relay = std::make_unique<FaultRelay>(port);
        user = row.user;
        setComputerId("pc-" + QString::fromUtf8(user).toLower().toStdString());
        session = newSession();
        throughRelay(session->bagc);
        if (row.stage == Stage::Login) {
            shortTimeout(session->bagc);
            relay->inject(injected);
        }
        if (row.stage == Stage::Startup || row.stage == Stage::Window) {
            logIn();
            ASSERT_TRUE(loggedIn());
        }
        if (row.stage == Stage::Startup) {
            shortTimeout(session->bagc);
            relay->inject(injected);
        }
        if (row.stage == Stage::Window) {
            startUp();
            ASSERT_TRUE(messages.messages().empty());
            shortTimeout(form->bagc);
        }
        row.prepare(*this);
        ASSERT_FALSE(caseStopped());
        const Held before = held();
        messages.clear();
        if (row.stage == Stage::Window || row.stage == Stage::Alone)
            relay->inject(injected);

        row.act(*this);
        ASSERT_FALSE(caseStopped());
        waitForBackgroundTasks();
        relay->clear();
        EXPECT_GT(relay->hits(), 0) << "the fault never met " << row.operation;

        const Held after = held();
        const bool carriedOut = row.confirmed != nullptr && after != before && row.confirmed(before, after);
        if (!fc.reachesServer)
            EXPECT_EQ(after, before) << "the server never saw the call";
        else
            EXPECT_TRUE(after == before || carriedOut) << "before: " << before << "\nafter: " << after;
        switch (fc.seen) {
        case Seen::Unreachable: expectSaid(row.said.unreachable, "server out of reach"); break;
        case Seen::Refused: expectSaid(row.said.refused, "the server refused"); break;
        case Seen::Broken:
            if (fc.kind == Kind::TruncateStream && !row.said.cutShort.empty())
                expectSaid(row.said.cutShort, "stream cut short");
            else
                expectSaid(carriedOut && !row.said.foundOut.empty() ? row.said.foundOut : row.said.broken, "broken exchange");
            break;
        case Seen::Slow: expectSaid(row.said.done, "slow answer"); break;
        }
        if (fc.seen == Seen::Slow)
            row.succeeded(*this);
        else
            row.failed(*this, fc.seen);
        if (fc.seen != Seen::Slow) {
            EXPECT_TRUE(fs::is_empty(home / "Documents")) << "no file, and no part of one";
        }

        // The fault lifted: the same action in the same window.
        row.prepare(*this);
        ASSERT_FALSE(caseStopped());
        const Held again = held();
        messages.clear();
        row.act(*this);
        ASSERT_FALSE(caseStopped());
        waitForBackgroundTasks();
        expectSaid(row.said.done, "the fault lifted");
        row.succeeded(*this);
        if (row.confirmed)
            EXPECT_TRUE(row.confirmed(again, held())) << "before: " << again << "\nafter: " << held();
        else
            EXPECT_EQ(held(), again);
    }

    // Ends the client of a case. The server keeps its data, less what would limit the next case (the
    // requests' daily limit), the saved setup program and the saved report.
    void endCase()
    {
        waitForBackgroundTasks();
        desk.reset(); // works on the main window's session
        request.reset();
        update.reset();
        updateConnection.reset();
        form.reset();
        login.reset();
        session.reset();
        waitForBackgroundTasks();
        relay.reset();
        messages.clear();
        launches.clear();
        pictureShown = false;
        windowShown = false;
        windowRows = 0;
        desksShown = 0;
        opened.clear();
        write([](server::sqlite::Database& db) { server::sqlite::Statement(db, "DELETE FROM istek").run(); });
        std::error_code ignored;
        fs::remove(setupTarget(), ignored);
        fs::remove(summaryFile(), ignored);
    }

    // The case began: it stops at its next step after a fatal failure (helpers stop at their own).
    void startCase(const FaultCase& fc)
    {
        fault = &fc;
        fatalBefore_ = fatalFailures();
    }
    bool caseStopped() const { return fatalFailures() > fatalBefore_; }
    static int fatalFailures()
    {
        const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
        int n = 0;
        for (int i = 0; i < result.total_part_count(); ++i)
            n += result.GetTestPartResult(i).fatally_failed() ? 1 : 0;
        return n;
    }

private:
    void givePicture(std::int64_t item)
    {
        QImage blue(400, 300, QImage::Format_RGB32);
        blue.fill(QColor(0, 0, 255));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        blue.save(&buffer, "JPEG", 90);
        const std::string bytes = jpeg.toStdString();
        write([&](server::sqlite::Database& db) {
            server::sqlite::Statement(db, "INSERT INTO stok_resim (stok_id, jpeg, boyut, sha256) VALUES (?1, ?2, ?3, ?4)")
                .bind(1, item)
                .bindBlob(2, bytes)
                .bind(3, static_cast<std::int64_t>(bytes.size()))
                .bindBlob(4, server::demo::sha256(bytes))
                .run();
            server::sqlite::Statement(db, "UPDATE stok SET resim_var = 1 WHERE id = ?1").bind(1, item).run();
        });
    }
    // A setup program signed with a key of this test's build settings, published as our own version.
    void publishSetup()
    {
        const server::admin::KeyPair keys = server::admin::generateKeyPair();
        savedKey_ = clientSettings().updatePublicKey;
        clientSettings().updatePublicKey = QByteArray::fromStdString(keys.publicKey).toHex().toStdString();
        const fs::path file = home / "setup.bin";
        std::ofstream(file, std::ios::binary) << SetupProgram;
        const server::admin::SignedSetup setup(file.string(), SetupVersion);
        const std::string signature = server::admin::signSetup(setup, keys.secretKey);
        write([&](server::sqlite::Database& db) { server::admin::publishVersion(db, setup, signature, keys.publicKey); });
    }

    std::string savedKey_;
    int fatalBefore_ = 0;
    QTimer advertCloser_;
};

// --- Checks shared by rows.

// The basket holds every earlier line as it was and one more, of a part it did not hold, once.
bool oneLineAdded(const Held& before, const Held& after)
{
    if (after.basket.size() != before.basket.size() + 1 || after.orders != before.orders)
        return false;
    const Line& added = after.basket.back();
    return std::equal(before.basket.begin(), before.basket.end(), after.basket.begin()) && added.miktar == 1
        && std::none_of(before.basket.begin(), before.basket.end(), [&](const Line& l) { return l.stokno == added.stokno; });
}

// Of the account's balances exactly one is changed, to what `changed` of it answers true for, and
// nothing else.
template <class Changed>
bool oneBalanceChanged(const Held& before, const Held& after, Changed changed)
{
    if (after.basket != before.basket || after.orders != before.orders || after.requests != before.requests
        || after.balances.size() != before.balances.size())
        return false;
    int count = 0;
    for (const auto& [line, was] : before.balances) {
        const auto now = after.balances.find(line);
        if (now == after.balances.end())
            return false;
        if (now->second == was)
            continue;
        if (!changed(was, now->second))
            return false;
        ++count;
    }
    return count == 1;
}
// One open balance set to `open` from more, at its price.
bool oneBalanceSetTo(const Held& before, const Held& after, std::int64_t open)
{
    return oneBalanceChanged(before, after, [&](const Balance& was, const Balance& now) {
        return now.open == open && was.open > open && now.price == was.price && now.discount == was.discount;
    });
}

// The open balance of the first line in a balances window.
double firstBalance(const Tbakiyesiparisler& w)
{
    return w.bakiyesepet.isEmpty() ? -1 : RowValues(w.bakiyesepet, 0).number("KALAN");
}

// A dealer may lower a balance: the new one the quantity dialog is given.
constexpr int LoweredBalance = 3;
// A manager's new unit price of a balance line (kuruş), its discount kept.
constexpr std::int64_t NewPrice = 8050;

const Row Rows[] = {
    {.name = "Login",
     .operation = "BuyukGetir",
     .stream = false,
     .stage = Stage::Login,
     .prepare = [](RemoteFaults&) {},
     .act = [](RemoteFaults& t) { t.logIn(); },
     .said = {{LoginFailed}, {LoginFailed}, {LoginFailed}, {}, {}},
     .failed =
         [](RemoteFaults& t, Seen) {
             EXPECT_FALSE(t.loggedIn());
             EXPECT_TRUE(t.login->Button1->isEnabled()) << "the user can try again";
         },
     .succeeded = [](RemoteFaults& t) { EXPECT_TRUE(t.loggedIn()); },
     .confirmed = nullptr},
    {.name = "StartupScrollingText",
     .operation = "KayanYaziGetir",
     .stream = false,
     .stage = Stage::Startup,
     .prepare = [](RemoteFaults&) {},
     .act = [](RemoteFaults& t) { t.startUp(); },
     .said = {std::vector<const char*>(4, ConnectionLost), {}, {}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_TRUE(t.form->kayanyazi->items().isEmpty()); },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(t.form->kayanyazi->items(), QStringList{QStringLiteral("Yeni kampanya")}); },
     .confirmed = nullptr},
    {.name = "StartupBanner",
     .operation = "BannerResimVer",
     .stream = true,
     .stage = Stage::Startup,
     .prepare = [](RemoteFaults&) {},
     .act = [](RemoteFaults& t) { t.startUp(); },
     .said = {std::vector<const char*>(4, ConnectionLost), {}, {}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(t.form->RxGIFAnimator1->movie(), nullptr); },
     .succeeded = [](RemoteFaults& t) { EXPECT_NE(t.form->RxGIFAnimator1->movie(), nullptr); },
     .confirmed = nullptr},
    {.name = "StartupAdvertCount",
     .operation = "AcilisReklamAdet",
     .stream = false,
     .stage = Stage::Startup,
     .prepare = [](RemoteFaults&) {},
     .act = [](RemoteFaults& t) { t.startUp(); },
     .said = {std::vector<const char*>(4, ConnectionLost), {}, {}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(t.form->_acilisadet, 0); },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(t.form->_acilisadet, 1); },
     .confirmed = nullptr},
    {.name = "StartupTabCounts",
     .operation = "BalonGetir",
     .stream = false,
     .stage = Stage::Startup,
     .prepare = [](RemoteFaults&) {},
     .act = [](RemoteFaults& t) { t.startUp(); },
     .said = {std::vector<const char*>(4, ConnectionLost), {}, {}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(t.form->caption(t.form->ssepet), QStringLiteral("Sepet")); },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(t.form->caption(t.form->ssepet), QStringLiteral("0=Sepet")); },
     .confirmed = nullptr},
    {.name = "StockSearch",
     .operation = "StokAraPelto",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.showStockTab(); },
     .act = [](RemoteFaults& t) { t.search(QStringLiteral("ZLV")); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed =
         [](RemoteFaults& t, Seen) {
             EXPECT_EQ(t.form->stok.rowCount(), 0u);
             EXPECT_EQ(t.form->caption(t.form->sstoklistesi), QStringLiteral("Stok Listesi"));
             EXPECT_TRUE(t.form->araedit->isEnabled());
         },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(t.form->caption(t.form->sstoklistesi), QStringLiteral("3=Stok Listesi")); },
     .confirmed = nullptr},
    {.name = "BasketLoad",
     .operation = "SepetVer",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.resetBasket(); },
     .act = [](RemoteFaults& t) { t.showBasketTab(); },
     .said = {{ConnectionLost, ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(t.form->sepet.rowCount(), 0u); },
     .succeeded =
         [](RemoteFaults& t) {
             EXPECT_EQ(t.form->sepet.rowCount(), 2u);
             EXPECT_EQ(t.form->caption(t.form->ssepet), QStringLiteral("2=Sepet"));
             EXPECT_EQ(basket(*t.form).geneltoplaml->text(), QStringLiteral("106,20"));
         },
     .confirmed = nullptr},
    {.name = "DeliveryTypes",
     .operation = "TeslimVer",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.resetBasket(); },
     .act = [](RemoteFaults& t) { t.showBasketTab(); },
     .said = {{ConnectionLost, ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(order(*t.form).teslimbox->count(), 0); },
     .succeeded =
         [](RemoteFaults& t) {
             EXPECT_EQ(order(*t.form).teslimbox->count(), 3);
             EXPECT_EQ(order(*t.form).boxkargo->count(), 2);
         },
     .confirmed = nullptr},
    {.name = "CargoTypes",
     .operation = "KargoVer",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.resetBasket(); },
     .act = [](RemoteFaults& t) { t.showBasketTab(); },
     .said = {{ConnectionLost, ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(order(*t.form).boxkargo->count(), 0); },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(order(*t.form).boxkargo->count(), 2); },
     .confirmed = nullptr},
    {.name = "CargoCompanies",
     .operation = "KargolarVer",
     .stream = false,
     .stage = Stage::Window,
     .prepare =
         [](RemoteFaults& t) {
             t.resetBasket();
             t.showBasketTab();
         },
     .act = [](RemoteFaults& t) { order(*t.form).boxkargo->button(0)->click(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(order(*t.form).kargocombo->count(), 0); },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(order(*t.form).kargocombo->count(), 3); },
     .confirmed = nullptr},
    {.name = "MarkAll",
     .operation = "SepetSecimGuncelle",
     .stream = false,
     .stage = Stage::Window,
     .prepare =
         [](RemoteFaults& t) {
             t.resetBasket();
             t.showBasketTab();
         },
     .act = [](RemoteFaults& t) { basket(*t.form).Button4Click(); },
     .said = {{ConnectionLost, ConnectionLost}, {Refusal, Refusal}, {ConnectionLost, ConnectionLost}, {}, {}},
     // A mark the server did not store stays set here until the next load.
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(basket(*t.form).geneltoplaml->text(), QStringLiteral("165,20")); },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(basket(*t.form).geneltoplaml->text(), QStringLiteral("165,20")); },
     .confirmed =
         [](const Held& before, const Held& after) {
             if (after.basket.size() != before.basket.size())
                 return false;
             for (std::size_t i = 0; i < after.basket.size(); ++i)
                 if (after.basket[i].sirano != before.basket[i].sirano || after.basket[i].sec != 1)
                     return false;
             return true;
         }},
    {.name = "DeleteLine",
     .operation = "SepetSatirSil",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.firstLineFocused(); },
     .act = [](RemoteFaults& t) { basket(*t.form).SatrSil1Click(); },
     .said = {{DeleteQuestion, ConnectionLost}, {DeleteQuestion, Refusal}, {DeleteQuestion, ConnectionLost},
              {DeleteQuestion, "Satır silindi !"}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(t.form->sepet.rowCount(), 2u); },
     .succeeded =
         [](RemoteFaults& t) {
             EXPECT_EQ(t.form->sepet.rowCount(), 1u);
             EXPECT_EQ(t.form->caption(t.form->ssepet), QStringLiteral("1=Sepet"));
         },
     .confirmed =
         [](const Held& before, const Held& after) {
             return after.basket.size() + 1 == before.basket.size()
                 && std::all_of(after.basket.begin(), after.basket.end(), [&](const Line& l) {
                        return std::find(before.basket.begin(), before.basket.end(), l) != before.basket.end();
                    });
         }},
    {.name = "EmptyBasket",
     .operation = "SepetHepsiniSil",
     .stream = false,
     .stage = Stage::Window,
     .prepare =
         [](RemoteFaults& t) {
             t.resetBasket();
             t.showBasketTab();
         },
     .act = [](RemoteFaults& t) { basket(*t.form).HepsiniSil1Click(); },
     .said = {{EmptyQuestion, ConnectionLost}, {EmptyQuestion, Refusal}, {EmptyQuestion, ConnectionLost},
              {EmptyQuestion, "Sepet Silindi !"}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(t.form->sepet.rowCount(), 2u); },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(t.form->caption(t.form->ssepet), QStringLiteral("0=Sepet")); },
     .confirmed = [](const Held& before, const Held& after) { return after.basket.empty() && after.orders == before.orders; }},
    {.name = "AddLine",
     .operation = "SepetEkle",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.partListed(QStringLiteral("ZLV-100003")); },
     .act = [](RemoteFaults& t) {
         t.inItemDialog([&] { t.form->stockScreen->S2Click(); }, [](Tstokayarinti& d) { d.ParcaliTus1->click(); });
     },
     // Out of reach: the picture, the line and the reload that follows it.
     .said = {{ConnectionLost, ConnectionLost, ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     // The window shows what the server holds, also a line stored before its answer was lost.
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(t.form->sepet.rowCount(), t.held().basket.size()); },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(t.form->sepet.rowCount(), 3u); },
     .confirmed = [](const Held& before, const Held& after) { return oneLineAdded(before, after); }},
    {.name = "ChangeLine",
     .operation = "SepetGuncelle",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.firstLineFocused(); },
     .act = [](RemoteFaults& t) {
         t.inItemDialog([&] { basket(*t.form).Deitir1Click(); }, [](Tstokayarinti& d) {
             d.adet->setValue(3);
             d.ParcaliTus1->click();
         });
     },
     // Out of reach: the picture, the change and the reload that follows it.
     .said = {{ConnectionLost, ConnectionLost, ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(t.form->sepet.rowCount(), 2u); },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(basket(*t.form).cxGrid2->footerText("MIKTAR"), QStringLiteral("4,00")); },
     .confirmed =
         [](const Held& before, const Held& after) {
             if (after.basket.size() != before.basket.size() || before.basket.empty())
                 return false;
             Line changed = before.basket.front();
             changed.miktar = 3;
             return after.basket.front() == changed
                 && std::equal(before.basket.begin() + 1, before.basket.end(), after.basket.begin() + 1);
         }},
    {.name = "ItemPicture",
     .operation = "ResimVer5",
     .stream = true,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.partListed(QStringLiteral("ZLV-100001")); },
     .act = [](RemoteFaults& t) {
         t.inItemDialog([&] { t.form->stockScreen->S2Click(); }, [](Tstokayarinti& d) { d.ParcaliTus2Click(); });
     },
     .said = {{ConnectionLost}, {}, {}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_FALSE(t.pictureShown); },
     .succeeded = [](RemoteFaults& t) { EXPECT_TRUE(t.pictureShown); },
     .confirmed = nullptr},
    {.name = "SendOrder",
     .operation = "SiparisKaydet",
     .stream = false,
     .stage = Stage::Window,
     .prepare =
         [](RemoteFaults& t) {
             t.resetBasket();
             t.showBasketTab();
             chooseCargo(*t.form, 0, 1);
         },
     .act = [](RemoteFaults& t) {
         ConfirmationAnswer confirmation(true);
         order(*t.form).Button1->click();
         EXPECT_TRUE(confirmation.shown);
     },
     .said = {{ConnectionLost, OrderFailed}, {OrderFailed}, {OrderFailed}, {OrderSent}, {OrderSent}},
     // The window may show lines the server has ordered meanwhile, never fewer than the server holds.
     .failed = [](RemoteFaults& t, Seen) { EXPECT_GE(t.form->sepet.rowCount(), t.held().basket.size()); },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(t.form->sepet.rowCount(), 1u); },
     .confirmed =
         [](const Held& before, const Held& after) {
             return after.orders == before.orders + 1 && after.basket.size() == 1 && before.basket.size() == 2
                 && after.basket.front() == before.basket.back();
         }},
    {.name = "PreviousOrders",
     .operation = "OncekiSiparisler2",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.orderPlaced(); },
     .act = [](RemoteFaults& t) { t.showPreviousOrders(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed =
         [](RemoteFaults& t, Seen) {
             EXPECT_EQ(t.previousOrders().ONCEKILER.rowCount(), 0u);
             EXPECT_TRUE(t.previousOrders().cxGrid3->isEnabled());
             EXPECT_FALSE(t.form->gifoncekiler->running());
         },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(t.previousOrders().ONCEKILER.rowCount(), 1u); },
     .confirmed = nullptr},
    // Without a connection the detail opens without lines (the connection message said why); an error of
    // the call shows no window.
    {.name = "OrderDetailLines",
     .operation = "SiparisAyrintisi",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.orderFocused(); },
     .act = [](RemoteFaults& t) { t.openOrderDetail(); },
     .said = {{ConnectionLost, ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed =
         [](RemoteFaults& t, Seen seen) {
             EXPECT_EQ(t.windowShown, seen == Seen::Unreachable);
             EXPECT_EQ(t.windowRows, 0u);
         },
     .succeeded =
         [](RemoteFaults& t) {
             EXPECT_TRUE(t.windowShown);
             EXPECT_EQ(t.windowRows, 1u);
         },
     .confirmed = nullptr},
    {.name = "OrderDetailFooter",
     .operation = "SiparisAytintisiDip",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.orderFocused(); },
     .act = [](RemoteFaults& t) { t.openOrderDetail(); },
     .said = {{ConnectionLost, ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen seen) { EXPECT_EQ(t.windowShown, seen == Seen::Unreachable); },
     .succeeded =
         [](RemoteFaults& t) {
             EXPECT_TRUE(t.windowShown);
             EXPECT_EQ(t.windowRows, 1u);
         },
     .confirmed = nullptr},
    {.name = "OrderMovements",
     .operation = "TumSiparislerVer",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.orderFocused(); },
     .act = [](RemoteFaults& t) { t.openMovements(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_FALSE(t.windowShown); },
     .succeeded =
         [](RemoteFaults& t) {
             EXPECT_TRUE(t.windowShown);
             EXPECT_EQ(t.windowRows, 1u);
         },
     .confirmed = nullptr},
    // The tab builds its window only once the balances loaded.
    {.name = "BalancesTab",
     .operation = "BakiyelerVer",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.balanceOpen(); },
     .act = [](RemoteFaults& t) { t.showBalances(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_EQ(t.balances(), nullptr); },
     .succeeded =
         [](RemoteFaults& t) {
             ASSERT_NE(t.balances(), nullptr);
             EXPECT_EQ(t.balances()->bakiyesepet.rowCount(), 1u);
             EXPECT_EQ(firstBalance(*t.balances()), RemoteFaults::OpenBalance);
         },
     .confirmed = nullptr},
    {.name = "BalancesWindow",
     .operation = "BakiyelerVer",
     .stream = false,
     .stage = Stage::Window,
     .prepare =
         [](RemoteFaults& t) {
             t.balanceOpen();
             t.showStockTab();
         },
     .act = [](RemoteFaults& t) { t.openBalancesWindow(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_FALSE(t.windowShown); },
     .succeeded =
         [](RemoteFaults& t) {
             EXPECT_TRUE(t.windowShown);
             EXPECT_EQ(t.windowRows, 1u);
         },
     .confirmed = nullptr},
    // A failed change reloads nothing: the window keeps the balance it showed, also one the server
    // deleted before its answer was lost.
    {.name = "BalanceDelete",
     .operation = "BakiyeDuzenle",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.balanceFocused(); },
     .act = [](RemoteFaults& t) {
         t.answerNext(mrYes);
         t.balances()->BakiyeyiSil1->trigger();
     },
     .said = {{BalanceDeleteQuestion, ConnectionLost}, {BalanceDeleteQuestion, Refusal},
              {BalanceDeleteQuestion, ConnectionLost}, {BalanceDeleteQuestion}, {}},
     .failed =
         [](RemoteFaults& t, Seen) {
             ASSERT_NE(t.balances(), nullptr);
             EXPECT_EQ(t.balances()->bakiyesepet.rowCount(), 1u);
             EXPECT_EQ(firstBalance(*t.balances()), RemoteFaults::OpenBalance);
         },
     .succeeded =
         [](RemoteFaults& t) {
             ASSERT_NE(t.balances(), nullptr);
             EXPECT_EQ(t.balances()->bakiyesepet.rowCount(), 0u);
         },
     .confirmed = [](const Held& before, const Held& after) { return oneBalanceSetTo(before, after, 0); }},
    {.name = "BalanceChange",
     .operation = "BakiyeDegistir",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.balanceFocused(); },
     .act = [](RemoteFaults& t) {
         t.answerNext(mrYes);
         Tbakiyesiparisler& w = *t.balances();
         const bool shown = inDialog<Tbakiyedegistir>(w, [&] { w.BakiyeDegistir1->trigger(); }, [](Tbakiyedegistir& d) {
             d.adet->setValue(LoweredBalance);
             d.Degistir->click();
         });
         ASSERT_TRUE(shown);
     },
     .said = {{BalanceChangeQuestion, ConnectionLost}, {BalanceChangeQuestion, Refusal},
              {BalanceChangeQuestion, ConnectionLost}, {BalanceChangeQuestion, BalanceChanged}, {}},
     .failed =
         [](RemoteFaults& t, Seen) {
             ASSERT_NE(t.balances(), nullptr);
             EXPECT_EQ(t.balances()->bakiyesepet.rowCount(), 1u);
             EXPECT_EQ(firstBalance(*t.balances()), RemoteFaults::OpenBalance);
         },
     .succeeded =
         [](RemoteFaults& t) {
             ASSERT_NE(t.balances(), nullptr);
             EXPECT_EQ(t.balances()->bakiyesepet.rowCount(), 1u);
             EXPECT_EQ(firstBalance(*t.balances()), LoweredBalance);
         },
     .confirmed = [](const Held& before, const Held& after) { return oneBalanceSetTo(before, after, LoweredBalance); }},
    // Only a manager changes prices; the balances shown are BAYI's account's.
    {.name = "BalancePrice",
     .operation = "BakiyeFiyatDegistir",
     .stream = false,
     .stage = Stage::Window,
     .prepare =
         [](RemoteFaults& t) {
             t.forBayisAccount();
             t.balanceFocused();
         },
     .act = [](RemoteFaults& t) {
         Tbakiyesiparisler& w = *t.balances();
         const bool shown = inDialog<Tfiyatdegistir>(w, [&] { w.FiyatDegistir1->trigger(); }, [](Tfiyatdegistir& d) {
             d._fiyat->setValue(static_cast<double>(NewPrice) / 100);
             d.Degistir->click();
         });
         ASSERT_TRUE(shown);
     },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {"Fiyat Değiştirildi !"}, {}},
     .failed =
         [](RemoteFaults& t, Seen) {
             ASSERT_NE(t.balances(), nullptr);
             ASSERT_EQ(t.balances()->bakiyesepet.rowCount(), 1u);
             EXPECT_NE(RowValues(t.balances()->bakiyesepet, 0).number("BIRIMFIYAT"), static_cast<double>(NewPrice) / 100);
         },
     .succeeded =
         [](RemoteFaults& t) {
             ASSERT_NE(t.balances(), nullptr);
             ASSERT_EQ(t.balances()->bakiyesepet.rowCount(), 1u);
             EXPECT_EQ(RowValues(t.balances()->bakiyesepet, 0).number("BIRIMFIYAT"), static_cast<double>(NewPrice) / 100);
             EXPECT_EQ(firstBalance(*t.balances()), RemoteFaults::OpenBalance);
         },
     .confirmed =
         [](const Held& before, const Held& after) {
             return oneBalanceChanged(before, after, [](const Balance& was, const Balance& now) {
                 return now.price == NewPrice && now.open == was.open && now.discount == was.discount;
             });
         },
     .user = "MUDUR"},
    {.name = "Statement",
     .operation = "CariEkstreVer",
     .stream = false,
     .stage = Stage::Window,
     .prepare =
         [](RemoteFaults& t) {
             t.documentsWritten();
             t.showStockTab();
         },
     .act = [](RemoteFaults& t) { t.showStatement(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed =
         [](RemoteFaults& t, Seen) {
             EXPECT_EQ(t.statement().EKSTRE.rowCount(), 0u);
             EXPECT_TRUE(t.statement().cxGridEkstre->isEnabled());
             EXPECT_FALSE(t.form->gifekstre->running());
         },
     .succeeded =
         [](RemoteFaults& t) {
             ASSERT_EQ(t.statement().EKSTRE.rowCount(), 2u);
             EXPECT_EQ(t.statement().cxGridEkstre->cellText(1, "BAKIYE"), QStringLiteral("68,00"));
         },
     .confirmed = nullptr},
    // The invoice window shows only once both its lines and its totals came.
    {.name = "InvoiceLines",
     .operation = "FaturaGetir",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.statementRowFocused("Satış Faturası"); },
     .act = [](RemoteFaults& t) { t.openInvoice(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_FALSE(t.windowShown); },
     .succeeded =
         [](RemoteFaults& t) {
             EXPECT_TRUE(t.windowShown);
             EXPECT_EQ(t.windowRows, 1u);
         },
     .confirmed = nullptr},
    {.name = "InvoiceTotals",
     .operation = "FaturaAltGetir",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.statementRowFocused("Satış Faturası"); },
     .act = [](RemoteFaults& t) { t.openInvoice(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { EXPECT_FALSE(t.windowShown); },
     .succeeded =
         [](RemoteFaults& t) {
             EXPECT_TRUE(t.windowShown);
             EXPECT_EQ(t.windowRows, 1u);
         },
     .confirmed = nullptr},
    // Without a connection the collection opens empty (the connection message said why); an error of
    // the call shows no window.
    {.name = "Collection",
     .operation = "Tahsilat",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.statementRowFocused("Tahsilat"); },
     .act = [](RemoteFaults& t) { t.openCollection(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed =
         [](RemoteFaults& t, Seen seen) {
             EXPECT_EQ(t.windowShown, seen == Seen::Unreachable);
             EXPECT_EQ(t.windowRows, 0u);
         },
     .succeeded =
         [](RemoteFaults& t) {
             EXPECT_TRUE(t.windowShown);
             EXPECT_EQ(t.windowRows, 1u);
         },
     .confirmed = nullptr},
    {.name = "PasswordRequestForm",
     .operation = "MobilCariBilgisiGetir",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.request.reset(); },
     .act = [](RemoteFaults& t) { t.openRequest(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed =
         [](RemoteFaults& t, Seen) {
             ASSERT_NE(t.request, nullptr) << "the window opens all the same";
             EXPECT_TRUE(t.request->sehir->text().isEmpty());
             EXPECT_EQ(t.request->kullaniciadi->text(), QStringLiteral("BAYI"));
         },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(t.request->sehir->text(), QStringLiteral("Ankara")); },
     .confirmed = nullptr},
    {.name = "PasswordRequestSend",
     .operation = "MailGonserCari",
     .stream = false,
     .stage = Stage::Window,
     // The same request window sends again once the fault is lifted.
     .prepare =
         [](RemoteFaults& t) {
             if (t.request)
                 return;
             t.openRequest();
             t.request->adres1->setText(QStringLiteral("Ostim OSB 1. Cadde No 5"));
             t.request->telefon->setText(QStringLiteral("0312 385 00 00"));
             t.request->yetkili->setText(QStringLiteral("Ayşe Yıldırım"));
             t.request->sifre->setText(QStringLiteral("yeni-sifre-42"));
             t.request->mail->setText(QStringLiteral("ayse@yildirim.example"));
         },
     .act = [](RemoteFaults& t) { t.request->Button2Click(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {"İsteğiniz Gönderildi!"}, {}},
     .failed = [](RemoteFaults&, Seen) {},
     .succeeded = [](RemoteFaults&) {},
     .confirmed = [](const Held& before, const Held& after) { return after.requests == before.requests + 1; }},
    // The counts the desk fetches before it shows: a failure shows no desk, and the main window keeps the
    // customer, the stock list and the basket it had.
    {.name = "DeskBasketCount",
     .operation = "SepetSayisi",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.stockListed(); },
     .act = [](RemoteFaults& t) { t.chooseAnotherCustomer(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { t.expectCustomerKept(); },
     .succeeded = [](RemoteFaults& t) { t.expectCustomerChosen(); },
     .confirmed = nullptr,
     .user = "TEMSILCI"},
    {.name = "DeskStateCounts",
     .operation = "TusSonuclariVer",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.stockListed(); },
     .act = [](RemoteFaults& t) { t.chooseAnotherCustomer(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { t.expectCustomerKept(); },
     .succeeded = [](RemoteFaults& t) { t.expectCustomerChosen(); },
     .confirmed = nullptr,
     .user = "TEMSILCI"},
    // A list that fails leaves the desk with the rows it showed.
    {.name = "DeskCustomerSearch",
     .operation = "CariAra",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.deskListsOne(); },
     .act = [](RemoteFaults& t) { t.desk->sBitBtn2->click(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { t.expectDeskKept(); },
     .succeeded =
         [](RemoteFaults& t) {
             EXPECT_EQ(t.deskCodes(), (std::vector<std::string>{"120.01.0002", "120.01.0001"}));
             EXPECT_EQ(t.desk->cxGrid1->footerText("CARIKOD"), QStringLiteral("2"));
         },
     .confirmed = nullptr,
     .user = "TEMSILCI"},
    {.name = "DeskStateList",
     .operation = "CariSepetVer",
     .stream = false,
     .stage = Stage::Window,
     .prepare = [](RemoteFaults& t) { t.deskListsOne(); },
     .act = [](RemoteFaults& t) { t.desk->sepettus->click(); },
     .said = {{ConnectionLost}, {Refusal}, {ConnectionLost}, {}, {}},
     .failed = [](RemoteFaults& t, Seen) { t.expectDeskKept(); },
     .succeeded = [](RemoteFaults& t) { EXPECT_EQ(t.deskCodes(), std::vector<std::string>{"120.01.0001"}); },
     .confirmed = nullptr,
     .user = "TEMSILCI"},
    // Only a whole report is kept and handed to the viewer; a failed one leaves nothing behind.
    {.name = "CustomerReport",
     .operation = "RaporGetir",
     .stream = true,
     .stage = Stage::Window,
     .prepare =
         [](RemoteFaults& t) {
             t.deskListsOne();
             t.opened.clear();
         },
     .act = [](RemoteFaults& t) { t.requestSummary(); },
     .said = {.unreachable = {ConnectionLost},
              .refused = {Refusal},
              .broken = {ConnectionLost},
              .done = {},
              .foundOut = {},
              .cutShort = {ReportCutShort}},
     .failed =
         [](RemoteFaults& t, Seen) {
             EXPECT_TRUE(t.opened.empty());
             EXPECT_FALSE(fs::exists(t.summaryFile()));
             t.expectDeskKept();
         },
     .succeeded =
         [](RemoteFaults& t) {
             const QString path = QString::fromStdString(t.summaryFile().string());
             EXPECT_EQ(t.opened, std::vector<QString>{path});
             std::ifstream in(t.summaryFile(), std::ios::binary);
             EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 4), "%PDF");
             EXPECT_EQ(t.documentsKept(), 1)
                 << "the report alone, no temporary beside it";
         },
     .confirmed = nullptr,
     .user = "TEMSILCI"},
    {.name = "UpdateDownload",
     .operation = "DosyaIndir",
     .stream = true,
     .stage = Stage::Alone,
     .prepare = [](RemoteFaults& t) { t.openUpdate(); },
     .act = [](RemoteFaults& t) { t.update->GuncellemeIndir(); },
     .said = {{ConnectionLost}, {}, {}, {}, {}},
     .failed =
         [](RemoteFaults& t, Seen seen) {
             EXPECT_TRUE(t.launches.empty());
             EXPECT_FALSE(fs::exists(t.setupTarget()));
             const QString shown = t.update->bilgi->text();
             if (seen == Seen::Refused) {
                 EXPECT_EQ(shown, QStringLiteral("Hata: EServerError: ") + QString::fromUtf8(Refusal));
             } else if (seen == Seen::Broken) {
                 EXPECT_TRUE(shown == QStringLiteral("Dosya İndirimede Hata") || shown.startsWith(QStringLiteral("Hata: ")))
                     << shown.toStdString();
             }
         },
     .succeeded =
         [](RemoteFaults& t) {
             ASSERT_FALSE(t.launches.empty());
             EXPECT_EQ(t.launches.back(), Tdosyaindir::HedefYol());
             std::ifstream in(t.setupTarget(), std::ios::binary);
             EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), SetupProgram);
         },
     .confirmed = nullptr},
};

TEST_P(RemoteFaults, EveryFaultIsToldAndTheWindowGoesOn)
{
    const Row& row = GetParam();
    for (const FaultCase& fc : Faults) {
        if (fc.streamsOnly && !row.stream)
            continue;
        SCOPED_TRACE(std::string(row.name) + " through " + fc.name);
        startCase(fc);
        runCase(row);
        endCase();
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, RemoteFaults, ::testing::ValuesIn(Rows), [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace zelvan::testing
