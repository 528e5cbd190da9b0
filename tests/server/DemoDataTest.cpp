// The demo data set on a small catalogue: known users, counts, derived values, search structures,
// determinism, the signed client version, and no password in clear anywhere.
#include "server/admin/AdminVersions.h"
#include "server/auth/FileSignature.h"
#include "server/auth/PasswordHash.h"
#include "server/core/Money.h"
#include "server/core/SearchText.h"
#include "server/demo/DemoData.h"
#include "server/storage/Storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace zelvan::testing {
namespace {

using server::sqlite::Database;
using server::sqlite::Statement;

// The catalogue size passed to seedDemo; stok, stok_arama and the search checks must all come to
// this count.
constexpr std::int64_t Items = 2000;
// The workstation id seedDemo registers; each known user must have one approved row for it.
constexpr const char* Workstation = "PC-DEMO-TEST";

// A fixed user seedDemo is expected to create, whose password is its name followed by "123".
struct KnownUser {
    const char* name;
    int type;
    const char* account; // home account code, "" for representatives
    bool active;
};
// PASIF is the only known user expected to be inactive.
constexpr KnownUser KnownUsers[] = {
    {"BAYI", 0, "120.01.0001", true},     {"PERSONEL", 3, "120.01.0001", true}, {"KAMPANYASIZ", 4, "120.01.0002", true},
    {"TEMSILCI", 1, "", true},            {"MUDUR", 2, "", true},               {"PASIF", 0, "120.01.0003", false},
};

// Runs a query that yields one integer, giving -1 when it yields none, so a missing row fails a
// count check instead of passing as zero.
template <class... V>
std::int64_t count(Database& db, std::string_view sql, const V&... values)
{
    return db.queryInteger(sql, values...).value_or(-1);
}

// A demo database in a directory of its own, removed afterwards; signed with a fresh key pair or
// without a published version.
struct DemoDatabase {
    // The random suffix keeps each database in its own directory. The key file is written only
    // when signing; otherwise keyFile stays empty, and the unsigned run in IsTheSameOnEveryRun
    // ends with an empty surum table.
    explicit DemoDatabase(bool signing)
    {
        std::random_device random;
        dir = std::filesystem::temp_directory_path() / ("zelvan-demo-test-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
        if (signing) {
            keys = server::admin::generateKeyPair();
            keyFile = (dir / "demo.key").string();
            server::admin::writeSecretKeyFile(keyFile, keys.secretKey);
        }
        storage = std::make_unique<server::Storage>((dir / "zelvan.db").string(), 2);
        server::DemoOptions options;
        options.items = Items;
        options.workstations = {Workstation};
        options.signingKeyFile = keyFile;
        server::seedDemo(*storage, options);
    }
    // Storage is released before the directory is removed so its database file is closed first;
    // removal errors are ignored so the destructor cannot throw.
    ~DemoDatabase()
    {
        storage.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::filesystem::path dir;
    server::admin::KeyPair keys;
    std::string keyFile;
    std::unique_ptr<server::Storage> storage;
};

// One signed demo database is built in SetUpTestSuite and shared by every test in the suite, so
// tests only read from it.
class DemoData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { demo_ = new DemoDatabase(true); }
    static void TearDownTestSuite()
    {
        delete demo_;
        demo_ = nullptr;
    }

    server::Storage& storage() { return *demo_->storage; }

    // Owned raw pointer, created in SetUpTestSuite and deleted in TearDownTestSuite.
    static DemoDatabase* demo_;
};

DemoDatabase* DemoData::demo_ = nullptr;

TEST_F(DemoData, KnownUsersHaveTheirTypesAccountsAndPasswords)
{
    auto r = storage().reader();
    for (const KnownUser& k : KnownUsers) {
        SCOPED_TRACE(k.name);
        // Representatives have no home cari, so the LEFT JOIN gives NULL and COALESCE turns it
        // into the empty code that KnownUsers holds for them.
        Statement s(r.db(), "SELECT u.tip, COALESCE(c.kod, ''), u.aktif, u.sifre_hash FROM kullanici u "
                            "LEFT JOIN cari c ON c.id = u.cari_id WHERE u.adi = ?1");
        s.bind(1, k.name);
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.integer(0), k.type);
        EXPECT_EQ(s.text(1), k.account);
        EXPECT_EQ(s.integer(2), k.active ? 1 : 0);
        const std::string hash(s.text(3));
        EXPECT_TRUE(server::verifyPassword(hash, std::string(k.name) + "123"));
        // Known users must not share the password of the generated users.
        EXPECT_FALSE(server::verifyPassword(hash, "DEMO123"));
        EXPECT_EQ(count(r.db(), "SELECT COUNT(*) FROM is_istasyonu i JOIN kullanici u ON u.id = i.kullanici_id "
                                "WHERE i.bilgisayar_id = ?1 AND i.onayli = 1 AND u.adi = ?2",
                        Workstation, k.name),
                  1);
    }
    // B0042 is one of the generated users; it uses the shared password and may be of type 0 or 4.
    Statement generated(r.db(), "SELECT sifre_hash, tip FROM kullanici WHERE adi = ?1");
    generated.bind(1, "B0042");
    ASSERT_TRUE(generated.step());
    EXPECT_TRUE(server::verifyPassword(generated.text(0), "DEMO123"));
    EXPECT_TRUE(generated.integer(1) == 0 || generated.integer(1) == 4);
}

TEST_F(DemoData, HasUsersOfEveryTypeAndTheDocumentedSizes)
{
    auto r = storage().reader();
    Database& db = r.db();
    // Each of the user types 0 to 4 must have at least one user.
    for (int type = 0; type <= 4; ++type)
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM kullanici WHERE tip = ?1", type), 0) << type;
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM kullanici WHERE tip = 1"), 8);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM kullanici WHERE tip = 2"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM stok"), Items);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM cari"), 1000);
    EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT il) FROM cari"), 81);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM cari WHERE aktif = 0"), 3);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM cari WHERE siparis_engeli = 1"), 2);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM cari WHERE kampanya_yok = 1"), 20);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM marka"), 24);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM departman"), 4);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM stok WHERE yeni_tarihi IS NOT NULL"), 300);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM siparis"), 20000);
    for (int state = 1; state <= 8; ++state)
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM siparis WHERE durum = ?1", state), 0) << state;
    // Average lines per order; for example, 120000 lines over 20000 orders gives 6, inside the
    // bounds 5 and 7.5.
    const double lines = static_cast<double>(count(db, "SELECT COUNT(*) FROM siparis_satir")) / 20000;
    EXPECT_GT(lines, 5.0);
    EXPECT_LT(lines, 7.5);
    EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT cari_id) FROM sepet"), 150);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM sepet WHERE sec = 1"), 0);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM kampanya"), 0);
    // At least one order line is partly delivered: something was delivered but not all.
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM siparis_satir WHERE miktar > teslim_edilen AND teslim_edilen > 0"), 0);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM fatura WHERE tip = 2"), 0);
    // Each movement type from 2 to 7 must occur.
    for (int type = 2; type <= 7; ++type)
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM cari_hareket WHERE tur = ?1", type), 0) << type;
    EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT cins) FROM tahsilat_kalem"), 5);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM teslim_tipi"), 3);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM kargo_turu"), 4);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM kargo_firma"), 7);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM kur"), 730);
    EXPECT_EQ(count(db, "SELECT deger FROM ayar WHERE anahtar = 'istasyon_otomatik_kayit'"), 1);

    // Every stock state, with about the documented shares.
    const std::int64_t plenty = count(db, "SELECT COUNT(*) FROM stok WHERE kalan - alinan_siparis >= kritik_miktar");
    // Free stock (kalan minus alinan_siparis) at or above kritik_miktar must cover strictly
    // between 900 and 1300 of the 2000 items.
    EXPECT_GT(plenty, Items * 45 / 100);
    EXPECT_LT(plenty, Items * 65 / 100);
    // The remaining checks split the other items into separate states. They are: free stock below
    // critical but positive; none free but some yolda; none yolda but some tedarikte; and neither,
    // with ozel_siparis 1 or 0.
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM stok WHERE kalan - alinan_siparis BETWEEN 1 AND kritik_miktar - 1"), 0);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM stok WHERE kalan <= alinan_siparis AND yolda > 0"), 0);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM stok WHERE kalan <= alinan_siparis AND yolda = 0 AND tedarikte > 0"), 0);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM stok WHERE kalan <= alinan_siparis AND yolda = 0 AND tedarikte = 0 "
                        "AND ozel_siparis = 1"),
              0);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM stok WHERE kalan <= alinan_siparis AND yolda = 0 AND tedarikte = 0 "
                        "AND ozel_siparis = 0"),
              0);
}

