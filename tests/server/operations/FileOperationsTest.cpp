/*
 * Tests the server's file operations through the client proxy: the setup download with its signed
 * trailer, document downloads by audience and state, the document list, the cleaning of stored
 * document names, and the customer-information call. The fixture makes a fresh key pair per test
 * and writes version and document rows straight into the database, so each test adds its data
 * before it opens a session. clientCheck repeats the client's acceptance of a package, so that
 * tampered or cut packages can be shown to fail. errorOf turns a thrown RemoteError into its class
 * name, so that expected failures compare as plain strings.
 */
#include "remote/RemoteError.h"
#include "server/admin/AdminFiles.h"
#include "server/admin/AdminVersions.h"
#include "server/auth/FileSignature.h"
#include "server/core/Clock.h"
#include "server/core/FileNames.h"
#include "tests/server/ServerFixture.h"

#include <optional>

namespace zelvan::testing {
namespace {

namespace setup = server::setup;
namespace sqlite = server::sqlite;

// Reads until read returns 0 and appends only the n bytes each call filled, so a stream that
// yields nothing gives an empty string.
std::string readAll(IncomingStream& stream)
{
    std::string out;
    char buffer[8192];
    while (const std::size_t n = stream.read(buffer, sizeof buffer))
        out.append(buffer, n);
    return out;
}

template <class F>
std::string errorOf(F&& call)
{
    try {
        call();
    } catch (const RemoteError& e) {
        return e.className();
    }
    return "no error";
}

// What the client does with a downloaded package before it runs anything: marker, version and
// signature; the setup bytes when all three hold.
std::optional<std::string> clientCheck(const std::string& package, const std::string& publicKey, std::int32_t version)
{
    // A package shorter than the trailer is refused before any substr could run out of range.
    if (package.size() < setup::TrailerBytes)
        return std::nullopt;
    const std::size_t n = package.size() - setup::TrailerBytes;
    const std::string_view trailer = std::string_view(package).substr(n);
    // Trailer layout as read here: 64 signature bytes, then 4 version bytes, then the marker from
    // offset 68 to the end.
    if (trailer.substr(68) != setup::Marker)
        return std::nullopt;
    std::uint32_t announced = 0;
    // Folds the four version bytes big-endian, so 00 00 00 11 gives 17.
    for (std::size_t i = 64; i < 68; ++i)
        announced = (announced << 8) | static_cast<unsigned char>(trailer[i]);
    // A package built for another version fails here, before the signature is checked.
    if (announced != static_cast<std::uint32_t>(version))
        return std::nullopt;
    std::string setupBytes = package.substr(0, n);
    // The signature covers signedPrefix(version) plus the setup bytes, so bytes signed for one
    // version do not verify under another. The version and marker bytes are not in the signed
    // message and are checked on their own above.
    if (!setup::verify(setup::signedPrefix(version) + setupBytes, trailer.substr(0, 64), publicKey))
        return std::nullopt;
    return setupBytes;
}

// Deterministic filler, for example i=0 with seed=1 gives 17. The (i >> 7) term shifts the pattern
// every 128 bytes, and the seed keeps the contents of different versions apart.
std::string sampleBytes(std::size_t n, unsigned seed)
{
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>((i * 131 + seed * 17 + (i >> 7)) & 0xFF);
    return out;
}

class FileOperations : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A new pair for each test; addVersion signs with the secret key and clientCheck verifies
        // with the public key.
        keys = server::admin::generateKeyPair();
    }

