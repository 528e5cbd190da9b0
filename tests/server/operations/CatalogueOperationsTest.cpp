/*
 * Exercises the catalogue search, listing, lookup and picture operations through a logged-in
 * client proxy against the shared server fixture's database. The fixture class adds items and
 * date-relative campaigns inside write callbacks; the free helpers pull column names, per-row
 * texts and numbers out of returned LocalTable results and drain picture streams. Most tests are
 * table-driven, and SCOPED_TRACE labels each case so a failure names it. Any extra rows a test
 * needs are written before it logs in and calls the proxy that reads them.
 */
#include "remote/RemoteError.h"
#include "server/admin/Admin.h"
#include "server/core/Clock.h"
#include "tests/server/ServerFixture.h"

#include <functional>

namespace zelvan::testing {
namespace {

namespace admin = server::admin;

class CatalogueOperations : public ServerFixture {
protected:
    // Builds a result record carrying only the given CARINO, which search calls take as the
    // account selector; tests pass nullptr instead when no record should be sent.
    Identity forAccount(std::int32_t carino)
    {
        auto r = std::make_unique<TSonucBilgisi>();
        r->setCARINO(carino);
        return r;
    }

    // An item under test: list price in kuruş, everything else at its default unless changed.
    std::int64_t addItem(const std::string& barkod, const std::string& adi, std::int64_t listPrice,
                         const std::function<void(admin::ItemInput&)>& change = {})
    {
        // The write callback captures id by reference and assigns the new item's key to it, so the
        // returned value is the one writeItem produced inside that callback.
        std::int64_t id = 0;
        write([&](server::sqlite::Database& db) {
            admin::ItemInput item;
            item.barkod = barkod;
            item.adi = adi;
            item.listPrice = listPrice;
            // Items start with 10 on hand so they count as in stock; tests that need an
            // out-of-stock item set onHand to 0 through change.
            item.onHand = 10;
            // An empty std::function is skipped. Otherwise change runs after the defaults, so it
            // can override any of them, as inactive does with active.
            if (change)
                change(item);
            id = admin::writeItem(db, item);
        });
        return id;
    }

