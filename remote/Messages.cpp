/*
 * Turns the protocol's messages into JSON text and back: HELLO, WELCOME, CALL, RESULT and ERROR
 * each have an encoder built on JsonWriter and a decoder that parses one document with simdjson's
 * on-demand reader. Every value travels as an object whose first member is "kind" and, unless the
 * kind is "none", whose second is "value"; writeValue() and readValue() keep that shape. allowed()
 * decides, when encoding and when decoding, which kinds may stand as a parameter, an out parameter
 * or a result. Decoders report failures through json::fail, naming the message and member, and
 * HELLO and WELCOME also reject any protocol other than ProtocolVersion.
 */
#include "remote/Messages.h"

#include "records/JsonRead.h"
#include "records/JsonWriter.h"
#include "remote/RowSetCodec.h"

#include <optional>

namespace zelvan {

namespace {

namespace od = simdjson::ondemand;

// Merges several lambdas into one visitor so that std::visit can pick the overload for each
// alternative of WireValue.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>; // clang 14 does not deduce aggregates by itself

// Which value kinds may appear where.
enum class Place { Parameter, OutParameter, Result };

bool allowed(const WireValue& v, Place place)
{
    // The scalar kinds may appear in any of the three places.
    const bool plain = std::holds_alternative<std::string>(v) || std::holds_alternative<std::int32_t>(v)
                    || std::holds_alternative<bool>(v) || std::holds_alternative<double>(v)
                    || std::holds_alternative<std::int64_t>(v);
    switch (place) {
    case Place::Parameter:
        return plain || std::holds_alternative<JsonObject>(v) || std::holds_alternative<JsonArray>(v)
            || std::holds_alternative<Callback>(v);
    case Place::OutParameter: return plain;
    // A result may be anything except a callback, including null, rows and a stream description.
    case Place::Result: return !std::holds_alternative<Callback>(v);
    }
    return false;
}

void writeValue(JsonWriter& w, const WireValue& v)
{
    w.beginObject();
    w.key("kind");
    w.string(wireKindName(v));
    // For the "none" kind only "kind" is written, which matches readValue() expecting no "value"
    // member for it.
    if (!std::holds_alternative<std::monostate>(v)) {
        w.key("value");
    }
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](const std::string& s) { w.string(s); },
                   [&](std::int32_t n) { w.integer(n); },
                   [&](bool b) { w.boolean(b); },
                   [&](double d) { w.number(d); },
                   [&](std::int64_t n) { w.integer(n); },
                   [&](const JsonObject& o) { o.json ? w.raw(*o.json) : w.null(); },
                   [&](const JsonArray& a) { w.raw(a.json); },
                   [&](const Callback& c) { w.string(c.name); },
                   [&](const RowSet& r) { writeRowSet(w, *r.table); },
                   [&](const StreamInfo& s) {
                       // Checked on encode as well as on decode, so neither side puts a negative
                       // size on the wire.
                       if (s.size < 0)
                           throw EncodeError("negative stream size");
                       w.beginObject();
                       w.key("size");
                       w.integer(s.size);
                       w.endObject();
                   },
               },
               v);
    w.endObject();
}

// Values handed on as text are skipped by the reader, so their content is checked here.
std::string wellFormed(std::string_view raw, const std::string& what)
{
    // The raw text is copied out only after it has been confirmed as well-formed JSON.
    json::checkWellFormed(raw, what);
    return std::string(raw);
}

WireValue readPayload(std::string_view kind, od::value& v, const std::string& what)
{
    if (kind == "wstring")
        return std::string(json::getString(v, what));
    if (kind == "int32")
        return json::getInt32(v, what);
    if (kind == "boolean")
        return json::getBool(v, what);
    if (kind == "double")
        return json::getDouble(v, what);
    if (kind == "int64")
        return json::getInt64(v, what);
    if (kind == "json") {
        // A JsonObject built from null has an empty json member, which writeValue() writes back as
        // null.
        if (json::isNull(v, what))
            return JsonObject{};
        if (json::take(v.type(), what, "a value") != od::json_type::object)
            json::fail(what, "expected an object or null");
        return JsonObject{wellFormed(json::rawJson(v, what), what)};
    }
    if (kind == "jsonarray") {
        if (json::take(v.type(), what, "a value") != od::json_type::array)
            json::fail(what, "expected an array");
        return JsonArray{wellFormed(json::rawJson(v, what), what)};
    }
    if (kind == "callback")
        return Callback{std::string(json::getString(v, what))};
    if (kind == "rows") {
        RowSet rows;
        // RowSet is created with a table that readRowSet() fills in place.
        readRowSet(v, *rows.table);
        return rows;
    }
    if (kind == "stream") {
        StreamInfo info;
        // A stream value is an object whose only member is "size".
        json::readObject(v, what, {{"size", [&](od::value& s) { info.size = json::getInt64(s, what + " size"); }}});
        if (info.size < 0)
            json::fail(what + " size", "negative stream size");
        return info;
    }
    json::fail(what, "unknown value kind \"" + std::string(kind) + "\"");
}

WireValue readValue(od::value& v, const std::string& what, Place place)
{
    auto members = json::getObject(v, what);
    auto it = members.begin();
    if (it == members.end())
        json::fail(what, "missing member \"kind\"");
    // Members are read in order, so "kind" must come first; a document giving "value" first is
    // rejected even though JSON objects are unordered.
    auto kindMember = json::take(*it, what, "expected a member");
    if (json::key(kindMember, what) != "kind")
        json::fail(what, "the first member must be \"kind\"");
    auto kindValue = std::move(kindMember).value();
    const std::string kind(json::getString(kindValue, what + " kind"));
    WireValue out;
    ++it;
    // Only the "none" kind has no "value" member; every other kind needs exactly one.
    if (kind != "none") {
        if (it == members.end())
            json::fail(what, "missing member \"value\"");
        auto valueMember = json::take(*it, what, "expected a member");
        if (json::key(valueMember, what) != "value")
            json::fail(what, "the second member must be \"value\"");
        auto value = std::move(valueMember).value();
        out = readPayload(kind, value, what);
        ++it;
    }
    if (it != members.end())
        json::fail(what, "unexpected member after the value");
    // The kind is checked after its payload is parsed, so a badly formed payload reports its own
    // error first.
    if (!allowed(out, place))
        json::fail(what, "value kind \"" + kind + "\" is not allowed here");
    return out;
}

std::vector<WireValue> readValues(od::value& v, const std::string& what, Place place)
{
    std::vector<WireValue> values;
    for (auto item : json::getArray(v, what)) {
        // The limit is tested before each new value, so MaxParameters values pass and one more
        // fails.
        if (values.size() >= MaxParameters)
            json::fail(what, "more than " + std::to_string(MaxParameters) + " values");
        auto value = json::take(std::move(item), what, "expected a value");
        // Each value's description carries its index, so an error names it as, for example, "CALL
        // params 2".
        values.push_back(readValue(value, what + " " + std::to_string(values.size()), place));
    }
    return values;
}

std::uint64_t readId(od::value& v, std::string_view what)
{
    // get_uint64 refuses negative numbers and fractions, so an id is always a non-negative whole
    // number.
    return json::take(v.get_uint64(), what, "expected a non-negative integer");
}

std::string readName(od::value& v, std::string_view what)
{
    std::string name(json::getString(v, what));
    // The limit counts bytes of the decoded string, not characters.
    if (name.size() > MaxNameLength)
        json::fail(what, "longer than " + std::to_string(MaxNameLength) + " bytes");
    return name;
}

template <class Fill>
void decodeDocument(const std::string& payload, std::string_view what, Fill&& fill)
{
    // Parses the whole payload, lets the caller read the root value, then requires that nothing
    // follows it.
    json::Document doc(payload);
    auto root = doc.root(what);
    fill(root);
    doc.expectEnd(what);
}

