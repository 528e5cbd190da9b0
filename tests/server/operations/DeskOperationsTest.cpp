/*
 * Tests the representatives' desk through the generated client: who may use it, the customer
 * search rows, the order counters, the per-button account lists and the PDF reports from
 * RaporGetir. DeskOperations writes orders, order lines, baskets and account movements straight
 * into the database through the fixture's write callback. All dates are relative to the server's
 * local today. DeskReports adds a fixed set of movements so that the ageing and sales figures can
 * be checked. Every report's bytes are checked for structure. When pdftotext is installed, the
 * report is also read back as laid-out text, and its lines are split into words so columns can be
 * compared.
 */
#include "remote/RemoteError.h"
#include "remote/WireDate.h"
#include "server/admin/Admin.h"
#include "server/core/Clock.h"
#include "tests/server/ServerFixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <sstream>

namespace zelvan::testing {
namespace {

namespace sql = server::sqlite;

// Collects the named column as text, one entry per row. An unknown name fails the expectation and
// gives an empty list.
std::vector<std::string> column(const LocalTable& t, std::string_view name)
{
    std::vector<std::string> out;
    const int col = t.columnIndex(name);
    EXPECT_GE(col, 0) << name;
    for (std::size_t row = 0; col >= 0 && row < t.rowCount(); ++row)
        out.emplace_back(t.text(row, static_cast<std::size_t>(col)));
    return out;
}

// Returns the cell in `row` under the named column as a number; str below returns it as text.
double num(const LocalTable& t, std::size_t row, std::string_view name)
{
    return t.number(row, static_cast<std::size_t>(t.columnIndex(name)));
}

std::string str(const LocalTable& t, std::size_t row, std::string_view name)
{
    return std::string(t.text(row, static_cast<std::size_t>(t.columnIndex(name))));
}

// Runs the call and returns the remote error's class name and message. A call that does not throw
// gives an empty kind and "no error". Exceptions other than RemoteError are not caught.
std::pair<std::string, std::string> failure(const std::function<void()>& call)
{
    try {
        call();
    } catch (const RemoteError& e) {
        return {e.className(), e.what()};
    }
    return {"", "no error"};
}

// Returns today's local date as a wire date number, the form RaporGetir takes for its range.
// dayFromToday(-2) turns the day two days earlier back into a date string.
double today()
{
    return *parseDate(server::localToday());
}

std::string dayFromToday(int days)
{
    return formatDate(today() + days);
}

// ---- Reports ----

std::string readAll(IncomingStream& in)
{
    // Reads until read reports zero bytes. The report helper then compares the length with the
    // announced size.
    std::string bytes;
    char buffer[65536];
    while (const std::size_t n = in.read(buffer, sizeof buffer))
        bytes.append(buffer, n);
    return bytes;
}

// The header, the end marker and the cross-reference table the trailer points at.
void expectWellFormedPdf(const std::string& pdf)
{
    // Any real report is longer than 100 bytes, and the later substr checks need room.
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    const std::size_t end = pdf.rfind("%%EOF");
    ASSERT_NE(end, std::string::npos);
    // The five-character marker may be followed by at most two bytes of line ending. With the
    // marker at 994, sizes 1000 and 1001 pass and 1002 fails.
    EXPECT_GE(end + 6, pdf.size() - 1) << "the end marker closes the file";
    const std::size_t start = pdf.rfind("startxref");
    ASSERT_NE(start, std::string::npos);
    // stoul skips the whitespace after the nine letters of startxref and reads the byte offset,
    // which must land on the xref keyword.
    const std::size_t offset = std::stoul(pdf.substr(start + 9));
    ASSERT_LT(offset, pdf.size());
    EXPECT_EQ(pdf.substr(offset, 4), "xref");
    // The document must hold at least one page object.
    EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);
}

constexpr const char* PdfToText = "/usr/bin/pdftotext";

// The text of the document in reading layout, by poppler's pdftotext; nothing when it is not installed.
std::optional<std::string> pdfText(const std::string& pdf)
{
    if (!std::filesystem::exists(PdfToText))
        return std::nullopt;
    std::random_device random;
    // A random name keeps concurrent runs from sharing one file. The temporary ofstream closes at
    // the end of the statement, before pdftotext opens the file.
    const auto file = std::filesystem::temp_directory_path() / ("zelvan-report-" + std::to_string(random()) + ".pdf");
    std::ofstream(file, std::ios::binary) << pdf;
    // -layout keeps the columns of one row on one text line, which the word helpers below rely on.
    // "-" sends the text to standard output for the pipe.
    const std::string command = std::string(PdfToText) + " -q -layout " + file.string() + " -";
    std::string text;
    // If the pipe cannot be opened, the text stays empty, so the caller gets an empty string
    // rather than nullopt.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, p))
            text.append(buffer, n);
        // A non-zero exit status means pdftotext could not parse the bytes.
        EXPECT_EQ(pclose(p), 0) << "pdftotext could not read the document";
    }
    std::filesystem::remove(file);
    return text;
}

// The words of every line holding `key`.
std::vector<std::vector<std::string>> linesWith(const std::string& text, const std::string& key)
{
    // Words are split on whitespace. A figure such as "1.400,00" stays one word, while a title
    // such as "Genel Toplam" becomes two.
    std::vector<std::vector<std::string>> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(key) == std::string::npos)
            continue;
        std::istringstream words(line);
        auto& w = out.emplace_back();
        for (std::string word; words >> word;)
            w.push_back(word);
    }
    return out;
}

// The words of the first line holding `key`.
std::vector<std::string> wordsOfLine(const std::string& text, const std::string& key)
{
    auto lines = linesWith(text, key);
    return lines.empty() ? std::vector<std::string>{} : lines.front();
}