    // A campaign running from `from` to `to` days relative to today.
    void addCampaign(std::int64_t item, std::int64_t price, int from, int to)
    {
        write([&](server::sqlite::Database& db) {
            // ?3 (today) is the base for both bounds and the modifiers shift it. For example, from
            // = -1 and to = 1 give yesterday to tomorrow, so the campaign is running today.
            server::sqlite::Statement s(db, "INSERT INTO kampanya (stok_id, fiyat_kr, baslangic, bitis) "
                                            "VALUES (?1, ?2, date(?3, ?4), date(?3, ?5))");
            // bindAll binds positionally to ?1 through ?5; each offset becomes an SQLite date
            // modifier text such as "-1 days".
            s.bindAll(item, price, server::localToday(), std::to_string(from) + " days", std::to_string(to) + " days")
                .run();
        });
    }
};

// Passed as the change argument of addItem to store a hidden item. The tests expect such items to
// be absent from searches, number lookups, department counts, pictures and campaign lists.
void inactive(admin::ItemInput& item)
{
    item.active = false;
}

// Collects only the names, for result layouts whose field types these tests don't compare.
std::vector<std::string> columnNames(const LocalTable& t)
{
    std::vector<std::string> names;
    for (const ColumnDef& c : t.columns())
        names.push_back(c.name);
    return names;
}

// Returns the named column's text for every row in row order, so comparing against an expected
// vector also checks the order of the results.
std::vector<std::string> texts(const LocalTable& t, std::string_view column)
{
    std::vector<std::string> out;
    for (std::size_t row = 0; row < t.rowCount(); ++row)
        out.emplace_back(t.text(row, static_cast<std::size_t>(t.columnIndex(column))));
    return out;
}

double number(const LocalTable& t, std::size_t row, std::string_view column)
{
    const int col = t.columnIndex(column);
    // The column name is streamed into the failure message, so a missing column is reported by
    // name.
    EXPECT_GE(col, 0) << column;
    return t.number(row, static_cast<std::size_t>(col));
}

// Reads until read returns 0. The picture test's 150006-byte blob takes three data reads of at
// most 65536 bytes, then the final zero read ends the loop.
std::string readAll(IncomingStream& s)
{
    std::string out;
    char buffer[65536];
    while (const std::size_t n = s.read(buffer, sizeof buffer))
        out.append(buffer, n);
    return out;
}

// The exact 33-column layout, with name, type and size, expected from StokAraPelto, StokAraIlbo
// and StokAra. Vector equality makes the order significant. Numeric columns carry size 0 and text
// columns their length.
const std::vector<ColumnDef> StockGrid = {
    {"DURUM", FieldType::Int32, 0},          {"OEM1", FieldType::String, 30},
    {"OEM2", FieldType::String, 30},         {"OEM3", FieldType::String, 30},
    {"ADI", FieldType::String, 100},         {"BARKOD", FieldType::String, 30},
    {"OEM4", FieldType::String, 30},         {"STOK_STOKNO", FieldType::Int32, 0},
    {"FINISHKOD", FieldType::String, 30},    {"URETICIKODU", FieldType::String, 30},
    {"RESIM", FieldType::Int32, 0},          {"BARKOD_BARKODNO", FieldType::Int32, 0},
    {"DIGERADI", FieldType::String, 100},    {"DPKOD", FieldType::String, 20},
    {"OEMNO", FieldType::String, 30},        {"BIRIM", FieldType::String, 10},
    {"MARKA", FieldType::String, 40},        {"MODEL", FieldType::String, 100},
    {"ANAGRUP", FieldType::String, 40},      {"OZELKOD", FieldType::String, 30},
    {"KALAN", FieldType::Double, 0},         {"PKOD", FieldType::String, 20},
    {"KDV", FieldType::Double, 0},           {"ALINANSIPARIS", FieldType::Double, 0},
    {"VERILENSIPARIS", FieldType::Double, 0}, {"LISTEFIYAT1", FieldType::Double, 0},
    {"KAMPFIYAT", FieldType::Double, 0},     {"FIYAT", FieldType::Double, 0},
    {"Y", FieldType::Int32, 0},              {"K", FieldType::Int32, 0},
    {"INDIRIM", FieldType::Double, 0},       {"NETFIYAT", FieldType::Double, 0},
    {"KDVDAHIL", FieldType::Double, 0},
};

// Without an account record, "fren" matches exactly one fixture item. Its values must come from
// that item, and an unset OEM3 comes back as empty text.
TEST_F(CatalogueOperations, StokAraPeltoAnswersTheStockGridColumnsInOrder)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    const LocalTable& rows = proxy.StokAraPelto("fren", nullptr);
    EXPECT_EQ(rows.columns(), StockGrid);
    ASSERT_EQ(rows.rowCount(), 1u);
    EXPECT_EQ(texts(rows, "BARKOD"), std::vector<std::string>{"ZLV-100001"});
    EXPECT_EQ(texts(rows, "OEM1"), std::vector<std::string>{"7736.1234"});
    EXPECT_EQ(texts(rows, "OEM2"), std::vector<std::string>{"51234-AB"});
    EXPECT_EQ(texts(rows, "OEM3"), std::vector<std::string>{""});
    EXPECT_EQ(texts(rows, "MARKA"), std::vector<std::string>{"TORKAN"});
    EXPECT_EQ(number(rows, 0, "STOK_STOKNO"), static_cast<double>(ids.fren));
    // KDV is a percentage. The price test relies on it: 90 net × 1.18 = 106.2.
    EXPECT_EQ(number(rows, 0, "KDV"), 18.0);
}

TEST_F(CatalogueOperations, PricesFollowListCampaignAndDiscounts)
{
    // The list price is given in kuruş and shows as FIYAT 100, so grid prices are kuruş / 100.
    // Likewise the 8500 campaign shows as 85.
    const std::int64_t campaignItem = addItem("ZLV-200001", "DEBRİYAJ SETİ", 10000);
    addCampaign(campaignItem, 8500, -1, 1);
    addItem("ZLV-200002", "RADYATÖR", 20000, [](admin::ItemInput& i) { i.marka = "KARAYEL"; });
    // Gives account ids.a1 a rate of 2500 for brand KARAYEL, which shows as INDIRIM 25, so stored
    // rates are in hundredths of a percent.
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement s(db, "INSERT INTO cari_marka_indirim (cari_id, marka_id, indirim_oran) "
                                        "SELECT ?1, id, 2500 FROM marka WHERE adi = 'KARAYEL'");
        s.bind(1, ids.a1).run();
    });
    // One pricing expectation: who logs in, which account record to send (0 sends none), the item
    // code, and the expected K flag and price columns.
    struct Case {
        const char* name;
        std::string user;
        std::int32_t account;
        std::string code;
        int k;
        double campaignPrice, price, discount, net, withVat;
    };
    // Worked rows: 100 less 10 % is 90, plus 18 % VAT is 106.2. For the brand case, 200 less 25 %
    // is 150, then 177 with VAT. A campaign price replaces the discount: 85 × 1.18 = 100.3. BAYI
    // with no record still gets a1's brand rate, which shows that its searches price for a1.
    const Case cases[] = {
        {"list price, general discount", "BAYI", 0, "ZLV-100001", 0, 0, 100, 10, 90, 106.2},
        {"campaign price is net", "BAYI", 0, "ZLV-200001", 1, 85, 85, 0, 85, 100.3},
        {"running campaign of the fixture", "BAYI", 0, "ZLV-100002", 1, 40, 40, 0, 40, 47.2},
        {"brand discount overrides the general one", "BAYI", 0, "ZLV-200002", 0, 0, 200, 25, 150, 177},
        {"account without campaigns", "KAMPANYASIZ", 0, "ZLV-200001", 0, 0, 100, 5, 95, 112.1},
        {"manager for an account without discount", "MUDUR", ids.a3, "ZLV-100001", 0, 0, 100, 0, 100, 118},
        {"representative for a served account", "TEMSILCI", ids.a1, "ZLV-100001", 0, 0, 100, 10, 90, 106.2},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        auto c = login(t.user);
        TServerMethods1Client proxy(*c);
        // A zero account sends no record at all rather than a record holding 0; the permission
        // test shows these two differ for some users.
        const LocalTable& rows = proxy.StokAraPelto(t.code, t.account ? forAccount(t.account) : nullptr);
        ASSERT_EQ(rows.rowCount(), 1u);
        // K is 1 exactly in the cases where a campaign price is in effect, and then KAMPFIYAT,
        // FIYAT and NETFIYAT all equal it.
        EXPECT_EQ(number(rows, 0, "K"), t.k);
        EXPECT_DOUBLE_EQ(number(rows, 0, "KAMPFIYAT"), t.campaignPrice);
        EXPECT_DOUBLE_EQ(number(rows, 0, "FIYAT"), t.price);
        EXPECT_DOUBLE_EQ(number(rows, 0, "INDIRIM"), t.discount);
        EXPECT_DOUBLE_EQ(number(rows, 0, "NETFIYAT"), t.net);
        EXPECT_DOUBLE_EQ(number(rows, 0, "KDVDAHIL"), t.withVat);
    }
}

