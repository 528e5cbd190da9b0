/*
 * Tests the Tkullanicikayit request window against a running server, in both its new-user form
 * (Yeni) and its password-change form (Ac). SetUp builds a disk tree under a temporary folder and
 * points setSystemRoot at it; the tests expect the window's computer ID to follow from that disk's
 * serial. SetUp also swaps in a CountingClock and hooks the connection message, and TearDown
 * undoes each of these in reverse order. Each test fills fields by object name and presses
 * Button2. It then checks the MessageRecorder and the rows the server stored, which requests()
 * reads from istek joined with mail_kutusu.
 */
#include "ui/content/Tkullanicikayit.h"

#include "remote/Clock.h"
#include "remote/ConnectionCheck.h"
#include "server/auth/PasswordHash.h"
#include "server/core/MailText.h"
#include "tests/client/CountingClock.h"
#include "tests/client/MessageRecorder.h"
#include "tests/server/ClosedPort.h"
#include "tests/server/ServerFixture.h"
#include "workstation/MessageDialog.h"
#include "workstation/Workstation.h"

#include <QTest>

#include <filesystem>
#include <fstream>
#include <random>

namespace zelvan::testing {
namespace {

namespace fs = std::filesystem;
namespace sqlite = server::sqlite;

const QString NewUserTitle = QStringLiteral("B2B Yeni Kullanıcı İstek");
const QString PasswordChangeTitle = QStringLiteral("Şifre Değiştirme İsteği");
const QString SentText = QStringLiteral("İsteğiniz Gönderildi!");
// The disk serial the fake system reports, and the computer ID it gives.
constexpr const char* DiskSerial = "  zlv-test-7 \n";
// From the serial above, the surrounding blanks and newline are dropped and the letters
// upper-cased: "  zlv-test-7 \n" gives "ZLV-TEST-7".
constexpr const char* ComputerId = "ZLV-TEST-7";

// The form's fields by component name, in tab order.
const std::vector<QString> FieldNames = {
    QStringLiteral("firmaadi"), QStringLiteral("adres1"),  QStringLiteral("adres2"),
    QStringLiteral("ilce"),     QStringLiteral("sehir"),   QStringLiteral("telefon"),
    QStringLiteral("fax"),      QStringLiteral("vd"),      QStringLiteral("vn"),
    QStringLiteral("yetkili"),  QStringLiteral("kullaniciadi"), QStringLiteral("sifre"),
    QStringLiteral("mail"),     QStringLiteral("kargoambar"),
};

// A request as the server stored it.
struct StoredRequest {
    // As the tests check it: 1 for a new-user request, 2 for a password change.
    std::int64_t kind = 0;
    std::string computerId, firma, adres1, adres2, ilce, sehir, telefon, fax, vd, vn, yetkili, kargo, kullanici,
        eposta, passwordHash;
    // 0 where the request names no user, through COALESCE in the query.
    std::int64_t user = 0;
    std::string mailSubject;
};

class RequestWindow : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        std::random_device random;
        // A random suffix gives each fixture its own tree, which TearDown removes whole.
        root_ = fs::temp_directory_path() / ("zelvan-sys-" + std::to_string(random()));
        const fs::path disk = root_ / "sys/block/sda";
        fs::create_directories(disk / "device");
        // The disk is laid out as sys/block/sda, with a removable flag of 0 and the serial under
        // device.
        std::ofstream(disk / "removable") << "0\n";
        std::ofstream(disk / "device/serial") << DiskSerial;
        setSystemRoot(root_);
        // The clock in use before is kept so that TearDown can put it back.
        previousClock_ = setClock(&clock);
        installConnectionMessageHook();
    }

    void TearDown() override
    {
        // The steps of SetUp are undone in reverse order before the server fixture itself goes
        // down.
        setConnectionMessageHook(nullptr);
        setClock(previousClock_);
        setSystemRoot({});
        // The error_code overload keeps a failed removal from throwing in TearDown.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
        ServerFixture::TearDown();
    }

