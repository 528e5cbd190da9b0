#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::server::admin {

// A command used the wrong way: exit code 2 and the command's usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words after a command's name: positional words, "--name value" options and "--flag"s.
class CommandLine {
public:
    CommandLine(const std::vector<std::string>& words, const std::vector<std::string_view>& valueOptions,
                const std::vector<std::string_view>& flags);

    const std::vector<std::string>& positional() const noexcept { return positional_; }
    std::optional<std::string> option(std::string_view name) const;
    std::string required(std::string_view name) const; // UsageError when absent
    bool flag(std::string_view name) const;

private:
    std::vector<std::string> positional_;
    std::vector<std::pair<std::string, std::string>> options_;
    std::vector<std::string> flags_;
};

// Numbers given on the command line; UsageError naming `what` otherwise.
std::int64_t wholeNumber(const std::string& text, std::string_view what, std::int64_t least, std::int64_t most);
// A percentage such as "12.5" in hundredths of a percent (1250), rounded to two decimals.
std::int64_t percentHundredths(const std::string& text, std::string_view what);

} // namespace zelvan::server::admin