// The last `n` words of the first line holding `key`.
std::vector<std::string> lastWords(const std::string& text, const std::string& key, std::size_t n)
{
    const std::vector<std::string> words = wordsOfLine(text, key);
    // A line with fewer than n words is returned whole. For n = 7 on a row ending "1.400,00 B
    // 500,00 0,00 900,00 0,00 0,00", the result is the balance, its mark and the five ageing
    // columns.
    return words.size() < n ? words : std::vector<std::string>(words.end() - static_cast<std::ptrdiff_t>(n), words.end());
}

// Provides helpers that add desk data for the fixture's accounts. Only order returns anything: the
// new order id, so lines can be attached to it.
class DeskOperations : public ServerFixture {
protected:
    // Every order the helper writes refers to delivery type, cargo type and cargo firm 1, so these
    // rows must exist before any order.
    void SetUp() override
    {
        ServerFixture::SetUp();
        write([&](sql::Database& db) {
            db.exec("INSERT INTO teslim_tipi (id, adi, sira) VALUES (1, 'Depodan Teslim Alınacak', 1)");
            db.exec("INSERT INTO kargo_turu (id, adi, sira) VALUES (1, 'Kargo', 1)");
            db.exec("INSERT INTO kargo_firma (id, kargo_turu_id, adi, sira) VALUES (1, 1, 'Anka Kargo', 1)");
        });
    }

    // savedAt fills both the order date and the state date through ?2. dispatched stays NULL
    // unless given, and the counters and button lists judge state 6 by this date. net goes into
    // both the gross and the net total in hundredths, so 123400 shows as 1.234,00.
    std::int64_t order(std::int32_t account, int state, const std::string& savedAt,
                       const std::optional<std::string>& dispatched = std::nullopt, std::int64_t net = 0)
    {
        std::int64_t id = 0;
        write([&](sql::Database& db) {
            sql::Statement s(db, "INSERT INTO siparis (cari_id, tarih, durum, durum_tarihi, sevk_tarihi, teslim_tipi_id, "
                                 "kargo_turu_id, kargo_firma_id, veren_id, tutar_kr, indirim_tutar_kr, net_tutar_kr, "
                                 "vergi_kr) VALUES (?1, ?2, ?3, ?2, ?4, 1, 1, 1, ?5, ?6, 0, ?6, 0)");
            s.bind(1, account).bind(2, savedAt).bind(3, state);
            if (dispatched)
                s.bind(4, *dispatched);
            else
                s.bindNull(4);
            s.bind(5, ids.bayi).bind(6, net).run();
            id = db.lastInsertId();
        });
        return id;
    }

    // Each line has sira 1 and a unit price of 10000 hundredths, which the account summary prints
    // as 100,00.
    void line(std::int64_t order, std::int32_t account, std::int64_t item, std::int64_t quantity, std::int64_t delivered)
    {
        write([&](sql::Database& db) {
            sql::Statement(db, "INSERT INTO siparis_satir (siparis_id, cari_id, sira, sepet_sirano, stok_id, miktar, "
                               "teslim_edilen, birim_fiyat_kr, ilk_fiyat_kr, indirim_oran, kdv_oran, tutar_kr, "
                               "indirim_tutar_kr, net_birim_fiyat_kr, net_tutar_kr, vergi_kr, sepet_eklenme) "
                               "VALUES (?1, ?2, 1, 9001, ?3, ?4, ?5, 10000, 10000, 0, 1800, 0, 0, 10000, 0, 0, ?6)")
                .bindAll(order, account, item, quantity, delivered, server::localNow())
                .run();
        });
    }

    // Adds one basket row of one item at 100.00 to the account, placed by bayi.
    void basket(std::int32_t account, std::int64_t item)
    {
        write([&](sql::Database& db) {
            sql::Statement(db, "INSERT INTO sepet (cari_id, stok_id, miktar, birim_fiyat_kr, indirim_oran, kdv_oran, "
                               "tutar_kr, indirim_tutar_kr, net_birim_fiyat_kr, net_tutar_kr, vergi_kr, veren_id, "
                               "eklenme, degisme) VALUES (?1, ?2, 1, 10000, 0, 1800, 10000, 0, 10000, 10000, 1800, ?3, "
                               "?4, ?4)")
                .bindAll(account, item, ids.bayi, server::localNow())
                .run();
        });
    }

    // A statement movement `days` from today, due `dueDays` from today.
    void movement(std::int32_t account, int days, int dueDays, int type, std::int64_t debit, std::int64_t credit)
    {
        write([&](sql::Database& db) {
            // evrak_no is built as 'E-' followed by the type number. Both dates are whole days
            // relative to today.
            sql::Statement(db, "INSERT INTO cari_hareket (cari_id, tarih, tur, evrak_no, borc_kr, alacak_kr, vade, "
                               "aciklama) VALUES (?1, ?2, ?3, 'E-' || ?3, ?4, ?5, ?6, 'açıklama')")
                .bindAll(account, dayFromToday(days), type, debit, credit, dayFromToday(dueDays))
                .run();
            // The account's stored debit and credit totals are raised together with the movement,
            // so they agree with the movements. A debit of 150000 and a credit of 30000 later show
            // as a balance of 1200 with mark B.
            sql::Statement(db, "UPDATE cari SET borc_kr = borc_kr + ?2, alacak_kr = alacak_kr + ?3 WHERE id = ?1")
                .bindAll(account, debit, credit)
                .run();
        });
    }

    // Sets one integer column of an account. The column name is spliced into the SQL, while the
    // value is bound.
    void setAccount(std::int32_t account, const std::string& column, std::int64_t value)
    {
        write([&](sql::Database& db) {
            // `column` is one of the test's own names.
            sql::Statement(db, "UPDATE cari SET " + column + " = ?2 WHERE id = ?1").bindAll(account, value).run();
        });
    }

