#pragma once
#include <stdexcept>
#include <string>

namespace zelvan {

// Raised for any input from a peer that does not have the expected form; the text says what is wrong.
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const std::string& what) : std::runtime_error(what) {}
};

// Raised when a value cannot be put into the wire form (a non-finite number, text that is not UTF-8).
class EncodeError : public std::runtime_error {
public:
    explicit EncodeError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace zelvan