void checkProtocol(int protocol, std::string_view what)
{
    // Runs after the whole document is decoded, so a malformed message of any version is reported
    // as malformed first.
    if (protocol != ProtocolVersion)
        json::fail(what, "unsupported protocol version " + std::to_string(protocol));
}

} // namespace

std::string_view wireKindName(const WireValue& value) noexcept
{
    static constexpr std::string_view names[] = {"none", "wstring", "int32", "boolean", "double", "int64",
                                                 "json", "jsonarray", "callback", "rows", "stream"};
    // Names are looked up by the variant's index, so their order has to follow the alternatives of
    // WireValue; the assertion checks only the count.
    static_assert(std::size(names) == std::variant_size_v<WireValue>);
    return names[value.index()];
}

std::string encodeHello(const Hello& hello)
{
    JsonWriter w;
    w.beginObject();
    w.key("protocol");
    w.integer(hello.protocol);
    w.key("client");
    w.string(hello.client);
    w.key("auth");
    w.beginObject();
    w.key("kind");
    // Only the members the chosen credential kind needs are written, matching what decodeHello()
    // accepts.
    switch (hello.credentials.kind) {
    case Credentials::Kind::None: w.string("none"); break;
    case Credentials::Kind::Password:
        w.string("password");
        w.key("user");
        w.string(hello.credentials.user);
        w.key("password");
        w.string(hello.credentials.password);
        break;
    case Credentials::Kind::Token:
        w.string("token");
        w.key("token");
        w.string(hello.credentials.token);
        break;
    }
    w.endObject();
    w.endObject();
    return w.take();
}

Hello decodeHello(const std::string& payload)
{
    Hello hello;
    decodeDocument(payload, "HELLO", [&](od::value& root) {
        json::readObject(
            root, "HELLO",
            {{"protocol", [&](od::value& v) { hello.protocol = json::getInt32(v, "HELLO protocol"); }},
             {"client", [&](od::value& v) { hello.client = readName(v, "HELLO client"); }},
             {"auth", [&](od::value& v) {
                  const std::string what = "HELLO auth";
                  std::string kind;
                  std::optional<std::string> user, password, token;
                  auto text = [&](std::optional<std::string>& into, std::string_view name) {
                      // The inner lambda captures the optional by reference, so a member that
                      // appears fills its optional, and an absent one leaves it empty.
                      return [&, name](od::value& t) { into = readName(t, what + " " + std::string(name)); };
                  };
                  json::readObject(v, what,
                                   {{"kind", [&](od::value& k) { kind = json::getString(k, what + " kind"); }},
                                    {"user", text(user, "user"), false},
                                    {"password", text(password, "password"), false},
                                    {"token", text(token, "token"), false}});
                  Credentials& c = hello.credentials;
                  // Exactly one combination of members is allowed for each kind: a password with a
                  // token, or "none" with a user, is rejected.
                  if (kind == "none" && !user && !password && !token) {
                      c.kind = Credentials::Kind::None;
                  } else if (kind == "password" && user && password && !token) {
                      c = {Credentials::Kind::Password, *user, *password, {}};
                  } else if (kind == "token" && token && !user && !password) {
                      c = {Credentials::Kind::Token, {}, {}, *token};
                  } else {
                      json::fail(what, "expected kind \"none\", \"password\" with user and password, "
                                       "or \"token\" with token");
                  }
              }}});
    });
    checkProtocol(hello.protocol, "HELLO");
    return hello;
}

std::string encodeWelcome(const Welcome& welcome)
{
    JsonWriter w;
    w.beginObject();
    w.key("protocol");
    w.integer(welcome.protocol);
    w.key("session");
    // An empty session is sent as null, and decodeWelcome() turns null back into an empty string.
    if (welcome.session.empty())
        w.null();
    else
        w.string(welcome.session);
    w.endObject();
    return w.take();
}

