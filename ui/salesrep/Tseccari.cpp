/*
 * Builds the customer-picking desk: a top bar of list buttons and a search box, a splitter with
 * the customer grid and an info panel, and a bottom row with choose and cancel. Every list action
 * goes through listele, which makes one server call on `bag`, checks the rows against
 * customerColumns and only then hands them to CarileriGoster; on failure the old list stays. The
 * grid's focused row drives the info panel, the context-menu reports, the balances and SecClick,
 * all through focusedRow. Sec fetches the basket count and the state counts before showing the
 * desk, and shows nothing if either fetch fails.
 */
#include "ui/salesrep/Tseccari.h"

#include "remote/CallVariants.h"
#include "ui/history/Tbakiyesiparisler.h"
#include "ui/salesrep/CustomerColumns.h"
#include "ui/salesrep/CustomerInfo.h"
#include "ui/salesrep/CustomerReports.h"
#include "ui/screen/ReportedCalls.h"
#include "ui/widgets/CaptionValueGroup.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/UpperCaseValidator.h"
#include "workstation/NumberFormat.h"
#include "workstation/ProcessEnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace zelvan {

namespace {

// The state buttons, left to right: the basket's (code 1), whose caption is the
// basket count, and the order states', whose captions are the counts of
// `TusSonuclariVer`.
struct StateButton {
    // The Tseccari member that receives the created button, so that one loop in buildTopBar can
    // fill seven separate fields.
    QToolButton* Tseccari::*button;
    const char* name;
    const char* hint;
    std::int32_t code;
    int icon;
    // TusSonuclari skips an entry whose getter is null, so the basket button keeps the caption
    // that SepetSayisiYaz wrote.
    const std::int32_t& (TTusSonuclari::*count)() const noexcept; // none for the basket
    // Set only for the basket: after listing it, durumListele puts the focus back in the search
    // box.
    bool focusesSearch;
};

// Each code is passed unchanged to CariSepetVer by durumListele. No two entries share a code, so
// the focus lookup there matches at most one entry.
constexpr StateButton StateButtons[] = {
    {&Tseccari::sepettus, "sepettus", "Sipariş sepetinde \r\nstok olan carileri listeler.", 1, 8, nullptr, true},
    {&Tseccari::alinditus, "alinditus", "Yeni Alınan \r\nSiparişleri Listeler", 2, 10, &TTusSonuclari::Alindi, false},
    {&Tseccari::onaylanditus, "onaylanditus", "Onaylanan Siparişler", 3, 1, &TTusSonuclari::Onaylandi, false},
    {&Tseccari::goruldutus, "goruldutus", "Görülen Siparişler", 4, 4, &TTusSonuclari::Goruldu, false},
    {&Tseccari::parcalihazirlandi, "parcalihazirlandi", "Eksik Hazırlanan siparişler", 5, 2,
        &TTusSonuclari::ParcaliHazirlandi, false},
    {&Tseccari::hazirlanditus, "hazirlanditus", "Hazırlanan Siparişler", 6, 0, &TTusSonuclari::Hazirlandi, false},
    {&Tseccari::sevktus, "sevktus", "Sevk Edilen Siparişler", 7, 11, &TTusSonuclari::SevkEdildi, false},
};

constexpr int ButtonIconSize = 32;
// The window keeps this far from each edge of the work area.
constexpr int ScreenMargin = 50;

QToolButton* pictureButton(QWidget* parent, const char* name, const QString& hint, int icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setIcon(tabIcon(icon));
    button->setIconSize(QSize(ButtonIconSize, ButtonIconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // At least 56 pixels (32 + 24), however short the caption under the icon is.
    button->setMinimumWidth(ButtonIconSize + 24);
    return button;
}

} // namespace

Tseccari::Tseccari(QWidget* owner, Connection& bag_, TSonucBilgisi& bilgim_)
    : QDialog(owner, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , bag(bag_)
    , bilgim(bilgim_)
{
    setObjectName(QStringLiteral("seccari"));
    setWindowTitle(QStringLiteral("Cari Seçimi"));
    // Created before buildTopBar runs, because buildTopBar adds its bar through layout() and casts
    // it to QVBoxLayout.
    auto* layout = new QVBoxLayout(this);
    buildTopBar();

    ayirici = new QSplitter(Qt::Horizontal, this);
    ayirici->setObjectName(QStringLiteral("ayirici"));
    cxGrid1 = new DataGrid(gridColumns(customerColumns()), ayirici);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // A count on CARIKOD shows how many customers are listed.
    cxGrid1->setSummaries({{"CARIKOD", SummaryKind::Count}});
    cariBilgileri = newCustomerInfoGroup(ayirici);
    // Hidden until a row is focused; CariBilgileriGoster shows or hides it from then on.
    cariBilgileri->hide();
    ayirici->addWidget(cxGrid1);
    ayirici->addWidget(cariBilgileri);
    // The grid takes any extra width; the info panel keeps its preferred width.
    ayirici->setStretchFactor(0, 1);
    ayirici->setChildrenCollapsible(false);
    // Must follow the grid's creation: the menu is parented to cxGrid1 and installed on it.
    buildMenu();

    Sec1 = new QPushButton(QStringLiteral("Seç"), this);
    Sec1->setObjectName(QStringLiteral("Sec1"));
    Vazgec1 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Vazgec1->setObjectName(QStringLiteral("Vazgec1"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Sec1);
    bottom->addStretch();
    bottom->addWidget(Vazgec1);
    // Enter belongs to the search box, never to a default button.
    for (QPushButton* button : {Sec1, Vazgec1}) {
        button->setAutoDefault(false);
        button->setMinimumSize(110, 36);
    }

    layout->addWidget(ayirici, 1);
    layout->addLayout(bottom);

    connect(cxGrid1, &DataGrid::focusedRowChanged, this, &Tseccari::CariBilgileriGoster);
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, &Tseccari::SecClick);
    connect(Sec1, &QPushButton::clicked, this, &Tseccari::SecClick);
    // Cancelling ends the whole program, not only this dialog.
    connect(Vazgec1, &QPushButton::clicked, this, [] { ProgramiSonlandir(); });
    // NEdit1 already exists here because buildTopBar created it.
    NEdit1->setFocus();
}

Tseccari::~Tseccari() = default;

void Tseccari::buildTopBar()
{
    auto* bar = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(companyLogo());
    // The picture gives way first, so that the desk keeps its place on a small
    // work area.
    Image1->setMinimumWidth(1);
    // Ignored, so the logo's size hint claims no width and the label shrinks first.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(Image1, 1);
    sBitBtn2 = pictureButton(this, "sBitBtn2", QStringLiteral("Tüm Carileri Listeler"), 9);
    bar->addWidget(sBitBtn2);
    connect(sBitBtn2, &QToolButton::clicked, this, &Tseccari::sBitBtn2Click);
    for (const StateButton& spec : StateButtons) {
        QToolButton* button = pictureButton(this, spec.name, QString::fromUtf8(spec.hint), spec.icon);
        this->*spec.button = button;
        bar->addWidget(button);
        // The code is captured by value, so each button lists its own state.
        connect(button, &QToolButton::clicked, this, [this, code = spec.code] { durumListele(code); });
    }
    NEdit1 = new QLineEdit(this);
    NEdit1->setObjectName(QStringLiteral("NEdit1"));
    NEdit1->setValidator(new UpperCaseValidator(NEdit1));
    NEdit1->setMinimumWidth(160);
    connect(NEdit1, &QLineEdit::returnPressed, this, &Tseccari::NEdit1Enter);
    bar->addWidget(NEdit1, 1);
    // Works only because the constructor set a QVBoxLayout on the dialog before calling this.
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);
}

void Tseccari::buildMenu()
{
    popcari = new QMenu(cxGrid1);
    popcari->setObjectName(QStringLiteral("popcari"));
    CariOzetiGoster1 = popcari->addAction(QStringLiteral("Cari Özeti Göster"));
    popcari->addSeparator();
    BakiyeleriniGoster1 = popcari->addAction(QStringLiteral("Bakiyelerini Göster"));
    popcari->addSeparator();
    CariAlisSatisTablosu1 = popcari->addAction(QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"));
    CariTopluAlacakVadeleri1 = popcari->addAction(QStringLiteral("Cari Toplu Alacak Vadeleri"));
    cxGrid1->setContextMenu(popcari);
    connect(
        CariOzetiGoster1, &QAction::triggered, this, [this] { CariOzetiGoster(this, bag, bilgim, focusedCustomer()); });
    connect(BakiyeleriniGoster1, &QAction::triggered, this, &Tseccari::BakiyeleriniGoster);
    connect(CariAlisSatisTablosu1, &QAction::triggered, this,
        [this] { CariAlisSatisTablosu(this, bag, bilgim, focusedCustomer()); });
    connect(
        CariTopluAlacakVadeleri1, &QAction::triggered, this, [this] { CariTopluAlacakVadeleri(this, bag, bilgim); });
}

std::optional<bool> Tseccari::Sec(QWidget* owner, Connection& bag, TSonucBilgisi& bilgim)
{
    Tseccari desk(owner, bag, bilgim);
    // The checks short-circuit, so when the basket count fails the state counts are not fetched.
    // The desk is destroyed when Sec returns.
    if (!desk.SepetSayisiYaz() || !desk.TusSonuclari())
        return std::nullopt;
    // Only SecClick calls accept(), so true means a customer was written into `bilgim`.
    return desk.exec() == QDialog::Accepted;
}

bool Tseccari::SepetSayisiYaz()
{
    return reportFailure([&] {
        std::int32_t count = 0;
        callDirect(bag, [&](TServerMethods1Client& proxy) { count = proxy.SepetSayisi(copyOf(bilgim)); });
        // A count below 1 leaves the caption empty: 0 shows nothing, 3 shows "3".
        sepettus->setText(count < 1 ? QString() : QString::number(count));
        return true;
    });
}

bool Tseccari::TusSonuclari()
{
    return reportFailure([&] {
        callDirect(bag, [&](TServerMethods1Client& proxy) {
            const TTusSonuclari* answer = proxy.TusSonuclariVer(copyOf(bilgim));
            // Thrown as a plain runtime_error, so showCallFailure gives the connection message
            // rather than a server text.
            if (answer == nullptr)
                throw std::runtime_error("TusSonuclariVer answered no record");
            // Copied into `tuslar`, which outlives the call, before any caption is read from it.
            tuslar.Kopyala(*answer);
        });
        for (const StateButton& spec : StateButtons)
            if (spec.count != nullptr)
                (this->*spec.button)->setText(QString::number((tuslar.*spec.count)()));
        return true;
    });
}

bool Tseccari::listele(const char* operation, const std::function<LocalTable&(TServerMethods1Client&)>& call)
{
    // Kept outside the call so the grid changes only after the whole call has succeeded.
    LocalTable answer;
    const bool listed = reportFailure([&] {
        callDirect(bag, [&](TServerMethods1Client& proxy) {
            LocalTable& rows = call(proxy);
            // The rows are checked against the expected columns before they are moved out of the
            // answer table.
            checkAnswer(customerColumns(), rows, operation);
            answer = std::move(rows);
        });
        return true;
    });
    if (listed)
        CarileriGoster(std::move(answer));
    return listed;
}

void Tseccari::CarileriGoster(LocalTable rows)
{
    // The grid is detached before CARILER is replaced, so it never reads the table while it is
    // being overwritten.
    cxGrid1->detach();
    CARILER = std::move(rows);
    SayiBicimle(CARILER);
    cxGrid1->setTable(&CARILER);
    cxGrid1->bestFit();
    // An empty list leaves no row focused; the call below then hides the info panel.
    if (cxGrid1->shownRowCount() > 0)
        cxGrid1->setFocusedTableRow(cxGrid1->tableRowAt(0));
    // Called directly so that the panel matches the new list even when no row is focused.
    CariBilgileriGoster();
}

bool Tseccari::NEdit1Enter()
{
    const bool listed = listele("CariAra", [&](TServerMethods1Client& proxy) -> LocalTable& {
        // The validator has already made the text upper case; the all-customers button sends an
        // empty text.
        return proxy.CariAra(copyOf(bilgim), NEdit1->text().toStdString());
    });
    // The focus goes back to the search box whether the call succeeded or not.
    focusSearch();
    return listed;
}

bool Tseccari::sBitBtn2Click()
{
    // The same CariAra call as Enter, with the search text emptied first.
    NEdit1->clear();
    return NEdit1Enter();
}

bool Tseccari::durumListele(std::int32_t code)
{
    const bool listed = listele("CariSepetVer",
        [&](TServerMethods1Client& proxy) -> LocalTable& { return proxy.CariSepetVer(copyOf(bilgim), code); });
    // Only the basket's code returns the focus to the search box; the other states leave it on the
    // grid.
    for (const StateButton& spec : StateButtons)
        if (spec.code == code && spec.focusesSearch)
            focusSearch();
    return listed;
}

void Tseccari::focusSearch()
{
    NEdit1->selectAll();
    NEdit1->setFocus();
}

std::size_t Tseccari::focusedRow() const
{
    const std::size_t row = cxGrid1->focusedTableRow();
    // NoRow while the grid is detached or when its row lies past the end of CARILER, so callers
    // never index outside the table.
    return cxGrid1->attached() && row < CARILER.rowCount() ? row : LocalTable::NoRow;
}

void Tseccari::CariBilgileriGoster()
{
    const std::size_t row = focusedRow();
    if (row == LocalTable::NoRow) {
        cariBilgileri->hide();
        return;
    }
    const std::vector<QString> values = customerInfo(CARILER, row);
    // values.at throws if customerInfo returns fewer values than the group has lines.
    for (int i = 0; i < cariBilgileri->lines(); ++i)
        cariBilgileri->value(i)->setText(values.at(static_cast<std::size_t>(i)));
    cariBilgileri->show();
}

void Tseccari::SecClick()
{
    const std::size_t row = focusedRow();
    if (row == LocalTable::NoRow)
        return;
    const RowValues customer(CARILER, row);
    const std::int32_t carino = customer.whole("CARINO");
    if (carino <= 0)
        return;
    // Only these three fields of the identity record change; the rest stays as it was.
    bilgim.setCARINO(carino);
    bilgim.setcarikod(customer.text("CARIKOD").toStdString());
    bilgim.setCariAdi(customer.text("CARIADI").toStdString());
    accept();
}

void Tseccari::BakiyeleriniGoster()
{
    const std::size_t row = focusedRow();
    if (row == LocalTable::NoRow)
        return;
    // The balances are of the row's customer; the customer the user works for
    // stays.
    TSonucBilgisi bilgi;
    // Works on a copy, so the balances screen sees the row's customer while `bilgim` keeps the
    // chosen one.
    bilgi.Kopyala(bilgim);
    bilgi.setCARINO(RowValues(CARILER, row).whole("CARINO"));
    Tbakiyesiparisler::openModal(this, bag, bilgi, Tbakiyesiparisler::Placement::Desk);
}

std::optional<FocusedCustomer> Tseccari::focusedCustomer() const
{
    const std::size_t row = focusedRow();
    if (row == LocalTable::NoRow)
        return std::nullopt;
    const RowValues customer(CARILER, row);
    return FocusedCustomer{customer.whole("CARINO"), customer.text("SATICISI")};
}

void Tseccari::showEvent(QShowEvent* event)
{
    // Runs only on the first show, so a size or position the user sets later is not overridden.
    if (!placed_) {
        placed_ = true;
        const QScreen* screen = this->screen();
        const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
        // With no screen the area is empty, and Qt's default placement stands.
        if (!area.isEmpty())
            setGeometry(area.left() + ScreenMargin, area.top() + ScreenMargin, area.width() - 2 * ScreenMargin,
                area.height() - 2 * ScreenMargin);
    }
    // The base handler runs after the geometry is set, so the window first appears in its final
    // place.
    QDialog::showEvent(event);
}

} // namespace zelvan