TEST_F(CatalogueOperations, SearchFoldsTurkishLettersAndIgnoresCodePunctuation)
{
    // Gives "pasif" an inactive item to match, so the pasif case shows that the result is empty
    // because of the active flag.
    addItem("ZLV-900001", "PASİF YAĞ FİLTRESİ", 1000, inactive);
    struct Case {
        std::string kod;
        std::vector<std::string> found;
    };
    // Case and Turkish letters fold, so "Yag" finds "YAĞ". Spaces and punctuation inside codes are
    // ignored, so "0 986-452.041" finds 0986452041. Quotes, * and OR are searched for as plain
    // text and match nothing.
    const Case cases[] = {
        {"yağ filtresi", {"ZLV-100002"}},
        {"YAĞ FİLTRESİ", {"ZLV-100002"}},
        {"Yag Filtresi", {"ZLV-100002"}},
        {"amortisör egea", {"ZLV-100003"}},
        {"0986452041", {"ZLV-100001"}},
        {"0 986-452.041", {"ZLV-100001"}},
        {"  0986-452  ", {"ZLV-100001"}},
        {"51234ab", {"ZLV-100001"}},
        {"ön fren doblo", {"ZLV-100001"}},
        {"n f", {"ZLV-100001"}},   // no word of three characters: the whole text
        {"xy fren", {}},            // short words must occur too
        {"balata clio", {}},        // every word must occur
        {"pasif", {}},              // inactive items never appear
        {"zlv-10000", {"ZLV-100003", "ZLV-100002", "ZLV-100001"}}, // by description: ARKA, YAĞ, ÖN
        {"torkan", {"ZLV-100001"}},
        {"hafif ticari", {"ZLV-100001"}},
        {"\"fren", {}},            // query syntax is searched for as text
        {"fren*", {}},
        {"fren OR yağ", {}},
        {"adlar : fren", {}},
    };
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    for (const Case& t : cases) {
        SCOPED_TRACE(t.kod);
        EXPECT_EQ(texts(proxy.StokAraPelto(t.kod, nullptr), "BARKOD"), t.found);
    }
}

// "zlv 1000" equals ZLV-1000 once punctuation is ignored, so that item leads. Codes that start
// with it follow, in description order. ABC-1 matches only through its description and comes last.
TEST_F(CatalogueOperations, EqualCodesComeFirstThenCodePrefixesThenTexts)
{
    addItem("ZLV-1000", "ZİNCİR", 1000);
    addItem("ABC-1", "ADAPTÖR ZLV 1000 İÇİN", 1000);
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    EXPECT_EQ(texts(proxy.StokAraPelto("zlv 1000", nullptr), "BARKOD"),
              (std::vector<std::string>{"ZLV-1000", "ZLV-100003", "ZLV-100002", "ZLV-100001", "ABC-1"}));
}

// Short is measured in characters after surrounding whitespace is dropped: "ğü" is four bytes but
// two characters. Even then the full StockGrid layout comes back, with no rows.
TEST_F(CatalogueOperations, SearchTextsShorterThanThreeCharactersAnswerColumnsOnly)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    for (const std::string kod : {"", "ab", "  a  ", "ğü", "\t\n"}) {
        SCOPED_TRACE(kod);
        const LocalTable& rows = proxy.StokAraPelto(kod, nullptr);
        EXPECT_EQ(rows.columns(), StockGrid);
        EXPECT_EQ(rows.rowCount(), 0u);
    }
}

// The limit is counted in characters, not bytes. The error names the parameter of the called
// method: kod for StokAraPelto, s for IlbodeAra.
TEST_F(CatalogueOperations, SearchTextIsAtMostOneHundredCharacters)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    std::string turkish;
    for (int i = 0; i < 100; ++i)
        turkish += "ş";
    EXPECT_EQ(proxy.StokAraPelto(turkish, nullptr).rowCount(), 0u) << "100 characters in 200 bytes are allowed";
    expectError([&] { proxy.StokAraPelto(std::string(101, 'a'), nullptr); }, "EInvalidArguments",
                "Geçersiz değer: kod");
    expectError([&] { proxy.IlbodeAra(std::string(101, 'a')); }, "EInvalidArguments", "Geçersiz değer: s");
}

TEST_F(CatalogueOperations, TheAccountComesFromTheRecordAndMustBePermitted)
{
    struct Case {
        std::string user;
        // -1 sends no record at all. 0 sends a record whose FCARINO is 0.
        std::int32_t account; // FCARINO; -1 sends no record
        std::string errorClass, message;
    };
    const std::string denied = "Bu cari hesap için yetkiniz yok: ";
    // BAYI may omit the account or send 0, and may name a1 but not a3. TEMSILCI must choose one of
    // a1 or a2. MUDUR may name any existing account, including an inactive one, but not 0. An
    // unknown number is denied, and the number is echoed in the message.
    const Case cases[] = {
        {"BAYI", -1, "", ""},
        {"BAYI", 0, "", ""},
        {"BAYI", ids.a1, "", ""},
        {"BAYI", ids.a3, "EAccessDenied", denied + std::to_string(ids.a3)},
        {"PERSONEL", ids.a2, "EAccessDenied", denied + std::to_string(ids.a2)},
        {"TEMSILCI", ids.a1, "", ""},
        {"TEMSILCI", ids.a2, "", ""},
        {"TEMSILCI", ids.a3, "EAccessDenied", denied + std::to_string(ids.a3)},
        {"TEMSILCI", -1, "EInvalidArguments", "Cari seçilmedi."},
        {"MUDUR", ids.a3, "", ""},
        {"MUDUR", ids.inactive, "", ""},
        {"MUDUR", 0, "EInvalidArguments", "Cari seçilmedi."},
        {"MUDUR", 999999, "EAccessDenied", denied + "999999"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.user + " " + std::to_string(t.account));
        auto c = login(t.user);
        TServerMethods1Client proxy(*c);
        // The call is wrapped in a lambda so that expectError can run it and catch the remote
        // error. On success it yields the single "fren" row.
        auto call = [&] {
            return proxy.StokAraPelto("fren", t.account < 0 ? nullptr : forAccount(t.account)).rowCount();
        };
        if (t.errorClass.empty())
            EXPECT_EQ(call(), 1u);
        else
            expectError(call, t.errorClass, t.message);
    }
}

