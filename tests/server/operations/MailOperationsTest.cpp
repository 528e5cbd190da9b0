/*
 * Exercises the server's mail request operations through the client proxy, then reads the SQLite
 * storage directly to check what was queued and recorded. Each call goes through `send`
 * (MailGonserCari) or `sendNormal` (MailGonserCariNormal) with a `Form` whose fields follow the
 * argument order, and `failureOf` turns a remote exception into a class name and message for
 * comparison. The fixture lists the `mail_kutusu` rows and can scan every non-null cell of every
 * table, which the tests use to show the submitted `sifre` text, typed or upper-cased, is not
 * stored anywhere. The last three tests call the `mailtext` helpers directly for comma-text
 * splitting, login upper-casing and address rules.
 */
#include "remote/RemoteError.h"
#include "server/auth/PasswordHash.h"
#include "server/core/MailText.h"
#include "tests/server/ServerFixture.h"

#include <algorithm>

namespace zelvan::testing {
namespace {

namespace sqlite = server::sqlite;
namespace mailtext = server::mailtext;

// Exact title that the server accepts without a logged-in session; the test at
// OtherTitlesNeedALoggedInSession shows a trailing space or lower case is refused.
constexpr const char* NewUser = "B2B Yeni Kullanıcı İstek";
constexpr const char* PasswordChange = "Şifre Değiştirme İsteği";

// The texts of the request form in the order of the signature.
struct Form {
    // The defaults pass every check in FormIsChecked, so each test changes only the fields it
    // examines; `adres2`, `fax` and `konu` start empty.
    std::string idsi = "PC-YENI";
    std::string baslik = NewUser;
    std::string firmaadi = "Karadeniz Oto Yedek Parça";
    std::string adres1 = "Sanayi Sitesi 4. Blok No 12";
    std::string adres2 = "";
    std::string ilce = "Atakum";
    std::string sehir = "Samsun";
    std::string telefon = "0362 444 55 66";
    std::string fax = "";
    std::string vd = "Atakum";
    std::string vn = "9876543210";
    std::string yetkili = "Mehmet Karadeniz";
    std::string kullaniciadi = "KARADENIZ";
    // Mixed case with a Turkish letter, so the stored hash can be checked against the upper-cased
    // form and both forms searched for in storage.
    std::string sifre = "gizli-Şifre9";
    std::string mail = "mehmet@karadeniz.example";
    std::string kargoambar = "Anka Kargo";
    // Only `sendNormal` passes this field; MailGonserCari takes no such argument.
    std::string konu = "";
};

// Returns the server's integer answer, which is 1 for every accepted call in these tests; a
// refusal arrives as a RemoteError instead.
std::int32_t send(TServerMethods1Client& p, const Form& f)
{
    return p.MailGonserCari(f.idsi, f.baslik, f.firmaadi, f.adres1, f.adres2, f.ilce, f.sehir, f.telefon, f.fax, f.vd,
                            f.vn, f.yetkili, f.kullaniciadi, f.sifre, f.mail, f.kargoambar);
}

std::int32_t sendNormal(TServerMethods1Client& p, const Form& f)
{
    return p.MailGonserCariNormal(f.idsi, f.baslik, f.firmaadi, f.adres1, f.adres2, f.ilce, f.sehir, f.telefon, f.fax,
                                  f.vd, f.vn, f.yetkili, f.kullaniciadi, f.sifre, f.mail, f.kargoambar, f.konu);
}

// Result of `failureOf`: the remote class name and message, or "no error" with an empty message
// when the call returned, so a missing refusal fails the comparison instead of aborting the test.
struct Failure {
    std::string className;
    std::string message;
};

// Only RemoteError is caught; any other exception from `call` propagates and fails the test.
template <class F>
Failure failureOf(F&& call)
{
    try {
        call();
    } catch (const RemoteError& e) {
        return {e.className(), e.what()};
    }
    return {"no error", ""};
}

// Fields follow the SELECT order in `mails()`; `user` and `account` are 0 where the column is NULL
// because of the COALESCE.
struct StoredMail {
    std::string kind, to, replyTo, subject, body, computerId;
    std::int64_t user = 0, account = 0;
};

class MailOperations : public ServerFixture {
protected:
    // Ordered by id, so index 0 is the first mail queued in the test.
    std::vector<StoredMail> mails()
    {
        std::vector<StoredMail> out;
        server::Storage::Lease r = storage().reader();
        sqlite::Statement s(r.db(), "SELECT tur, kime, cevap_adresi, konu, govde, bilgisayar_id, "
                                    "COALESCE(kullanici_id, 0), COALESCE(cari_id, 0) FROM mail_kutusu ORDER BY id");
        while (s.step())
            out.push_back({std::string(s.text(0)), std::string(s.text(1)), std::string(s.text(2)),
                           std::string(s.text(3)), std::string(s.text(4)), std::string(s.text(5)), s.integer(6),
                           s.integer(7)});
        return out;
    }