    static QLineEdit* field(Tkullanicikayit& w, const QString& name)
    {
        auto* edit = w.findChild<QLineEdit*>(name);
        // This is EXPECT, not ASSERT, because the function returns a value. A missing field is
        // named in the failure, but the null still reaches the caller.
        EXPECT_NE(edit, nullptr) << name.toStdString();
        return edit;
    }

    // Every field filled with a text the server accepts.
    static void fillAll(Tkullanicikayit& w)
    {
        const std::pair<QString, QString> values[] = {
            {QStringLiteral("firmaadi"), QStringLiteral("Karadeniz Oto Yedek Parça")},
            {QStringLiteral("adres1"), QStringLiteral("Sanayi Sitesi 4. Blok No 12")},
            {QStringLiteral("adres2"), QStringLiteral("Kat 2")},
            {QStringLiteral("ilce"), QStringLiteral("Atakum")},
            {QStringLiteral("sehir"), QStringLiteral("Samsun")},
            {QStringLiteral("telefon"), QStringLiteral("0362 444 55 66")},
            {QStringLiteral("fax"), QStringLiteral("0362 444 55 67")},
            {QStringLiteral("vd"), QStringLiteral("Atakum")},
            {QStringLiteral("vn"), QStringLiteral("9876543210")},
            {QStringLiteral("yetkili"), QStringLiteral("Mehmet Karadeniz")},
            {QStringLiteral("kullaniciadi"), QStringLiteral("KARADENIZ")},
            {QStringLiteral("sifre"), QStringLiteral("gizli-Şifre9")},
            {QStringLiteral("mail"), QStringLiteral("mehmet@karadeniz.example")},
            {QStringLiteral("kargoambar"), QStringLiteral("Anka Kargo")},
        };
        for (const auto& [name, value] : values)
            field(w, name)->setText(value);
    }

    static void press(Tkullanicikayit& w) { QTest::mouseClick(w.Button2, Qt::LeftButton); }

    std::unique_ptr<Tkullanicikayit> newUserWindow()
    {
        // A new-user window is built without an account, from an empty TSonucBilgisi and the
        // fixture's settings.
        auto w = Tkullanicikayit::Yeni(nullptr, *settings(), TSonucBilgisi{});
        w->show();
        return w;
    }

    std::vector<StoredRequest> requests()
    {
        std::vector<StoredRequest> out;
        server::Storage::Lease r = storage().reader();
        sqlite::Statement s(r.db(), R"(
            SELECT i.tur, i.bilgisayar_id, i.firma_adi, i.adres1, i.adres2, i.ilce, i.sehir, i.telefon, i.fax,
                   i.vergi_dairesi, i.vergi_no, i.yetkili, i.kargo_ambar, i.istenen_kullanici_adi, i.eposta,
                   i.sifre_hash, COALESCE(i.kullanici_id, 0), m.konu
            FROM istek i JOIN mail_kutusu m ON m.id = i.mail_id ORDER BY i.id)");
        while (s.step()) {
            StoredRequest q;
            q.kind = s.integer(0);
            // The order of this array must match the SELECT from column 1 on. Column 0 is tur, 16
            // is the user and 17 is the mail subject.
            std::string* texts[] = {&q.computerId, &q.firma, &q.adres1, &q.adres2, &q.ilce, &q.sehir, &q.telefon,
                                    &q.fax, &q.vd, &q.vn, &q.yetkili, &q.kargo, &q.kullanici, &q.eposta,
                                    &q.passwordHash};
            int col = 1;
            for (std::string* t : texts)
                *t = std::string(s.text(col++));
            q.user = s.integer(16);
            q.mailSubject = std::string(s.text(17));
            out.push_back(std::move(q));
        }
        return out;
    }

    MessageRecorder messages;
    CountingClock clock;

private:
    fs::path root_;
    Clock* previousClock_ = nullptr;
};

