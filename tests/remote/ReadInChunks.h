#pragma once
#include "remote/IncomingStream.h"

#include <string>

namespace zelvan::testing {

// Reads a stream answer the way the screens do: 1024-byte chunks until a short read.
inline std::string readInChunks(IncomingStream& stream)
{
    std::string out;
    char buf[1024];
    for (;;) {
        const std::size_t n = stream.read(buf, sizeof buf);
        out.append(buf, n);
        if (n < sizeof buf)
            return out;
    }
}

} // namespace zelvan::testing