    // Yields -1 when the query returns no value, which keeps an absent row distinct from a real
    // count or id of 0.
    std::int64_t count(const std::string& sql)
    {
        server::Storage::Lease r = storage().reader();
        return r->queryInteger(sql).value_or(-1);
    }

    // Every text and blob cell of every table, to look for what must never be stored.
    std::vector<std::string> everyCell()
    {
        std::vector<std::string> cells;
        server::Storage::Lease r = storage().reader();
        std::vector<std::string> tables;
        // Every table in the schema is searched, so a copy written to any table is found.
        sqlite::Statement t(r.db(), "SELECT name FROM sqlite_master WHERE type = 'table'");
        // Names are collected first, so the schema statement has finished stepping before the
        // per-table statements run.
        while (t.step())
            tables.emplace_back(t.text(0));
        for (const std::string& table : tables) {
            // The name is double-quoted so any table name is read as an identifier.
            sqlite::Statement s(r.db(), "SELECT * FROM \"" + table + "\"");
            while (s.step())
                for (int col = 0; col < s.columnCount(); ++col)
                    if (!s.isNull(col))
                        cells.emplace_back(s.blob(col));
        }
        return cells;
    }

    // Each cell containing the secret is a separate failure that quotes the cell, so every
    // location shows up.
    void expectNowhere(const std::string& secret)
    {
        for (const std::string& cell : everyCell())
            EXPECT_EQ(cell.find(secret), std::string::npos) << "found in \"" << cell << "\"";
    }
};

TEST_F(MailOperations, NewUserRequestWithoutSessionStoresNoPasswordAnywhere)
{
    const Form f;
    auto c = anonymous();
    TServerMethods1Client proxy(*c);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(send(proxy, f), 1);
    const std::string log = ::testing::internal::GetCapturedStderr();

    // What `loginUpperCase` makes of `f.sifre`; the lower-case prefix `gizli` also catches a store
    // that kept only part of the text.
    const std::string upper = "GIZLI-ŞIFRE9";
    for (const std::string& secret : {f.sifre, upper, std::string("gizli")}) {
        SCOPED_TRACE(secret);
        expectNowhere(secret);
        EXPECT_EQ(log.find(secret), std::string::npos);
    }

    server::Storage::Lease r = storage().reader();
    // The request row of the single accepted call; the columns are checked in this order below.
    sqlite::Statement s(r.db(), "SELECT id, tur, bilgisayar_id, uzak_adres, kullanici_id, firma_adi, adres1, ilce, "
                                "sehir, telefon, vergi_dairesi, vergi_no, yetkili, kargo_ambar, "
                                "istenen_kullanici_adi, eposta, sifre_hash, mail_id, durum FROM istek");
    ASSERT_TRUE(s.step());
    const std::int64_t request = s.integer(0);
    // `tur` 1 marks the new-user request; the password change test expects 2.
    EXPECT_EQ(s.integer(1), 1);
    EXPECT_EQ(s.text(2), "PC-YENI");
    // The remote address of the test connection is recorded with the request.
    EXPECT_EQ(s.text(3), "127.0.0.1");
    // No session, so the request carries no user.
    EXPECT_TRUE(s.isNull(4));
    EXPECT_EQ(s.text(5), f.firmaadi);
    EXPECT_EQ(s.text(6), f.adres1);
    EXPECT_EQ(s.text(7), f.ilce);
    EXPECT_EQ(s.text(8), f.sehir);
    EXPECT_EQ(s.text(9), f.telefon);
    EXPECT_EQ(s.text(10), f.vd);
    EXPECT_EQ(s.text(11), f.vn);
    EXPECT_EQ(s.text(12), f.yetkili);
    EXPECT_EQ(s.text(13), f.kargoambar);
    EXPECT_EQ(s.text(14), f.kullaniciadi);
    EXPECT_EQ(s.text(15), f.mail);
    const std::string hash(s.text(16));
    // The hash must be an argon2id encoded string; `rfind` at position 0 tests the prefix.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
    // The hash is of the upper-cased text, so the typed mixed-case text must not verify.
    EXPECT_TRUE(server::verifyPassword(hash, upper)) << "what the login field sends once approved";
    EXPECT_FALSE(server::verifyPassword(hash, f.sifre));
    // The request is linked to its queued mail and starts with `durum` 0.
    EXPECT_FALSE(s.isNull(17));
    EXPECT_EQ(s.integer(18), 0);
    s.reset();

    const auto stored = mails();
    ASSERT_EQ(stored.size(), 1u);
    const StoredMail& m = stored[0];
    EXPECT_EQ(m.kind, "YENI_KULLANICI");
    EXPECT_EQ(m.to, "b2b@zelvan.example");
    EXPECT_EQ(m.replyTo, f.mail);
    EXPECT_EQ(m.subject, NewUser);
    EXPECT_EQ(m.user, 0);
    EXPECT_EQ(m.computerId, "PC-YENI");
    // One "Label: value" line per field, each ending in a newline; empty fields keep their label,
    // and the `sifre` line is replaced by a fixed note.
    EXPECT_EQ(m.body, "İstek No: " + std::to_string(request) + "\n"
                      "Bilgisayar ID: PC-YENI\n"
                      "Firma Adı: Karadeniz Oto Yedek Parça\n"
                      "Adres 1: Sanayi Sitesi 4. Blok No 12\n"
                      "Adres 2: \n"
                      "İlçe: Atakum\n"
                      "Şehir: Samsun\n"
                      "Telefon: 0362 444 55 66\n"
                      "Fax: \n"
                      "Vergi Dairesi: Atakum\n"
                      "Vergi No: 9876543210\n"
                      "Yetkili: Mehmet Karadeniz\n"
                      "Kullanıcı Adı: KARADENIZ\n"
                      "Mail: mehmet@karadeniz.example\n"
                      "Kargo/Ambar: Anka Kargo\n"
                      "Şifre: talep kaydında şifrelenmiş olarak saklanmıştır, mailde gönderilmez.\n");
}

// An empty computer ID is shown as "(boş)", CR LF inside a field becomes two spaces so the field
// stays on its line, and a mail that only has the mail form gives no reply address.
TEST_F(MailOperations, NewUserBodyMarksAnEmptyComputerIdAndKeepsFieldsOnTheirLines)
{
    Form f;
    f.idsi = "";
    f.adres2 = "Kat 2\r\nDaire 5";
    f.mail = "not an address@x"; // the mail form, but no reply address
    auto c = anonymous();
    TServerMethods1Client proxy(*c);
    EXPECT_EQ(send(proxy, f), 1);
    const StoredMail m = mails().at(0);
    EXPECT_NE(m.body.find("\nBilgisayar ID: (boş)\n"), std::string::npos);
    EXPECT_NE(m.body.find("\nAdres 2: Kat 2  Daire 5\n"), std::string::npos);
    EXPECT_EQ(m.replyTo, "");
}

// A verified connection that is not a logged-in session still gets the new-user request, but it is
// tied to the user and stores an empty hash.
TEST_F(MailOperations, NewUserRequestOfAVerifiedUserRecordsItWithoutPassword)
{
    auto c = settings();
    c->setLogin("BAYI", "BAYI123");
    c->Open(); // verified, but PC-YENI is not registered for BAYI
    TServerMethods1Client proxy(*c);
    const Form f;
    EXPECT_EQ(send(proxy, f), 1);
    // `count` returns the single `kullanici_id` here, which must be BAYI's id.
    EXPECT_EQ(count("SELECT kullanici_id FROM istek"), ids.bayi);
    EXPECT_EQ(count("SELECT COUNT(*) FROM istek WHERE sifre_hash = ''"), 1);
    const StoredMail m = mails().at(0);
    EXPECT_EQ(m.user, ids.bayi);
    // The body names the registered user and has no `sifre` note, since nothing of the password is
    // kept.
    EXPECT_NE(m.body.find("\nKayıtlı Kullanıcı: BAYI\n"), std::string::npos);
    EXPECT_EQ(m.body.find("şifrelenmiş"), std::string::npos);
    expectNowhere(f.sifre);
    expectNowhere("GIZLI-ŞIFRE9");
}

// Any title other than the exact new-user title is refused without a logged-in session, for an
// anonymous and for a verified connection alike.
TEST_F(MailOperations, OtherTitlesNeedALoggedInSession)
{
    auto verified = settings();
    verified->setLogin("BAYI", "BAYI123");
    verified->Open();
    auto anonymousConnection = anonymous();
    for (Connection* c : {anonymousConnection.get(), verified.get()}) {
        TServerMethods1Client proxy(*c);
        for (const char* title :
             {PasswordChange, "Genel İstek", "", "B2B Yeni Kullanıcı İstek ", "b2b yeni kullanıcı istek"}) {
            SCOPED_TRACE(title);
            Form f;
            f.baslik = title;
            const Failure e = failureOf([&] { send(proxy, f); });
            EXPECT_EQ(e.className, "ESessionRequired");
            EXPECT_EQ(e.message, "Oturum açılmamış. Lütfen giriş yapınız.");
        }
        // The general mail call is refused the same way.
        const Failure e = failureOf([&] { sendNormal(proxy, Form{}); });
        EXPECT_EQ(e.className, "ESessionRequired");
    }
    // No refused call queued a mail.
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail_kutusu"), 0);
}

// Each case breaks one field of an otherwise valid form and expects EInvalidArguments with the
// message naming that field.
TEST_F(MailOperations, FormIsChecked)
{
    struct Case {
        const char* name;
        void (*change)(Form&);
        std::string message;
    };
    // Whitespace-only text counts as missing; `sifre` must be 4 to 64 long, other texts at most
    // 200, `mail` at most 100 with exactly one `@` between non-empty parts.
    const Case cases[] = {
        {"blank company", [](Form& f) { f.firmaadi = "  "; }, "Eksik bilgi: firmaadi"},
        {"no address", [](Form& f) { f.adres1 = ""; }, "Eksik bilgi: adres1"},
        {"no district", [](Form& f) { f.ilce = ""; }, "Eksik bilgi: ilce"},
        {"no city", [](Form& f) { f.sehir = ""; }, "Eksik bilgi: sehir"},
        {"no telephone", [](Form& f) { f.telefon = ""; }, "Eksik bilgi: telefon"},
        {"no contact", [](Form& f) { f.yetkili = "\t"; }, "Eksik bilgi: yetkili"},
        {"no user name", [](Form& f) { f.kullaniciadi = ""; }, "Eksik bilgi: kullaniciadi"},
        {"no password", [](Form& f) { f.sifre = ""; }, "Eksik bilgi: sifre"},
        {"no mail", [](Form& f) { f.mail = ""; }, "Eksik bilgi: mail"},
        {"mail without @", [](Form& f) { f.mail = "mehmet.karadeniz.example"; }, "Geçersiz mail adresi."},
        {"mail with two @", [](Form& f) { f.mail = "a@b@c"; }, "Geçersiz mail adresi."},
        {"mail without a local part", [](Form& f) { f.mail = "@karadeniz.example"; }, "Geçersiz mail adresi."},
        {"mail without a domain", [](Form& f) { f.mail = "mehmet@"; }, "Geçersiz mail adresi."},
        {"password of 3", [](Form& f) { f.sifre = "ab1"; }, "Geçersiz değer: sifre"},
        {"password of 65", [](Form& f) { f.sifre = std::string(65, 'x'); }, "Geçersiz değer: sifre"},
        {"text of 201", [](Form& f) { f.adres2 = std::string(201, 'a'); }, "Geçersiz değer: adres2"},
        {"201 letters", [](Form& f) { f.firmaadi.clear(); for (int i = 0; i < 201; ++i) f.firmaadi += "ş"; },
         "Geçersiz değer: firmaadi"},
        {"mail of 101", [](Form& f) { f.mail = std::string(90, 'm') + "@example.tr"; }, "Geçersiz değer: mail"},
        {"computer ID of 201", [](Form& f) { f.idsi = std::string(201, 'P'); }, "Geçersiz değer: idsi"},
    };
    auto c = anonymous();
    TServerMethods1Client proxy(*c);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Form f;
        k.change(f);
        const Failure e = failureOf([&] { send(proxy, f); });
        EXPECT_EQ(e.className, "EInvalidArguments");
        EXPECT_EQ(e.message, k.message);
    }
    // A refused form leaves neither a queued mail nor a request row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail_kutusu"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM istek"), 0);