    // Asks for report `number` as both the report and the part, then reads the whole stream. Both
    // the out parameter and the stream's announced size must equal the bytes received.
    std::string report(TServerMethods1Client& proxy, std::int32_t number, std::int32_t account, const std::string& seller,
                       double from, double to)
    {
        std::int64_t size = -1;
        IncomingStream& in = proxy.RaporGetir(number, number, 0, account, seller, from, to, size);
        const std::string bytes = readAll(in);
        EXPECT_EQ(size, static_cast<std::int64_t>(bytes.size())) << "the out parameter is the stream's size";
        EXPECT_EQ(in.announced(), size);
        return bytes;
    }
};

// Lists 37 names in wire order; INDIRIM is at index 24 and EMAIL, at index 36, is the last.
const std::vector<std::string> CustomerColumns{
    "CARIKOD", "CARIADI", "SATICISI", "TLBAKIYE", "DURUM", "SEPET", "ALINDI", "ONAYLANDI", "GORULDU",
    "HAZIRLANDI", "PARCALIHAZIRLANDI", "CARINO", "OZELKOD", "KOD1", "KOD2", "KOD3", "KOD4", "KOD5", "TEL1", "TEL2",
    "ILCE", "IL", "GSM", "YETKILI", "INDIRIM", "VADE", "VADEKONTROLGUN", "VADEKONTROLAY", "VERGIDAIRESI", "VERGINO",
    "ADRES1", "ADRES2", "ANAGRUP", "ALTGRUP", "FAX1", "FAX2", "EMAIL"};

// ---- Who may use the desk ----

TEST_F(DeskOperations, TheDeskIsForRepresentativesOnly)
{
    // Each desk call is tried by each user who is not a representative, and every attempt must
    // fail with the same access error. RaporGetir gets otherwise valid arguments, so the refusal
    // comes from the user alone.
    struct Case {
        const char* name;
        std::function<void(TServerMethods1Client&)> call;
    };
    const std::vector<Case> cases{
        {"CariAra", [](auto& p) { p.CariAra(nullptr, ""); }},
        {"SepetSayisi", [](auto& p) { p.SepetSayisi(nullptr); }},
        {"TusSonuclariVer", [](auto& p) { p.TusSonuclariVer(nullptr); }},
        {"CariSepetVer", [](auto& p) { p.CariSepetVer(nullptr, 1); }},
        {"RaporGetir", [](auto& p) {
             std::int64_t size = 0;
             p.RaporGetir(6, 6, 0, 0, ".", today(), today(), size);
         }},
    };
    for (const char* user : {"BAYI", "PERSONEL", "KAMPANYASIZ"}) {
        auto c = login(user);
        TServerMethods1Client proxy(*c);
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(user) + " " + k.name);
            const auto [kind, text] = failure([&] { k.call(proxy); });
            EXPECT_EQ(kind, "EAccessDenied");
            EXPECT_EQ(text, "Bu işlem için yetkiniz yok.");
        }
    }
}

// ---- Customer rows ----

TEST_F(DeskOperations, CustomerRowsHaveTheDocumentedColumns)
{
    basket(ids.a1, ids.fren);
    auto c = login("MUDUR");
    TServerMethods1Client proxy(*c);
    const LocalTable& found = proxy.CariAra(nullptr, "");
    std::vector<std::string> names;
    for (const ColumnDef& d : found.columns())
        names.push_back(d.name);
    EXPECT_EQ(names, CustomerColumns);
    const std::vector<ColumnDef> expectedStart{{"CARIKOD", FieldType::String, 30},
                                               {"CARIADI", FieldType::String, 100},
                                               {"SATICISI", FieldType::String, 30},
                                               {"TLBAKIYE", FieldType::Double, 0},
                                               {"DURUM", FieldType::String, 1},
                                               {"SEPET", FieldType::Int32, 0}};
    EXPECT_EQ(std::vector<ColumnDef>(found.columns().begin(), found.columns().begin() + 6), expectedStart);
    EXPECT_EQ(found.columns()[24], (ColumnDef{"INDIRIM", FieldType::Double, 0}));
    EXPECT_EQ(found.columns()[36], (ColumnDef{"EMAIL", FieldType::String, 100}));
    // The account list behind a desk button uses exactly the same columns as the search.
    EXPECT_EQ(proxy.CariSepetVer(nullptr, 1).columns(), found.columns());
}

TEST_F(DeskOperations, CustomerSearchFindsServedAccountsByNormalisedText)
{
    struct Case {
        const char* user;
        std::string text;
        std::vector<std::string> codes;
    };
    // TEMSILCI sees only a2 and a1, while MUDUR sees all four, including the inactive 120.01.0004.
    // Matching ignores case across Turkish letters and surrounding spaces: "izmir", "  İLKADIM "
    // and "yildirim oto" each find one account, and a code prefix finds all four.
    const std::vector<Case> cases{
        {"TEMSILCI", "", {"120.01.0002", "120.01.0001"}},
        {"MUDUR", "", {"120.01.0002", "120.01.0004", "120.01.0003", "120.01.0001"}},
        {"MUDUR", "izmir", {"120.01.0002"}},
        {"MUDUR", "  İLKADIM ", {"120.01.0003"}},
        {"MUDUR", "yildirim oto", {"120.01.0001"}},
        {"MUDUR", "120.01.000", {"120.01.0002", "120.01.0004", "120.01.0003", "120.01.0001"}},
        {"MUDUR", "4567890123", {"120.01.0004"}}, // tax number; inactive accounts are listed too
        {"TEMSILCI", "samsun", {}},
        {"TEMSILCI", "3456789012", {}},
        {"MUDUR", "50%", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.user) + " '" + k.text + "'");
        auto c = login(k.user);
        TServerMethods1Client proxy(*c);
        EXPECT_EQ(column(proxy.CariAra(nullptr, k.text), "CARIKOD"), k.codes);
    }

    auto c = login("MUDUR");
    TServerMethods1Client proxy(*c);
    // 101 ASCII characters are rejected, yet 100 two-byte "ş" characters are accepted. The search
    // text is measured in characters, so those 200 bytes pass.
    const auto [kind, text] = failure([&] { proxy.CariAra(nullptr, std::string(101, 'a')); });
    EXPECT_EQ(kind, "EInvalidArguments");
    EXPECT_EQ(text, "Geçersiz değer: aranan");
    std::string hundred;
    for (int i = 0; i < 100; ++i)
        hundred += "ş";
    EXPECT_EQ(proxy.CariAra(nullptr, hundred).rowCount(), 0u) << "100 characters are allowed, whatever their bytes";
}

