/*
 * Holds reply bytes in memory and builds stream replies that send the size both as the first out
 * parameter and in the stream result.
 */
#include "server/dispatch/Replies.h"

#include <algorithm>
#include <cstring>

namespace zelvan::server {

std::size_t MemoryBytes::read(char* into, std::size_t capacity)
{
    // Hands out at most `capacity` of the remaining bytes: 10 bytes read with capacity 4 give 4,
    // 4, 2, then 0 at the end.
    const std::size_t n = std::min(capacity, bytes_.size() - offset_);
    std::memcpy(into, bytes_.data() + offset_, n);
    offset_ += n;
    return n;
}

Reply streamReply(std::string bytes, std::vector<WireValue> moreOut)
{
    const auto size = static_cast<std::int64_t>(bytes.size());
    Reply r;
    r.answer.out.push_back(size);
    for (auto& v : moreOut)
        r.answer.out.push_back(std::move(v));
    r.answer.result = StreamInfo{size};
    r.stream = std::make_unique<MemoryBytes>(std::move(bytes));
    return r;
}

} // namespace zelvan::server
