#pragma once
#include "remote/Frame.h"

#include <cstddef>
#include <cstdint>

namespace zelvan {

// Where the frames after an answer come from (a socket, or a buffer in tests).
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The next frame; throws when the connection fails.
    virtual Frame nextFrame() = 0;
};

// The bytes of a stream result, read from STREAM_DATA frames as the caller asks for them, until
// STREAM_END. A transfer that ends early simply yields fewer bytes than announced; more bytes than
// announced or any other frame in between is a DecodeError.
class IncomingStream {
public:
    IncomingStream(FrameSource& source, std::int64_t announced) : source_(&source), announced_(announced) {}

    // Copies up to `size` bytes; 0 means the stream has ended.
    std::size_t read(char* into, std::size_t size);
    std::int64_t announced() const noexcept { return announced_; }
    std::int64_t received() const noexcept { return received_; }
    bool finished() const noexcept { return ended_ && offset_ == chunk_.payload.size(); }

private:
    FrameSource* source_;
    std::int64_t announced_;
    std::int64_t received_ = 0;
    Frame chunk_;
    std::size_t offset_ = 0;
    bool ended_ = false;
};

} // namespace zelvan