TEST_F(CatalogueOperations, QuantitiesGoToRepresentativesOnly)
{
    // Gives the amortisör item order quantities before anyone logs in, so that the expected exact
    // values can be told apart from the hidden zeros.
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement s(db, "UPDATE stok SET alinan_siparis = 4, tedarikte = 2 WHERE id = ?1");
        s.bind(1, ids.amortisor).run();
    });
    struct Case {
        std::string user;
        std::int32_t account;
        bool exact;
    };
    // Only TEMSILCI and MUDUR see exact quantities. For every other user the quantity columns read
    // 0, while DURUM and Y stay the same.
    for (const Case& t : {Case{"BAYI", 0, false}, Case{"PERSONEL", 0, false}, Case{"KAMPANYASIZ", 0, false},
                          Case{"TEMSILCI", ids.a1, true}, Case{"MUDUR", ids.a2, true}}) {
        SCOPED_TRACE(t.user);
        auto c = login(t.user);
        TServerMethods1Client proxy(*c);
        // The "zlv-10000" prefix matches all three fixture items, so row 0 is the amortisör, row 1
        // the filter and row 2 the fren item.
        const LocalTable& rows = proxy.StokAraPelto("zlv-10000", t.account ? forAccount(t.account) : nullptr);
        ASSERT_EQ(rows.rowCount(), 3u);
        // Rows: amortisör (on the way), filtre (low stock), fren (in stock).
        EXPECT_EQ(number(rows, 0, "DURUM"), 3);
        EXPECT_EQ(number(rows, 1, "DURUM"), 2);
        EXPECT_EQ(number(rows, 2, "DURUM"), 1);
        EXPECT_EQ(number(rows, 0, "ALINANSIPARIS"), t.exact ? 4 : 0);
        EXPECT_EQ(number(rows, 0, "VERILENSIPARIS"), t.exact ? 7 : 0);
        EXPECT_EQ(number(rows, 1, "KALAN"), t.exact ? 2 : 0);
        EXPECT_EQ(number(rows, 2, "KALAN"), t.exact ? 50 : 0);
        EXPECT_EQ(number(rows, 0, "Y"), 1);
        EXPECT_EQ(number(rows, 2, "Y"), 0);
    }
}

// StokAraIlbo and IlbodeAra drop the state 3 item. IlbodeAra takes no account record and prices
// for the user's own account: BAYI's 10 % gives 90.
TEST_F(CatalogueOperations, DeliverableNowVariantsKeepStatesOneAndTwo)
{
    auto bayi = login("BAYI");
    TServerMethods1Client proxy(*bayi);
    const std::vector<std::string> deliverable{"ZLV-100002", "ZLV-100001"};
    EXPECT_EQ(texts(proxy.StokAraIlbo("zlv-10000", nullptr), "BARKOD"), deliverable);
    EXPECT_EQ(proxy.StokAraIlbo("zlv-10000", nullptr).columns(), StockGrid);
    EXPECT_EQ(texts(proxy.IlbodeAra("zlv-10000"), "BARKOD"), deliverable);
    EXPECT_DOUBLE_EQ(number(proxy.IlbodeAra("zlv-100001"), 0, "NETFIYAT"), 90) << "the home account's prices";

    auto temsilci = login("TEMSILCI");
    TServerMethods1Client rep(*temsilci);
    // A representative has no home account, so the filter shows its plain list price of 45.5, not
    // the 40 campaign price BAYI sees. KALAN still shows 2 for this user.
    const LocalTable& rows = rep.IlbodeAra("yağ filtresi");
    ASSERT_EQ(rows.rowCount(), 1u);
    EXPECT_EQ(number(rows, 0, "K"), 0) << "without a home account: list prices";
    EXPECT_EQ(number(rows, 0, "KAMPFIYAT"), 0);
    EXPECT_EQ(number(rows, 0, "INDIRIM"), 0);
    EXPECT_DOUBLE_EQ(number(rows, 0, "FIYAT"), 45.5);
    EXPECT_DOUBLE_EQ(number(rows, 0, "NETFIYAT"), 45.5);
    EXPECT_DOUBLE_EQ(number(rows, 0, "KALAN"), 2);
}