TEST_F(DeskOperations, AccountsAssignedBesidesTheRepresentedOnesAreServed)
{
    // serveAccount adds a3 to TEMSILCI's served accounts, and a3 then appears in the listing
    // between a2 and a1.
    write([&](sql::Database& db) { server::admin::serveAccount(db, ids.temsilci, ids.a3); });
    auto c = login("TEMSILCI");
    TServerMethods1Client proxy(*c);
    EXPECT_EQ(column(proxy.CariAra(nullptr, ""), "CARIKOD"),
              (std::vector<std::string>{"120.01.0002", "120.01.0003", "120.01.0001"}));
}

TEST_F(DeskOperations, CustomerRowsCarryBalanceCountsAndCard)
{
    // a1 has a debit of 1500.00 and a credit of 300.00, giving a balance of 1200 marked B. a2 has
    // a credit of 123.45, marked A. a3 has no movements, so it shows 0 with a blank mark.
    movement(ids.a1, -3, -3, 3, 150000, 0);
    movement(ids.a1, -2, -2, 5, 0, 30000);
    movement(ids.a2, -2, -2, 5, 0, 12345);
    basket(ids.a1, ids.fren);
    basket(ids.a1, ids.filtre);
    // States 1 to 5 feed ALINDI, GORULDU, ONAYLANDI, PARCALIHAZIRLANDI and HAZIRLANDI in that
    // order. These states give 2, 1, 1, 1 and 3, and states 6 and 7 feed none of these columns.
    for (const int state : {1, 1, 2, 3, 4, 5, 5, 5, 6, 7})
        order(ids.a1, state, server::localNow());
    write([&](sql::Database& db) {
        sql::Statement(db, "UPDATE cari SET ozelkod = 'FIAT', kod1 = 'İÇ ANADOLU', kod5 = 'serbest', tel1 = '0312 111', "
                           "tel2 = '0312 222', gsm = '0532 333', yetkili = 'Ayşe Yıldırım', vade_gun = 45, "
                           "vade_kontrol_gun = 10, vade_kontrol_ay = 6, vergi_dairesi = 'Ostim', adres1 = 'Cadde 1', "
                           "adres2 = 'No 2', anagrup = 'BAYİ', altgrup = 'A', fax1 = '0312 444', fax2 = '0312 555', "
                           "eposta = 'bayi@ornek.example' WHERE id = ?1")
            .bind(1, ids.a1)
            .run();
    });
    auto c = login("MUDUR");
    TServerMethods1Client proxy(*c);
    const LocalTable& t = proxy.CariAra(nullptr, "");
    ASSERT_EQ(t.rowCount(), 4u);
    // The rows follow the listing order seen in the search test: a2, the inactive account, a3,
    // then a1.
    const std::size_t a1 = 3, a2 = 0, a3 = 2;
    EXPECT_EQ(num(t, a1, "TLBAKIYE"), 1200);
    EXPECT_EQ(str(t, a1, "DURUM"), "B");
    EXPECT_EQ(num(t, a2, "TLBAKIYE"), 123.45);
    EXPECT_EQ(str(t, a2, "DURUM"), "A");
    EXPECT_EQ(num(t, a3, "TLBAKIYE"), 0);
    EXPECT_EQ(str(t, a3, "DURUM"), " ");
    EXPECT_EQ(str(t, a1, "SATICISI"), "TEMSILCI");
    EXPECT_EQ(str(t, a3, "SATICISI"), "");
    struct Count {
        const char* column;
        double value;
    };
    for (const Count& k : {Count{"SEPET", 2}, Count{"ALINDI", 2}, Count{"GORULDU", 1}, Count{"ONAYLANDI", 1},
                           Count{"PARCALIHAZIRLANDI", 1}, Count{"HAZIRLANDI", 3}})
        EXPECT_EQ(num(t, a1, k.column), k.value) << k.column;
    EXPECT_EQ(num(t, a2, "SEPET"), 0);
    EXPECT_EQ(num(t, a1, "CARINO"), ids.a1);
    // INDIRIM, IL and ILCE are not set by the update above.
    EXPECT_EQ(num(t, a1, "INDIRIM"), 10);
    EXPECT_EQ(num(t, a1, "VADE"), 45);
    EXPECT_EQ(num(t, a1, "VADEKONTROLGUN"), 10);
    EXPECT_EQ(num(t, a1, "VADEKONTROLAY"), 6);
    const std::pair<const char*, const char*> texts[] = {
        {"CARIADI", "Yıldırım Oto Yedek Parça Ltd. Şti."}, {"OZELKOD", "FIAT"}, {"KOD1", "İÇ ANADOLU"},
        {"KOD5", "serbest"}, {"TEL1", "0312 111"}, {"TEL2", "0312 222"}, {"ILCE", "Ostim"}, {"IL", "Ankara"},
        {"GSM", "0532 333"}, {"YETKILI", "Ayşe Yıldırım"}, {"VERGIDAIRESI", "Ostim"}, {"VERGINO", "1234567890"},
        {"ADRES1", "Cadde 1"}, {"ADRES2", "No 2"}, {"ANAGRUP", "BAYİ"}, {"ALTGRUP", "A"}, {"FAX1", "0312 444"},
        {"FAX2", "0312 555"}, {"EMAIL", "bayi@ornek.example"}};
    for (const auto& [name, value] : texts)
        EXPECT_EQ(str(t, a1, name), value) << name;
}

// ---- Counters and desk codes ----

TEST_F(DeskOperations, CountersCountTheServedAccountsOnly)
{
    const std::string now = server::localNow();
    // The recent dispatch, two days back, counts as dispatched, while the old one, ten days back,
    // does not.
    const std::string recent = dayFromToday(-2) + "T09:00:00.000";
    const std::string old = dayFromToday(-10) + "T09:00:00.000";
    for (const int state : {1, 1, 2, 3, 4, 5, 7, 8})
        order(ids.a1, state, now);
    order(ids.a1, 6, now, recent);
    order(ids.a1, 6, now, old);
    order(ids.a2, 1, now);
    order(ids.a2, 6, now, recent);
    order(ids.a3, 1, now);
    order(ids.a3, 3, now);
    order(ids.a3, 6, now, recent);
    basket(ids.a1, ids.fren);
    basket(ids.a1, ids.filtre);
    basket(ids.a3, ids.fren);

    struct Case {
        const char* user;
        int alindi, goruldu, onaylandi, parcali, hazirlandi, sevk, sepet;
    };
    // TEMSILCI counts a1 and a2 only: received is 2 + 1 = 3, and dispatched is a1's recent order
    // plus a2's, which is 2. MUDUR also counts a3, giving 4 received, 2 approved and 3 dispatched.
    // SepetSayisi counts accounts that have a basket, not basket rows, so a1's two rows count
    // once, giving 1 and 2.
    for (const Case& k : {Case{"TEMSILCI", 3, 1, 1, 1, 1, 2, 1}, Case{"MUDUR", 4, 1, 2, 1, 1, 3, 2}}) {
        SCOPED_TRACE(k.user);
        auto c = login(k.user);
        TServerMethods1Client proxy(*c);
        const TTusSonuclari* r = proxy.TusSonuclariVer(nullptr);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Alindi(), k.alindi);
        EXPECT_EQ(r->Goruldu(), k.goruldu);
        EXPECT_EQ(r->Onaylandi(), k.onaylandi);
        EXPECT_EQ(r->ParcaliHazirlandi(), k.parcali);
        EXPECT_EQ(r->Hazirlandi(), k.hazirlandi);
        EXPECT_EQ(r->SevkEdildi(), k.sevk) << "dispatched within the last 7 days";
        EXPECT_EQ(proxy.SepetSayisi(nullptr), k.sepet);
    }
}

TEST_F(DeskOperations, DeskCodesListTheAccountsOfEachButton)
{
    const std::string now = server::localNow();
    order(ids.a1, 1, now);
    order(ids.a2, 1, now);
    order(ids.a3, 1, now);
    order(ids.a2, 2, now);
    order(ids.a1, 3, now);
    order(ids.a3, 4, now);
    order(ids.a2, 5, now);
    order(ids.a3, 5, now);
    order(ids.a1, 6, now, dayFromToday(-1) + "T10:00:00.000");
    order(ids.a2, 6, now, dayFromToday(-8) + "T10:00:00.000");
    order(ids.inactive, 7, now);
    basket(ids.a2, ids.fren);
    basket(ids.inactive, ids.fren);

    const std::string a1 = "120.01.0001", a2 = "120.01.0002", a3 = "120.01.0003", closed = "120.01.0004";
    struct Case {
        std::int32_t n;
        std::vector<std::string> temsilci, mudur;
    };
    // Button 1 lists accounts with a basket. Buttons 2 to 6 list states 1, 3, 2, 4 and 5 in that
    // order. Button 7 lists state 6 dispatched in the last seven days, so a2's order dispatched
    // eight days ago is left out. The inactive account shows only under MUDUR for its basket, and
    // its state-7 order is on no button.
    const std::vector<Case> cases{
        {1, {a2}, {a2, closed}},
        {2, {a2, a1}, {a2, a3, a1}},
        {3, {a1}, {a1}},
        {4, {a2}, {a2}},
        {5, {}, {a3}},
        {6, {a2}, {a2, a3}},
        {7, {a1}, {a1}},
    };
    auto t = login("TEMSILCI");
    auto m = login("MUDUR");
    TServerMethods1Client temsilci(*t), mudur(*m);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.n);
        EXPECT_EQ(column(temsilci.CariSepetVer(nullptr, k.n), "CARIKOD"), k.temsilci);
        EXPECT_EQ(column(mudur.CariSepetVer(nullptr, k.n), "CARIKOD"), k.mudur);
    }
    // Button numbers outside 1 to 7 are rejected, and the message names n.
    for (const std::int32_t n : {0, 8, -1}) {
        SCOPED_TRACE(n);
        const auto [kind, text] = failure([&] { mudur.CariSepetVer(nullptr, n); });
        EXPECT_EQ(kind, "EInvalidArguments");
        EXPECT_EQ(text, "Geçersiz değer: n");
    }
}

// ---- Reports ----

