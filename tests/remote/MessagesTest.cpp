/*
 * Round-trip and exact-text tests for the JSON message codec: the Hello/Welcome handshake, Call,
 * Answer and ErrorReply are each encoded and decoded back. They pin the exact JSON the encoder
 * writes, the DecodeError raised for inconsistent or foreign payloads, and the EncodeError raised
 * when a value kind is used where it may not appear. They also check nesting and count limits and
 * the full unsigned 64-bit id range. Parameterised cases check that each decode error message
 * names what went wrong.
 */
#include "records/Marshal.h"
#include "records/TSonucBilgisi.h"
#include "remote/Messages.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

TEST(HandshakeTest, EveryCredentialKindRoundTrips)
{
    // Three credential forms: the default (none), a password with user and secret, and a token
    // alone.
    for (const Credentials& c : {Credentials{},
                                 Credentials{Credentials::Kind::Password, "AHMET", "gizli şifre", {}},
                                 Credentials{Credentials::Kind::Token, {}, {}, "c2Vzc2lvbg"}}) {
        const Hello hello{ProtocolVersion, "zelvan-b2b 15", c};
        EXPECT_EQ(decodeHello(encodeHello(hello)), hello);
    }
    // Token credentials write only the kind and the token, with no user or password members.
    EXPECT_EQ(encodeHello(Hello{ProtocolVersion, "zelvan-b2b 15", {Credentials::Kind::Token, {}, {}, "T"}}),
              R"({"protocol":1,"client":"zelvan-b2b 15","auth":{"kind":"token","token":"T"}})");
    const Welcome welcome{ProtocolVersion, "c2Vzc2lvbg"};
    EXPECT_EQ(decodeWelcome(encodeWelcome(welcome)), welcome);
    // An empty session is written as null and decodes back to an empty string.
    EXPECT_EQ(encodeWelcome(Welcome{}), R"({"protocol":1,"session":null})");
    EXPECT_EQ(decodeWelcome(encodeWelcome(Welcome{})).session, "");
}

TEST(HandshakeTest, InconsistentOrForeignHellosAreRejected)
{
    // Each payload is rejected: protocol 2, a password without its secret, a token kind without a
    // token, kind none that carries a token, an unknown kind, a missing auth, and an unknown
    // top-level member.
    for (const char* bad : {
             R"({"protocol":2,"client":"x","auth":{"kind":"none"}})",
             R"({"protocol":1,"client":"x","auth":{"kind":"password","user":"A"}})",
             R"({"protocol":1,"client":"x","auth":{"kind":"token"}})",
             R"({"protocol":1,"client":"x","auth":{"kind":"none","token":"T"}})",
             R"({"protocol":1,"client":"x","auth":{"kind":"magic"}})",
             R"({"protocol":1,"client":"x"})",
             R"({"protocol":1,"client":"x","auth":{"kind":"none"},"extra":1})",
         })
        EXPECT_THROW(decodeHello(bad), DecodeError) << bad;
}

TEST(CallTest, EveryParameterKindRoundTrips)
{
    TSonucBilgisi identity;
    identity.setADI("AHMET");
    Call call;
    call.id = 7;
    call.command = "TServerMethods1.SepetEkle";
    // One parameter of each kind: text, a negative int32, a boolean, a double, an int64 beyond 32
    // bits, a JSON object built from a record, an empty object, raw JSON array text and a
    // callback.
    call.params = {std::string("FREN BALATASI"), std::int32_t{-5}, true, 0.1, std::int64_t{1} << 40,
                   JsonObject{toJson(identity)}, JsonObject{}, JsonArray{"[1,\"a\",{\"b\":null}]"}, Callback{"geri"}};
    const Call back = decodeCall(encodeCall(call));
    EXPECT_EQ(back.id, 7u);
    EXPECT_EQ(back.command, call.command);
    ASSERT_EQ(back.params.size(), call.params.size());
    for (std::size_t i = 0; i < call.params.size(); ++i) {
        // Both the variant index and the wire kind name must survive, so, for example, an int32
        // must not come back as an int64.
        EXPECT_EQ(back.params[i].index(), call.params[i].index()) << i;
        EXPECT_EQ(wireKindName(back.params[i]), wireKindName(call.params[i]));
    }
    EXPECT_EQ(std::get<std::string>(back.params[0]), "FREN BALATASI");
    EXPECT_EQ(std::get<std::int32_t>(back.params[1]), -5);
    // 0.1 is compared exactly, so the double must round-trip without loss.
    EXPECT_EQ(std::get<double>(back.params[3]), 0.1);
    EXPECT_EQ(std::get<std::int64_t>(back.params[4]), std::int64_t{1} << 40);
    EXPECT_EQ(fromJson<TSonucBilgisi>(*std::get<JsonObject>(back.params[5]).json)->ADI(), "AHMET");
    // An empty JsonObject comes back with no JSON at all.
    EXPECT_FALSE(std::get<JsonObject>(back.params[6]).json);
    // The raw array text returns byte for byte.
    EXPECT_EQ(std::get<JsonArray>(back.params[7]).json, "[1,\"a\",{\"b\":null}]");
    EXPECT_EQ(std::get<Callback>(back.params[8]).name, "geri");
}

TEST(CallTest, ExactText)
{
    // A std::string parameter is written with the kind "wstring".
    Call call{1, "TServerMethods1.EchoString", {std::string("Merhaba")}};
    EXPECT_EQ(encodeCall(call),
              R"({"id":1,"command":"TServerMethods1.EchoString","params":[{"kind":"wstring","value":"Merhaba"}]})");
}

TEST(CallTest, FreeJsonNestsDownToLevel64CountedFromTheValue)
{
    // Builds a call whose jsonarray value is `brackets` nested arrays around the number 1. Levels
    // count from the value itself, not from the document root, which adds an object, an array and
    // another object above it.
    const auto call = [](int brackets) {
        return R"({"id":1,"command":"TServerMethods1.X","params":[{"kind":"jsonarray","value":)"
               + std::string(static_cast<std::size_t>(brackets), '[') + "1"
               + std::string(static_cast<std::size_t>(brackets), ']') + "}]}";
    };
    EXPECT_NO_THROW(decodeCall(call(64))) << "the number at level 64";
    EXPECT_THROW(decodeCall(call(65)), DecodeError) << "the number at level 65";
}

// The decoder does not check the service name before the dot.
TEST(CallTest, ACommandOfAnotherServiceIsWellFormed)
{
    EXPECT_EQ(decodeCall(R"({"id":1,"command":"Other.X","params":[]})").command, "Other.X");
}

TEST(AnswerTest, OutParametersAndEachResultKind)
{
    LocalTable table;
    table.define({{"ADI", FieldType::String, 20}});
    table.append();
    table.setFieldValue("ADI", std::string("YURTİÇİ"));
    table.post();

    // One answer per result kind, from none (std::monostate) through a row set to a stream.
    const std::vector<WireValue> results = {std::monostate{}, std::string("t"), std::int32_t{1}, false, 2.5,
                                            std::int64_t{3}, JsonObject{}, JsonArray{"[]"}, RowSet{std::make_shared<LocalTable>(table)},
                                            StreamInfo{1234}};
    for (const WireValue& result : results) {
        Answer answer;
        answer.id = 9;
        answer.out = {std::int64_t{1234}, std::string("belge.pdf")};
        answer.result = result;
        const Answer back = decodeAnswer(encodeAnswer(answer));
        EXPECT_EQ(back.id, 9u);
        ASSERT_EQ(back.out.size(), 2u);
        EXPECT_EQ(std::get<std::int64_t>(back.out[0]), 1234);
        EXPECT_EQ(std::get<std::string>(back.out[1]), "belge.pdf");
        EXPECT_EQ(wireKindName(back.result), wireKindName(result));
    }
    Answer rows;
    rows.result = RowSet{std::make_shared<LocalTable>(table)};
    const Answer back = decodeAnswer(encodeAnswer(rows));
    // The row set's contents survive the trip, including non-ASCII text.
    EXPECT_EQ(std::get<RowSet>(back.result).table->text(0, 0), "YURTİÇİ");
    Answer stream;
    stream.out = {std::int64_t{10}};
    stream.result = StreamInfo{10};
    // Exact stream answer: a default id of 0, and the size written inside the value object.
    EXPECT_EQ(encodeAnswer(stream),
              R"({"id":0,"out":[{"kind":"int64","value":10}],"result":{"kind":"stream","value":{"size":10}}})");
}

TEST(AnswerTest, KindsOutOfPlaceAreRefusedBothWays)
{
    Answer answer;
    // A RowSet may not be an out value and a StreamInfo may not be a call parameter. On decoding,
    // kind none as a parameter, json as an out value and callback as a result are all refused.
    answer.out = {RowSet{}};
    EXPECT_THROW(encodeAnswer(answer), EncodeError);
    Call call{1, "TServerMethods1.X", {StreamInfo{1}}};
    EXPECT_THROW(encodeCall(call), EncodeError);
    EXPECT_THROW(decodeCall(R"({"id":1,"command":"TServerMethods1.X","params":[{"kind":"none"}]})"), DecodeError);
    EXPECT_THROW(decodeAnswer(R"({"id":1,"out":[{"kind":"json","value":null}],"result":{"kind":"none"}})"), DecodeError);
    EXPECT_THROW(decodeAnswer(R"({"id":1,"out":[],"result":{"kind":"callback","value":"x"}})"), DecodeError);
}