TEST_F(DemoData, PicturesAndDocumentsHaveTheirFormats)
{
    auto r = storage().reader();
    Database& db = r.db();
    // Pictured items must be strictly between 300 and 500 of the 2000.
    const std::int64_t pictures = count(db, "SELECT COUNT(*) FROM stok_resim");
    EXPECT_GT(pictures, Items * 15 / 100);
    EXPECT_LT(pictures, Items * 25 / 100);
    // Only the totals are compared: the flagged count must equal the picture row count.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM stok WHERE resim_var = 1"), pictures);
    // Between 20 and 60 distinct hashes, so many items share the same picture content.
    const std::int64_t distinct = count(db, "SELECT COUNT(DISTINCT sha256) FROM stok_resim");
    EXPECT_GE(distinct, 20);
    EXPECT_LE(distinct, 60);
    // Every picture starts with the same three-byte signature as the query, and its boyut equals
    // its stored length.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM stok_resim WHERE substr(jpeg, 1, 3) <> x'FFD8FF' OR boyut <> length(jpeg)"),
              0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM duyuru WHERE substr(resim, 1, 3) = x'FFD8FF' AND aktif = 1"), 5);
    // Each arama value occurs on exactly one duyuru, including the empty one.
    for (const char* action : {"#KAMPANYA#", "#YENİ#", "ANKAFREN", ""})
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM duyuru WHERE arama = ?1", action), 1) << action;
    // Exactly one duyuru's arama matches an item barkod.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM duyuru d JOIN stok s ON s.barkod = d.arama"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM banner WHERE aktif = 1 AND substr(gif, 1, 6) = CAST('GIF89a' AS BLOB)"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM kayan_yazi WHERE aktif = 1 AND instr(metin, '<b>') > 0"), 2);
    // Four documents have the header bytes given in the query, a matching size and a .pdf file
    // name.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM belge WHERE substr(icerik, 1, 5) = CAST('%PDF-' AS BLOB) "
                        "AND boyut = length(icerik) AND dosya_adi LIKE '%.pdf'"),
              4);
}