    // The limits themselves are allowed.
    Form longest;
    // 64 is the longest `sifre` and 200 the longest text, in characters.
    longest.sifre = std::string(64, 'x');
    longest.adres2 = std::string(200, 'a');
    longest.firmaadi.clear();
    for (int i = 0; i < 200; ++i)
        longest.firmaadi += "ş";
    EXPECT_EQ(send(proxy, longest), 1);
    Form shortest;
    // Four characters is the shortest `sifre` accepted.
    shortest.sifre = "abcd";
    shortest.idsi = "PC-2";
    EXPECT_EQ(send(proxy, shortest), 1);
}

// New-user requests are limited to three per computer ID and ten per remote address within a day;
// refused calls store nothing.
TEST_F(MailOperations, NewUserRequestsAreLimitedPerComputerAndPerAddress)
{
    auto c = anonymous();
    TServerMethods1Client proxy(*c);
    Form f;
    f.sifre = "abcd";
    // Three requests from PC-YENI pass; the fourth is refused with EAccessDenied.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(send(proxy, f), 1);
    const Failure refused = failureOf([&] { send(proxy, f); });
    EXPECT_EQ(refused.className, "EAccessDenied");
    EXPECT_EQ(refused.message, "Çok fazla istek gönderildi. Lütfen daha sonra tekrar deneyin.");

    // Other computers from the same address, up to ten requests in all.
    for (int i = 0; i < 7; ++i) {
        f.idsi = "PC-DIGER-" + std::to_string(i);
        EXPECT_EQ(send(proxy, f), 1);
    }
    f.idsi = "PC-DAHA-BASKA";
    EXPECT_EQ(failureOf([&] { send(proxy, f); }).className, "EAccessDenied");
    // 3 + 7 accepted requests; the two refused ones left no row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM istek"), 10);

    // Requests older than a day do not count.
    write([](sqlite::Database& db) {
        // Both tables are moved 25 hours back, in the local-time format the rows use, so every
        // earlier request falls outside the one-day window.
        db.exec("UPDATE istek SET olusturma = strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime', '-25 hours')");
        db.exec("UPDATE mail_kutusu SET olusturma = strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime', '-25 hours')");
    });
    // The computer ID refused above is now accepted.
    EXPECT_EQ(send(proxy, f), 1);
}

// A password change goes to the session's user, not to `kullaniciadi`, and is limited to three per
// user.
TEST_F(MailOperations, PasswordChangeIsForTheSessionUserAndLimited)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    Form f;
    f.baslik = PasswordChange;
    f.idsi = "PC-BAYI";
    f.kullaniciadi = "MUDUR"; // only reported
    f.sifre = "yeni-ıi";
    EXPECT_EQ(send(proxy, f), 1);

