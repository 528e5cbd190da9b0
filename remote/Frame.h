#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Framing of the wire protocol: an 8-byte header (magic "ZB", protocol version, frame kind,
// payload length as unsigned 32-bit big-endian) followed by the payload.
namespace zelvan {

enum class FrameKind : std::uint8_t {
    Hello = 1,      // client: protocol version and credentials (JSON)
    Welcome = 2,    // server: handshake accepted, session token (JSON)
    Call = 3,       // client: one remote operation (JSON)
    Result = 4,     // server: out parameters and result (JSON)
    Error = 5,      // server: the call or handshake failed (JSON)
    StreamData = 6, // server: raw bytes of a stream result
    StreamEnd = 7,  // server: the stream result is complete (empty payload)
};

inline constexpr std::uint8_t ProtocolVersion = 1;
inline constexpr std::size_t FrameHeaderSize = 8;
inline constexpr std::uint32_t DefaultMaxPayload = 64u * 1024u * 1024u;
// Extra capacity kept behind every received payload so the JSON parser can read it in place.
inline constexpr std::size_t PayloadPadding = 64;

std::string_view frameKindName(FrameKind kind) noexcept;

struct FrameParse {
    enum class Status { Complete, Incomplete, Bad };
    Status status = Status::Incomplete;
    FrameKind kind{};
    std::string_view payload; // points into the parsed buffer
    std::size_t frameSize = 0; // header plus payload, when complete
    std::string error;         // when bad
};

// Looks at the start of `buffer` without copying. Bad as soon as the bytes seen so far cannot begin a
// valid frame (wrong magic, version or kind, or a payload above maxPayload).
FrameParse parseFrame(std::string_view buffer, std::uint32_t maxPayload = DefaultMaxPayload);

// Appends one frame; throws EncodeError when the payload exceeds maxPayload.
void appendFrame(std::string& out, FrameKind kind, std::string_view payload,
                 std::uint32_t maxPayload = DefaultMaxPayload);
std::string encodeFrame(FrameKind kind, std::string_view payload, std::uint32_t maxPayload = DefaultMaxPayload);

struct Frame {
    FrameKind kind{};
    std::string payload; // capacity includes PayloadPadding
};

// Accumulates bytes from a connection and hands out whole frames.
class FrameReader {
public:
    explicit FrameReader(std::uint32_t maxPayload = DefaultMaxPayload) : maxPayload_(maxPayload) {}
    void feed(std::string_view bytes);
    // The next complete frame, or nothing when more bytes are needed; throws DecodeError on bad bytes.
    std::optional<Frame> next();
    std::size_t buffered() const noexcept { return buffer_.size() - consumed_; }

private:
    std::uint32_t maxPayload_;
    std::string buffer_;
    std::size_t consumed_ = 0;
};

} // namespace zelvan
