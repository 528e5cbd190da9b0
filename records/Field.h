#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

// Record classes are declared from a field table (an X-macro list of kind, name, default). From it each
// class gets the private F-prefixed fields in declaration order, a getter and a setter per field
// without the prefix, and fieldTable(), which the marshalling walks to read and write the wire form.
namespace zelvan::records {

using Text = std::string;
using Int = std::int32_t;
using Bool = bool;
using Double = double;
using Date = double; // whole days since 1899-12-30

template <class R>
using FieldMember = std::variant<Text R::*, Int R::*, Bool R::*, Double R::*>;

template <class R>
struct FieldDesc {
    std::string_view name; // wire name, F prefix included
    FieldMember<R> member;
};

} // namespace zelvan::records

#define ZELVAN_DECLARE_FIELD(Kind, Name, Init)                                              \
public:                                                                                   \
    const ::zelvan::records::Kind& Name() const noexcept { return F##Name; }              \
    void set##Name(::zelvan::records::Kind value) { F##Name = std::move(value); }         \
                                                                                          \
private:                                                                                  \
    ::zelvan::records::Kind F##Name = Init;

#define ZELVAN_FIELD_DESC(Kind, Name, Init) ::zelvan::records::FieldDesc<Self>{"F" #Name, &Self::F##Name},

#define ZELVAN_RECORD(Class, TypeNameText, FIELDS)                                         \
public:                                                                                   \
    static constexpr std::string_view TypeName = TypeNameText;                            \
    static constexpr auto fieldTable()                                                    \
    {                                                                                     \
        using Self = Class;                                                               \
        return std::array{FIELDS(ZELVAN_FIELD_DESC)};                                     \
    }                                                                                     \
    friend bool operator==(const Class&, const Class&) = default;                         \
    FIELDS(ZELVAN_DECLARE_FIELD)                                                          \
public:
