/*
 * Hands out a stream's bytes by pulling frames from the source only when the current chunk is used
 * up, so at most one frame is held at a time. read() fills the caller's buffer across as many
 * frames as it needs and stops for good once STREAM_END arrives.
 */
#include "remote/IncomingStream.h"

#include "records/DecodeError.h"

#include <algorithm>
#include <cstring>

namespace zelvan {

std::size_t IncomingStream::read(char* into, std::size_t size)
{
    std::size_t copied = 0;
    while (copied < size) {
        if (offset_ == chunk_.payload.size()) {
            if (ended_)
                break;
            chunk_ = source_->nextFrame();
            offset_ = 0;
            if (chunk_.kind == FrameKind::StreamEnd) {
                ended_ = true;
                break;
            }
            if (chunk_.kind != FrameKind::StreamData)
                throw DecodeError("stream: unexpected " + std::string(frameKindName(chunk_.kind)) + " frame");
            received_ += static_cast<std::int64_t>(chunk_.payload.size());
            if (received_ > announced_)
                throw DecodeError("stream: more bytes than the announced " + std::to_string(announced_));
            // A frame with an empty payload leaves offset_ equal to its size, so the loop fetches
            // again instead of copying nothing.
            continue;
        }
        const std::size_t n = std::min(size - copied, chunk_.payload.size() - offset_);
        std::memcpy(into + copied, chunk_.payload.data() + offset_, n);
        copied += n;
        offset_ += n;
    }
    return copied;
}

} // namespace zelvan