TEST_F(RequestWindow, NewUserFormShowsTitleComputerIdAndEmptyFields)
{
    auto w = newUserWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("B2B İstek Formu"));
    EXPECT_EQ(w->durum, tyeni);
    EXPECT_EQ(w->lblid->text(), QStringLiteral("Bilgisayar ID: ") + QString::fromUtf8(ComputerId));
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Kapat"));
    EXPECT_EQ(w->Button2->text(), QStringLiteral("Gönder"));
    for (const QString& name : FieldNames)
        EXPECT_TRUE(field(*w, name)->text().isEmpty()) << name.toStdString();
}

TEST_F(RequestWindow, TabOrderFollowsTheForm)
{
    auto w = newUserWindow();
    QWidget* at = field(*w, FieldNames.front());
    for (std::size_t i = 1; i < FieldNames.size(); ++i) {
        at = at->nextInFocusChain();
        // Widgets that take no Tab focus are skipped, so only the fields are compared with
        // FieldNames.
        while (!(at->focusPolicy() & Qt::TabFocus))
            at = at->nextInFocusChain();
        EXPECT_EQ(at->objectName(), FieldNames[i]);
    }
}

TEST_F(RequestWindow, EmptyFormStopsAtTheFirmThenAtTheAddress)
{
    auto w = newUserWindow();
    // The check stops at the first empty field: one warning with an OK button only, focus on that
    // field, nothing sent.
    press(*w);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Firma Adı boş olamaz !"));
    EXPECT_EQ(messages.messages()[0].kind, mtWarning);
    EXPECT_EQ(messages.messages()[0].buttons, mbOKOnly);
    EXPECT_EQ(w->focusWidget(), w->firmaadi);

    messages.clear();
    w->firmaadi->setText(QStringLiteral("Karadeniz Oto"));
    press(*w);
    EXPECT_EQ(messages.texts(), std::vector<QString>{QStringLiteral("Adres boş olamaz !")});
    EXPECT_EQ(w->focusWidget(), w->adres1);
    EXPECT_TRUE(requests().empty());
}

// Each tested field, in the order tested: holding only blanks, with every later field empty too, it
// is the one reported, selected and focused. The untested fields are never reported.
TEST_F(RequestWindow, FieldsAreTestedInOrderAndBlanksCountAsEmpty)
{
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"firmaadi", "Firma Adı boş olamaz !"},  {"adres1", "Adres boş olamaz !"},
        {"ilce", "İlçe Adı boş olamaz !"},       {"sehir", "Şehir Adı boş olamaz !"},
        {"telefon", "Telefon  boş olamaz !"},    {"yetkili", "Yetkili  boş olamaz !"},
        {"kullaniciadi", "Kullanıcı  boş olamaz !"}, {"sifre", "Şifre  boş olamaz !"},
        {"mail", "Mail  boş olamaz !"},
    };
    auto w = newUserWindow();
    // For case i, the earlier tested fields keep their text and the later ones are emptied. For i
    // = 2 (ilce), firmaadi and adres1 are filled and sehir through mail are empty. Blanks in ilce
    // must still name ilce, so blanks count as empty and the first empty field wins.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        fillAll(*w);
        for (const QString& optional : {QStringLiteral("adres2"), QStringLiteral("fax"), QStringLiteral("vd"),
                                        QStringLiteral("vn"), QStringLiteral("kargoambar")})
            field(*w, optional)->clear();
        for (std::size_t later = i + 1; later < std::size(cases); ++later)
            field(*w, QString::fromUtf8(cases[later].name))->clear();
        QLineEdit* blank = field(*w, QString::fromUtf8(cases[i].name));
        blank->setText(QStringLiteral(" \t "));
        // Focus is moved away first, so focus landing on the blank field proves the window put it
        // there.
        w->Button1->setFocus();
        messages.clear();

        press(*w);
        EXPECT_EQ(messages.texts(), std::vector<QString>{QString::fromUtf8(cases[i].message)});
        EXPECT_EQ(w->focusWidget(), blank);
        // The field's whole text, blanks and tab, is left selected.
        EXPECT_EQ(blank->selectedText(), QStringLiteral(" \t "));
    }
    EXPECT_TRUE(requests().empty());
}