TEST_F(DemoData, DerivedValuesAgreeWithWhatTheyAreDerivedFrom)
{
    auto r = storage().reader();
    Database& db = r.db();
    // alinan_siparis must equal the sum of open quantities (miktar minus teslim_edilen) over lines
    // still open. COALESCE makes items with no open line expect 0.
    EXPECT_EQ(count(db, R"(SELECT COUNT(*) FROM stok s WHERE s.alinan_siparis <>
                               (SELECT COALESCE(SUM(miktar - teslim_edilen), 0) FROM siparis_satir l
                                WHERE l.stok_id = s.id AND l.miktar > l.teslim_edilen))"),
              0);
    // Keeps the check above from passing only because every value is zero.
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM stok WHERE alinan_siparis > 0"), 0);
    // Each cari's borc_kr and alacak_kr must equal the sums of its movements.
    EXPECT_EQ(count(db, R"(SELECT COUNT(*) FROM cari c WHERE
                               c.borc_kr <> (SELECT COALESCE(SUM(borc_kr), 0) FROM cari_hareket h WHERE h.cari_id = c.id)
                            OR c.alacak_kr <> (SELECT COALESCE(SUM(alacak_kr), 0) FROM cari_hareket h WHERE h.cari_id = c.id))"),
              0);
    // Order header totals must equal the sums of their lines. The inner join skips orders without
    // lines, which the next check rules out.
    EXPECT_EQ(count(db, R"(SELECT COUNT(*) FROM siparis o JOIN
                               (SELECT siparis_id, SUM(tutar_kr) t, SUM(indirim_tutar_kr) i, SUM(net_tutar_kr) n,
                                       SUM(vergi_kr) v FROM siparis_satir GROUP BY siparis_id) l ON l.siparis_id = o.id
                            WHERE o.tutar_kr <> l.t OR o.indirim_tutar_kr <> l.i OR o.net_tutar_kr <> l.n
                               OR o.vergi_kr <> l.v)"),
              0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM siparis o WHERE NOT EXISTS "
                        "(SELECT 1 FROM siparis_satir l WHERE l.siparis_id = o.id)"),
              0);
    // teslim_edilen must equal the sum of the sevk quantities for that line.
    EXPECT_EQ(count(db, R"(SELECT COUNT(*) FROM siparis_satir l WHERE l.teslim_edilen <>
                               (SELECT COALESCE(SUM(miktar), 0) FROM sevk WHERE siparis_satir_id = l.id))"),
              0);
    // A line must carry the same cari as its order.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM siparis_satir l JOIN siparis o ON o.id = l.siparis_id "
                        "WHERE l.cari_id <> o.cari_id"),
              0);
    // Cancelled orders keep no open balance; dispatched ones have their date.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM siparis_satir l JOIN siparis o ON o.id = l.siparis_id "
                        "WHERE o.durum = 8 AND l.miktar > l.teslim_edilen"),
              0);
    // The comparison of two SQL booleans yields 1 or 0, so a mismatch in either direction is
    // counted: state 6 or 7 without a date, or a date on any other state.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM siparis WHERE (durum IN (6, 7)) <> (sevk_tarihi IS NOT NULL)"), 0);
    // Invoice totals come from its lines: toplam from tutar, matrah from net, kdv from vergi, and
    // kdv_dahil is matrah plus kdv.
    EXPECT_EQ(count(db, R"(SELECT COUNT(*) FROM fatura f JOIN
                               (SELECT fatura_id, SUM(tutar_kr) t, SUM(net_tutar_kr) n, SUM(vergi_kr) v
                                FROM fatura_satir GROUP BY fatura_id) l ON l.fatura_id = f.id
                            WHERE f.toplam_kr <> l.t OR f.matrah_kr <> l.n OR f.kdv_tutar_kr <> l.v
                               OR f.kdv_dahil_kr <> f.matrah_kr + f.kdv_tutar_kr)"),
              0);
    // Each invoice is tied to the movement whose tur is 2 plus the invoice tip (tip 2 gives tur
    // 4). That movement's borc plus alacak must equal the invoice total including tax.
    EXPECT_EQ(count(db, R"(SELECT COUNT(*) FROM fatura f JOIN cari_hareket h ON h.kaynak_id = f.id AND h.tur = 2 + f.tip
                            WHERE h.borc_kr + h.alacak_kr <> f.kdv_dahil_kr)"),
              0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM fatura f WHERE NOT EXISTS "
                        "(SELECT 1 FROM cari_hareket h WHERE h.kaynak_id = f.id AND h.tur = 2 + f.tip)"),
              0);
    // A tahsilat without kalem rows gives a NULL SUM, and NULL <> x is not true, so such a row is
    // not counted here.
    EXPECT_EQ(count(db, R"(SELECT COUNT(*) FROM tahsilat t WHERE t.toplam_kr <>
                               (SELECT SUM(tutar_kr) FROM tahsilat_kalem WHERE tahsilat_id = t.id))"),
              0);

    // Order and basket lines carry the amounts of their quantity, price, discount and rate.
    for (const char* table : {"siparis_satir", "sepet"}) {
        // Both tables share these columns. Each row's stored amounts are recomputed by
        // money::lineAmounts from quantity, unit price, discount rate and tax rate. ASSERT stops
        // at the first mismatch.
        Statement s(db, std::string("SELECT miktar, birim_fiyat_kr, indirim_oran, kdv_oran, tutar_kr, "
                                    "indirim_tutar_kr, net_birim_fiyat_kr, net_tutar_kr, vergi_kr FROM ")
                            + table);
        int rows = 0;
        while (s.step()) {
            const auto m = server::money::lineAmounts(s.integer(0), s.integer(1), s.integer(2), s.integer(3));
            ASSERT_EQ(s.integer(4), m.gross) << table;
            ASSERT_EQ(s.integer(5), m.discount) << table;
            ASSERT_EQ(s.integer(6), m.netUnit) << table;
            ASSERT_EQ(s.integer(7), m.net) << table;
            ASSERT_EQ(s.integer(8), m.vat) << table;
            ++rows;
        }
        // Guards against an empty table passing the loop.
        EXPECT_GT(rows, 0) << table;
    }
    // Basket line numbers follow those the order lines kept from their baskets.
    EXPECT_GT(count(db, "SELECT MIN(id) FROM sepet"), count(db, "SELECT MAX(sepet_sirano) FROM siparis_satir"));
}