TEST_F(CatalogueOperations, StokAraNamesTheAccountAsText)
{
    struct Case {
        std::string user, carino, errorClass, message;
    };
    const std::string denied = "Bu cari hesap için yetkiniz yok: ";
    // The account may be given as an id or in its code form such as "120.01.0001". The code of a3
    // is denied with a3's id in the message. An unknown code, or a number too large for 32 bits,
    // is echoed back as typed. Empty means BAYI's own account, while "0" counts as no choice.
    const Case cases[] = {
        {"BAYI", "", "", ""},
        {"BAYI", std::to_string(ids.a1), "", ""},
        {"BAYI", "120.01.0001", "", ""},
        {"BAYI", "120.01.0003", "EAccessDenied", denied + std::to_string(ids.a3)},
        {"BAYI", std::to_string(ids.a3), "EAccessDenied", denied + std::to_string(ids.a3)},
        {"BAYI", "120.01.9999", "EAccessDenied", denied + "120.01.9999"},
        {"BAYI", "99999999999", "EAccessDenied", denied + "99999999999"},
        {"BAYI", "0", "EInvalidArguments", "Cari seçilmedi."},
        {"TEMSILCI", "", "EInvalidArguments", "Cari seçilmedi."},
        {"TEMSILCI", "120.01.0002", "", ""},
        {"MUDUR", "120.01.0003", "", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.user + " '" + t.carino + "'");
        auto c = login(t.user);
        TServerMethods1Client proxy(*c);
        auto call = [&] { return proxy.StokAra("fren", t.carino, 0).rowCount(); };
        if (t.errorClass.empty())
            EXPECT_EQ(call(), 1u);
        else
            expectError(call, t.errorClass, t.message);
    }
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    // Passing 1 as the third argument still answers with the StockGrid layout.
    EXPECT_EQ(proxy.StokAra("fren", "", 1).columns(), StockGrid);
}

TEST_F(CatalogueOperations, MobileSearchesAnswerRecordsInTheSearchOrder)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    // The last argument caps the result at 2 records, taken from the front of the search order; 0
    // means no cap, as the scope loop shows.
    const TMobilStoklar* list = proxy.MobilStokara("zlv-10000", nullptr, 0, 2);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2u);
    EXPECT_EQ((*list)[0].Barkod(), "ZLV-100003");
    EXPECT_EQ((*list)[1].Barkod(), "ZLV-100002");
    const TMobilStok& filtre = (*list)[1];
    EXPECT_EQ(filtre.StokNo(), ids.filtre);
    EXPECT_EQ(filtre.Kod(), "ZLV-100002");
    EXPECT_EQ(filtre.Adi(), "YAĞ FİLTRESİ CLIO IV 1.5 DCI");
    EXPECT_EQ(filtre.Departman(), "BİNEK");
    EXPECT_EQ(filtre.AnaGrup(), "FİLTRE");
    EXPECT_EQ(filtre.OemNo(), "8200-768927");
    EXPECT_EQ(filtre.Durum(), 2);
    // Kampnayali is 1 because the running price of 40 is below the list price of 45.5. KDVliFiyat
    // is 40 × 1.18 = 47.2, and Kalan is hidden as 0 for a dealer.
    EXPECT_EQ(filtre.Kampnayali(), 1);
    EXPECT_DOUBLE_EQ(filtre.ListeFiyati(), 45.5);
    EXPECT_DOUBLE_EQ(filtre.KampanyaliFiyat(), 40);
    EXPECT_DOUBLE_EQ(filtre.Fiyat(), 40);
    EXPECT_DOUBLE_EQ(filtre.NetFiyat(), 40);
    EXPECT_DOUBLE_EQ(filtre.KDVliFiyat(), 47.2);
    EXPECT_DOUBLE_EQ(filtre.KDV(), 18);
    EXPECT_EQ(filtre.Kalan(), 0) << "dealers";
    EXPECT_EQ(filtre.Resim(), "");
    EXPECT_EQ(filtre.Isk2(), 0);

    struct Scope {
        std::string kod;
        std::int32_t neresi;
        std::size_t found;
    };
    // neresi changes which searches match. With 1, the code prefix finds 3 but "fren" finds none.
    // With 2, "fren" finds 1 while "zlv" and the OEM number find none. With 0, folded "yag" finds
    // 1.
    for (const Scope& s : {Scope{"zlv-10000", 0, 3}, Scope{"zlv-10000", 1, 3}, Scope{"zlv", 2, 0},
                           Scope{"fren", 1, 0}, Scope{"fren", 2, 1}, Scope{"0986452041", 2, 0},
                           Scope{"yag", 0, 1}}) {
        SCOPED_TRACE(s.kod + " " + std::to_string(s.neresi));
        EXPECT_EQ(proxy.MobilStokara(s.kod, nullptr, s.neresi, 0)->Count(), s.found);
        // MobilStokaraGeri answers only the count, which must equal the length of the list
        // MobilStokara returns for the same arguments.
        EXPECT_EQ(proxy.MobilStokaraGeri(s.kod, nullptr, s.neresi, 0, Callback{"geri"}),
                  static_cast<std::int32_t>(s.found));
    }
    EXPECT_EQ(proxy.MobilStokara("ab", nullptr, 0, 0)->Count(), 0u) << "an empty list, not null";
}

TEST_F(CatalogueOperations, MobileArgumentsAreChecked)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    struct Case {
        std::int32_t neresi, nekadar, ilk, adet;
        std::string parameter;
    };
    // The accepted ranges these cases bound are neresi 0 to 2, nekadar 0 to 1000, ilk from 0, and
    // Adet 1 to 100. Each error names the offending parameter.
    for (const Case& t : {Case{3, 0, 0, 1, "neresi"}, Case{-1, 0, 0, 1, "neresi"}, Case{0, -1, 0, 1, "nekadar"},
                          Case{0, 1001, 0, 1, "nekadar"}, Case{0, 0, -1, 1, "ilk"}, Case{0, 0, 0, 0, "Adet"},
                          Case{0, 0, 0, 101, "Adet"}}) {
        SCOPED_TRACE(t.parameter);
        // more and total are output arguments, so they need variables, even though every call here
        // is expected to fail.
        bool more = false;
        std::int32_t total = 0;
        expectError([&] { proxy.MobilStokaraAdimli("fren", nullptr, t.neresi, t.nekadar, t.ilk, t.adet, more, total); },
                    "EInvalidArguments", "Geçersiz değer: " + t.parameter);
    }
    expectError([&] { proxy.MobilStokara("fren", nullptr, 3, 0); }, "EInvalidArguments", "Geçersiz değer: neresi");
    // A callback name of 257 characters is rejected under the name geri.
    expectError([&] { proxy.MobilStokaraGeri("fren", nullptr, 0, 0, Callback{std::string(257, 'g')}); },
                "EInvalidArguments", "Geçersiz değer: geri");
    expectError([&] { proxy.MobilStokara("fren", forAccount(ids.a3), 0, 0); }, "EAccessDenied",
                "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a3));
}

TEST_F(CatalogueOperations, MobileStepsReadTheResultInPieces)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    struct Case {
        std::int32_t nekadar, ilk, adet;
        std::vector<std::string> codes;
        bool more;
        std::int32_t total;
    };
    // ilk is the offset, adet the page size, more whether rows remain after the page, and total
    // the size of the whole result, capped by nekadar. For example, ilk 0 and adet 2 of 3 gives
    // two codes with more set. With nekadar 2, ilk 1 and adet 5 gives one code with more cleared
    // and total 2.
    const Case cases[] = {
        {0, 0, 2, {"ZLV-100003", "ZLV-100002"}, true, 3},
        {0, 1, 1, {"ZLV-100002"}, true, 3},
        {0, 2, 5, {"ZLV-100001"}, false, 3},
        {0, 3, 1, {}, false, 3},
        {0, 50, 100, {}, false, 3},
        {2, 1, 5, {"ZLV-100002"}, false, 2},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::to_string(t.ilk) + "+" + std::to_string(t.adet));
        // The outputs start at the opposite value and at -1, so an output the call leaves
        // unwritten fails the checks.
        bool more = !t.more;
        std::int32_t total = -1;
        const TMobilStoklar* list = proxy.MobilStokaraAdimli("zlv-10000", nullptr, 0, t.nekadar, t.ilk, t.adet, more,
                                                             total);
        ASSERT_TRUE(list);
        std::vector<std::string> codes;
        for (const auto& item : *list)
            codes.push_back(item->Barkod());
        EXPECT_EQ(codes, t.codes);
        EXPECT_EQ(more, t.more);
        EXPECT_EQ(total, t.total);
    }
}

// Lookup by number needs an account record and answers null for inactive or unknown numbers. For
// the representative it shows Kalan 50, and a1's 10 % appears as both IndirimOran and Isk1, giving
// a net price of 90.
TEST_F(CatalogueOperations, MobilStokNoAraFindsActiveItemsByNumber)
{
    const std::int64_t hidden = addItem("ZLV-900002", "ESKİ PARÇA", 1000, inactive);
    auto c = login("TEMSILCI");
    TServerMethods1Client proxy(*c);
    const TMobilStok* fren = proxy.MobilStokNoAra(static_cast<std::int32_t>(ids.fren), forAccount(ids.a1));
    ASSERT_TRUE(fren);
    EXPECT_EQ(fren->Barkod(), "ZLV-100001");
    EXPECT_EQ(fren->Departman(), "HAFİF TİCARİ");
    EXPECT_DOUBLE_EQ(fren->Kalan(), 50);
    EXPECT_DOUBLE_EQ(fren->IndirimOran(), 10);
    EXPECT_DOUBLE_EQ(fren->Isk1(), 10);
    EXPECT_DOUBLE_EQ(fren->NetFiyat(), 90);
    EXPECT_FALSE(proxy.MobilStokNoAra(static_cast<std::int32_t>(hidden), forAccount(ids.a1)));
    EXPECT_FALSE(proxy.MobilStokNoAra(999999, forAccount(ids.a1)));
    expectError([&] { proxy.MobilStokNoAra(static_cast<std::int32_t>(ids.fren), nullptr); }, "EInvalidArguments",
                "Cari seçilmedi.");
}

TEST_F(CatalogueOperations, DepartmentsWithTheirActiveItems)
{
    // An inactive BİNEK item must not raise that department's count, while an active ZİRAİ item
    // must add a department with a count of 1.
    addItem("ZLV-900003", "ESKİ PARÇA", 1000, [](admin::ItemInput& i) {
        i.departman = "BİNEK";
        i.active = false;
    });
    addItem("ZLV-900004", "TRAKTÖR FİLTRESİ", 1000, [](admin::ItemInput& i) { i.departman = "ZİRAİ"; });
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    const LocalTable& rows = proxy.DepartmanlariGetir();
    EXPECT_EQ(rows.columns(), (std::vector<ColumnDef>{{"SIRANO", FieldType::Int32, 0},
                                                      {"ADI", FieldType::String, 40},
                                                      {"STOKSAYISI", FieldType::Int32, 0}}));
    // Departments come back sorted by name, and STOKSAYISI counts only active items.
    EXPECT_EQ(texts(rows, "ADI"), (std::vector<std::string>{"BİNEK", "HAFİF TİCARİ", "ZİRAİ"}));
    EXPECT_EQ(number(rows, 0, "STOKSAYISI"), 2);
    EXPECT_EQ(number(rows, 1, "STOKSAYISI"), 1);
    EXPECT_EQ(number(rows, 2, "STOKSAYISI"), 1);
}