TEST_F(RequestWindow, NewUserRequestReachesTheServerAsTyped)
{
    auto w = newUserWindow();
    fillAll(*w);
    for (QLineEdit* optional : {w->adres2, w->fax, w->vd, w->vn, w->kargoambar})
        optional->clear();
    // The surrounding spaces are stored as typed, without trimming.
    w->yetkili->setText(QStringLiteral("  Mehmet Karadeniz "));
    press(*w);

    ASSERT_EQ(messages.texts(), std::vector<QString>{SentText});
    EXPECT_EQ(messages.messages()[0].kind, mtInformation);
    // The window stays open after a successful send.
    EXPECT_TRUE(w->isVisible());
    const std::vector<StoredRequest> stored = requests();
    ASSERT_EQ(stored.size(), 1u);
    const StoredRequest& q = stored[0];
    EXPECT_EQ(q.kind, 1);
    EXPECT_EQ(q.mailSubject, NewUserTitle.toStdString());
    EXPECT_EQ(q.computerId, ComputerId);
    EXPECT_EQ(q.firma, "Karadeniz Oto Yedek Parça");
    EXPECT_EQ(q.adres1, "Sanayi Sitesi 4. Blok No 12");
    EXPECT_EQ(q.ilce, "Atakum");
    EXPECT_EQ(q.sehir, "Samsun");
    EXPECT_EQ(q.telefon, "0362 444 55 66");
    EXPECT_EQ(q.yetkili, "  Mehmet Karadeniz ");
    EXPECT_EQ(q.kullanici, "KARADENIZ");
    EXPECT_EQ(q.eposta, "mehmet@karadeniz.example");
    for (const std::string* empty : {&q.adres2, &q.fax, &q.vd, &q.vn, &q.kargo})
        EXPECT_EQ(*empty, "");
    // The stored hash matches the password in its login upper-case form, not the text as typed.
    EXPECT_TRUE(server::verifyPassword(q.passwordHash, server::mailtext::loginUpperCase("gizli-Şifre9")));
}

TEST_F(RequestWindow, ServerDownShowsTheConnectionMessageAndSendsNothing)
{
    auto w = newUserWindow();
    fillAll(*w);
    // The port of the window's own connection is set to a closed one, so only this send fails.
    w->con->setParam("Port", std::to_string(closedPort()));
    press(*w);

    ASSERT_EQ(messages.texts(), std::vector<QString>{QString::fromUtf8(ConnectionFailedText)});
    EXPECT_EQ(messages.messages()[0].kind, mtError);
    // Retries pause through the CountingClock, so the test does not wait out real delays.
    EXPECT_GT(clock.pauses, 0); // the retries paused through the clock, not for real
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(requests().empty());
}

TEST_F(RequestWindow, ServerErrorIsReportedAndTheWindowStays)
{
    auto w = newUserWindow();
    fillAll(*w);
    // The server refuses this mail text. Its own error text is shown, and nothing is stored.
    w->mail->setText(QStringLiteral("adres-degil"));
    press(*w);

    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Geçersiz mail adresi."));
    EXPECT_EQ(messages.messages()[0].kind, mtError);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(requests().empty());

    // Corrected, the same window sends.
    messages.clear();
    w->mail->setText(QStringLiteral("mehmet@karadeniz.example"));
    press(*w);
    EXPECT_EQ(messages.texts(), std::vector<QString>{SentText});
    EXPECT_EQ(requests().size(), 1u);
}

TEST_F(RequestWindow, KapatClosesWithResultTwo)
{
    auto w = newUserWindow();
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // Kapat closes the window with result 2.
    EXPECT_EQ(w->result(), 2);
}

