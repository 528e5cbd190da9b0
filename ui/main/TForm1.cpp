/*
 * Builds the main window as a vertical stack of header, search bar, tab pages, status legend and
 * scrolling text. The tables Tabs and Indicators drive the creation of the pages and busy
 * indicators through pointers to members, so each new widget is stored in its TForm1 field. Only
 * after that does the constructor create the screen objects, handing each one the session, its tab
 * widget and page, and the search bar widgets it uses. Closing asks for confirmation, then sends
 * the sign-off on a cloned connection in the background and ends the process once that call is
 * over.
 */
#include "ui/main/TForm1.h"

#include "remote/CallVariants.h"
#include "remote/SessionEnd.h"
#include "ui/content/AnnouncementsScreen.h"
#include "ui/content/FilesScreen.h"
#include "ui/content/Tkullanicikayit.h"
#include "ui/history/BalancesTab.h"
#include "ui/history/PreviousOrdersScreen.h"
#include "ui/history/StatementScreen.h"
#include "ui/main/BasketScreen.h"
#include "ui/main/ContentLinks.h"
#include "ui/main/OfferScreen.h"
#include "ui/main/StockScreen.h"
#include "ui/salesrep/Tseccari.h"
#include "ui/widgets/BackgroundTask.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/StateLegend.h"
#include "workstation/ClientSettings.h"
#include "workstation/MessageDialog.h"
#include "workstation/ProcessEnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <array>

