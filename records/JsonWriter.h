#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan {

// Minimal streaming JSON writer: commas and escaping are handled here; values are written in call order.
// Text must be valid UTF-8 and numbers finite, otherwise EncodeError.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    void string(std::string_view text);
    void integer(std::int64_t value);
    void unsignedInteger(std::uint64_t value);
    void number(double value);
    void boolean(bool value);
    void null();
    // Inserts text that is already one complete JSON value.
    void raw(std::string_view json);

    const std::string& text() const noexcept { return out_; }
    std::string take() noexcept { return std::move(out_); }
    void reserve(std::size_t bytes) { out_.reserve(bytes); }

private:
    void beforeValue();

    std::string out_;
    std::vector<std::uint32_t> counts_; // values written so far at each open level
    bool afterKey_ = false;
};

} // namespace zelvan