TEST_F(DemoData, EveryItemIsFoundByItsCodesAndDescription)
{
    auto r = storage().reader();
    Database& db = r.db();
    Statement items(db, "SELECT id, barkod, oem_no, adi FROM stok ORDER BY id");
    Statement byCode(db, "SELECT COUNT(*) FROM stok_kod WHERE kod = ?1 AND stok_id = ?2 AND tur = ?3");
    // Full-text search narrowed to one row, so a match on another item does not count.
    Statement byText(db, "SELECT COUNT(*) FROM stok_fts WHERE stok_fts MATCH ?1 AND rowid = ?2");
    // Wraps the text in double quotes and doubles any quote inside, so the query is one phrase
    // with no operators. For example, AB"C becomes "AB""C".
    auto quoted = [](const std::string& text) {
        std::string out = "\"";
        for (char c : text)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    };
    int checked = 0;
    while (items.step()) {
        const std::int64_t id = items.integer(0);
        const std::string barkod(items.text(1)), oem(items.text(2)), adi(items.text(3));
        for (const auto& [code, kind] : {std::pair{barkod, 1}, std::pair{oem, 2}}) {
            // The statement is reused for every code, so it is reset before new values are bound.
            byCode.reset();
            byCode.bindAll(server::kodNorm(code), id, kind);
            ASSERT_TRUE(byCode.step());
            ASSERT_EQ(byCode.integer(0), 1) << code;
        }
        // Each query is restricted to one column. The barcode goes through kodNorm, while oem_no
        // and the name go through aramaNorm, and each must find this item exactly once.
        for (const std::string& query : {"kodlar : " + quoted(server::kodNorm(barkod)),
                                         "kodlar : " + quoted(server::aramaNorm(oem)),
                                         "adlar : " + quoted(server::aramaNorm(adi))}) {
            byText.reset();
            byText.bindAll(query, id);
            ASSERT_TRUE(byText.step());
            ASSERT_EQ(byText.integer(0), 1) << query;
        }
        ++checked;
    }
    EXPECT_EQ(checked, Items);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM stok_arama"), Items);
    // Every item has at least one barcode row in stok_kod.
    EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT stok_id) FROM stok_kod WHERE tur = 1"), Items);
    // Asks the full-text table to check its index against its content; a throw from run fails the
    // test.
    Statement integrity(db, "INSERT INTO stok_fts(stok_fts) VALUES ('integrity-check')");
    EXPECT_NO_THROW(integrity.run());
}