namespace zelvan {

namespace {

// The page that is created is written into the member `page` points to, and `icon` is passed to
// tabIcon.
struct TabSpec {
    QWidget* TForm1::*page;
    const char* name;
    const char* caption;
    int icon;
};

// The screens in their order, with their design captions and icon numbers.
constexpr std::array<TabSpec, 10> Tabs{{
    {&TForm1::sstoklistesi, "sstoklistesi", "Stok Listesi", 0},
    {&TForm1::ssepet, "ssepet", "Sepet", 8},
    {&TForm1::sonceki, "sonceki", "Önceki Siparişler", 3},
    {&TForm1::sccariekstre, "sccariekstre", "Cari Ekstre", 1},
    {&TForm1::syeniler, "syeniler", "Yeni Stoklar", 10},
    {&TForm1::skampanyali, "skampanyali", "Kampanyalı Stoklar", 6},
    {&TForm1::sTabSheetduyuru, "sTabSheetduyuru", "Duyurular", 5},
    {&TForm1::sTabbakiyeler, "sTabbakiyeler", "Bakiyeler", 7},
    {&TForm1::skredikarti, "skredikarti", "Sanal Pos", 12},
    {&TForm1::tabdosyalar, "tabdosyalar", "Dosyalar", 13},
}};

// Same pattern as TabSpec for the busy indicators of the search bar.
struct IndicatorSpec {
    BusyIndicator* TForm1::*indicator;
    const char* name;
};

// The order here is the order of the indicators in the search bar row, after the buttons.
constexpr std::array<IndicatorSpec, 8> Indicators{{
    {&TForm1::gifstokara, "gifstokara"},
    {&TForm1::gifyeniler, "gifyeniler"},
    {&TForm1::gifkampanyali, "gifkampanyali"},
    {&TForm1::gifduyuru, "gifduyuru"},
    {&TForm1::gifoncekiler, "gifoncekiler"},
    {&TForm1::gifekstre, "gifekstre"},
    {&TForm1::gifdosyalar, "gifdosyalar"},
    {&TForm1::gifsanalpos, "gifsanalpos"},
}};

// The object name lets the style sheets select the widget by id, as the #Panel1 and #Panel5 rules
// do.
QWidget* panel(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// The initializer order follows the declaration order: session_ comes first because sbilgi, bagc
// and basket refer to it, and basket precedes sepet, which is bound to basket.sepet.
TForm1::TForm1(std::unique_ptr<ClientSession> session)
    : session_(std::move(session)), sbilgi(session_->sbilgi), bagc(session_->bagc), basket(*session_),
      sepet(basket.sepet)
{
    setWindowTitle(QStringLiteral("ZELVAN B2B Programı"));
    setObjectName(QStringLiteral("Form1"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // Each build step appends to parent->layout(), so the QVBoxLayout must already be set on
    // central.
    buildHeader(central);
    buildSearchBar(central);
    buildScreens(central);
    buildLegend(central);
    setCentralWidget(central);
    // The menu entry was created with empty text in buildHeader; the configured website fills it
    // here.
    webadres1->setText(QString::fromStdString(clientSettings().website));
    // The screens come after the build steps because they receive the pages and search bar
    // widgets, which would otherwise still be null.
    stockScreen = new StockScreen(*session_, basket, stok, {sPageControl1, sstoklistesi},
                                  {araedit, SpeedButton2, SpeedButton1, gifstokara}, this);
    basketScreen = new BasketScreen(*session_, basket, {sPageControl1, ssepet}, araedit, this);
    previousOrdersScreen = new PreviousOrdersScreen(*session_, {sPageControl1, sonceki}, gifoncekiler, this);
    newItemsScreen = new OfferScreen(*session_, basket, {sPageControl1, syeniler}, gifyeniler, ItemSource::NewItems, this);
    campaignScreen =
        new OfferScreen(*session_, basket, {sPageControl1, skampanyali}, gifkampanyali, ItemSource::Campaign, this);
    announcementsScreen = new AnnouncementsScreen(
        *session_, {sPageControl1, sTabSheetduyuru}, gifduyuru, [this](const QString& arama) { followContent(*this, arama); },
        this);
    new FilesScreen(*session_, {sPageControl1, tabdosyalar}, gifdosyalar, this); // owned by the window
    statementScreen = new StatementScreen(*session_, {sPageControl1, sccariekstre}, gifekstre, this);
    balancesTab = new BalancesTab(*session_, {sPageControl1, sTabbakiyeler}, this);
    // This needs stockScreen and basketScreen, so it must follow their creation.
    adaptToUserType();
    startStartupLoads();
}

TForm1::~TForm1() = default;

void TForm1::buildHeader(QWidget* parent)
{
    QWidget* Panel1 = panel(parent, "Panel1");
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 5, 0, 5);
    Image1 = new QLabel(Panel1);
    Image1->setPixmap(companyLogo());
    B2BFirmaBilgi1 = new TB2BFirmaBilgi(Panel1);
    B2BFirmaBilgi1->setObjectName(QStringLiteral("B2BFirmaBilgi1"));
    B2BFirmaBilgi1->setDocked(true);
    QFont bannerFont(QStringLiteral("Tahoma"));
    bannerFont.setPixelSize(13);
    B2BFirmaBilgi1->setFont(bannerFont);
    B2BFirmaBilgi1->setStyleSheet(QStringLiteral("color: rgb(0, 64, 128);"));
    RxGIFAnimator1 = new QLabel(Panel1);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setAlignment(Qt::AlignCenter);
    RxGIFAnimator1->setPixmap(defaultBanner());
    // The picture may be cut, but never holds the window wider than the screen.
    RxGIFAnimator1->setMinimumWidth(1);
    // With an ignored horizontal size hint, the banner label takes whatever width the layout gives
    // it, which is the spare room, through its stretch of 1.
    RxGIFAnimator1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    Genelmenu = new QMenu(this);
    Genelmenu->setObjectName(QStringLiteral("Genelmenu"));
    // The general mail window comes with the request windows of the menu; until then its entry is off.
    QAction* mail = Genelmenu->addAction(QStringLiteral("Mail Gönder"));
    mail->setObjectName(QStringLiteral("M1"));
    mail->setEnabled(false);
    Genelmenu->addSeparator();
    QAction* passwordRequest = Genelmenu->addAction(QStringLiteral("Şifre Değiştirme İsteği"));
    passwordRequest->setObjectName(QStringLiteral("N4"));
    Genelmenu->addSeparator();
    webadres1 = Genelmenu->addAction(QString());
    webadres1->setObjectName(QStringLiteral("webadres1"));
    Genelmenu->addSeparator();
    G1 = Genelmenu->addAction(QStringLiteral("Çıkış"));
    G1->setObjectName(QStringLiteral("G1"));
    // The mail entry gets no connection; it stays disabled.
    connect(passwordRequest, &QAction::triggered, this, &TForm1::openPasswordRequest);
    connect(webadres1, &QAction::triggered, this, &TForm1::openWebsite);
    connect(G1, &QAction::triggered, this, &TForm1::G1Click);

    Button3 = new QToolButton(Panel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setIcon(menuIcon());
    Button3->setIconSize(QSize(48, 48));
    // The whole button opens the menu, not only the arrow strip beside it.
    Button3->setPopupMode(QToolButton::InstantPopup);
    Button3->setMenu(Genelmenu);

    row->addWidget(Image1);
    row->addSpacing(15);
    row->addWidget(B2BFirmaBilgi1);
    // Stretch 1 here and 0 for the others gives the banner all the extra width.
    row->addWidget(RxGIFAnimator1, 1);
    row->addWidget(Button3, 0, Qt::AlignVCenter);
    parent->layout()->addWidget(Panel1);
}

void TForm1::buildSearchBar(QWidget* parent)
{
    QWidget* Panel2 = panel(parent, "Panel2");
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(4, 2, 4, 2);
    auto* searchIcon = new QLabel(Panel2);
    searchIcon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(24, 24));
    araedit = new QLineEdit(Panel2);
    araedit->setObjectName(QStringLiteral("araedit"));
    araedit->setMinimumWidth(360);
    SpeedButton2 = new QToolButton(Panel2);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("Ara"));
    SpeedButton2->setToolTip(QStringLiteral("Ara"));
    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Temizle"));
    SpeedButton1->setToolTip(QStringLiteral("Temizle"));
    // The button starts hidden; adaptToUserType shows it only for a session that works on behalf
    // of customers.
    musteritus = new QPushButton(QStringLiteral("Başka Cari Seç"), Panel2);
    musteritus->setObjectName(QStringLiteral("musteritus"));
    musteritus->hide();
    connect(musteritus, &QPushButton::clicked, this, &TForm1::musteritusClick);
    row->addWidget(searchIcon);
    row->addWidget(araedit);
    row->addWidget(SpeedButton2);
    row->addWidget(SpeedButton1);
    row->addWidget(musteritus);
    // Every indicator starts hidden and is stored into its member through the pointer in the
    // table.
    for (const IndicatorSpec& spec : Indicators) {
        auto* indicator = new BusyIndicator(Panel2);
        indicator->setObjectName(QString::fromLatin1(spec.name));
        indicator->hide();
        this->*spec.indicator = indicator;
        row->addWidget(indicator);
    }
    row->addStretch();
    parent->layout()->addWidget(Panel2);
}

void TForm1::buildScreens(QWidget* parent)
{
    sPageControl1 = new CountedTabWidget(parent);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    for (const TabSpec& spec : Tabs) {
        QWidget* page = panel(sPageControl1, spec.name);
        this->*spec.page = page;
        // The caption goes through setTabCaption rather than the tab text, the same path the
        // start-up counts use later with captions such as 3=Sepet.
        const int index = sPageControl1->addTab(page, tabIcon(spec.icon), QString());
        sPageControl1->setTabCaption(index, QString::fromUtf8(spec.caption));
    }
    // The stock list, the first entry in Tabs, opens first.
    sPageControl1->setCurrentIndex(0);
    parent->layout()->addWidget(sPageControl1);
    // The cast holds because the constructor gave central a QVBoxLayout; stretch 1 lets the tabs
    // take all remaining height.
    static_cast<QVBoxLayout*>(parent->layout())->setStretchFactor(sPageControl1, 1);
}

void TForm1::buildLegend(QWidget* parent)
{
    auto* Panel3 = new StateLegend(parent);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    parent->layout()->addWidget(Panel3);

    QWidget* Panel5 = panel(parent, "Panel5");
    auto* line = new QHBoxLayout(Panel5);
    line->setContentsMargins(0, 0, 0, 0);
    // The text is filled later by the start-up loads.
    kayanyazi = new Marquee(Panel5);
    kayanyazi->setObjectName(QStringLiteral("kayanyazi"));
    line->addWidget(kayanyazi);
    parent->layout()->addWidget(Panel5);
}

void TForm1::SepetGetir()
{
    basket.SepetGetir();
}

void TForm1::musteritusClick()
{
    // Counts the desk could not fetch leave the window as it was (the failure was shown).
    if (!Tseccari::Sec(this, bagc, sbilgi).has_value())
        return;
    // Order: the header is refreshed from the identity record Sec was given, the basket is
    // reloaded, the stock list is emptied because its prices belonged to the previous customer,
    // and the stock tab opens with the search text selected, so typing replaces it.
    AnaBilgiAl();
    SepetGetir();
    stockScreen->emptyForAnotherCustomer();
    sPageControl1->setCurrentWidget(sstoklistesi);
    araedit->selectAll();
    araedit->setFocus();
}

void TForm1::adaptToUserType()
{
    stockScreen->adaptToUserType();
    basketScreen->adaptToUserType();
    // The two checks are independent; a session may match both, either or neither.
    if (session_->worksOnBehalf())
        musteritus->show();
    if (session_->withoutCampaigns())
        sPageControl1->setTabVisible(sPageControl1->indexOf(skampanyali), false);
}

void TForm1::setCaption(QWidget* page, const QString& text)
{
    sPageControl1->setTabCaption(sPageControl1->indexOf(page), text);
}

QString TForm1::caption(QWidget* page) const
{
    return sPageControl1->tabCaption(sPageControl1->indexOf(page));
}

void TForm1::openWebsite()
{
    // The address is the configured host wrapped in the http scheme with a trailing slash.
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://%1/").arg(QString::fromStdString(clientSettings().website))));
    // Focus returns to the search box so the user can type straight away.
    araedit->selectAll();
    araedit->setFocus();
}

void TForm1::openPasswordRequest()
{
    // The dialog runs modally and is destroyed when `request` leaves scope.
    std::unique_ptr<Tkullanicikayit> request = Tkullanicikayit::Ac(this, bagc, sbilgi);
    request->exec();
}

void TForm1::G1Click()
{
    // close() goes through closeEvent, so leaving from the menu asks the same question.
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Once the question has been answered yes, a later close is accepted without asking again.
    if (closing_) {
        event->accept();
        return;
    }
    // Any answer other than yes ignores the event and leaves the window open.
    if (MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mtConfirmation, mbYesNo, mbYes) != mrYes) {
        event->ignore();
        return;
    }
    // This is set before the sign-off starts, so any close that follows passes through the branch
    // above.
    closing_ = true;
    // A session that has ended needs no new login to be signed off.
    setSessionEndedHook({});
    // The sign-off runs on its own clone and copy; its outcome is never reported, and the process
    // ends when it is over, whether the server received it or not.
    QApplication::setQuitOnLastWindowClosed(false);
    // The clone and the identity copy are captured by value in shared pointers, so the worker
    // holds its own copies while the window closes.
    std::shared_ptr<Connection> clone = bagc.Clone();
    auto identity = std::make_shared<TSonucBilgisi>(sbilgi);
    // The task is attached to qApp rather than to the window that is closing.
    startBackgroundTask(
        qApp,
        [clone, identity] {
            // The call's success is inverted into the task's failure flag, which the completion
            // ignores.
            return !callQuietly(*clone, 0, [&](TServerMethods1Client& proxy) { proxy.CikisGonder(copyOf(*identity)); });
        },
        [](bool) { ProgramiSonlandir(); });
    // The window closes at once while the sign-off may still be running; because quitting on the
    // last window was turned off, the process stays up until ProgramiSonlandir runs.
    event->accept();
}

} // namespace zelvan
