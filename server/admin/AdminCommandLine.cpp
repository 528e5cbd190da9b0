/*
 * Splits a command's words into positional words, value options and flags, checking them against
 * lists of allowed names, and converts option texts to numbers. Every misuse throws UsageError.
 * Options and flags are kept in the order given and looked up by linear search.
 */
#include "server/admin/AdminCommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zelvan::server::admin {

CommandLine::CommandLine(const std::vector<std::string>& words, const std::vector<std::string_view>& valueOptions,
                         const std::vector<std::string_view>& flags)
{
    auto known = [](const std::vector<std::string_view>& list, const std::string& word) {
        return std::find(list.begin(), list.end(), word) != list.end();
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Only words starting with "--" count as options, so "-x" is positional.
        if (word.rfind("--", 0) != 0) {
            positional_.push_back(word);
            continue;
        }
        // The lookups see only the words parsed so far, which is how a second --name or --flag is
        // caught.
        if (option(word) || flag(word))
            throw UsageError(word + " is given twice");
        if (known(valueOptions, word)) {
            if (i + 1 == words.size())
                throw UsageError(word + " needs a value");
            // The next word is taken as the value even when it starts with "--".
            options_.emplace_back(word, words[++i]);
        } else if (known(flags, word)) {
            flags_.push_back(word);
        } else {
            throw UsageError("unknown option " + word);
        }
    }
}

std::optional<std::string> CommandLine::option(std::string_view name) const
{
    for (const auto& [key, value] : options_)
        if (key == name)
            return value;
    return std::nullopt;
}

std::string CommandLine::required(std::string_view name) const
{
    if (auto value = option(name))
        return *value;
    throw UsageError(std::string(name) + " is required");
}

bool CommandLine::flag(std::string_view name) const
{
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

std::int64_t wholeNumber(const std::string& text, std::string_view what, std::int64_t least, std::int64_t most)
{
    std::int64_t n = 0;
    // from_chars must consume the whole text, so "12a", " 12" and "+12" are rejected, as is any
    // value outside least..most.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < least || n > most)
        throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(least) + " to "
                         + std::to_string(most));
    return n;
}

std::int64_t percentHundredths(const std::string& text, std::string_view what)
{
    double x = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(x) || x < 0 || x > 100)
        throw UsageError(std::string(what) + " must be a percentage from 0 to 100");
    // "0.125" gives 12.5, which llround rounds away from zero to 13. "inf" and "nan" parse but are
    // caught by isfinite.
    return std::llround(x * 100);
}

} // namespace zelvan::server::admin
