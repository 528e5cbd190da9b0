/*
 * Encodes and decodes the wire frames described in Frame.h. parseFrame inspects a buffer without
 * copying and reports a complete frame, a need for more bytes, or bytes that can never start a
 * valid frame. appendFrame and encodeFrame place the 8-byte header in front of a payload.
 * FrameReader holds received bytes in one string with a consumed offset: feed appends to it, and
 * next parses from the offset and copies each complete payload out. Callers alternate feed and
 * next until a frame appears.
 */
#include "remote/Frame.h"

#include "records/DecodeError.h"

namespace zelvan {

namespace {

constexpr char Magic0 = 'Z';
constexpr char Magic1 = 'B';

// Kinds are the contiguous values 1 to 7, so the range test covers all of them.
bool knownKind(std::uint8_t k) noexcept
{
    return k >= static_cast<std::uint8_t>(FrameKind::Hello) && k <= static_cast<std::uint8_t>(FrameKind::StreamEnd);
}

FrameParse bad(std::string error)
{
    FrameParse p;
    p.status = FrameParse::Status::Bad;
    p.error = std::move(error);
    return p;
}

} // namespace

std::string_view frameKindName(FrameKind kind) noexcept
{
    switch (kind) {
    case FrameKind::Hello: return "HELLO";
    case FrameKind::Welcome: return "WELCOME";
    case FrameKind::Call: return "CALL";
    case FrameKind::Result: return "RESULT";
    case FrameKind::Error: return "ERROR";
    case FrameKind::StreamData: return "STREAM_DATA";
    case FrameKind::StreamEnd: return "STREAM_END";
    }
    return "UNKNOWN";
}

FrameParse parseFrame(std::string_view buffer, std::uint32_t maxPayload)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(buffer[i]); };
    // Each header byte is checked as soon as it arrives, so a wrong magic, version or kind is Bad
    // after one to four bytes. For example, a buffer starting "ZC" is Bad at its second byte.
    if (buffer.size() >= 1 && buffer[0] != Magic0)
        return bad("frame does not start with the protocol magic");
    if (buffer.size() >= 2 && buffer[1] != Magic1)
        return bad("frame does not start with the protocol magic");
    if (buffer.size() >= 3 && byte(2) != ProtocolVersion)
        return bad("unsupported protocol version " + std::to_string(byte(2)));
    if (buffer.size() >= 4 && !knownKind(byte(3)))
        return bad("unknown frame kind " + std::to_string(byte(3)));
    // A default FrameParse has Incomplete status.
    if (buffer.size() < FrameHeaderSize)
        return {};
    // Big-endian length: bytes 00 00 01 00 give 256.
    const std::uint32_t length = (std::uint32_t{byte(4)} << 24) | (std::uint32_t{byte(5)} << 16)
                               | (std::uint32_t{byte(6)} << 8) | std::uint32_t{byte(7)};
    // The limit is enforced from the header alone, before any of an oversized payload has to be
    // buffered.
    if (length > maxPayload)
        return bad("frame payload of " + std::to_string(length) + " bytes exceeds the limit of "
                   + std::to_string(maxPayload));
    const auto kind = static_cast<FrameKind>(byte(3));
    if (kind == FrameKind::StreamEnd && length != 0)
        return bad("STREAM_END frame with a payload");
    // Subtracting is sound because the buffer holds at least the header here. A frame is complete
    // only when all its length bytes are present.
    if (buffer.size() - FrameHeaderSize < length)
        return {};
    FrameParse p;
    p.status = FrameParse::Status::Complete;
    p.kind = kind;
    p.payload = buffer.substr(FrameHeaderSize, length);
    p.frameSize = FrameHeaderSize + length;
    return p;
}

// The size check against a 32-bit limit also guarantees that the cast to uint32_t below loses
// nothing.
void appendFrame(std::string& out, FrameKind kind, std::string_view payload, std::uint32_t maxPayload)
{
    if (payload.size() > maxPayload)
        throw EncodeError("frame payload of " + std::to_string(payload.size()) + " bytes exceeds the limit of "
                          + std::to_string(maxPayload));
    const auto length = static_cast<std::uint32_t>(payload.size());
    // Each cast to char keeps the low 8 bits, writing the length most significant byte first.
    const char header[FrameHeaderSize] = {
        Magic0, Magic1, static_cast<char>(ProtocolVersion), static_cast<char>(kind),
        static_cast<char>(length >> 24), static_cast<char>(length >> 16),
        static_cast<char>(length >> 8), static_cast<char>(length)};
    out.append(header, FrameHeaderSize);
    out.append(payload);
}

std::string encodeFrame(FrameKind kind, std::string_view payload, std::uint32_t maxPayload)
{
    std::string out;
    out.reserve(FrameHeaderSize + payload.size());
    appendFrame(out, kind, payload, maxPayload);
    return out;
}

// Compaction happens only when handed-out bytes make up at least half of the buffer. For example,
// with 100 buffered and 60 consumed the prefix is erased; with 30 consumed it is kept, which
// limits how often bytes are moved.
void FrameReader::feed(std::string_view bytes)
{
    // Drop what was handed out before growing the buffer.
    if (consumed_ > 0 && consumed_ * 2 >= buffer_.size()) {
        buffer_.erase(0, consumed_);
        consumed_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<Frame> FrameReader::next()
{
    // Parses only what has not been handed out yet. On Bad, consumed_ stays put, so calling again
    // raises the same DecodeError.
    const FrameParse p = parseFrame(std::string_view(buffer_).substr(consumed_), maxPayload_);
    switch (p.status) {
    case FrameParse::Status::Incomplete: return std::nullopt;
    case FrameParse::Status::Bad: throw DecodeError(p.error);
    case FrameParse::Status::Complete: break;
    }
    Frame frame;
    frame.kind = p.kind;
    // Reserving the extra PayloadPadding before the copy gives the payload the spare capacity the
    // JSON reader needs.
    frame.payload.reserve(p.payload.size() + PayloadPadding);
    frame.payload.assign(p.payload);
    // Advancing by header plus payload leaves any following frame's bytes for the next call.
    consumed_ += p.frameSize;
    return frame;
}

} // namespace zelvan