    server::Storage::Lease r = storage().reader();
    sqlite::Statement s(r.db(), "SELECT id, tur, kullanici_id, istenen_kullanici_adi, sifre_hash FROM istek");
    ASSERT_TRUE(s.step());
    const std::int64_t request = s.integer(0);
    // `tur` 2 marks a password change.
    EXPECT_EQ(s.integer(1), 2);
    EXPECT_EQ(s.integer(2), ids.bayi);
    EXPECT_EQ(s.text(3), "MUDUR");
    // "yeni-ıi" upper-cases to "YENI-II": dotted and dotless i both become I, and the hash is of
    // that text.
    EXPECT_TRUE(server::verifyPassword(s.text(4), "YENI-II"));
    s.reset();
    const StoredMail m = mails().at(0);
    EXPECT_EQ(m.kind, "SIFRE_DEGISTIRME");
    EXPECT_EQ(m.subject, PasswordChange);
    EXPECT_EQ(m.user, ids.bayi);
    // The mail carries the session user's account.
    EXPECT_EQ(m.account, ids.a1);
    // `rfind` at 0 checks that the body starts with the request number, user, account code and
    // name, and computer ID.
    EXPECT_EQ(m.body.rfind("İstek No: " + std::to_string(request) + "\nKullanıcı: BAYI\nCari Kodu: 120.01.0001\n"
                           "Cari Adı: Yıldırım Oto Yedek Parça Ltd. Şti.\nBilgisayar ID: PC-BAYI\n",
                           0),
              0u);
    EXPECT_NE(m.body.find("\nŞifre: talep kaydında şifrelenmiş olarak saklanmıştır, mailde gönderilmez.\n"),
              std::string::npos);
    expectNowhere("yeni-ıi");
    expectNowhere("YENI-II");