TEST_F(DemoData, PublishesVersion15SignedWithTheDemoKey)
{
    auto r = storage().reader();
    // Only published versions are selected.
    Statement s(r.db(), "SELECT surum, kurulum, boyut, imza FROM surum WHERE yayinlandi IS NOT NULL");
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.integer(0), 15);
    const std::string program(s.blob(1));
    EXPECT_EQ(s.integer(2), static_cast<std::int64_t>(program.size()));
    // The signature covers signedPrefix(15) followed by the program bytes and must verify with the
    // public key of the suite's key pair.
    EXPECT_TRUE(server::setup::verify(server::setup::signedPrefix(15) + program, s.blob(3), demo_->keys.publicKey));
    // Exactly one published version exists.
    EXPECT_FALSE(s.step());
}

TEST_F(DemoData, HoldsNoPasswordInClear)
{
    auto r = storage().reader();
    Database& db = r.db();
    const std::vector<std::string> passwords{"BAYI123", "PERSONEL123", "KAMPANYASIZ123", "TEMSILCI123",
                                             "MUDUR123",  "PASIF123",    "DEMO123"};
    std::vector<std::string> tables;
    {
        // All user tables; the internal sqlite_ tables are left out.
        Statement s(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        while (s.step())
            tables.emplace_back(s.text(0));
    }
    // Every password ends in "123": one pass over each table finds the few values holding that, which
    // are then searched for the passwords. Identifiers come from the schema itself.
    int searched = 0;
    for (const std::string& table : tables) {
        std::vector<std::string> columns;
        Statement info(db, "SELECT name FROM pragma_table_info(?1)");
        info.bind(1, table);
        while (info.step())
            columns.emplace_back(info.text(0));
        std::string sql = "SELECT ";
        // Starting from WHERE 0 lets every column be appended with OR. Casting to BLOB makes instr
        // search the bytes of any value type. For columns a and b this gives SELECT CAST("a" AS
        // BLOB), CAST("b" AS BLOB) FROM "t" WHERE 0 OR instr(CAST("a" AS BLOB), ...) > 0 OR ....
        std::string where = " WHERE 0";
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string value = "CAST(\"" + columns[i] + "\" AS BLOB)";
            sql += (i ? ", " : "") + value;
            where += " OR instr(" + value + ", CAST(?1 AS BLOB)) > 0";
        }
        Statement look(db, sql + " FROM \"" + table + "\"" + where);
        look.bind(1, "123");
        // Only rows holding "123" somewhere come back; each of their columns is searched for every
        // listed password.
        while (look.step())
            for (int c = 0; c < look.columnCount(); ++c)
                for (const std::string& password : passwords)
                    EXPECT_EQ(look.blob(c).find(password), std::string_view::npos)
                        << password << " in " << table << "." << columns[static_cast<std::size_t>(c)];
        searched += static_cast<int>(columns.size());
    }
    // Shows the scan covered more than 200 columns in all, so a schema read that returned too
    // little would fail.
    EXPECT_GT(searched, 200);
    // Every stored hash must start with the argon2id prefix.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM kullanici WHERE sifre_hash NOT LIKE '$argon2id$%'"), 0);
    // One hash per distinct password, shared by the generated users.
    EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT sifre_hash) FROM kullanici"), 7);
}