class DeskReports : public DeskOperations {
protected:
    void SetUp() override
    {
        DeskOperations::SetUp();
        // a1: an opening debit long overdue, an invoice 40 days past due, one not yet due and a collection
        // that settles the oldest debits: 1,400.00 owed, 900.00 of it 31-60 days overdue.
        movement(ids.a1, -200, -200, 2, 20000, 0);
        // The totals are 200.00 + 1000.00 + 500.00 − 300.00 = 1400.00. The collection pays the
        // 200.00 opening debit and 100.00 of this invoice, leaving 900.00.
        movement(ids.a1, -100, -40, 3, 100000, 0);
        movement(ids.a1, -10, 20, 3, 50000, 0);
        movement(ids.a1, -5, -5, 5, 0, 30000);
        // a2 in credit; a3 settled.
        movement(ids.a2, -20, -20, 5, 0, 12345);
        // a3 is debited and credited 10.00 a day apart, so it ends settled.
        movement(ids.a3, -20, -20, 3, 1000, 0);
        movement(ids.a3, -19, -19, 5, 0, 1000);
    }

    // Checks the structure first, and gives an empty string when pdftotext is missing.
    std::string text(const std::string& pdf)
    {
        expectWellFormedPdf(pdf);
        return pdfText(pdf).value_or("");
    }

    // The tests that compare figures skip themselves when this is false.
    bool canReadText() const { return std::filesystem::exists(PdfToText); }
};

