/*
 * Builds the request form from tables: the row tables lay out the grid and, through pointers to
 * members, store each new QLineEdit in its named field. Required drives the check on "Gönder", and
 * Forms, indexed by durum, gives the caption and the request title. Yeni and Ac build the same
 * window and then set durum; Ac also prefills fields from the identity record and the server.
 * Every remote call is wrapped by reportingErrors, so a failure shows a message and leaves the
 * window unchanged.
 */
#include "ui/content/Tkullanicikayit.h"

#include "remote/CallVariants.h"
#include "workstation/MessageDialog.h"
#include "workstation/Workstation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <exception>

namespace zelvan {

namespace {

using Member = QLineEdit* Tkullanicikayit::*;

// A null member marks an empty slot: the row has no second box.
struct FieldSpec {
    Member member;
    const char* name;
};

// One line of the form: its label and one or two boxes.
struct RowSpec {
    const char* label;
    FieldSpec first;
    FieldSpec second;
};

using T = Tkullanicikayit;

constexpr RowSpec FirmRows[] = {
    {"Firma Adı:", {&T::firmaadi, "firmaadi"}, {}},
    {"Adres:", {&T::adres1, "adres1"}, {}},
    {"Adres2:", {&T::adres2, "adres2"}, {}},
    {"İlçe/Şehir:", {&T::ilce, "ilce"}, {&T::sehir, "sehir"}},
    {"Telefon/Fax:", {&T::telefon, "telefon"}, {&T::fax, "fax"}},
    {"Vergi Dairesi / No:", {&T::vd, "vd"}, {&T::vn, "vn"}},
    {"Yetkili:", {&T::yetkili, "yetkili"}, {}},
};

constexpr RowSpec UserRows[] = {
    {"Kullanıcı Adı:", {&T::kullaniciadi, "kullaniciadi"}, {}},
    {"Şifre:", {&T::sifre, "sifre"}, {}},
    {"Mail:", {&T::mail, "mail"}, {}},
    {"Kargo Ambar:", {&T::kargoambar, "kargoambar"}, {}},
};

// The fields tested before sending, in the order they are tested, with the message for an empty one.
struct RequiredField {
    Member member;
    const char* message;
};
// The first empty field in this order is the one reported, so the order decides which message the
// user sees first.
constexpr RequiredField Required[] = {
    {&T::firmaadi, "Firma Adı boş olamaz !"},
    {&T::adres1, "Adres boş olamaz !"},
    {&T::ilce, "İlçe Adı boş olamaz !"},
    {&T::sehir, "Şehir Adı boş olamaz !"},
    {&T::telefon, "Telefon  boş olamaz !"},
    {&T::yetkili, "Yetkili  boş olamaz !"},
    {&T::kullaniciadi, "Kullanıcı  boş olamaz !"},
    {&T::sifre, "Şifre  boş olamaz !"},
    {&T::mail, "Mail  boş olamaz !"},
};

// What each form is called and the title its request carries.
struct FormSpec {
    const char* caption;
    const char* requestTitle;
};
// Indexed by TIstek, so the order must match the enum: tyeni is 0, teski is 1.
constexpr FormSpec Forms[] = {
    {"B2B İstek Formu", "B2B Yeni Kullanıcı İstek"},    // tyeni
    {"Şifre Değiştirme İsteği", "Şifre Değiştirme İsteği"}, // teski
};

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::string textOf(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

// Remote errors are not the window's to handle: they get the application's error report (the
// server's own text for an error answer, the connection message for a broken exchange), and the window
// stays as it was.
template <class F>
void reportingErrors(F&& f)
{
    try {
        f();
    } catch (const RemoteError& e) {
        MesajGoster(QString::fromUtf8(e.what()), mtError, mbOKOnly, mbOK);
    } catch (const std::exception&) {
        MesajGoster(QString::fromUtf8(ConnectionFailedText), mtError, mbOKOnly, mbOK);
    }
}

} // namespace

// con is a clone and Bilgim a copy, so the form's calls never touch the caller's connection or
// record.
Tkullanicikayit::Tkullanicikayit(QWidget* owner, const Connection& connection, const TSonucBilgisi& bilgi)
    : QDialog(owner), con(connection.Clone()), idsi(BilgisayarIdAl())
{
    Bilgim.Kopyala(bilgi);

    lblid = new QLabel(text("Bilgisayar ID: ") + QString::fromStdString(idsi), this);
    lblid->setObjectName(QStringLiteral("lblid"));
    lblid->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // One grid for both groups, so that their labels and boxes line up.
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(1, 180);
    grid->setColumnMinimumWidth(2, 180);
    int line = 0;
    QWidget* previous = nullptr;
    // Adds a bold heading across the three columns, then one grid line per row spec. For example,
    // "İlçe/Şehir" puts ilce in column 1 and sehir in column 2, while "Firma Adı" puts firmaadi
    // across columns 1 and 2.
    auto group = [&](const char* heading, const auto& rows) {
        auto* title = new QLabel(text(heading), this);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        grid->addWidget(title, line++, 0, 1, 3);
        for (const RowSpec& row : rows) {
            grid->addWidget(new QLabel(text(row.label), this), line, 0, Qt::AlignRight);
            for (const FieldSpec* field : {&row.first, &row.second}) {
                if (!field->member)
                    continue;
                auto* edit = new QLineEdit(this);
                edit->setObjectName(QString::fromLatin1(field->name));
                // Stores the box in the member the table names; later code reaches every box
                // through these members.
                this->*(field->member) = edit;
                if (row.second.member)
                    grid->addWidget(edit, line, field == &row.first ? 1 : 2);
                else
                    grid->addWidget(edit, line, 1, 1, 2);
                // previous is shared by both groups, so Tab follows table order from firmaadi down
                // to kargoambar without a break between the groups.
                if (previous)
                    setTabOrder(previous, edit);
                previous = edit;
            }
            ++line;
        }
    };
    group("Firma Bilgileri", FirmRows);
    // An 8-pixel empty grid line separates the two groups.
    grid->setRowMinimumHeight(line++, 8);
    group("Kullanıcı Bilgileri", UserRows);

    Button1 = new QPushButton(text("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(text("Gönder"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Enter in a field must not close the window or send the request.
    for (QPushButton* button : {Button1, Button2}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(100);
    }
    // previous is now the last box of the user group, so Tab moves from it to the buttons.
    setTabOrder(previous, Button1);
    setTabOrder(Button1, Button2);
    connect(Button1, &QPushButton::clicked, this, &Tkullanicikayit::reject);
    connect(Button2, &QPushButton::clicked, this, &Tkullanicikayit::Button2Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblid);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The window takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    firmaadi->setFocus();
}

Tkullanicikayit::~Tkullanicikayit() = default;

std::unique_ptr<Tkullanicikayit> Tkullanicikayit::Yeni(QWidget* owner, const Connection& connection,
                                                       const TSonucBilgisi& bilgi)
{
    // durum is set after construction; Button2Click reads it to pick the request title.
    std::unique_ptr<Tkullanicikayit> window(new Tkullanicikayit(owner, connection, bilgi));
    window->setWindowTitle(text(Forms[tyeni].caption));
    window->durum = tyeni;
    return window;
}

std::unique_ptr<Tkullanicikayit> Tkullanicikayit::Ac(QWidget* owner, const Connection& connection,
                                                     const TSonucBilgisi& bilgi)
{
    std::unique_ptr<Tkullanicikayit> window(new Tkullanicikayit(owner, connection, bilgi));
    // Filled from the window's copy of the identity record, before the server's record is read.
    window->kullaniciadi->setText(QString::fromStdString(window->Bilgim.ADI()));
    window->firmaadi->setText(QString::fromStdString(window->Bilgim.CariAdi()));
    // When the server's record cannot be fetched, the window still opens: the user can type the rest.
    reportingErrors([&] { window->MusteriBilgisiDoldur(); });
    window->setWindowTitle(text(Forms[teski].caption));
    window->durum = teski;
    return window;
}

// Fills only the eight address, phone and tax boxes; the user name and firm stay as Ac set them. A
// null answer leaves every box unchanged.
void Tkullanicikayit::MusteriBilgisiDoldur()
{
    callChecked(*con, [&](TServerMethods1Client& proxy) {
        const TMobilCariBilgisi* account = proxy.MobilCariBilgisiGetir(0, idsi);
        if (!account)
            return;
        const std::pair<QLineEdit*, const std::string&> fill[] = {
            {adres1, account->ADRES1()}, {adres2, account->ADRES2()},
            {ilce, account->ILCE()},     {sehir, account->SEHIR()},
            {telefon, account->TEL1()},  {fax, account->FAX1()},
            {vd, account->VERGIDAIRESI()}, {vn, account->VERGINO()},
        };
        for (const auto& [edit, value] : fill)
            edit->setText(QString::fromStdString(value));
    });
}

void Tkullanicikayit::Button2Click()
{
    // Text is trimmed only for the test, so a field of spaces counts as empty. For example, with
    // firmaadi filled and adres1 holding only spaces, adres1 is selected and focused, "Adres boş
    // olamaz !" is shown, and nothing is sent.
    for (const RequiredField& required : Required) {
        QLineEdit* edit = this->*(required.member);
        if (edit->text().trimmed().isEmpty()) {
            edit->selectAll();
            edit->setFocus();
            MesajGoster(text(required.message), mtWarning, mbOKOnly, mbOK);
            return;
        }
    }
    bool sent = false;
    reportingErrors([&] {
        // The call sends the computer ID, the title for durum and the 14 boxes' texts as typed.
        // sent stays false when the call throws.
        sent = callChecked(*con, [&](TServerMethods1Client& proxy) {
            proxy.MailGonserCari(BilgisayarIdAl(), Forms[durum].requestTitle, textOf(firmaadi), textOf(adres1),
                                 textOf(adres2), textOf(ilce), textOf(sehir), textOf(telefon), textOf(fax),
                                 textOf(vd), textOf(vn), textOf(yetkili), textOf(kullaniciadi), textOf(sifre),
                                 textOf(mail), textOf(kargoambar));
        });
    });
    // The confirmation appears only after callChecked reports success; after an error the user
    // sees just the error report.
    if (sent)
        MesajGoster(text("İsteğiniz Gönderildi!"), mtInformation, mbOKOnly, mbOK);
}

void Tkullanicikayit::reject()
{
    // Escape and the title bar's close button end the window like "Kapat".
    done(2);
}

} // namespace zelvan
