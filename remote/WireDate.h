#pragma once
#include <optional>
#include <string>
#include <string_view>

// Dates travel as text and are kept as day numbers: whole days since 1899-12-30, the time of day as
// the fraction. Date: "YYYY-MM-DD"; date-time: "YYYY-MM-DDTHH:MM:SS.mmm". Years 0001 to 9999.
namespace zelvan {

std::string formatDate(double dayNumber);
std::string formatDateTime(double dayNumber);
std::optional<double> parseDate(std::string_view text) noexcept;
std::optional<double> parseDateTime(std::string_view text) noexcept;

} // namespace zelvan