TEST_F(DemoData, RefusesADatabaseThatHoldsAccounts)
{
    server::DemoOptions options;
    options.items = 10;
    // seedDemo must throw on a database that already holds data, whatever the item count.
    EXPECT_THROW(server::seedDemo(storage(), options), std::runtime_error);
}

// The catalogue and the accounts are the same on every run; the second run publishes no version
// because it has no signing key.
TEST_F(DemoData, IsTheSameOnEveryRun)
{
    // An unsigned second database is built in its own directory and compared against the shared
    // one.
    DemoDatabase other(false);
    auto a = storage().reader();
    auto b = other.storage->reader();
    const std::vector<std::string> queries{
        "SELECT id, barkod, adi, diger_adi, marka_id, model, anagrup, altgrup, departman_id, ozelkod, pkod, dpkod, "
        "finish_kod, uretici_kodu, oem_no, oem1, oem2, oem3, oem4, birim, kdv_oran, liste_fiyat_kr, kalan, "
        "alinan_siparis, yolda, tedarikte, kritik_miktar, ozel_siparis, yeni_tarihi, resim_var, aktif FROM stok ORDER BY id",
        "SELECT kod, stok_id, tur FROM stok_kod ORDER BY kod, stok_id, tur",
        "SELECT stok_id, kodlar, adlar FROM stok_arama ORDER BY stok_id",
        "SELECT stok_id, oem FROM stok_oem_ek ORDER BY stok_id, oem",
        "SELECT stok_id, sha256 FROM stok_resim ORDER BY stok_id",
        "SELECT stok_id, fiyat_kr, baslangic, bitis, aciklama FROM kampanya ORDER BY id",
        "SELECT id, kod, adi, il, ilce, indirim_oran, temsilci_id, borc_kr, alacak_kr FROM cari ORDER BY id",
        "SELECT id, adi, tip, cari_id FROM kullanici ORDER BY id",
        // Orders of today take their time from the clock of the run; states and amounts do not.
        "SELECT durum, COUNT(*), SUM(tutar_kr), SUM(vergi_kr) FROM siparis GROUP BY durum ORDER BY durum",
        "SELECT tur, COUNT(*), SUM(borc_kr), SUM(alacak_kr) FROM cari_hareket GROUP BY tur ORDER BY tur",
    };
    for (const std::string& sql : queries) {
        SCOPED_TRACE(sql);
        // Both statements are stepped in lockstep, so they must return the same number of rows.
        // Values are compared in their blob form, column by column.
        Statement x(a.db(), sql), y(b.db(), sql);
        int rows = 0;
        for (;;) {
            const bool more = x.step();
            ASSERT_EQ(more, y.step());
            if (!more)
                break;
            for (int c = 0; c < x.columnCount(); ++c)
                ASSERT_EQ(x.blob(c), y.blob(c)) << "row " << rows << ", column " << x.columnName(c);
            ++rows;
        }
        // Guards against two empty results matching.
        EXPECT_GT(rows, 0);
    }
    // Without a signing key, no version row is written at all.
    EXPECT_EQ(count(b.db(), "SELECT COUNT(*) FROM surum"), 0);
}

} // namespace
} // namespace zelvan::testing