TEST(AnswerTest, IdsUseTheFullUnsignedRange)
{
    Answer answer;
    // 2^64 - 1 and 2^63 must survive, so an id that only passes through a signed 64-bit integer or
    // a double fails.
    answer.id = 18446744073709551615u;
    EXPECT_EQ(decodeAnswer(encodeAnswer(answer)).id, answer.id);
    Call call{9223372036854775808u, "TServerMethods1.X", {}};
    EXPECT_EQ(decodeCall(encodeCall(call)).id, call.id);
}

TEST(ErrorTest, RoundTrip)
{
    const ErrorReply error{3, "EYetkiHatasi", "Bu cari için yetkiniz yok"};
    EXPECT_EQ(decodeError(encodeError(error)), error);
}

struct BadPayload {
    const char* name;
    const char* text;
    // A fragment that the DecodeError message must contain.
    const char* messagePart;
};

class MalformedCall : public ::testing::TestWithParam<BadPayload> {};

TEST_P(MalformedCall, IsRejectedWithAClearError)
{
    // Passes only on a DecodeError whose message holds the fragment; any other exception type
    // escapes and fails the test.
    try {
        decodeCall(GetParam().text);
        FAIL() << "accepted";
    } catch (const DecodeError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos) << e.what();
    }
}

// The messages name where the error lies, such as "CALL id" or "CALL params 0" for the first
// parameter.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedCall,
    ::testing::Values(
        BadPayload{"NegativeId", R"({"id":-1,"command":"TServerMethods1.X","params":[]})", "CALL id"},
        BadPayload{"MissingParams", R"({"id":1,"command":"TServerMethods1.X"})", "missing member \"params\""},
        BadPayload{"ValueBeforeKind", R"({"id":1,"command":"TServerMethods1.X","params":[{"value":1,"kind":"int32"}]})", "first member must be \"kind\""},
        BadPayload{"MissingValue", R"({"id":1,"command":"TServerMethods1.X","params":[{"kind":"int32"}]})", "missing member \"value\""},
        BadPayload{"ExtraMember", R"({"id":1,"command":"TServerMethods1.X","params":[{"kind":"int32","value":1,"x":2}]})", "unexpected member after"},
        BadPayload{"UnknownKind", R"({"id":1,"command":"TServerMethods1.X","params":[{"kind":"float","value":1}]})", "unknown value kind \"float\""},
        BadPayload{"Int32Overflow", R"({"id":1,"command":"TServerMethods1.X","params":[{"kind":"int32","value":2147483648}]})", "out of 32-bit range"},
        BadPayload{"JsonNotObject", R"({"id":1,"command":"TServerMethods1.X","params":[{"kind":"json","value":[1]}]})", "expected an object or null"},
        BadPayload{"ArrayNotArray", R"({"id":1,"command":"TServerMethods1.X","params":[{"kind":"jsonarray","value":{}}]})", "expected an array"},
        BadPayload{"JsonValueMalformed", R"({"id":1,"command":"TServerMethods1.X","params":[{"kind":"json","value":{]}]})", "CALL params 0"},
        BadPayload{"JsonArrayMalformed", R"({"id":1,"command":"TServerMethods1.X","params":[{"kind":"jsonarray","value":[1 2]}]})", "CALL params 0"},
        BadPayload{"Trailing", R"({"id":1,"command":"TServerMethods1.X","params":[]}{})", "after the end"},
        BadPayload{"RootArray", R"([1])", "expected an object"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(MalformedAnswer, NegativeStreamSizeAndTooManyValues)
{
    // A negative stream size is refused.
    EXPECT_THROW(decodeAnswer(R"({"id":1,"out":[],"result":{"kind":"stream","value":{"size":-1}}})"), DecodeError);
    std::string many = R"({"id":1,"out":[)";
    // i runs from 0 to MaxParameters inclusive, giving one out value more than allowed. The
    // trailing comma is then replaced by ']'.
    for (std::size_t i = 0; i <= MaxParameters; ++i)
        many += R"({"kind":"int32","value":1},)";
    many.back() = ']';
    many += R"(,"result":{"kind":"none"}})";
    EXPECT_THROW(decodeAnswer(many), DecodeError);
}

} // namespace
} // namespace zelvan