    // Two more pass, making three for BAYI; the fourth is refused.
    EXPECT_EQ(send(proxy, f), 1);
    EXPECT_EQ(send(proxy, f), 1);
    EXPECT_EQ(failureOf([&] { send(proxy, f); }).className, "EAccessDenied");
    // Another user has its own budget.
    auto other = login("PERSONEL");
    TServerMethods1Client otherProxy(*other);
    // PERSONEL sends from its own computer ID, so only the per-user budget is in play.
    f.idsi = "PC-PERSONEL";
    EXPECT_EQ(send(otherProxy, f), 1);
}

// With a session, a title other than the two known ones queues an "ISTEK" mail and records no
// request.
TEST_F(MailOperations, OtherTitlesMakeAGeneralRequestWithoutThePassword)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    Form f;
    // The CR LF in the title must not start a mail header line.
    f.baslik = "Bayi Bilgi\r\nBcc: kurban@example.com";
    f.idsi = "PC-BAYI";
    EXPECT_EQ(send(proxy, f), 1);
    // No request row, so no hash either.
    EXPECT_EQ(count("SELECT COUNT(*) FROM istek"), 0);
    const StoredMail m = mails().at(0);
    EXPECT_EQ(m.kind, "ISTEK");
    EXPECT_EQ(m.subject, "Bayi Bilgi  Bcc: kurban@example.com") << "one line, no header of its own";
    // Neither the `sifre` value nor its label appears in the body.
    EXPECT_EQ(m.body.find(f.sifre), std::string::npos);
    EXPECT_EQ(m.body.find("Şifre"), std::string::npos);
    EXPECT_NE(m.body.find("\nKargo/Ambar: Anka Kargo\n"), std::string::npos);
}

