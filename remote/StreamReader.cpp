/*
 * Reads a stream result in fixed chunks after checking its announced size. The buffering overload
 * collects the chunks through the sink overload and keeps them only when Complete.
 */
#include "remote/StreamReader.h"

#include <array>

namespace zelvan {

StreamResult readAnnouncedStream(IncomingStream& stream, std::int64_t announced, const StreamReading& how,
                                 const StreamSink& sink)
{
    using Outcome = StreamResult::Outcome;
    // Zero returns Empty before the stream is looked at or `starting` is called.
    if (announced == 0)
        return {Outcome::Empty, {}};
    // The stream's own announcement is what bounds the bytes taken.
    if (announced < 0 || announced > how.maxBytes || stream.announced() != announced)
        return {Outcome::Refused, {}};
    if (how.starting)
        how.starting(announced);
    std::int64_t received = 0;
    std::array<char, StreamChunkBytes> buffer;
    for (;;) {
        if (how.cancelled && how.cancelled->load())
            return {Outcome::Cancelled, {}};
        const std::size_t got = stream.read(buffer.data(), buffer.size());
        if (got > 0) {
            sink(buffer.data(), got);
            received += static_cast<std::int64_t>(got);
            if (how.progress)
                how.progress(received);
        }
        // A read shorter than the buffer ends the transfer, so an exact multiple of 1024 bytes
        // needs one more read that returns 0.
        if (got < buffer.size())
            break;
    }
    // Any count other than the announced one, more or fewer, gives Short.
    if (received != announced)
        return {Outcome::Short, {}};
    return {Outcome::Complete, {}};
}

StreamResult readAnnouncedStream(IncomingStream& stream, std::int64_t announced, const StreamReading& how)
{
    std::string bytes;
    StreamResult result =
        readAnnouncedStream(stream, announced, how, [&bytes](const char* data, std::size_t size) { bytes.append(data, size); });
    if (result.complete())
        result.bytes = std::move(bytes);
    return result;
}

} // namespace zelvan
