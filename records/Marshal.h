/*
 * Turns records and lists into the marshalled JSON form and back, driven by each record's
 * fieldTable(). Writing goes through writeRecord into a JsonWriter, and a list writes each item as
 * a nested record. Reading goes through readRecord, which checks the type name and hands the
 * fields object to readFields or each item to its own readRecord. fromJson and toJson wrap this
 * for whole texts.
 */
#pragma once
#include "records/DecodeError.h"
#include "records/Field.h"
#include "records/JsonRead.h"
#include "records/JsonWriter.h"

#include <algorithm>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>

// The marshalled form of records and lists:
//   record: {"type":"<module>.<class>","fields":{"F<name>":<value>,...}}  fields in declaration order
//   list:   {"type":"<module>.<class>","items":[<record>,...]}
//   none:   null
// Reading ignores fields it does not know (they are lost on the way, as between differing versions)
// and rejects everything else that is not exactly this form.
namespace zelvan {

template <class R>
concept Record = requires { R::TypeName; R::fieldTable(); };

template <class L>
concept RecordList = Record<typename L::ItemType> && requires { L::TypeName; };

namespace marshal {

// The count is checked before each item is read, so a list of exactly 1,000,000 items is accepted
// and the next item fails.
inline constexpr std::size_t MaxListItems = 1'000'000;

inline void writeValue(JsonWriter& w, const records::Text& v) { w.string(v); }
inline void writeValue(JsonWriter& w, records::Int v) { w.integer(v); }
inline void writeValue(JsonWriter& w, records::Bool v) { w.boolean(v); }
inline void writeValue(JsonWriter& w, records::Double v) { w.number(v); }

// Assigning the string_view copies the characters into the field, so the field does not point into
// the parser's buffers.
inline void readValue(json::od::value& v, records::Text& out, std::string_view what) { out = json::getString(v, what); }
inline void readValue(json::od::value& v, records::Int& out, std::string_view what) { out = json::getInt32(v, what); }
inline void readValue(json::od::value& v, records::Bool& out, std::string_view what) { out = json::getBool(v, what); }
inline void readValue(json::od::value& v, records::Double& out, std::string_view what) { out = json::getDouble(v, what); }

std::string context(std::string_view typeName, std::string_view part);
void checkTypeName(json::od::value& v, std::string_view expected);

// Looks each member name up in the field table and stores through the member pointer; a field
// given twice fails even when the two copies are not adjacent.
template <Record R>
void readFields(json::od::value& v, R& out)
{
    constexpr auto table = R::fieldTable();
    std::array<bool, table.size()> seen{};
    std::size_t expectedNext = 0;
    auto members = json::getObject(v, context(R::TypeName, "fields"));
    for (auto memberResult : members) {
        auto member = json::take(std::move(memberResult), context(R::TypeName, "fields"), "expected a member");
        const std::string_view name = json::key(member, context(R::TypeName, "fields"));
        // Members normally arrive in declaration order; look there first.
        std::size_t i = expectedNext < table.size() && table[expectedNext].name == name
                          ? expectedNext
                          : std::size_t(std::find_if(table.begin(), table.end(),
                                                     [&](const auto& f) { return f.name == name; })
                                        - table.begin());
        if (i == table.size()) {
            // A field this side does not know is dropped, but it must still be well-formed.
            auto unknown = std::move(member).value();
            json::skipValue(unknown, context(R::TypeName, name));
            continue;
        }
        const std::string what = context(R::TypeName, table[i].name);
        if (seen[i])
            json::fail(what, "field appears twice");
        seen[i] = true;
        // After field i the search first tries i+1, so for FSiraNo, FResim, FBaslik and FArama in
        // that order every lookup hits the first check and find_if never runs. Unknown members do
        // not move expectedNext.
        expectedNext = i + 1;
        auto value = std::move(member).value();
        // visit picks the readValue overload from the member pointer's type, so an Int field reads
        // through getInt32 and rejects a number outside 32 bits.
        std::visit([&](auto m) { readValue(value, out.*m, what); }, table[i].member);
    }
    // A field the sender does not have (a peer one version behind) keeps its default.
}

} // namespace marshal

// Writes every field in table order whatever its value, so the output always matches the order
// readFields tries first.
template <Record R>
void writeRecord(JsonWriter& w, const R& record)
{
    w.beginObject();
    w.key("type");
    w.string(R::TypeName);
    w.key("fields");
    w.beginObject();
    for (const auto& field : R::fieldTable()) {
        w.key(field.name);
        std::visit([&](auto m) { marshal::writeValue(w, record.*m); }, field.member);
    }
    w.endObject();
    w.endObject();
}

template <RecordList L>
void writeRecord(JsonWriter& w, const L& list)
{
    w.beginObject();
    w.key("type");
    w.string(L::TypeName);
    w.key("items");
    w.beginArray();
    for (const auto& item : list)
        writeRecord(w, *item);
    w.endArray();
    w.endObject();
}

// Both members are required, in either order; the type name is checked only when its member is
// reached, so fields listed first are read before a wrong type is noticed.
template <Record R>
void readRecord(json::od::value& v, R& out)
{
    json::readObject(v, R::TypeName,
                     {{"type", [](json::od::value& t) { marshal::checkTypeName(t, R::TypeName); }},
                      {"fields", [&](json::od::value& f) { marshal::readFields(f, out); }}});
}

// Items are appended to out, which is not cleared first; fromJson always passes a fresh list.
template <RecordList L>
void readRecord(json::od::value& v, L& out)
{
    using Item = typename L::ItemType;
    const std::string what = marshal::context(L::TypeName, "items");
    auto readItems = [&](json::od::value& items) {
        for (auto itemResult : json::getArray(items, what)) {
            if (out.Count() >= marshal::MaxListItems)
                json::fail(what, "more than " + std::to_string(marshal::MaxListItems) + " items");
            auto itemValue = json::take(std::move(itemResult), what, "expected an item");
            auto item = std::make_unique<Item>();
            // Each item must be a complete record with its own type and fields members.
            readRecord(itemValue, *item);
            out.Add(std::move(item));
        }
    };
    json::readObject(v, L::TypeName,
                     {{"type", [](json::od::value& t) { marshal::checkTypeName(t, L::TypeName); }},
                      {"items", readItems}});
}

// Whole JSON texts: a record or list, or null for none.
template <class T>
    requires Record<T> || RecordList<T>
std::string toJson(const T* value)
{
    JsonWriter w;
    // A null pointer writes the text null, which fromJson reads back as nullptr.
    if (value)
        writeRecord(w, *value);
    else
        w.null();
    return w.take();
}

template <class T>
    requires Record<T> || RecordList<T>
std::string toJson(const T& value)
{
    return toJson(&value);
}

bool jsonIsNull(std::string_view text);

// Returns nullptr for the text null; throws DecodeError for anything malformed.
template <class T>
    requires Record<T> || RecordList<T>
std::unique_ptr<T> fromJson(std::string_view text)
{
    // Handled before parsing because root() accepts only objects and arrays; text that is only
    // whitespace is not null and goes on to fail with a DecodeError.
    if (jsonIsNull(text))
        return nullptr;
    json::Document doc(text);
    auto root = doc.root(T::TypeName);
    auto out = std::make_unique<T>();
    readRecord(root, *out);
    // Trailing text, such as a second object after the first, can only be detected once the whole
    // record has been read.
    doc.expectEnd(T::TypeName);
    return out;
}

} // namespace zelvan