// The general mail is queued as "GENEL" with the form's mail as reply address, and `konu` is read
// as comma text into message lines.
TEST_F(MailOperations, GeneralMailDecodesTheMessageLines)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    Form f;
    f.baslik = "Sipariş hakkında";
    f.sifre = "";
    f.kargoambar = "";
    // Quoted items keep their comma, doubled quotes become one quote, and "" gives an empty line.
    f.konu = R"(Merhaba,"Siparişim ne zaman, ""acil"" lazım.","",Saygılar)";
    EXPECT_EQ(sendNormal(proxy, f), 1);
    const StoredMail m = mails().at(0);
    EXPECT_EQ(m.kind, "GENEL");
    EXPECT_EQ(m.subject, "Sipariş hakkında");
    EXPECT_EQ(m.replyTo, "mehmet@karadeniz.example");
    EXPECT_EQ(m.account, ids.a1);
    // The body has no request number or computer ID line; the message lines follow after one blank
    // line.
    EXPECT_EQ(m.body, "Kullanıcı: BAYI\n"
                      "Cari Kodu: 120.01.0001\n"
                      "Cari Adı: Yıldırım Oto Yedek Parça Ltd. Şti.\n"
                      "Firma Adı: Karadeniz Oto Yedek Parça\n"
                      "Adres 1: Sanayi Sitesi 4. Blok No 12\n"
                      "Adres 2: \n"
                      "İlçe: Atakum\n"
                      "Şehir: Samsun\n"
                      "Telefon: 0362 444 55 66\n"
                      "Fax: \n"
                      "Vergi Dairesi: Atakum\n"
                      "Vergi No: 9876543210\n"
                      "Yetkili: Mehmet Karadeniz\n"
                      "Kullanıcı Adı: KARADENIZ\n"
                      "Mail: mehmet@karadeniz.example\n"
                      "\n"
                      "Merhaba\n"
                      "Siparişim ne zaman, \"acil\" lazım.\n"
                      "\n"
                      "Saygılar\n");
}

