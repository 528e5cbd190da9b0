#pragma once
#include "records/Marshal.h"
#include "server/net/CallHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace zelvan::server {

// Bytes held in memory, sent as a stream result.
class MemoryBytes : public ByteSource {
public:
    explicit MemoryBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    std::size_t read(char* into, std::size_t capacity) override;

private:
    std::string bytes_;
    std::size_t offset_ = 0;
};

inline Reply valueReply(WireValue result, std::vector<WireValue> out = {})
{
    Reply r;
    r.answer.result = std::move(result);
    r.answer.out = std::move(out);
    return r;
}

inline Reply rowsReply(LocalTable table)
{
    return valueReply(RowSet{std::make_shared<LocalTable>(std::move(table))});
}

template <class T>
Reply recordReply(const T* record)
{
    return valueReply(JsonObject{record ? std::optional<std::string>(toJson(*record)) : std::nullopt});
}

// A stream result whose size also goes out as the first out parameter; `moreOut` follow it.
Reply streamReply(std::string bytes, std::vector<WireValue> moreOut = {});

} // namespace zelvan::server
