#pragma once
#include "records/TSonucBilgisi.h"
#include "remote/Connection.h"
#include "remote/LocalTable.h"
#include "ui/content/TB2BFirmaBilgi.h"
#include "ui/main/BasketModel.h"
#include "ui/screen/ClientSession.h"
#include "ui/widgets/BusyIndicator.h"
#include "ui/widgets/CountedTabWidget.h"
#include "ui/widgets/Marquee.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMovie>
#include <QPushButton>
#include <QToolButton>

#include <atomic>
#include <memory>

namespace zelvan {

class StockScreen;
class BasketScreen;
class PreviousOrdersScreen;
class StatementScreen;
class BalancesTab;
class OfferScreen;
class AnnouncementsScreen;

// The main window: a frame of header, search bar, screens, status legend and scrolling text. It keeps
// the logged-in session (the identity record `sbilgi` and the connection component `bagc`) for the
// life of the process, creates the screens and places them; each screen gets only the session, the
// basket and its own place.
class TForm1 : public QMainWindow {
    Q_OBJECT
    std::unique_ptr<ClientSession> session_; // first: the members below refer to it

public:
    // FormCreate: builds the window for a session the login has let in, adapts it to the user type and
    // starts the start-up loads.
    explicit TForm1(std::unique_ptr<ClientSession> session);
    ~TForm1() override;

    ClientSession& session() noexcept { return *session_; }

    // Start-up loads, one after the other on one worker; each gives up on its own.
    void startStartupLoads();
    bool startupLoadsRunning() const noexcept { return startupRunning_; }

    // The one entry of the general menu this window owns: closing, with the question.
    void G1Click();
    // "Başka Cari Seç": the desk, then the window anew for the customer the identity record names.
    void musteritusClick();

    TSonucBilgisi& sbilgi;
    Connection& bagc;
    int _acilisadet = 0;
    bool _acilisgoruldu = false;

    // Header
    QLabel* Image1 = nullptr;
    TB2BFirmaBilgi* B2BFirmaBilgi1 = nullptr;
    QLabel* RxGIFAnimator1 = nullptr;
    QToolButton* Button3 = nullptr;
    QMenu* Genelmenu = nullptr;
    QAction* webadres1 = nullptr;
    QAction* G1 = nullptr;
    // Search bar
    QLineEdit* araedit = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* musteritus = nullptr;
    BusyIndicator* gifstokara = nullptr;
    BusyIndicator* gifyeniler = nullptr;
    BusyIndicator* gifkampanyali = nullptr;
    BusyIndicator* gifduyuru = nullptr;
    BusyIndicator* gifoncekiler = nullptr;
    BusyIndicator* gifekstre = nullptr;
    BusyIndicator* gifdosyalar = nullptr;
    BusyIndicator* gifsanalpos = nullptr;
    // Screens
    CountedTabWidget* sPageControl1 = nullptr;
    QWidget* sstoklistesi = nullptr;
    QWidget* ssepet = nullptr;
    QWidget* sonceki = nullptr;
    QWidget* sccariekstre = nullptr;
    QWidget* syeniler = nullptr;
    QWidget* skampanyali = nullptr;
    QWidget* sTabSheetduyuru = nullptr;
    QWidget* sTabbakiyeler = nullptr;
    QWidget* skredikarti = nullptr;
    QWidget* tabdosyalar = nullptr;
    // Scrolling text
    Marquee* kayanyazi = nullptr;

    // The basket all screens share, and its table; the stock list's table.
    BasketModel basket;
    LocalTable& sepet;
    LocalTable stok;
    // The screens built so far, each in its tab.
    StockScreen* stockScreen = nullptr;
    BasketScreen* basketScreen = nullptr;
    PreviousOrdersScreen* previousOrdersScreen = nullptr;
    StatementScreen* statementScreen = nullptr;
    BalancesTab* balancesTab = nullptr;
    OfferScreen* newItemsScreen = nullptr;
    OfferScreen* campaignScreen = nullptr;
    AnnouncementsScreen* announcementsScreen = nullptr;
    void SepetGetir();

    // Start-up steps that change the window (user-interface thread).
    void AnaBilgiAl();
    void showBanner(const QByteArray& picture);

    // Caption of a tab page by its component, through the caption convention.
    void setCaption(QWidget* page, const QString& caption);
    QString caption(QWidget* page) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildHeader(QWidget* parent);
    void buildSearchBar(QWidget* parent);
    void buildScreens(QWidget* parent);
    void buildLegend(QWidget* parent);
    void adaptToUserType();
    void openWebsite();
    void openPasswordRequest();

    std::unique_ptr<QMovie> banner_;
    std::atomic<bool> startupRunning_{false};
    bool closing_ = false;
};

} // namespace zelvan