// TEMSILCI's general mails: blank subject or message and too-long texts are refused, and twenty
// per user are allowed before EAccessDenied.
TEST_F(MailOperations, GeneralMailChecksAndLimits)
{
    auto c = login("TEMSILCI");
    TServerMethods1Client proxy(*c);
    struct Case {
        const char* name;
        void (*change)(Form&);
        std::string message;
    };
    // `konu` may be 20000 long and `baslik` 200; a space-only subject counts as missing.
    for (const Case& k : {Case{"no subject", [](Form& f) { f.baslik = " "; }, "Eksik bilgi: baslik"},
                          Case{"no message", [](Form& f) { f.konu = ""; }, "Eksik bilgi: konu"},
                          Case{"message too long", [](Form& f) { f.konu = std::string(20001, 'a'); },
                               "Geçersiz değer: konu"},
                          Case{"subject too long", [](Form& f) { f.baslik = std::string(201, 'a'); },
                               "Geçersiz değer: baslik"}}) {
        SCOPED_TRACE(k.name);
        Form f;
        f.baslik = "Konu";
        f.konu = "Satır";
        k.change(f);
        const Failure e = failureOf([&] { sendNormal(proxy, f); });
        EXPECT_EQ(e.className, "EInvalidArguments");
        EXPECT_EQ(e.message, k.message);
    }
    Form f;
    f.baslik = "Konu";
    // The longest message, sent twenty times to reach the limit.
    f.konu = std::string(20000, 'a');
    f.sifre = std::string(500, 'x'); // ignored entirely
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sendNormal(proxy, f), 1);
    EXPECT_EQ(failureOf([&] { sendNormal(proxy, f); }).className, "EAccessDenied");
    f.baslik = "Başka konu";
    // The same 500-character `sifre` fails the request form's length check, though the general
    // mail ignores it.
    EXPECT_EQ(failureOf([&] { send(proxy, f); }).className, "EInvalidArguments") << "the request form checks sifre";
    // All twenty mails have a user but a NULL account.
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail_kutusu WHERE kullanici_id IS NOT NULL AND cari_id IS NULL"), 20)
        << "a representative without a home account";
    expectNowhere(std::string(500, 'x'));
}

