#include "remote/StreamReader.h"

#include <array>

namespace zelvan {

StreamResult readAnnouncedStream(IncomingStream& stream, std::int64_t announced, const StreamReading& how)
{
    using Outcome = StreamResult::Outcome;
    if (announced == 0)
        return {Outcome::Empty, {}};
    // The stream's own announcement is what bounds the bytes taken into memory.
    if (announced < 0 || announced > how.maxBytes || stream.announced() != announced)
        return {Outcome::Refused, {}};
    if (how.starting)
        how.starting(announced);
    std::string bytes;
    std::array<char, StreamChunkBytes> buffer;
    for (;;) {
        if (how.cancelled && how.cancelled->load())
            return {Outcome::Cancelled, {}};
        const std::size_t got = stream.read(buffer.data(), buffer.size());
        bytes.append(buffer.data(), got);
        if (got > 0 && how.progress)
            how.progress(static_cast<std::int64_t>(bytes.size()));
        if (got < buffer.size())
            break;
    }
    if (static_cast<std::int64_t>(bytes.size()) != announced)
        return {Outcome::Short, {}};
    return {Outcome::Complete, std::move(bytes)};
}

} // namespace zelvan