TEST_F(CatalogueOperations, PicturesAreSentAsStoredOrNotAtAll)
{
    // Builds a 150006-byte blob that starts and ends with JPEG markers. It is larger than one
    // 65536-byte read, so readAll has to loop.
    std::string jpeg = "\xFF\xD8\xFF\xE0";
    for (int i = 0; i < 150000; ++i)
        jpeg += static_cast<char>(i * 7 % 256);
    jpeg += "\xFF\xD9";
    const std::int64_t hidden = addItem("ZLV-900005", "ESKİ PARÇA", 1000, inactive);
    write([&](server::sqlite::Database& db) {
        for (const std::int64_t item : {ids.fren, hidden}) {
            // The picture is stored for fren and for an inactive item, and resim_var is set for
            // both, so only the active flag can keep the second one hidden.
            server::sqlite::Statement s(db, "INSERT INTO stok_resim (stok_id, jpeg, boyut, sha256) "
                                            "VALUES (?1, ?2, ?3, zeroblob(32))");
            s.bind(1, item).bindBlob(2, jpeg).bind(3, static_cast<std::int64_t>(jpeg.size())).run();
            server::sqlite::Statement flag(db, "UPDATE stok SET resim_var = 1 WHERE id = ?1");
            flag.bind(1, item).run();
        }
    });
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    struct Case {
        const char* name;
        std::int64_t item;
        std::string bytes;
    };
    for (const Case& t : {Case{"with picture", ids.fren, jpeg}, Case{"without picture", ids.filtre, ""},
                          Case{"unknown item", 999999, ""}, Case{"inactive item", hidden, ""}}) {
        SCOPED_TRACE(t.name);
        // boy starts at -1 before each call, so a size the call fails to write would fail the
        // check.
        std::int64_t boy = -1;
        IncomingStream& stream = proxy.ResimVer5(static_cast<std::int32_t>(t.item), boy);
        EXPECT_EQ(boy, static_cast<std::int64_t>(t.bytes.size()));
        // The strings are compared as a boolean, so a mismatch reports only the expression rather
        // than printing both blobs.
        EXPECT_TRUE(readAll(stream) == t.bytes);
        boy = -1;
        const std::string& json = proxy.ResimVer6(static_cast<std::int32_t>(t.item), boy);
        EXPECT_EQ(boy, static_cast<std::int64_t>(t.bytes.size()));
        // ResimVer6 answers the bytes as a JSON array of numbers. "[]" stands for no picture, and
        // the 17-character prefix holds the four leading marker bytes.
        if (t.bytes.empty())
            EXPECT_EQ(json, "[]");
        else
            EXPECT_EQ(json.substr(0, 17), "[255,216,255,224,");
    }
    // In search order, row 2 is fren and row 1 is the filter. The RESIM flag follows resim_var.
    const LocalTable& rows = proxy.StokAraPelto("zlv-10000", nullptr);
    EXPECT_EQ(number(rows, 2, "RESIM"), 1) << "fren";
    EXPECT_EQ(number(rows, 1, "RESIM"), 0) << "filtre";
}

