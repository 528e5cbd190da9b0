/*
 * Checks the JSON wire form of records and record lists. Each record type is compared byte for
 * byte with a stored fixture and decoded back. Lists keep item order, and an empty list decodes as
 * a list. A null pointer writes and reads as "null". Decoding skips unknown fields and accepts
 * members in any order. A long table of malformed inputs, most made by editing the valid default
 * identity-record text, must each raise DecodeError with a given message fragment. A last test
 * checks that json::Document objects drawing on pooled parsers keep reading their own text.
 */
#include "records/Marshal.h"
#include "records/TAcilisEkranlar.h"
#include "records/TMobilCariBilgisi.h"
#include "records/TMobilSepetler.h"
#include "records/TMobilStoklar.h"
#include "records/TSiparisDipAyrinti.h"
#include "records/TSonucBilgisi.h"
#include "records/TTusSonuclari.h"
#include "tests/records/RecordSamples.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zelvan {
namespace {

using testing::sample;

// Opens records/wire/<class>.json under the test source directory in binary mode, so the bytes are
// compared exactly as stored. An absent or unreadable file gives an empty string, which the typed
// test asserts against.
std::string wireFixture(std::string_view typeName)
{
    // The class name is everything after the first dot, so "baglantiu.TSonucBilgisi" gives
    // "TSonucBilgisi". With no dot, npos + 1 wraps to 0 and the whole name is used.
    const std::string className(typeName.substr(typeName.find('.') + 1));
    std::ifstream in(std::string(ZELVAN_TEST_SOURCE_DIR) + "/records/wire/" + className + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class R>
class RecordWireForm : public ::testing::Test {};
using Records = ::testing::Types<TSonucBilgisi, TSiparisDipAyrinti, TTusSonuclari, TMobilStok, TMobilSepet,
                                 TMobilCariBilgisi, TAcilisEkran>;
// Every TYPED_TEST of RecordWireForm runs once for each of the seven types in Records.
TYPED_TEST_SUITE(RecordWireForm, Records);

TYPED_TEST(RecordWireForm, ExactTextAndRoundTrip)
{
    // sample() gives each field a value distinct from its default and from the other fields, so a
    // dropped, renamed or swapped field changes the text or breaks the equality below.
    const TypeParam record = sample<TypeParam>();
    const std::string expected = wireFixture(TypeParam::TypeName);
    ASSERT_FALSE(expected.empty());
    // Exact string equality pins field order, spacing and number formatting to the fixture, not
    // just the decoded values.
    EXPECT_EQ(toJson(record), expected);
    const auto back = fromJson<TypeParam>(expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, record);
}

TEST(ListWireForm, ItemsInOrderAndEmptyListIsNotNull)
{
    TAcilisEkranlar adverts;
    // Seeds 1 and 2 give the two items different contents, so writing them in the wrong order
    // would no longer match the fixture.
    adverts.Add(std::make_unique<TAcilisEkran>(sample<TAcilisEkran>(1)));
    adverts.Add(std::make_unique<TAcilisEkran>(sample<TAcilisEkran>(2)));
    EXPECT_EQ(toJson(adverts), wireFixture(TAcilisEkranlar::TypeName));

    TMobilStoklar items;
    items.Add(std::make_unique<TMobilStok>(sample<TMobilStok>(1)));
    EXPECT_EQ(toJson(items), wireFixture(TMobilStoklar::TypeName));

    const auto back = fromJson<TAcilisEkranlar>(toJson(adverts));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Count(), 2u);
    // Checking index 1 against seed 2 proves decoding keeps the items in order and does not just
    // count them.
    EXPECT_EQ((*back)[1], sample<TAcilisEkran>(2));

    // A default-constructed list has no items, and its written form is compared with a fixture,
    // not with "null".
    const std::string empty = toJson(TMobilSepetler{});
    EXPECT_EQ(empty, wireFixture(TMobilSepetler::TypeName));
    const auto emptyBack = fromJson<TMobilSepetler>(empty);
    ASSERT_TRUE(emptyBack) << "an empty list is a list, not none";
    EXPECT_EQ(emptyBack->Count(), 0u);
}

TEST(NoneWireForm, NullBothWays)
{
    // A null pointer writes the literal "null". Decoding "null" yields nullptr for both a record
    // and a list, and whitespace around it is accepted.
    EXPECT_EQ(toJson(static_cast<const TSonucBilgisi*>(nullptr)), "null");
    EXPECT_EQ(fromJson<TSonucBilgisi>(" null "), nullptr);
    EXPECT_EQ(fromJson<TMobilStoklar>("null"), nullptr);
}

TEST(WireForm, UnknownFieldsAreSkippedAndOrderIsFree)
{
    // "fields" comes before "type" here, and FYeniAlan holds nested arrays and objects, so the
    // decoder must skip unknown values whole and accept envelope members in either order.
    const auto r = fromJson<TTusSonuclari>(
        R"({"fields":{"FGoruldu":6,"FYeniAlan":[1,{"x":2}],"FAlindi":1,"FOnaylandi":2,"FParcaliHazirlandi":3,)"
        R"("FSevkEdildi":4,"FHazirlandi":5},"type":"baglantiu.TTusSonuclari"})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Alindi(), 1);
    EXPECT_EQ(r->Goruldu(), 6);
}

TEST(WireForm, AFieldTheSenderLacksKeepsItsDefault)
{
    // A default-constructed record supplies the expected values of the fields the text leaves out,
    // so the test does not hard-code them.
    TTusSonuclari defaults;
    const auto r = fromJson<TTusSonuclari>(
        R"({"type":"baglantiu.TTusSonuclari","fields":{"FAlindi":1,"FOnaylandi":2,"FSevkEdildi":4}})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Alindi(), 1);
    EXPECT_EQ(r->SevkEdildi(), 4);
    EXPECT_EQ(r->Goruldu(), defaults.Goruldu());
    EXPECT_EQ(r->Hazirlandi(), defaults.Hazirlandi());
    // An empty "fields" object is valid and leaves every field at its default.
    const auto none = fromJson<TSonucBilgisi>(R"({"type":"baglantiu.TSonucBilgisi","fields":{}})");
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, TSonucBilgisi{}) << "every field at its default";
}

TEST(WireForm, TextsAreEscapedAndUnicodeSurvives)
{
    TSiparisDipAyrinti r;
    // The text mixes a quote, a backslash, a newline, a tab, control byte 0x01, Turkish capitals
    // and a character outside the Basic Multilingual Plane.
    r.setSizinMesaj("çift \"tırnak\" \\ ve\nsatır\t\x01 İĞÜŞÖÇ 😀");
    const std::string text = toJson(r);
    EXPECT_NE(text.find(R"(çift \"tırnak\" \\ ve\nsatır\t\u0001 İĞÜŞÖÇ 😀)"), std::string::npos) << text;
    EXPECT_EQ(fromJson<TSiparisDipAyrinti>(text)->SizinMesaj(), r.SizinMesaj());
}

TEST(WireForm, WritingRefusesWhatCannotTravel)
{
    TSonucBilgisi badText;
    // These are the same two bytes the InvalidUtf8 decoding case rejects, so writing refuses text
    // that reading would refuse.
    badText.setADI("\xC3\x28");
    EXPECT_THROW(toJson(badText), EncodeError);
    TMobilStok badNumber;
    // NaN has no JSON form, so writing must throw rather than emit a token the reader cannot
    // parse.
    badNumber.setFiyat(std::numeric_limits<double>::quiet_NaN());
    EXPECT_THROW(toJson(badNumber), EncodeError);
}

// Replaces the first occurrence of `from` in the valid identity-record text.
std::string identityWith(std::string_view from, std::string_view to)
{
    // Starting from the default identity record keeps each malformed case one edit away from valid
    // text. Throwing when `from` is absent stops a case from quietly testing unchanged, valid
    // input.
    std::string text = toJson(TSonucBilgisi{});
    const auto at = text.find(from);
    if (at == std::string::npos)
        throw std::logic_error("fixture text not found: " + std::string(from));
    text.replace(at, from.size(), to);
    return text;
}

struct MalformedCase {
    const char* name;
    std::string input;
    const char* messagePart;
};

class MalformedRecord : public ::testing::TestWithParam<MalformedCase> {};

// A normal return reaches FAIL. Any exception other than DecodeError escapes and fails the test as
// well.
TEST_P(MalformedRecord, IsRejectedWithAClearError)
{
    try {
        fromJson<TSonucBilgisi>(GetParam().input);
        FAIL() << "accepted: " << GetParam().input;
    } catch (const DecodeError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos) << e.what();
    }
}

// The edits assume the default identity text contains "{\"type\"", a type member followed by a
// comma, "\"FADI\":\"\"", "\"FSirano\":0," and "\"FVarmi\":false". 2147483648 is one more than the
// largest signed 32-bit integer. Truncated keeps the first 100 bytes. The two UnknownField cases
// show that skipped fields must still be well-formed JSON.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecord,
    ::testing::Values(
        MalformedCase{"Empty", "", "JSON"},
        MalformedCase{"NotJson", "nul", "expected an object"},
        MalformedCase{"Scalar", "42", "expected an object"},
        MalformedCase{"Array", "[]", "expected an object"},
        MalformedCase{"WrongTypeName", identityWith("baglantiu.TSonucBilgisi", "baglantiu.TTusSonuclari"),
                      "type name is \"baglantiu.TTusSonuclari\""},
        MalformedCase{"TypeNotText", identityWith("\"baglantiu.TSonucBilgisi\"", "7"), "expected a text"},
        MalformedCase{"MissingType", identityWith("\"type\":\"baglantiu.TSonucBilgisi\",", ""), "missing member \"type\""},
        MalformedCase{"MissingFields", R"({"type":"baglantiu.TSonucBilgisi"})", "missing member \"fields\""},
        MalformedCase{"ExtraEnvelopeMember", identityWith("{\"type\"", "{\"id\":1,\"type\""), "unexpected member \"id\""},
        MalformedCase{"DuplicateField", identityWith("\"FSirano\":0,", "\"FSirano\":0,\"FSirano\":1,"), "FSirano: field appears twice"},
        MalformedCase{"TextAsNumber", identityWith("\"FADI\":\"\"", "\"FADI\":5"), "FADI: expected a text"},
        MalformedCase{"NullText", identityWith("\"FADI\":\"\"", "\"FADI\":null"), "FADI: expected a text"},
        MalformedCase{"IntegerAsText", identityWith("\"FSirano\":0", "\"FSirano\":\"0\""), "FSirano: expected an integer"},
        MalformedCase{"IntegerWithFraction", identityWith("\"FSirano\":0", "\"FSirano\":1.5"), "FSirano"},
        MalformedCase{"IntegerTooLarge", identityWith("\"FSirano\":0", "\"FSirano\":2147483648"), "out of 32-bit range"},
        MalformedCase{"BooleanAsNumber", identityWith("\"FVarmi\":false", "\"FVarmi\":0"), "FVarmi: expected true or false"},
        MalformedCase{"FieldsNotObject", R"({"type":"baglantiu.TSonucBilgisi","fields":[]})", "expected an object"},
        MalformedCase{"TrailingBytes", toJson(TSonucBilgisi{}) + " {}", "unexpected bytes after the end"},
        MalformedCase{"TrailingGarbage", toJson(TSonucBilgisi{}) + "x", "after the end"},
        MalformedCase{"Truncated", toJson(TSonucBilgisi{}).substr(0, 100), "JSON"},
        MalformedCase{"UnknownFieldMalformed", identityWith("\"FSirano\":0,", "\"FSirano\":0,\"FYeni\":[1 2],"), "FYeni"},
        MalformedCase{"UnknownFieldBadLiteral", identityWith("\"FSirano\":0,", "\"FSirano\":0,\"FYeni\":tru,"), "FYeni"},
        MalformedCase{"InvalidUtf8", identityWith("\"FADI\":\"\"", "\"FADI\":\"\xC3\x28\""), "UTF-8"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(MalformedList, FramingErrorsAreRejected)
{
    // The cases cover a non-array "items", a missing "items" and another list's type name. They
    // also cover a null item, an item of another record type (the error names the path ending in
    // ".type"), an unclosed outer object and a stray bracket after the end.
    const std::string item = toJson(TMobilStok{});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"type":"mobilstokunit.TMobilStoklar","items":{}})", "expected an array"},
        {R"({"type":"mobilstokunit.TMobilStoklar"})", "missing member \"items\""},
        {R"({"type":"mobilstokunit.TMobilSepetler","items":[]})", "type name is \"mobilstokunit.TMobilSepetler\""},
        {R"({"type":"mobilstokunit.TMobilStoklar","items":[null]})", "expected an object"},
        {R"({"type":"mobilstokunit.TMobilStoklar","items":[)" + toJson(TMobilSepet{}) + "]}", "mobilstokunit.TMobilStok.type"},
        {R"({"type":"mobilstokunit.TMobilStoklar","items":[)" + item + "," + item + "]", "JSON"},
        {R"({"type":"mobilstokunit.TMobilStoklar","items":[)" + item + "]}]", "after the end"},
    };
    for (const auto& [input, messagePart] : cases) {
        try {
            fromJson<TMobilStoklar>(input);
            // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run after
            // one input is wrongly accepted.
            ADD_FAILURE() << "accepted: " << input;
        } catch (const DecodeError& e) {
            EXPECT_NE(std::string(e.what()).find(messagePart), std::string::npos) << e.what();
        }
    }
}

TEST(MalformedList, AbsurdItemCountIsRejected)
{
    std::string text = R"({"type":"mobilstokunit.TAcilisEkranlar","items":[)";
    const std::string item = toJson(TAcilisEkran{});
    // The <= bound appends MaxListItems + 1 items. The trailing comma is then overwritten with
    // ']'. The expected message assumes the limit is 1000000.
    for (std::size_t i = 0; i <= marshal::MaxListItems; ++i) {
        text += item;
        text += ',';
    }
    text.back() = ']';
    text += '}';
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the DecodeError.
    EXPECT_THROW(
        {
            try {
                fromJson<TAcilisEkranlar>(text);
            } catch (const DecodeError& e) {
                EXPECT_NE(std::string(e.what()).find("more than 1000000 items"), std::string::npos) << e.what();
                throw;
            }
        },
        DecodeError);
}

TEST(MalformedRecord, DeepNestingInAnUnknownFieldDoesNotCrash)
{
    // 100000 nested brackets replace FSirano with an unknown field. Decoding must end in
    // DecodeError, so nesting depth is bounded even for values that are only skipped.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_THROW(fromJson<TSonucBilgisi>(identityWith("\"FSirano\":0", "\"FX\":" + deep)), DecodeError);
}

// Documents borrow parsers from a per-thread pool: more of them alive at once than the pool keeps must
// each read their own text, and parsers given back after a large or a malformed text must serve again.
TEST(JsonDocument, DocumentsAliveAtOnceReadTheirOwnText)
{
    // fill(n) repeats one letter chosen by n mod 26, n * 100 times, so each text differs in length
    // and content. For example, fill(0) is empty and fill(3) is 300 'd's.
    auto fill = [](int n) { return std::string(static_cast<std::size_t>(n) * 100, static_cast<char>('a' + n % 26)); };
    auto text = [&](int n) { return R"({"n":)" + std::to_string(n) + R"(,"s":")" + fill(n) + "\"}"; };
    // Reads both members and then requires that nothing follows the root value.
    auto check = [&](json::Document& doc, int n) {
        auto root = doc.root("test");
        std::int64_t number = -1;
        std::string s;
        json::readObject(root, "test",
                         {{"n", [&](json::od::value& v) { number = json::getInt64(v, "n"); }},
                          {"s", [&](json::od::value& v) { s = json::getString(v, "s"); }}});
        doc.expectEnd("test");
        EXPECT_EQ(number, n);
        EXPECT_EQ(s, fill(n));
    };
    // Two rounds, so the second round runs on parsers handed back in the first, including after
    // the large and the malformed text.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> texts;
        for (int n = 0; n < 7; ++n)
            texts.push_back(text(n));
        std::vector<std::unique_ptr<json::Document>> open;
        for (const std::string& t : texts)
            open.push_back(std::make_unique<json::Document>(t));
        // Reading in reverse order of creation shows up any document that reads another document's
        // text as a wrong number or string.
        for (int n = 6; n >= 0; --n)
            check(*open[static_cast<std::size_t>(n)], n);
        open.clear();
        {
            // text(20000) carries a string of 2,000,000 bytes.
            const std::string large = text(20000);
            json::Document doc(large);
            check(doc, 20000);
        }
        // Building the document on this malformed text must throw DecodeError. The next round then
        // shows the parser used here still works.
        EXPECT_THROW(json::Document doc(std::string_view("{\"n\":\xff}")), DecodeError);
    }
}

} // namespace
} // namespace zelvan