TEST_F(MailOperations, CommaTextIsReadAsTheClientWritesIt)
{
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        Lines lines;
    };
    // Unquoted spaces split like commas and surrounding spaces are dropped; quotes keep spaces and
    // commas, doubled quotes give one quote, a lone leading or trailing comma gives an empty line,
    // an unclosed quote takes the rest, and empty text gives no lines.
    for (const Case& k : {Case{"", {}}, Case{"a", {"a"}}, Case{"a,b", {"a", "b"}}, Case{"a b", {"a", "b"}},
                          Case{R"("a b",c)", {"a b", "c"}}, Case{R"("x, ""y""")", {"x, \"y\""}},
                          Case{R"("",a,"")", {"", "a", ""}}, Case{"a,", {"a", ""}}, Case{",a", {"", "a"}},
                          Case{"  a ,  b  ", {"a", "b"}}, Case{R"("açık)", {"açık"}},
                          Case{"şöyle,böyle", {"şöyle", "böyle"}}}) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(mailtext::commaTextLines(k.text), k.lines);
    }
}

TEST_F(MailOperations, PasswordsAreUpperCasedAsTheLoginFieldDoes)
{
    struct Case {
        std::string typed, sent;
    };
    // Both "i" and "ı" become "I", "ß" stays, final sigma becomes capital sigma, and symbols stay
    // unchanged.
    for (const Case& k : {Case{"abc123", "ABC123"}, Case{"istanbul", "ISTANBUL"}, Case{"ılık", "ILIK"},
                          Case{"çöüşğ", "ÇÖÜŞĞ"}, Case{"İĞ", "İĞ"}, Case{"straße", "STRAßE"}, Case{"ÿá", "ŸÁ"},
                          Case{"ĳŀž", "ĲĿŽ"}, Case{"αβγς", "ΑΒΓΣ"}, Case{"жёя", "ЖЁЯ"}, Case{"÷×-_!", "÷×-_!"}}) {
        SCOPED_TRACE(k.typed);
        EXPECT_EQ(mailtext::loginUpperCase(k.typed), k.sent);
    }
}

TEST_F(MailOperations, AddressRules)
{
    struct Case {
        std::string text;
        bool form, address;
    };
    // `hasMailForm` is the looser check; `looksLikeAddress` also refuses these cases: no dot in
    // the domain, spaces, angle brackets, or an empty label before, after or between dots.
    for (const Case& k : {Case{"ali@ornek.example", true, true}, Case{"a@b", true, false}, Case{"a b@c.d", true, false},
                          Case{"a@b.c\r\nBcc: x@y.z", false, false}, Case{"<a@b.c>", true, false},
                          Case{"a@.b", true, false}, Case{"a@b.", true, false}, Case{"a@b..c", true, false},
                          Case{"@b.c", false, false}, Case{"a@b@c.d", false, false}}) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(mailtext::hasMailForm(k.text), k.form);
        EXPECT_EQ(mailtext::looksLikeAddress(k.text), k.address);
    }
}

} // namespace
} // namespace zelvan::testing
