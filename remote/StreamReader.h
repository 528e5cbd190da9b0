#pragma once
#include "remote/IncomingStream.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace zelvan {

// How the client reads a stream result: in 1024-byte chunks until a shorter read, never taking more
// than `maxBytes`, and accepting the bytes only when exactly the announced number arrived.
struct StreamReading {
    std::int64_t maxBytes = 0;
    // Once, before the first chunk, when the announcement is acceptable.
    std::function<void(std::int64_t announced)> starting;
    // After every chunk, with the bytes received so far.
    std::function<void(std::int64_t received)> progress;
    // Looked at before every chunk; once set, reading stops.
    const std::atomic<bool>* cancelled = nullptr;
};

struct StreamResult {
    enum class Outcome {
        Complete,  // `bytes` holds exactly the announced bytes
        Empty,     // nothing was announced
        Refused,   // the announcement is negative, above the maximum or not the stream's own
        Short,     // the transfer ended with another number of bytes than announced
        Cancelled, // stopped on request
    };
    Outcome outcome = Outcome::Empty;
    std::string bytes; // set only when Complete

    bool complete() const noexcept { return outcome == Outcome::Complete; }
};

inline constexpr std::size_t StreamChunkBytes = 1024;

// Reads `stream`, whose size the operation announced as `announced` (its out parameter).
StreamResult readAnnouncedStream(IncomingStream& stream, std::int64_t announced, const StreamReading& how);

// Where the chunks go as they arrive; it may throw to stop the reading.
using StreamSink = std::function<void(const char* data, std::size_t size)>;

// As above, but the chunks go to `sink` and nothing is held in memory, for documents too large to hold:
// the result's `bytes` stay empty, and Complete means the sink got exactly the announced bytes.
StreamResult readAnnouncedStream(IncomingStream& stream, std::int64_t announced, const StreamReading& how,
                                 const StreamSink& sink);

} // namespace zelvan
