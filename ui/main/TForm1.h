#pragma once
#include "records/TSonucBilgisi.h"
#include "remote/LocalTable.h"
#include "remote/Connection.h"
#include "ui/content/TB2BFirmaBilgi.h"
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
#include <functional>
#include <memory>

namespace zelvan {

class StockScreen;
class BasketScreen;

// The main window: a frame of header, search bar, screens, status legend and scrolling text. It owns
// the identity record `sbilgi` and the connection component `bagc` for the life of the process.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Lets the user in or ends the process; the program's gate shows the login window.
    using LoginGate = std::function<void(TForm1&)>;
    static void runLoginWindow(TForm1& form);

    // FormCreate: builds the window, the identity record and the connection, runs the gate, adapts
    // the window to the user type and starts the start-up loads.
    explicit TForm1(const LoginGate& gate = runLoginWindow);
    ~TForm1() override;

    // Start-up loads, one after the other on one worker; each gives up on its own.
    void startStartupLoads();
    bool startupLoadsRunning() const noexcept { return startupRunning_; }

    // The one entry of the general menu this window owns: closing, with the question.
    void G1Click();

    TSonucBilgisi sbilgi;
    Connection bagc;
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

    // Local tables of the screens.
    LocalTable stok;
    LocalTable sepet;
    LocalTable kargo;
    // The screens built so far, each in its tab.
    StockScreen* stockScreen = nullptr;
    BasketScreen* basketScreen = nullptr;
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
