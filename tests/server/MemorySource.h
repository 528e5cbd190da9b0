#pragma once
#include "server/net/CallHandler.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace zelvan::testing {

// Stream bytes held in memory that announce a size of the test's choosing, which may differ from the
// bytes delivered: a broken transfer as the client sees it.
class MemorySource : public server::ByteSource {
public:
    MemorySource(std::string bytes, std::int64_t announced) : bytes_(std::move(bytes)), announced_(announced) {}
    std::int64_t size() const override { return announced_; }
    std::size_t read(char* into, std::size_t capacity) override
    {
        const std::size_t n = std::min(capacity, bytes_.size() - offset_);
        std::copy_n(bytes_.data() + offset_, n, into);
        offset_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::int64_t announced_;
    std::size_t offset_ = 0;
};

} // namespace zelvan::testing