    void addVersion(std::int32_t version, const std::string& bytes, bool published = true, bool withdrawn = false)
    {
        // Signs the same message that clientCheck verifies, so a served package passes only when
        // the server attaches this stored signature.
        const std::string signature = setup::sign(setup::signedPrefix(version) + bytes, keys.secretKey);
        write([&](sqlite::Database& db) {
            sqlite::Statement s(db, "INSERT INTO surum (surum, kurulum, boyut, sha256, imza, yayinlandi, geri_cekildi) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            s.bind(1, version).bindBlob(2, bytes).bind(3, static_cast<std::int64_t>(bytes.size()));
            s.bindBlob(4, server::admin::sha256(bytes)).bindBlob(5, signature);
            // An unpublished version keeps a NULL publication time; withdrawn only sets the flag,
            // and the row stays.
            if (published)
                s.bind(6, server::localNow());
            else
                s.bindNull(6);
            s.bind(7, withdrawn ? 1 : 0).run();
        });
    }

    // A document row written as it is, names the table would refuse included.
    std::int32_t addDocument(const std::string& name, const std::string& bytes, int sira = 1, int hedef = 0,
                             bool active = true)
    {
        std::int32_t id = 0;
        write([&](sqlite::Database& db) {
            // Check constraints are off for this insert alone, so that names such as
            // "../../etc/passwd" or "" can be stored and the server's own cleaning is what gets
            // tested.
            db.exec("PRAGMA ignore_check_constraints = ON");
            sqlite::Statement s(db, "INSERT INTO belge (sira, aciklama, dosya_adi, icerik, boyut, sha256, hedef, "
                                    "aktif, yuklenme) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
            s.bind(1, sira).bind(2, "Belge " + name).bind(3, name).bindBlob(4, bytes);
            s.bind(5, static_cast<std::int64_t>(bytes.size())).bindBlob(6, server::admin::sha256(bytes));
            s.bind(7, hedef).bind(8, active ? 1 : 0).bind(9, server::localNow()).run();
            db.exec("PRAGMA ignore_check_constraints = OFF");
            // The new row id, which the tests pass as the document number.
            id = static_cast<std::int32_t>(db.lastInsertId());
        });
        return id;
    }

    server::admin::KeyPair keys;
};

TEST_F(FileOperations, NothingPublishedIsAnEmptyDownload)
{
    auto c = anonymous();
    TServerMethods1Client proxy(*c);
    // Starts at -1 so that the call is seen to set it to 0.
    std::int64_t size = -1;
    EXPECT_EQ(readAll(proxy.DosyaIndir(size)), "");
    EXPECT_EQ(size, 0);
}

TEST_F(FileOperations, SetupDownloadNeedsNoSessionAndCarriesAVerifiableTrailer)
{
    // Larger than one stream piece, so that it is read from the database in several.
    const std::string program = sampleBytes(200000, 1);
    // Of these four, only 17 is published, not withdrawn, and not older, so the download is
    // expected to carry version 17.
    addVersion(16, sampleBytes(1000, 2));
    addVersion(17, program);
    addVersion(18, sampleBytes(1000, 3), false);       // uploaded, not published
    addVersion(19, sampleBytes(1000, 4), true, true); // withdrawn

    auto c = anonymous();
    TServerMethods1Client proxy(*c);
    std::int64_t size = 0;
    const std::string package = readAll(proxy.DosyaIndir(size));
    // The reported size counts the setup bytes plus the trailer.
    ASSERT_EQ(size, static_cast<std::int64_t>(program.size() + setup::TrailerBytes));
    ASSERT_EQ(package.size(), static_cast<std::size_t>(size));
    EXPECT_EQ(package.substr(package.size() - 8), "ZLVSIG01");
    // 17 is 0x11, stored in four big-endian bytes just before the 8-byte marker.
    EXPECT_EQ(package.substr(package.size() - 12, 4), std::string("\0\0\0\x11", 4)) << "17 big-endian";
    const auto accepted = clientCheck(package, keys.publicKey, 17);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(*accepted, program);

    EXPECT_FALSE(clientCheck(package, keys.publicKey, 16)) << "another version than the login announced";
    EXPECT_FALSE(clientCheck(package, server::admin::generateKeyPair().publicKey, 17)) << "another key";
    struct Case {
        const char* name;
        std::size_t offset; // from the start of the package
    };
    const std::size_t n = program.size();
    // Each offset lands in one region: n+10 is inside the 64-byte signature, n+67 is the last
    // version byte, and n+70 is inside the marker. Flipping the low bit of any one of them must
    // make clientCheck fail.
    for (const Case& k : {Case{"first setup byte", 0}, Case{"a middle setup byte", n / 2},
                          Case{"last setup byte", n - 1}, Case{"signature", n + 10}, Case{"version", n + 67},
                          Case{"marker", n + 70}}) {
        SCOPED_TRACE(k.name);
        std::string changed = package;
        changed[k.offset] = static_cast<char>(changed[k.offset] ^ 0x01);
        EXPECT_FALSE(clientCheck(changed, keys.publicKey, 17));
    }
    // Dropping the last byte shifts the trailer window one byte to the left, so the marker no
    // longer matches.
    EXPECT_FALSE(clientCheck(package.substr(0, package.size() - 1), keys.publicKey, 17)) << "cut short";
}

TEST_F(FileOperations, DownloadWorksOnAVerifiedButUnboundSessionToo)
{
    addVersion(16, sampleBytes(500, 5));
    // Logs in through settings and Open rather than login(), which gives the session the test name
    // calls verified but unbound; the setup download must still work on it.
    auto c = settings();
    c->setLogin("BAYI", "BAYI123");
    c->Open();
    TServerMethods1Client proxy(*c);
    std::int64_t size = 0;
    EXPECT_TRUE(clientCheck(readAll(proxy.DosyaIndir(size)), keys.publicKey, 16));
}

TEST_F(FileOperations, DocumentsFollowTheirAudienceAndState)
{
    const std::string pdf = "%PDF-1.4 " + sampleBytes(100000, 6);
    const std::int32_t everybody = addDocument("Fiyat Listesi.pdf", pdf);
    // Number 2 with hedef 1 is the staff-only document; the third row is inactive.
    const std::int32_t staff = addDocument("Temsilci Primleri.pdf", "%PDF-1.4 prim", 2, 1);
    const std::int32_t inactive = addDocument("Eski.pdf", "%PDF-1.4 eski", 3, 0, false);
    struct Case {
        const char* user;
        std::int32_t sirano;
        std::string error; // "" when answered
        std::string adi;
        std::string bytes;
    };
    // Users outside a document's audience get EAccessDenied. An inactive, missing, zero or
    // negative number gives no error but an empty stream, size 0 and an empty name.
    for (const Case& k : {Case{"BAYI", everybody, "", "Fiyat Listesi.pdf", pdf},
                          Case{"PERSONEL", everybody, "", "Fiyat Listesi.pdf", pdf},
                          Case{"BAYI", staff, "EAccessDenied", "", ""},
                          Case{"KAMPANYASIZ", staff, "EAccessDenied", "", ""},
                          Case{"TEMSILCI", staff, "", "Temsilci Primleri.pdf", "%PDF-1.4 prim"},
                          Case{"MUDUR", staff, "", "Temsilci Primleri.pdf", "%PDF-1.4 prim"},
                          Case{"BAYI", inactive, "", "", ""}, Case{"TEMSILCI", 999, "", "", ""},
                          Case{"BAYI", 0, "", "", ""}, Case{"BAYI", -5, "", "", ""}}) {
        SCOPED_TRACE(std::string(k.user) + " " + std::to_string(k.sirano));
        auto c = login(k.user);
        TServerMethods1Client proxy(*c);
        std::int64_t size = -1;
        // Starts as "unchanged" so that a call which left the name alone would fail the
        // expectation of an empty name.
        std::string adi = "unchanged";
        std::string bytes;
        const std::string error = errorOf([&] { bytes = readAll(proxy.BelgeIndir2(k.sirano, size, adi, nullptr)); });
        if (!k.error.empty()) {
            EXPECT_EQ(error, k.error);
            continue;
        }
        ASSERT_EQ(error, "no error");
        EXPECT_EQ(adi, k.adi);
        EXPECT_EQ(size, static_cast<std::int64_t>(k.bytes.size()));
        EXPECT_EQ(bytes, k.bytes);
        // The variant without the identity record answers the same.
        std::int64_t size2 = -1;
        std::string adi2;
        // BelgeIndir, the form without the last argument, must give the same bytes and name.
        EXPECT_EQ(readAll(proxy.BelgeIndir(k.sirano, size2, adi2)), k.bytes);
        EXPECT_EQ(adi2, k.adi);
    }
}

TEST_F(FileOperations, StoredNamesComeOutAsPlainNames)
{
    struct Case {
        std::string stored;
        std::string sent; // "" means the fallback "belge-" + number
    };
    // The length limit counts characters, not bytes: 130 x's cut to 120, and 119 x's plus ş is 120
    // characters in 121 bytes. Control characters, including the C2 85 sequence, are dropped,
    // forbidden marks become underscores and runs of dots collapse to one.
    const Case cases[] = {
        {"../../etc/passwd", "passwd"},
        {"a/b/rapor.pdf", "rapor.pdf"},
        {"C:\\Users\\Muhasebe\\Fatura.xlsx", "Fatura.xlsx"},
        {"C:fatura.pdf", "fatura.pdf"},
        {"..\\..\\boot.ini", "boot.ini"},
        {".gizli.pdf", "gizli.pdf"},
        {"...", ""},
        {"", ""},
        {"dosya/", ""},
        {"ka..la...pdf", "ka.la.pdf"},
        {std::string("sat\x01\x1F\x7Fır.pdf"), "satır.pdf"},
        {"Fiyat\xC2\x85Listesi.pdf", "FiyatListesi.pdf"},
        {"soru?<yıldız>*|\".pdf", "soru__yıldız____.pdf"},
        {std::string(130, 'x') + ".pdf", std::string(120, 'x')},
        {std::string(119, 'x') + "ş.pdf", std::string(119, 'x') + "ş"},
        {"İade Formu (2026).pdf", "İade Formu (2026).pdf"},
    };
    std::vector<std::int32_t> numbers;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        numbers.push_back(addDocument(cases[i].stored, "x", static_cast<int>(i)));

    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    LocalTable& list = proxy.DosyaListesi();
    ASSERT_EQ(list.rowCount(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        // An empty expectation means the name cleaned down to nothing, and "belge-" plus the
        // document number is sent instead.
        const std::string expected = cases[i].sent.empty() ? "belge-" + std::to_string(numbers[i]) : cases[i].sent;
        EXPECT_EQ(list.text(i, 2), expected);
        // Every name that goes out, fallback included, must itself pass the plain-name rule.
        EXPECT_TRUE(server::isPlainFileName(expected));
        std::int64_t size = 0;
        std::string adi;
        // The download reports the same cleaned name as the list.
        readAll(proxy.BelgeIndir2(numbers[i], size, adi, nullptr));
        EXPECT_EQ(adi, expected);
    }
}

TEST_F(FileOperations, PlainNameRules)
{
    struct Case {
        std::string name;
        bool plain;
    };
    // Rejects empty names, a leading dot, double dots, path separators, a drive colon, control and
    // forbidden characters. 121 'a' characters are too long, while 120 characters with a two-byte
    // ğ are accepted, so the limit counts characters.
    for (const Case& k : {Case{"Fiyat Listesi.pdf", true}, Case{"a.b.c", true}, Case{"", false}, Case{".pdf", false},
                          Case{"a..pdf", false}, Case{"a/b", false}, Case{"a\\b", false}, Case{"c:x", false},
                          Case{"tab\there", false}, Case{"yıldız*", false}, Case{std::string(120, 'a'), true},
                          Case{std::string(121, 'a'), false}, Case{std::string(120, 'a').replace(0, 1, "ğ"), true}}) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(server::isPlainFileName(k.name), k.plain);
    }
}

TEST_F(FileOperations, ListShowsActiveVisibleDocumentsInOrder)
{
    const std::int32_t second = addDocument("ikinci.pdf", "2", 5);
    const std::int32_t first = addDocument("birinci.pdf", "1", 1);
    // Same order value as ikinci; ikinci was inserted first and has the lower number, so it comes
    // first.
    const std::int32_t third = addDocument("ucuncu.pdf", "3", 5); // same place: by number
    const std::int32_t staff = addDocument("temsilci.pdf", "4", 2, 1);
    // Order value 0 would put it first, so its absence shows inactive rows are left out.
    addDocument("pasif.pdf", "5", 0, 0, false);

    struct Case {
        const char* user;
        std::vector<std::int32_t> rows;
    };
    // The staff document (hedef 1) is listed only for TEMSILCI and MUDUR, between order values 1
    // and 5.
    for (const Case& k : {Case{"BAYI", {first, second, third}}, Case{"PERSONEL", {first, second, third}},
                          Case{"TEMSILCI", {first, staff, second, third}},
                          Case{"MUDUR", {first, staff, second, third}}}) {
        SCOPED_TRACE(k.user);
        auto c = login(k.user);
        TServerMethods1Client proxy(*c);
        LocalTable& t = proxy.DosyaListesi();
        ASSERT_EQ(t.columnCount(), 3u);
        EXPECT_EQ(t.columns()[0], (ColumnDef{"SIRANO", FieldType::Int32, 0}));
        EXPECT_EQ(t.columns()[1], (ColumnDef{"ACIKLAMA", FieldType::String, 200}));
        EXPECT_EQ(t.columns()[2], (ColumnDef{"DOSYAYOL", FieldType::String, 120}));
        ASSERT_EQ(t.rowCount(), k.rows.size());
        for (std::size_t i = 0; i < k.rows.size(); ++i)
            EXPECT_EQ(t.integer(i, 0), k.rows[i]);
        // birinci is first in every user's list.
        EXPECT_EQ(t.text(0, 1), "Belge birinci.pdf");
        EXPECT_EQ(t.text(0, 2), "birinci.pdf");
    }
}

TEST_F(FileOperations, FilesOtherThanTheSetupNeedALoggedInSession)
{
    auto a = anonymous();
    TServerMethods1Client proxy(*a);
    std::int64_t size = 0;
    std::string adi;
    // Unlike the setup download, these calls fail on an anonymous session.
    EXPECT_EQ(errorOf([&] { proxy.DosyaListesi(); }), "ESessionRequired");
    EXPECT_EQ(errorOf([&] { proxy.BelgeIndir2(1, size, adi, nullptr); }), "ESessionRequired");
    EXPECT_EQ(errorOf([&] { proxy.MobilCariBilgisiGetir(0, "PC-BAYI"); }), "ESessionRequired");
}

TEST_F(FileOperations, CustomerInformationOfTheHomeAccountNeverHoldsAPassword)
{
    write([&](sqlite::Database& db) {
        // Amounts are stored in kuruş: 1250075 becomes 12500.75 and 250025 becomes 2500.25, and
        // their difference gives the balance of 10000.5.
        sqlite::Statement s(db, "UPDATE cari SET borc_kr = 1250075, alacak_kr = 250025, "
                                "adres1 = 'Ostim OSB 1. Cad.', tel1 = '0312 111 22 33', "
                                "eposta = 'muhasebe@yildirim.example', vergi_dairesi = 'Ostim', "
                                "yetkili = 'Ayşe Yıldırım' WHERE id = ?1");
        s.bind(1, ids.a1).run();
    });
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    const TMobilCariBilgisi* r = proxy.MobilCariBilgisiGetir(0, "PC-BAYI");
    ASSERT_TRUE(r);
    // The returned record carries a password field, and it must stay empty.
    EXPECT_EQ(r->SIFRE(), "") << "the session's password is never echoed here";
    EXPECT_EQ(r->CARINO(), ids.a1);
    EXPECT_EQ(r->CARIKOD(), "120.01.0001");
    EXPECT_EQ(r->CARIADI(), "Yıldırım Oto Yedek Parça Ltd. Şti.");
    EXPECT_EQ(r->SEHIR(), "Ankara");
    EXPECT_EQ(r->ILCE(), "Ostim");
    EXPECT_EQ(r->ULKE(), "TÜRKİYE");
    EXPECT_EQ(r->ADRES1(), "Ostim OSB 1. Cad.");
    EXPECT_EQ(r->TEL1(), "0312 111 22 33");
    EXPECT_EQ(r->EMAIL(), "muhasebe@yildirim.example");
    EXPECT_EQ(r->VERGIDAIRESI(), "Ostim");
    EXPECT_EQ(r->VERGINO(), "1234567890");
    EXPECT_EQ(r->YETKILI(), "Ayşe Yıldırım");
    EXPECT_DOUBLE_EQ(r->TLBORC(), 12500.75);
    EXPECT_DOUBLE_EQ(r->TLALACAK(), 2500.25);
    EXPECT_DOUBLE_EQ(r->TLBAKIYE(), 10000.5);
    EXPECT_EQ(r->SATICIADI(), "TEMSILCI Soyadı");
    EXPECT_EQ(r->SATICIMAIL(), "TEMSILCI@ornek.example");
    EXPECT_EQ(r->KULLANICIADI(), "BAYI");
    EXPECT_EQ(r->MAIL(), "BAYI@ornek.example");
    EXPECT_EQ(r->BILGISAYARID(), "PC-BAYI");

    // The computer id is echoed only when that workstation is registered to the logged-in user;
    // otherwise it comes back empty.
    EXPECT_EQ(proxy.MobilCariBilgisiGetir(0, "PC-BASKA")->BILGISAYARID(), "") << "not registered for BAYI";
    EXPECT_EQ(proxy.MobilCariBilgisiGetir(0, "PC-TEMSILCI")->BILGISAYARID(), "") << "another user's workstation";
    // For a dealer, naming its own account works the same as passing 0.
    EXPECT_EQ(proxy.MobilCariBilgisiGetir(ids.a1, "")->CARINO(), ids.a1) << "its own number given";
}

TEST_F(FileOperations, CustomerInformationChecksTheAccount)
{
    struct Case {
        const char* user;
        std::int32_t sirano;
        std::string error;
        std::int32_t carino;
        std::string saticiAdi;
    };
    // 0 means the user's home account. Accounts outside a user's reach and nonexistent numbers
    // give EAccessDenied, and negative numbers give EInvalidArguments. MUDUR reading a3 gets an
    // empty SATICIADI. TEMSILCI and MUDUR with 0 get account 0, with their own name as SATICIADI.
    for (const Case& k : {Case{"BAYI", ids.a2, "EAccessDenied", 0, ""},
                          Case{"PERSONEL", 0, "", ids.a1, "TEMSILCI Soyadı"},
                          Case{"TEMSILCI", ids.a2, "", ids.a2, "TEMSILCI Soyadı"},
                          Case{"TEMSILCI", ids.a3, "EAccessDenied", 0, ""}, Case{"MUDUR", ids.a3, "", ids.a3, ""},
                          Case{"MUDUR", 99999, "EAccessDenied", 0, ""}, Case{"MUDUR", -1, "EInvalidArguments", 0, ""},
                          Case{"TEMSILCI", 0, "", 0, "TEMSILCI Soyadı"}, Case{"MUDUR", 0, "", 0, "MUDUR Soyadı"}}) {
        SCOPED_TRACE(std::string(k.user) + " " + std::to_string(k.sirano));
        auto c = login(k.user);
        TServerMethods1Client proxy(*c);
        const TMobilCariBilgisi* r = nullptr;
        // Uses each user's own registered workstation id.
        const std::string computer = "PC-" + std::string(k.user);
        const std::string error = errorOf([&] { r = proxy.MobilCariBilgisiGetir(k.sirano, computer); });
        if (!k.error.empty()) {
            EXPECT_EQ(error, k.error);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->CARINO(), k.carino);
        EXPECT_EQ(r->SATICIADI(), k.saticiAdi);
        EXPECT_EQ(r->KULLANICIADI(), k.user);
        EXPECT_EQ(r->SIFRE(), "");
        // With no home account, the account fields stay empty, but the representative's own mail
        // is still filled in.
        if (k.carino == 0) {
            EXPECT_EQ(r->CARIADI(), "") << "a representative without a home account";
            EXPECT_EQ(r->SATICIMAIL(), std::string(k.user) + "@ornek.example");
        }
    }
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    // The computer id may be at most 100 characters: 101 is refused and 100 is accepted.
    EXPECT_EQ(errorOf([&] { proxy.MobilCariBilgisiGetir(0, std::string(101, 'x')); }), "EInvalidArguments");
    EXPECT_EQ(errorOf([&] { proxy.MobilCariBilgisiGetir(0, std::string(100, 'x')); }), "no error");
}

} // namespace
} // namespace zelvan::testing
