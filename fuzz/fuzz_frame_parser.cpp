// Framing: parseFrame on the byte stream, and a FrameReader fed the same stream in pieces, under the
// default payload limit and a small one. Input: PieceBytes bytes of piece sizes, then the stream.
#include "records/DecodeError.h"
#include "remote/Frame.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace zelvan;

namespace {

constexpr std::size_t PieceBytes = 4;
constexpr std::uint32_t SmallLimit = 64;

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

FrameParse checkedParse(std::string_view buffer, std::uint32_t maxPayload)
{
    FrameParse p = parseFrame(buffer, maxPayload);
    switch (p.status) {
    case FrameParse::Status::Complete:
        check(p.frameSize == FrameHeaderSize + p.payload.size() && p.frameSize <= buffer.size());
        check(p.payload.data() == buffer.data() + FrameHeaderSize && p.payload.size() <= maxPayload);
        check(encodeFrame(p.kind, p.payload, maxPayload) == buffer.substr(0, p.frameSize));
        // One byte short of the frame must ask for more rather than fail or complete.
        check(parseFrame(buffer.substr(0, p.frameSize - 1), maxPayload).status == FrameParse::Status::Incomplete);
        break;
    case FrameParse::Status::Bad: check(!p.error.empty()); break;
    case FrameParse::Status::Incomplete: break;
    }
    return p;
}

struct Expected {
    std::vector<Frame> frames;
    bool bad = false;
    std::size_t rest = 0; // bytes left after the last frame when not bad
};

// What a reader must hand out: the frames found by parsing the stream front to back.
Expected walk(std::string_view stream, std::uint32_t maxPayload)
{
    Expected e;
    for (;;) {
        const FrameParse p = checkedParse(stream, maxPayload);
        if (p.status != FrameParse::Status::Complete) {
            e.bad = p.status == FrameParse::Status::Bad;
            e.rest = stream.size();
            return e;
        }
        e.frames.push_back({p.kind, std::string(p.payload)});
        stream.remove_prefix(p.frameSize);
    }
}

void checkReader(std::string_view stream, std::string_view pieces, std::uint32_t maxPayload)
{
    const Expected expected = walk(stream, maxPayload);
    FrameReader reader(maxPayload);
    std::size_t handedOut = 0;
    bool failed = false;
    for (std::size_t i = 0; !stream.empty() && !failed; ++i) {
        const std::size_t piece = static_cast<std::uint8_t>(pieces[i % pieces.size()]) + 1u;
        reader.feed(stream.substr(0, piece));
        stream.remove_prefix(std::min(piece, stream.size()));
        try {
            while (auto frame = reader.next()) {
                check(handedOut < expected.frames.size());
                const Frame& want = expected.frames[handedOut++];
                check(frame->kind == want.kind && frame->payload == want.payload);
                // Decoders parse payloads in place, which needs this much room behind the text.
                check(frame->payload.capacity() >= frame->payload.size() + PayloadPadding);
            }
        } catch (const DecodeError&) {
            failed = true;
        }
    }
    check(handedOut == expected.frames.size());
    check(failed == expected.bad);
    check(failed || reader.buffered() == expected.rest);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view pieces = input.substr(0, std::min(size, PieceBytes));
    const std::string_view stream = input.substr(pieces.size());
    for (const std::uint32_t limit : {DefaultMaxPayload, SmallLimit})
        checkReader(stream, pieces, limit);
    return 0;
}