TEST_F(RequestWindow, PasswordChangeIsPrefilledFromTheServerAndSent)
{
    write([&](sqlite::Database& db) {
        // The cari row of a1 is given known address fields, which the window must show after
        // opening.
        sqlite::Statement s(db, "UPDATE cari SET adres1 = ?2, adres2 = ?3, tel1 = ?4, fax1 = ?5, vergi_dairesi = ?6 "
                                "WHERE id = ?1");
        s.bindAll(ids.a1, "Ostim OSB 1. Cadde No 5", "Kat 3", "0312 385 00 00", "0312 385 00 01", "Ostim").run();
    });
    Session bayi = as("BAYI");
    // The identity the password form is opened with comes from the server for the logged-in BAYI
    // session.
    const TSonucBilgisi identity = *bayi->BuyukGetir("PC-BAYI");

    auto w = Tkullanicikayit::Ac(nullptr, *bayi.connection, identity);
    w->show();
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(w->windowTitle(), PasswordChangeTitle);
    EXPECT_EQ(w->durum, teski);
    EXPECT_EQ(w->kullaniciadi->text(), QStringLiteral("BAYI"));
    EXPECT_EQ(w->firmaadi->text(), QStringLiteral("Yıldırım Oto Yedek Parça Ltd. Şti."));
    const std::pair<QLineEdit*, QString> prefilled[] = {
        {w->adres1, QStringLiteral("Ostim OSB 1. Cadde No 5")},
        {w->adres2, QStringLiteral("Kat 3")},
        {w->ilce, QStringLiteral("Ostim")},
        {w->sehir, QStringLiteral("Ankara")},
        {w->telefon, QStringLiteral("0312 385 00 00")},
        {w->fax, QStringLiteral("0312 385 00 01")},
        {w->vd, QStringLiteral("Ostim")},
        {w->vn, QStringLiteral("1234567890")},
    };
    for (const auto& [edit, expected] : prefilled)
        EXPECT_EQ(edit->text(), expected) << edit->objectName().toStdString();
    // These fields start empty; only the account's record prefills the others.
    for (QLineEdit* empty : {w->yetkili, w->sifre, w->mail, w->kargoambar})
        EXPECT_TRUE(empty->text().isEmpty()) << empty->objectName().toStdString();

    w->yetkili->setText(QStringLiteral("Ayşe Yıldırım"));
    w->sifre->setText(QStringLiteral("yeni-sifre-42"));
    w->mail->setText(QStringLiteral("ayse@yildirim.example"));
    press(*w);
    ASSERT_EQ(messages.texts(), std::vector<QString>{SentText});
    const std::vector<StoredRequest> stored = requests();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].kind, 2);
    EXPECT_EQ(stored[0].mailSubject, PasswordChangeTitle.toStdString());
    EXPECT_EQ(stored[0].user, ids.bayi);
    EXPECT_EQ(stored[0].computerId, ComputerId);
    EXPECT_EQ(stored[0].adres1, "Ostim OSB 1. Cadde No 5");
    EXPECT_EQ(stored[0].yetkili, "Ayşe Yıldırım");
    // Upper-casing "yeni-sifre-42" gives "YENI-SIFRE-42", the form the hash must match.
    EXPECT_TRUE(server::verifyPassword(stored[0].passwordHash, "YENI-SIFRE-42"));
}

TEST_F(RequestWindow, PasswordChangePrefillErrorIsReportedAndTheWindowStillOpens)
{
    TSonucBilgisi identity;
    identity.setADI("BAYI");
    identity.setCariAdi("Yıldırım Oto Yedek Parça Ltd. Şti.");
    // Without a session the server refuses the account's record.
    auto w = Tkullanicikayit::Ac(nullptr, *settings(), identity);

    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, mtError);
    EXPECT_FALSE(messages.messages()[0].text.isEmpty());
    EXPECT_EQ(w->windowTitle(), PasswordChangeTitle);
    EXPECT_EQ(w->kullaniciadi->text(), QStringLiteral("BAYI"));
    EXPECT_EQ(w->firmaadi->text(), QStringLiteral("Yıldırım Oto Yedek Parça Ltd. Şti."));
    // Only what the identity carries is filled in; the address fields stay empty.
    EXPECT_TRUE(w->adres1->text().isEmpty());
}

} // namespace
} // namespace zelvan::testing
