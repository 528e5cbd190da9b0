#pragma once
#include <span>
#include <string_view>

// The word lists of the demo data. Firm, brand and person names are invented; vehicle makes and
// models only say what a part fits.
namespace zelvan::server::demo {

enum class Department { Car, LightCommercial, Heavy, Agricultural };
inline constexpr int AllDepartments = 0b1111;
constexpr int bit(Department d)
{
    return 1 << static_cast<int>(d);
}
std::string_view departmentName(Department d);

struct Brand {
    std::string_view name;
    std::string_view prefix; // of the manufacturer's numbers
};
std::span<const Brand> brands();

// Where a part sits; the words before and after the part's name ("ÖN" FREN BALATASI, ROTİL "SOL").
struct Position {
    std::string_view before;
    std::string_view after;
    std::string_view english;
};

// Simple drawings of the item pictures.
enum class Shape { Disc, Pad, Filter, Spring, Joint, Bearing, Belt, Hose, Lamp, Box, Plug, Gear, Can };
inline constexpr int ShapeCount = 13;

struct PartKind {
    std::string_view name;
    std::string_view english;
    std::string_view group;    // ANAGRUP
    std::string_view subgroup; // ALTGRUP
    std::string_view productCode;
    std::span<const Position> positions; // empty: none
    bool namesEngine;                    // the description always names the engine
    std::string_view unit;
    int minPrice, maxPrice; // lira, for a passenger car
    Shape shape;
    std::span<const std::size_t> brands;
    int weight;
    int departments; // bits of Department
    std::span<const std::string_view> variants; // for parts that fit no vehicle (oils, fluids)
};
std::span<const PartKind> partKinds();

struct Vehicle {
    std::string_view make; // OZELKOD
    std::string_view model;
    std::span<const std::string_view> engines;
    std::string_view years;
    Department department;
};
std::span<const Vehicle> vehicles();

// Patterns of OEM numbers ('#' digit, 'A' letter): each vehicle maker numbers its parts its own way.
std::span<const std::string_view> oemPatterns();

struct Province {
    std::string_view name;
    std::string_view areaCode;
    std::span<const std::string_view> districts;
    int weight; // share of the dealers
};
std::span<const Province> provinces();

std::span<const std::string_view> firstNames();
std::span<const std::string_view> surnames();
std::span<const std::string_view> firmWords();   // invented words that start a firm name
std::span<const std::string_view> firmKinds();   // "Oto Yedek Parça", "Otomotiv", ...
std::span<const std::string_view> legalForms();  // "Ltd. Şti.", "San. ve Tic. A.Ş.", ...

} // namespace zelvan::server::demo