TEST_F(CatalogueOperations, NewItemsAreThoseOfTheLastSixtyDays)
{
    const std::int64_t edge = addItem("ZLV-300001", "SINIRDA YENİ", 1000);
    const std::int64_t old = addItem("ZLV-300002", "ESKİMİŞ YENİ", 1000);
    const std::int64_t yesterday = addItem("ZLV-300003", "DÜNKÜ YENİ", 1000, [](admin::ItemInput& i) { i.onHand = 0; });
    write([&](server::sqlite::Database& db) {
        // Sets yeni_tarihi relative to today, so that the 60-day boundary can be tested.
        server::sqlite::Statement s(db, "UPDATE stok SET yeni_tarihi = date(?2, ?3) WHERE id = ?1");
        for (const auto& [item, shift] : {std::pair{edge, "-60 days"}, std::pair{old, "-61 days"},
                                          std::pair{yesterday, "-1 days"}}) {
            // Resetting lets the one prepared statement be bound again for each pair.
            s.reset();
            s.bindAll(item, server::localToday(), shift).run();
        }
    });
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    const LocalTable& rows = proxy.YenilerVer(ids.a1);
    EXPECT_EQ(columnNames(rows),
              (std::vector<std::string>{"OEM1", "OEM2", "OEM3", "ADI", "RESIM", "BARKOD", "OEM4", "STOK_STOKNO",
                                        "FINISHKOD", "URETICIKODU", "BARKOD_BARKODNO", "DIGERADI", "DPKOD", "OEMNO",
                                        "BIRIM", "MARKA", "MODEL", "ANAGRUP", "OZELKOD", "KALAN", "PKOD", "KDV",
                                        "ALINANSIPARIS", "VERILENSIPARIS", "FIYAT", "K", "LISTEFIYAT1", "KAMPFIYAT",
                                        "INDIRIM", "NETFIYAT", "KDVDAHIL", "DURUM", "Y"}));
    // The item dated 60 days back is included and the one dated 61 days back is not; rows are
    // newest first.
    EXPECT_EQ(texts(rows, "BARKOD"), (std::vector<std::string>{"ZLV-100003", "ZLV-300003", "ZLV-300001"}))
        << "newest first";
    for (std::size_t row = 0; row < rows.rowCount(); ++row)
        EXPECT_EQ(number(rows, row, "Y"), 1);
    // This item's 850 campaign price less a1's 10 % gives 765.
    EXPECT_DOUBLE_EQ(number(rows, 0, "NETFIYAT"), 765) << "850 with 10 %";

    // Of the new items, only the edge item is deliverable now: ZLV-100003 is on the way and the
    // item from yesterday has nothing on hand.
    EXPECT_EQ(texts(proxy.IlboYenilerVer(ids.a1), "BARKOD"), std::vector<std::string>{"ZLV-300001"})
        << "on the way and out of stock are not deliverable now";
    const LocalTable& mobile = proxy.YenilerVerMobile(ids.a1);
    EXPECT_EQ(columnNames(mobile),
              (std::vector<std::string>{"STOK_STOKNO", "BARKOD", "ADI", "MARKA", "MODEL", "OEMNO", "BIRIM", "RESIM",
                                        "DURUM", "Y", "K", "LISTEFIYAT1", "KAMPFIYAT", "FIYAT", "INDIRIM", "NETFIYAT",
                                        "KDV", "KDVDAHIL"}));
    EXPECT_EQ(mobile.rowCount(), 3u);
    expectError([&] { proxy.YenilerVer(ids.a3); }, "EAccessDenied",
                "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a3));
    expectError([&] { proxy.YenilerVer(0); }, "EInvalidArguments", "Cari seçilmedi.");
}

TEST_F(CatalogueOperations, CampaignItemsAreThoseWithARunningPriceBelowTheList)
{
    // Nothing is on hand, yet the item must still be listed, because campaign items are not
    // limited to stock.
    const std::int64_t running = addItem("ZLV-400001", "AKÜ 60 AH", 200000, [](admin::ItemInput& i) { i.onHand = 0; });
    // Two campaigns run today, at 1700 and 1800; the lower one must be used.
    addCampaign(running, 170000, 0, 0);
    addCampaign(running, 180000, -5, 5);
    // One campaign has ended, one hasn't started and one is priced above its list price; none of
    // them may be listed, and neither may the inactive item's campaign.
    addCampaign(addItem("ZLV-400002", "BİTMİŞ KAMPANYA", 1000), 500, -10, -1);
    addCampaign(addItem("ZLV-400003", "GELECEK KAMPANYA", 1000), 500, 1, 10);
    addCampaign(addItem("ZLV-400004", "PAHALI KAMPANYA", 1000), 1500, -1, 1);
    addCampaign(addItem("ZLV-400005", "PASİF KAMPANYA", 1000, inactive), 500, -1, 1);

    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    const LocalTable& rows = proxy.KampanyaliVer(ids.a1, 0);
    EXPECT_EQ(columnNames(rows),
              (std::vector<std::string>{"OEM1", "OEM2", "OEM3", "ADI", "BARKOD", "OEM4", "STOK_STOKNO", "RESIM",
                                        "FINISHKOD", "URETICIKODU", "BARKOD_BARKODNO", "DIGERADI", "DPKOD", "OEMNO",
                                        "BIRIM", "MARKA", "MODEL", "ANAGRUP", "OZELKOD", "KALAN", "PKOD", "KDV",
                                        "ALINANSIPARIS", "VERILENSIPARIS", "ESKIFIYAT", "FIYAT", "Y", "K", "INDIRIM",
                                        "NETFIYAT", "KDVDAHIL", "DURUM", "LISTEFIYAT1", "KAMPFIYAT"}));
    // AKÜ sorts before YAĞ by description. The list price of 200000 kuruş shows as ESKIFIYAT and
    // LISTEFIYAT1 of 2000.
    ASSERT_EQ(texts(rows, "BARKOD"), (std::vector<std::string>{"ZLV-400001", "ZLV-100002"})) << "by description";
    EXPECT_DOUBLE_EQ(number(rows, 0, "ESKIFIYAT"), 2000);
    EXPECT_DOUBLE_EQ(number(rows, 0, "LISTEFIYAT1"), 2000);
    EXPECT_DOUBLE_EQ(number(rows, 0, "FIYAT"), 1700) << "the lowest running price";
    EXPECT_DOUBLE_EQ(number(rows, 0, "KAMPFIYAT"), 1700);
    EXPECT_DOUBLE_EQ(number(rows, 0, "NETFIYAT"), 1700);
    EXPECT_EQ(number(rows, 0, "INDIRIM"), 0);
    EXPECT_EQ(number(rows, 0, "K"), 1);

    // Drops the AKÜ item, which has nothing on hand, and keeps only the filter.
    EXPECT_EQ(texts(proxy.IlboKampanyaliVer(ids.a1, 0), "BARKOD"), std::vector<std::string>{"ZLV-100002"});
    EXPECT_EQ(proxy.KampanyaliVermMobil(ids.a1, 0).columnCount(), 18u);
    EXPECT_EQ(proxy.KampanyaliVermMobil(ids.a1, 0).rowCount(), 2u);
    expectError([&] { proxy.KampanyaliVer(ids.a2, 0); }, "EAccessDenied",
                "Bu cari hesap için yetkiniz yok: " + std::to_string(ids.a2));

    auto temsilci = login("TEMSILCI");
    TServerMethods1Client rep(*temsilci);
    // An account without campaigns still gets the full 34-column layout, with no rows. Passing 1
    // as the second argument shows the representative KALAN: 0 for the AKÜ item and 2 for the
    // filter.
    EXPECT_EQ(rep.KampanyaliVer(ids.a2, 1).rowCount(), 0u) << "an account without campaigns";
    EXPECT_EQ(rep.KampanyaliVer(ids.a2, 1).columnCount(), 34u);
    EXPECT_DOUBLE_EQ(number(rep.KampanyaliVer(ids.a1, 1), 0, "KALAN"), 0);
    EXPECT_DOUBLE_EQ(number(rep.KampanyaliVer(ids.a1, 1), 1, "KALAN"), 2);
}

} // namespace
} // namespace zelvan::testing