// Each report must carry its title, the company line, the user, the print time and a single page
// number. These text checks run only when pdftotext is present.
TEST_F(DeskReports, EveryReportIsAWellFormedPdfOfTheAnnouncedSize)
{
    auto c = login("MUDUR");
    TServerMethods1Client proxy(*c);
    struct Case {
        const char* title;
        std::int32_t number, account;
        std::string seller;
        double from, to;
    };
    const std::vector<Case> cases{
        {"Cari Özeti", 6, ids.a1, "TEMSILCI", today(), today()},
        {"Cari Toplu Alacak Vadeleri", 6, 0, ".", today(), today()},
        {"Cari Alış Satış Tablosu (Satıcılı)", 7, ids.a1, "", today() - 30, today()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        const std::string pdf = report(proxy, k.number, k.account, k.seller, k.from, k.to);
        expectWellFormedPdf(pdf);
        if (const auto t = pdfText(pdf)) {
            EXPECT_NE(t->find(k.title), std::string::npos);
            EXPECT_NE(t->find("Zelvan Otomotiv Yedek Parça Dağıtım A.Ş."), std::string::npos);
            EXPECT_NE(t->find("Kullanıcı: MUDUR"), std::string::npos);
            EXPECT_NE(t->find("Yazdırma: "), std::string::npos);
            EXPECT_NE(t->find("Sayfa 1 / 1"), std::string::npos);
        }
    }
}

TEST_F(DeskReports, ReceivablesAreAgedByDueDateAfterSettlingTheOldestDebits)
{
    if (!canReadText())
        GTEST_SKIP() << "needs pdftotext (poppler-utils) to read the report";
    struct Case {
        const char* name;
        std::int64_t grace, months;
        std::vector<std::string> a1;
    };
    // The seven words are the balance, its mark, not yet due, 1-30, 31-60, 61-90 and 90+. A grace
    // of 45 days treats the 900.00 that is 40 days overdue as not yet due. A 2-month limit sends
    // it to 90+, even though it is only 40 days past due.
    const std::vector<Case> cases{
        {"plain", 0, 0, {"1.400,00", "B", "500,00", "0,00", "900,00", "0,00", "0,00"}},
        {"40 days are within 45 days of grace", 45, 0, {"1.400,00", "B", "1.400,00", "0,00", "0,00", "0,00", "0,00"}},
        {"older than 2 months counts as 90+", 0, 2, {"1.400,00", "B", "500,00", "0,00", "0,00", "0,00", "900,00"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        setAccount(ids.a1, "vade_kontrol_gun", k.grace);
        setAccount(ids.a1, "vade_kontrol_ay", k.months);
        auto c = login("MUDUR");
        TServerMethods1Client proxy(*c);
        const std::string t = text(report(proxy, 6, 0, "", today(), today()));
        EXPECT_EQ(lastWords(t, "120.01.0001", 7), k.a1);
        EXPECT_EQ(lastWords(t, "120.01.0002", 7),
                  (std::vector<std::string>{"123,45", "A", "0,00", "0,00", "0,00", "0,00", "0,00"}));
        EXPECT_EQ(wordsOfLine(t, "120.01.0003"), std::vector<std::string>{}) << "settled accounts are left out";
        // The grand total nets a2's credit: 1400.00 − 123.45 = 1276.55.
        EXPECT_EQ(lastWords(t, "Genel Toplam", 7).front(), "1.276,55");
        for (const char* title : {"Vadesi Gelmemiş", "1-30 Gün", "31-60 Gün", "61-90 Gün", "90+ Gün"})
            EXPECT_NE(t.find(title), std::string::npos) << title;
    }
}

TEST_F(DeskReports, TheRepresentativeFilterTakesUserOrFullNameAndStaysWithinTheServedAccounts)
{
    if (!canReadText())
        GTEST_SKIP() << "needs pdftotext (poppler-utils) to read the report";
    // The extra 5.00 debit keeps a3 unsettled so that it appears in the report.
    movement(ids.a3, -1, -1, 3, 500, 0); // a3 has no representative
    struct Case {
        const char* user;
        std::string seller;
        bool a1, a2, a3, none;
    };
    // "." and an empty name both mean every representative. The user name in any case, or the full
    // name in Turkish capitals, selects TEMSILCI's accounts. A name with no accounts prints "Kayıt
    // bulunamadı.", and TEMSILCI sees only served accounts under any filter.
    const std::vector<Case> cases{
        {"MUDUR", ".", true, true, true, false},
        {"MUDUR", "", true, true, true, false},
        {"MUDUR", "temsilci", true, true, false, false},
        {"MUDUR", "TEMSİLCİ SOYADI", true, true, false, false},
        {"MUDUR", "MUDUR", false, false, false, true},
        {"TEMSILCI", ".", true, true, false, false},
        {"TEMSILCI", "TEMSILCI", true, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.user) + " '" + k.seller + "'");
        auto c = login(k.user);
        TServerMethods1Client proxy(*c);
        const std::string t = text(report(proxy, 6, 0, k.seller, today(), today()));
        EXPECT_EQ(t.find("120.01.0001") != std::string::npos, k.a1);
        EXPECT_EQ(t.find("120.01.0002") != std::string::npos, k.a2);
        EXPECT_EQ(t.find("120.01.0003") != std::string::npos, k.a3);
        EXPECT_EQ(t.find("Kayıt bulunamadı.") != std::string::npos, k.none);
    }
}

TEST_F(DeskReports, SalesTableSumsTheRangeByRepresentative)
{
    if (!canReadText())
        GTEST_SKIP() << "needs pdftotext (poppler-utils) to read the report";
    movement(ids.a1, -3, -3, 4, 0, 5000);              // a return
    movement(ids.a1, -2, -2, 6, 2000, 0);              // a payment to the customer
    movement(ids.a1, 1, 1, 3, 99900, 0);               // after the range
    movement(ids.inactive, -400, -400, 3, 7000, 0);    // before the range only
    auto c = login("MUDUR");
    TServerMethods1Client proxy(*c);
    // Given backwards, the range is swapped: the last 30 days. The account sent does not restrict it.
    const std::string t = text(report(proxy, 7, ids.a3, ".", today(), today() - 30));
    // Sales 500.00, returns 50.00, collections 300.00, payments 20.00; the balance at the end of the range
    // holds every movement up to then: 1,400.00 − 50.00 + 20.00.
    EXPECT_EQ(lastWords(t, "120.01.0001", 7),
              (std::vector<std::string>{"500,00", "50,00", "450,00", "300,00", "20,00", "1.370,00", "B"}));
    // a2's 123.45 collection was 20 days back, inside the range, so it appears in the collections
    // column as well as in the balance.
    EXPECT_EQ(lastWords(t, "120.01.0002", 7),
              (std::vector<std::string>{"0,00", "0,00", "0,00", "123,45", "0,00", "123,45", "A"}));
    // Settled within the range: a zero balance carries no mark.
    EXPECT_EQ(lastWords(t, "120.01.0003", 7),
              (std::vector<std::string>{"-", "10,00", "0,00", "10,00", "10,00", "0,00", "0,00"}));
    // The inactive account's only movement is 400 days back, outside the range.
    EXPECT_EQ(t.find("120.01.0004"), std::string::npos) << "nothing in the range";
    // Accounts without a representative first, then TEMSILCI's.
    const auto subtotals = linesWith(t, "Ara Toplam");
    // The accounts without a representative and TEMSILCI's accounts form two groups, so there are
    // two subtotal lines.
    ASSERT_EQ(subtotals.size(), 2u);
    EXPECT_EQ(subtotals[0], (std::vector<std::string>{"Ara", "Toplam", "-", "10,00", "0,00", "10,00", "10,00", "0,00",
                                                      "0,00"}));
    // TEMSILCI's subtotal adds a1 and a2: collections are 300.00 + 123.45 = 423.45, and the
    // balance is 1370.00 − 123.45 = 1246.55, marked B.
    EXPECT_EQ(std::vector<std::string>(subtotals[1].end() - 8, subtotals[1].end()),
              (std::vector<std::string>{"TEMSILCI", "500,00", "50,00", "450,00", "423,45", "20,00", "1.246,55", "B"}));
    // The grand total adds a3's 10.00 of sales and collections, giving 510.00 and 433.45.
    EXPECT_EQ(lastWords(t, "Genel Toplam", 7),
              (std::vector<std::string>{"510,00", "50,00", "460,00", "433,45", "20,00", "1.246,55", "B"}));
}

TEST_F(DeskReports, ReportsWithoutDataSaySo)
{
    if (!canReadText())
        GTEST_SKIP() << "needs pdftotext (poppler-utils) to read the report";
    auto c = login("MUDUR");
    TServerMethods1Client proxy(*c);
    // A range from 3000 to 2000 days back holds no movements.
    const std::string empty = text(report(proxy, 7, 0, ".", today() - 3000, today() - 2000));
    EXPECT_NE(empty.find("Kayıt bulunamadı."), std::string::npos);
    EXPECT_NE(text(report(proxy, 6, 0, "KIMSE", today(), today())).find("Kayıt bulunamadı."), std::string::npos);
    // The account summary still prints the account's card even when it has nothing to list.
    const std::string summary = text(report(proxy, 6, ids.inactive, "", today(), today()));
    EXPECT_NE(summary.find("Kapanmış Ticaret"), std::string::npos);
    EXPECT_NE(summary.find("Kayıt bulunamadı."), std::string::npos);
}

TEST_F(DeskReports, AccountSummaryShowsCardBalanceAgeingOrdersAndLastMovements)
{
    if (!canReadText())
        GTEST_SKIP() << "needs pdftotext (poppler-utils) to read the report";
    // The two state-3 orders inside the day total 1234.00 + 1000.00 = 2234.00. The state-7 order
    // and the one dated tomorrow stay out of the open orders.
    const std::int64_t open = order(ids.a1, 3, dayFromToday(-4) + "T10:00:00.000", std::nullopt, 123400);
    line(open, ids.a1, ids.fren, 5, 2);
    order(ids.a1, 3, dayFromToday(-3) + "T10:00:00.000", std::nullopt, 100000);
    order(ids.a1, 7, dayFromToday(-3) + "T10:00:00.000", std::nullopt, 555500);
    order(ids.a1, 1, dayFromToday(1) + "T10:00:00.000", std::nullopt, 777700); // after the day
    auto c = login("TEMSILCI");
    TServerMethods1Client proxy(*c);
    const std::string t = text(report(proxy, 6, ids.a1, "TEMSILCI", today(), today()));
    EXPECT_NE(t.find("Cari: 120.01.0001 Yıldırım Oto Yedek Parça Ltd. Şti."), std::string::npos);
    EXPECT_NE(t.find("Satıcı: TEMSILCI"), std::string::npos);
    EXPECT_NE(t.find("TEMSILCI Soyadı"), std::string::npos) << "the representative on the card";
    // The card's discount of 10 is printed with a percent sign.
    EXPECT_NE(t.find("%10,00"), std::string::npos);
    EXPECT_EQ(lastWords(t, "Bakiye (", 2), (std::vector<std::string>{"1.400,00", "B"}));
    EXPECT_EQ(lastWords(t, "Onaylandı", 2), (std::vector<std::string>{"2", "2.234,00"}));
    const auto totals = linesWith(t, "Toplam");
    EXPECT_TRUE(std::any_of(totals.begin(), totals.end(), [](const auto& words) {
        return words == std::vector<std::string>{"Toplam", "2", "2.234,00"};
    })) << "the open orders' total";
    EXPECT_EQ(t.find("7.777,00"), std::string::npos);
    EXPECT_EQ(t.find("5.555,00"), std::string::npos);
    // The open order's line shows quantity 5, delivered 2, 3 still to deliver, and a unit price of
    // 100,00.
    EXPECT_EQ(lastWords(t, "ZLV-100001", 4), (std::vector<std::string>{"5", "2", "3", "100,00"}));
    // The last movement, with the balance running up to the day.
    EXPECT_EQ(lastWords(t, "Tahsilat", 4), (std::vector<std::string>{"0,00", "300,00", "1.400,00", "B"}));
}

TEST_F(DeskReports, LongReportsContinueOnNumberedPages)
{
    // Creates 80 accounts, each owing 100 + i hundredths today (1,00 to 1,79), which fills the
    // ageing report past one page.
    write([&](sql::Database& db) {
        for (int i = 0; i < 80; ++i) {
            char code[32];
            std::snprintf(code, sizeof code, "120.02.%04d", i);
            const std::int32_t account =
                server::admin::createAccount(db, {code, "Müşteri " + std::to_string(i), "Bursa", "Nilüfer", "", 0, 0});
            sql::Statement(db, "INSERT INTO cari_hareket (cari_id, tarih, tur, borc_kr, vade) VALUES (?1, ?2, 2, ?3, ?2)")
                .bindAll(account, server::localToday(), 100 + i)
                .run();
        }
    });
    auto c = login("MUDUR");
    TServerMethods1Client proxy(*c);
    const std::string pdf = report(proxy, 6, 0, ".", today(), today());
    expectWellFormedPdf(pdf);
    if (const auto t = pdfText(pdf)) {
        std::smatch pages;
        ASSERT_TRUE(std::regex_search(*t, pages, std::regex("Sayfa 1 / ([0-9]+)")));
        const std::string last = pages[1];
        EXPECT_GE(std::stoi(last), 2);
        EXPECT_NE(t->find("Sayfa " + last + " / " + last), std::string::npos);
        // One column-title line per page shows that the header repeats. 120.02.0079, the last
        // account created, must still be printed.
        EXPECT_EQ(linesWith(*t, "Cari Kodu").size(), static_cast<std::size_t>(std::stoi(last)))
            << "the column titles repeat on every page";
        EXPECT_NE(t->find("120.02.0079"), std::string::npos);
        EXPECT_NE(t->find("Genel Toplam"), std::string::npos);
    }
}

TEST_F(DeskReports, ReportArgumentsAreChecked)
{
    struct Case {
        const char* name;
        const char* user;
        std::int32_t number, part, account;
        std::string seller;
        double from, to;
        std::string kind, text;
    };
    const double d = today();
    const std::string invalid = "EInvalidArguments";
    // Each case breaks one argument and expects the error to name it. A negative account is
    // treated as no account selected.
    const std::vector<Case> cases{
        {"unknown report", "MUDUR", 5, 5, 0, ".", d, d, invalid, "Geçersiz değer: raporno"},
        {"part differs", "MUDUR", 6, 7, 0, ".", d, d, invalid, "Geçersiz değer: bolum"},
        {"day before 1900", "MUDUR", 6, 6, 0, ".", 1.5, d, invalid, "Geçersiz değer: tarih1"},
        {"day after 9999", "MUDUR", 7, 7, 0, ".", d, 2958466, invalid, "Geçersiz değer: tarih2"},
        {"range too long", "MUDUR", 7, 7, 0, ".", d - 3661, d, invalid, "Geçersiz değer: tarih2"},
        {"seller name too long", "MUDUR", 6, 6, 0, std::string(61, 'A'), d, d, invalid, "Geçersiz değer: saticiadi"},
        {"account not served", "TEMSILCI", 6, 6, ids.a3, ".", d, d, "EAccessDenied",
         "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a3)},
        {"negative account", "MUDUR", 6, 6, -4, ".", d, d, invalid, "Cari seçilmedi."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = login(k.user);
        TServerMethods1Client proxy(*c);
        const auto [kind, text] = failure([&] {
            std::int64_t size = 0;
            proxy.RaporGetir(k.number, k.part, 0, k.account, k.seller, k.from, k.to, size);
        });
        EXPECT_EQ(kind, k.kind);
        EXPECT_EQ(text, k.text);
    }
    auto c = login("TEMSILCI");
    TServerMethods1Client proxy(*c);
    // The limits are inclusive at 3660 days and 60 characters, and report 7 does not check the
    // account against the served ones.
    EXPECT_FALSE(report(proxy, 7, ids.a3, std::string(60, 'A'), d - 3660, d).empty())
        << "3,660 days, 60 characters and an account not served are fine for report 7";
}

} // namespace
} // namespace zelvan::testing
