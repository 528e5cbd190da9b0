/*
 * Runs the login in three background steps, each ending on the user-interface thread: the external
 * address, then the server address from the look-up service, then the identity record fetched on a
 * clone of the main connection. Each step's worker fills a shared holder, and its finishing
 * callback reads that holder and calls the next method. The login button stays disabled from the
 * first step until refuse enables it again or the window accepts. LoginDecision then applies the
 * record, offers an update or a registration, checks name, password and the active flag, and lets
 * a representative choose a customer.
 */
#include "app/Tgirisform.h"

#include "app/LoginSettings.h"
#include "app/Tdosyaindir.h"
#include "records/TSonucBilgisi.h"
#include "remote/CallVariants.h"
#include "ui/content/Tkullanicikayit.h"
#include "ui/salesrep/Tseccari.h"
#include "ui/widgets/BackgroundTask.h"
#include "workstation/ClientSettings.h"
#include "workstation/MessageDialog.h"
#include "workstation/ProcessEnd.h"
#include "workstation/Workstation.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <asio/ip/address.hpp>

#include <algorithm>
#include <system_error>

namespace zelvan {

namespace {

const QString AddressFailedText = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !");
const QString ServerFailedText = QStringLiteral("Bağlantı Kurulamadı !");
const QString WrongLoginText = QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");

// Empty or only characters up to U+0020.
bool isBlank(QStringView text)
{
    // An empty string is blank too, since all_of holds on an empty range; "  " and a lone tab are
    // also blank.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

enum class DottedI { Keep, Fold };

// The fields turn every typed letter into upper case, as the names and passwords are kept. The name
// field also folds the dotted capital İ (Caps Lock on a Turkish keyboard) into I, as names are kept and
// as the search box does; a password keeps every character as typed.
void upperCaseAsTyped(QLineEdit* edit, DottedI dottedI)
{
    // textEdited fires only on the user's edits, not on setText, so the setText below does not
    // call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, dottedI](const QString& text) {
        QString upper = text.toUpper();
        // For example "İZ" typed with Caps Lock becomes "IZ" in the name field, while the password
        // field keeps the İ.
        if (dottedI == DottedI::Fold)
            upper.replace(QChar(0x0130), QLatin1Char('I'));
        // The text is set back only when it changed, because setText moves the cursor to the end;
        // the saved position puts the cursor back where the user typed.
        if (upper != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
}

// Only an address (or "localhost") counts: a name such as "127.example.com" is another machine.
bool isLoopback(const std::string& host)
{
    std::error_code error;
    const asio::ip::address address = asio::ip::make_address(host, error);
    return host == "localhost" || (!error && address.is_loopback());
}

} // namespace

// failed starts true, so every early return of the worker leaves the answer refused; only the
// worker's last step clears it.
struct Tgirisform::Answer {
    bool failed = true;
    std::unique_ptr<TSonucBilgisi> record;
    std::string sessionToken;
};

// The workstation id is read once here; it is the key that withServerAddress asks the server with.
Tgirisform::Tgirisform(QWidget* owner, Connection& bagim_, TSonucBilgisi& Bilgim_)
    // An ordinary top-level window with a task-bar entry: before the main window exists it must not
    // vanish behind other windows.
    : QDialog(owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
    , bagim(bagim_)
    , Bilgim(Bilgim_)
    , idsi(BilgisayarIdAl())
    , lookup_(std::make_shared<AddressLookup>())
{
    setWindowTitle(QStringLiteral("Giriş"));
    setObjectName(QStringLiteral("girisform"));

    adi = new QLineEdit(this);
    adi->setObjectName(QStringLiteral("adi"));
    sifre = new QLineEdit(this);
    sifre->setObjectName(QStringLiteral("sifre"));
    sifre->setEchoMode(QLineEdit::Password);
    sifre->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    upperCaseAsTyped(adi, DottedI::Fold);
    upperCaseAsTyped(sifre, DottedI::Keep);
    benihatirla = new QCheckBox(QStringLiteral("Beni hatırla"), this);
    // Checked by default; AyarOku changes this only when a settings file exists.
    benihatirla->setChecked(true);
    Button1 = new QPushButton(QStringLiteral("Giriş"), this);
    Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    // Enter belongs to the fields (see eventFilter), never to a default button.
    for (QPushButton* b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    RxGIFAnimator1 = new BusyIndicator(this);
    RxGIFAnimator1->hide();

    auto* Label1 = new QLabel(QStringLiteral(" Kullanıcı Adı:"), this);
    auto* Label2 = new QLabel(QStringLiteral(" Şifre:"), this);
    auto* RxLabel1 = new QLabel(
        QStringLiteral("ZELVAN Otomotiv Yedek Parça San. ve Tic. A.Ş.\n"
                       "Organize Sanayi Bölgesi 12. Cadde No: 4, Konya\n"
                       "Tel: 0332 555 01 00   Faks: 0332 555 01 01\n"
                       "E-posta: b2b@zelvan.example   Selçuklu V.D. 998 123 4567"),
        this);
    RxLabel1->setObjectName(QStringLiteral("RxLabel1"));

    auto* title = new QLabel(QStringLiteral("ZELVAN B2B"), this);
    title->setObjectName(QStringLiteral("baslik"));
    title->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: bold; color: white;"));
    // The fields sit on a light panel; the texts around it are light on the dark background.
    setStyleSheet(QStringLiteral("#girisPaneli { background: rgba(255, 255, 255, 235); border-radius: 6px; }"
                                 "QLabel#RxLabel1 { color: white; }"));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("girisPaneli"));
    auto* form = new QGridLayout(panel);
    form->setContentsMargins(12, 10, 12, 10);
    form->addWidget(Label1, 0, 0);
    form->addWidget(adi, 0, 1);
    form->addWidget(Label2, 1, 0);
    form->addWidget(sifre, 1, 1);
    form->addWidget(benihatirla, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RxGIFAnimator1);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    form->addLayout(buttons, 3, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(panel);
    layout->addSpacing(8);
    layout->addWidget(RxLabel1);
    setFixedSize(460, 330);

    // Tab goes from the buttons to the check box and then to the name and password fields; focus
    // still starts in the name field, set at the end.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, benihatirla);
    setTabOrder(benihatirla, adi);
    setTabOrder(adi, sifre);

    adi->installEventFilter(this);
    sifre->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &Tgirisform::Button1Click);
    connect(Button2, &QPushButton::clicked, this, [] { ProgramiSonlandir(); });

    // Runs after the fields exist, so remembered values fill them before the name field takes
    // focus.
    AyarOku();
    adi->setFocus();
}

Tgirisform::~Tgirisform() = default;

void Tgirisform::AyarOku()
{
    const LoginSettings settings = ::zelvan::AyarOku();
    // Without a settings file the defaults stay: empty fields and the box checked. A file with
    // hatirla off unchecks the box and leaves both fields empty.
    if (!settings.fileExists)
        return;
    benihatirla->setChecked(settings.hatirla);
    if (settings.hatirla) {
        adi->setText(settings.isim);
        sifre->setText(settings.sifre);
    }
}

void Tgirisform::keepName(const QString& name)
{
    // A remembered password belongs to the remembered name, so it is cleared when the name
    // differs; with the same name it stays, selected so that typing replaces it.
    if (adi->text() != name)
        sifre->clear();
    adi->setText(name);
    adi->setReadOnly(true);
    // LoginDecision reads this to skip the representative's customer choice.
    nameKept_ = true;
    sifre->selectAll();
    sifre->setFocus();
}

void Tgirisform::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The gradient is painted first over the whole window; the base paint then draws the
    // style-sheet panel over it.
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(88, 44, 131));
    background.setColorAt(1, QColor(41, 18, 66));
    painter.fillRect(rect(), background);
    QDialog::paintEvent(event);
}

bool Tgirisform::enterInField(QLineEdit* field, const QString& warning)
{
    // Returns true when the field is blank and was refused with the warning, false when Enter may
    // go on.
    if (!isBlank(field->text()))
        return false;
    QApplication::beep();
    StandartUyari(warning);
    field->selectAll();
    field->setFocus();
    return true;
}

bool Tgirisform::eventFilter(QObject* watched, QEvent* event)
{
    // Only Enter in the two fields is handled here; every other key and object goes to the base
    // filter.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == adi) {
                if (!enterInField(adi, QStringLiteral("Lütfen kullanıcı adını giriniz !"))) {
                    sifre->selectAll();
                    sifre->setFocus();
                }
                // Returning true keeps the key from reaching the field or the dialog.
                return true;
            }
            if (watched == sifre) {
                if (!enterInField(sifre, QStringLiteral("Lütfen kullanıcı şifresini giriniz !")))
                    Button1Click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tgirisform::Button1Click()
{
    // A disabled button marks a login in progress, so a second Enter or click meanwhile does
    // nothing.
    if (!Button1->isEnabled())
        return;
    Button1->setText(QStringLiteral("Bağlanıyor..."));
    Button1->setEnabled(false);
    RxGIFAnimator1->start();
    // The worker writes into its own shared string and look-up reference; the finishing callback
    // reads them on the user-interface thread.
    auto address = std::make_shared<std::string>();
    std::shared_ptr<AddressLookup> lookup = lookup_;
    startBackgroundTask(
        this,
        [lookup, address] {
            *address = lookup->DisIpAl();
            // false means no failure; whether the address is empty is judged in Devamet.
            return false;
        },
        [this, address](bool) {
            // The button stays disabled under its new text until refuse or acceptance.
            Button1->setText(QStringLiteral("Giriş!"));
            RxGIFAnimator1->stop();
            Devamet(*address);
        });
}

void Tgirisform::refuse(const QString& text, int kind)
{
    // This is where the login button becomes usable again, after the message is shown.
    MesajGoster(text, kind, mbOKOnly, mbOK);
    Button1->setEnabled(true);
}

void Tgirisform::refuseLogin(const QString& text, int kind)
{
    refuse(text, kind);
    adi->selectAll();
    adi->setFocus();
}

void Tgirisform::Devamet(const std::string& externalAddress)
{
    // A blank external address ends the login here, with the button usable again.
    if (isBlank(QString::fromStdString(externalAddress))) {
        refuse(AddressFailedText, mtError);
        return;
    }
    // The server address is fetched in the background as well, so that "Vazgeç" keeps working while
    // the look-up service does not answer.
    auto server = std::make_shared<std::string>();
    std::shared_ptr<AddressLookup> lookup = lookup_;
    RxGIFAnimator1->start();
    startBackgroundTask(
        this,
        [lookup, server] {
            *server = lookup->SunucuAdresiAl();
            return false;
        },
        [this, externalAddress, server](bool) {
            RxGIFAnimator1->stop();
            withServerAddress(externalAddress, *server);
        });
}

void Tgirisform::withServerAddress(const std::string& externalAddress, const std::string& serverAddress)
{
    if (isBlank(QString::fromStdString(serverAddress))) {
        refuse(AddressFailedText, mtError);
        return;
    }
    Bilgim.setDisip(externalAddress);
    const std::string host =
        Bilgim.Disip() == serverAddress ? clientSettings().fallbackServer : serverAddress;
    bagim.setParam("HostName", host);
    // Passwords and session tokens cross other networks only under TLS.
    bagim.setParam("TLS", isLoopback(host) ? "False" : "True");

    // The name and password go only on the clone; bagim never gets them and receives only the
    // session token in LoginDecision.
    std::unique_ptr<Connection> clone = bagim.Clone();
    clone->setLogin(adi->text().toStdString(), sifre->text().toStdString());
    auto answer = std::make_shared<Answer>();
    std::shared_ptr<AddressLookup> lookup = lookup_;
    const std::string id = idsi;
    RxGIFAnimator1->start();
    startBackgroundTask(
        this,
        [clone = std::shared_ptr<Connection>(std::move(clone)), answer, lookup, id] {
            // BilgiGetir: on this clone itself, whose session the main connection then takes over.
            if (!BaglantiKontrol(*clone, 0))
                return true;
            // An exception from the proxy, or a missing record, closes the clone and marks the
            // step failed; otherwise the record is copied into one the answer owns.
            try {
                TServerMethods1Client proxy(*clone);
                TSonucBilgisi* record = proxy.BuyukGetir(id);
                if (record == nullptr)
                    throw std::runtime_error("BuyukGetir answered no record");
                answer->record = std::make_unique<TSonucBilgisi>();
                answer->record->Kopyala(*record);
            } catch (const std::exception&) {
                clone->Close();
                return true;
            }
            // The token is read before Close, so the main connection can take over the clone's
            // session.
            answer->sessionToken = clone->sessionToken();
            clone->Close();
            // The workstation's own names, internal address, id and a fresh external address
            // replace what the server sent in these fields.
            answer->record->setBilgiSayarAdi(BilgisayarAdiAl());
            answer->record->setBilgisayarKullanici(WindowsKullaniciAl());
            answer->record->setIcip(IcIpAl());
            answer->record->setBILGISAYARID(BilgisayarIdAl());
            answer->record->setDisip(lookup->DisIpAl());
            answer->failed = false;
            return false;
        },
        [this, answer](bool failed) {
            // Either a false connection check (the worker returning true) or a step that left
            // failed set refuses the login.
            answer->failed = answer->failed || failed;
            LoginDecision(*answer);
        });
}

void Tgirisform::LoginDecision(const Answer& answer)
{
    RxGIFAnimator1->stop();
    if (answer.failed) {
        refuseLogin(ServerFailedText, mtError);
        return;
    }
    // Bilgim is the caller's record; it is filled even when the checks below then refuse.
    Bilgim.Kopyala(*answer.record);
    // An empty token leaves bagim's session as it was.
    if (!answer.sessionToken.empty())
        bagim.setSessionToken(answer.sessionToken);

    // A version other than ClientVersion opens the update window; if that window comes back, the
    // login goes on with this client.
    if (Bilgim.Version() != ClientVersion) {
        std::unique_ptr<Tdosyaindir> update = Tdosyaindir::Yeni(this, Bilgim.Version());
        update->bag = &bagim;
        update->exec();
    }
    // A workstation the server does not know gets the registration request instead, after which
    // ProgramiSonlandir is called, as for Vazgeç.
    if (!Bilgim.Varmi()) {
        std::unique_ptr<Tkullanicikayit> request = Tkullanicikayit::Yeni(this, bagim, Bilgim);
        request->exec();
        ProgramiSonlandir();
    }
    const std::string typedName = adi->text().toStdString();
    const std::string typedPassword = sifre->text().toStdString();
    // Compared exactly with the record the server sent; the name field is already upper case with
    // İ folded.
    const bool matches = typedName == Bilgim.ADI() && typedPassword == Bilgim.SIFRE();
    // The decision is made: from here on the session token authenticates, and the password must not
    // travel with every copy of the identity record.
    Bilgim.setSIFRE(std::string());
    // The password was cleared before this branch, so a refused login also drops it from the
    // record.
    if (!matches) {
        refuseLogin(WrongLoginText, mtWarning);
        return;
    }
    ::zelvan::AyarYaz(adi->text(), sifre->text(), benihatirla->isChecked());
    // The settings were written as soon as name and password matched, so an account refused here
    // as inactive is still remembered.
    if (Bilgim.AKTIF() != 1) {
        refuseLogin(WrongLoginText, mtWarning);
        return;
    }
    // A representative goes on only for a customer he chose. A new login for an ended session keeps the
    // customer chosen before.
    const bool representative = Bilgim.MusteriTipi() == 1 || Bilgim.MusteriTipi() == 2;
    // Customer types 1 and 2 choose a customer; any result other than true calls
    // ProgramiSonlandir, and a kept name skips the choice.
    if (representative && !nameKept_ && Tseccari::Sec(this, bagim, Bilgim) != true)
        ProgramiSonlandir();
    // Reached only after every check above has passed.
    accept();
}

} // namespace zelvan