Welcome decodeWelcome(const std::string& payload)
{
    Welcome welcome;
    decodeDocument(payload, "WELCOME", [&](od::value& root) {
        json::readObject(root, "WELCOME",
                         {{"protocol", [&](od::value& v) { welcome.protocol = json::getInt32(v, "WELCOME protocol"); }},
                          {"session", [&](od::value& v) {
                               if (!json::isNull(v, "WELCOME session"))
                                   welcome.session = readName(v, "WELCOME session");
                           }}});
    });
    checkProtocol(welcome.protocol, "WELCOME");
    return welcome;
}

std::string encodeCall(const Call& call)
{
    JsonWriter w;
    w.beginObject();
    w.key("id");
    w.unsignedInteger(call.id);
    w.key("command");
    w.string(call.command);
    w.key("params");
    w.beginArray();
    for (const auto& p : call.params) {
        // Every parameter is checked before it is written, so an unsuitable kind throws
        // EncodeError and no text is returned.
        if (!allowed(p, Place::Parameter))
            throw EncodeError("value kind " + std::string(wireKindName(p)) + " cannot be a parameter");
        writeValue(w, p);
    }
    w.endArray();
    w.endObject();
    return w.take();
}

Call decodeCall(const std::string& payload)
{
    Call call;
    decodeDocument(payload, "CALL", [&](od::value& root) {
        json::readObject(root, "CALL",
                         {{"id", [&](od::value& v) { call.id = readId(v, "CALL id"); }},
                          {"command", [&](od::value& v) { call.command = readName(v, "CALL command"); }},
                          {"params", [&](od::value& v) { call.params = readValues(v, "CALL params", Place::Parameter); }}});
    });
    return call;
}

std::string encodeAnswer(const Answer& answer)
{
    JsonWriter w;
    w.beginObject();
    w.key("id");
    w.unsignedInteger(answer.id);
    w.key("out");
    w.beginArray();
    for (const auto& o : answer.out) {
        if (!allowed(o, Place::OutParameter))
            throw EncodeError("value kind " + std::string(wireKindName(o)) + " cannot be an out parameter");
        writeValue(w, o);
    }
    w.endArray();
    w.key("result");
    // The result goes through the same check after the out parameters, so any of them can make the
    // encoding fail.
    if (!allowed(answer.result, Place::Result))
        throw EncodeError("value kind " + std::string(wireKindName(answer.result)) + " cannot be a result");
    writeValue(w, answer.result);
    w.endObject();
    return w.take();
}

Answer decodeAnswer(const std::string& payload)
{
    Answer answer;
    decodeDocument(payload, "RESULT", [&](od::value& root) {
        json::readObject(root, "RESULT",
                         {{"id", [&](od::value& v) { answer.id = readId(v, "RESULT id"); }},
                          {"out", [&](od::value& v) { answer.out = readValues(v, "RESULT out", Place::OutParameter); }},
                          {"result", [&](od::value& v) { answer.result = readValue(v, "RESULT result", Place::Result); }}});
    });
    return answer;
}

std::string encodeError(const ErrorReply& error)
{
    JsonWriter w;
    w.beginObject();
    w.key("id");
    w.unsignedInteger(error.id);
    w.key("class");
    w.string(error.className);
    w.key("message");
    w.string(error.message);
    w.endObject();
    return w.take();
}

ErrorReply decodeError(const std::string& payload)
{
    ErrorReply error;
    decodeDocument(payload, "ERROR", [&](od::value& root) {
        json::readObject(root, "ERROR",
                         {{"id", [&](od::value& v) { error.id = readId(v, "ERROR id"); }},
                          {"class", [&](od::value& v) { error.className = readName(v, "ERROR class"); }},
                          {"message", [&](od::value& v) { error.message = json::getString(v, "ERROR message"); }}});
    });
    return error;
}

} // namespace zelvan
