/*
 * Checks the binary frame layer. A frame is an eight-byte header (magic "ZB", version 1, a kind
 * byte and a big-endian 32-bit payload length) followed by the payload. parseFrame sorts a buffer
 * into Incomplete, Complete or Bad against a payload limit. encodeFrame builds frames and refuses
 * payloads over its limit. FrameReader collects bytes fed in pieces and hands out whole frames
 * through next().
 */
#include "records/DecodeError.h"
#include "remote/Frame.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

using Status = FrameParse::Status;
using namespace std::string_literals;

struct FrameCase {
    const char* name;
    std::string bytes;
    Status status;
    // For Complete cases, frameSize is expected to be the header size plus this payload's length.
    std::string detail; // payload when complete, part of the error when bad
};

class FrameParser : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameParser, Classifies)
{
    const FrameCase& c = GetParam();
    // The limit of 16 puts AtLimit (length 0x10 = 16, accepted) and OverLimit (0x11 = 17,
    // rejected) on either side of it.
    const FrameParse p = parseFrame(c.bytes, 16);
    ASSERT_EQ(p.status, c.status) << p.error;
    if (c.status == Status::Complete) {
        EXPECT_EQ(p.payload, c.detail);
        EXPECT_EQ(p.frameSize, FrameHeaderSize + c.detail.size());
    } else if (c.status == Status::Bad) {
        EXPECT_NE(p.error.find(c.detail), std::string::npos) << p.error;
    }
}

// Bad input is caught as early as the bytes allow: a wrong magic after one or two bytes, the
// version after three, the kind after four, and an oversized length once the header is whole,
// before any payload arrives. Kinds 0 and 8 are unknown. A stream-end frame must carry no payload.
// The huge length is reported as an unsigned number.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameParser,
    ::testing::Values(
        FrameCase{"Empty", "", Status::Incomplete, ""},
        FrameCase{"MagicOnly", "ZB", Status::Incomplete, ""},
        FrameCase{"HeaderShort", "ZB\x01\x03\x00\x00"s, Status::Incomplete, ""},
        FrameCase{"PayloadShort", "ZB\x01\x03\x00\x00\x00\x05{}"s, Status::Incomplete, ""},
        FrameCase{"Complete", "ZB\x01\x03\x00\x00\x00\x02{}"s, Status::Complete, "{}"},
        FrameCase{"CompleteWithNextFrameBehind", "ZB\x01\x03\x00\x00\x00\x02{}ZB\x01"s, Status::Complete, "{}"},
        FrameCase{"EmptyStreamEnd", "ZB\x01\x07\x00\x00\x00\x00"s, Status::Complete, ""},
        FrameCase{"AtLimit", "ZB\x01\x06\x00\x00\x00\x10"s + std::string(16, 'x'), Status::Complete, std::string(16, 'x')},
        FrameCase{"WrongFirstByte", "X", Status::Bad, "magic"},
        FrameCase{"WrongSecondByte", "ZX", Status::Bad, "magic"},
        FrameCase{"HttpRequest", "GET / HTTP/1.1\r\n", Status::Bad, "magic"},
        FrameCase{"FutureVersion", "ZB\x02"s, Status::Bad, "unsupported protocol version 2"},
        FrameCase{"KindZero", "ZB\x01\x00"s, Status::Bad, "unknown frame kind 0"},
        FrameCase{"KindUnknown", "ZB\x01\x08"s, Status::Bad, "unknown frame kind 8"},
        FrameCase{"OverLimit", "ZB\x01\x03\x00\x00\x00\x11"s, Status::Bad, "exceeds the limit of 16"},
        FrameCase{"HugeLength", "ZB\x01\x03\xff\xff\xff\xff"s, Status::Bad, "4294967295 bytes"},
        FrameCase{"StreamEndWithPayload", "ZB\x01\x07\x00\x00\x00\x01x"s, Status::Bad, "STREAM_END"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(FrameWriter, HeaderIsMagicVersionKindAndBigEndianLength)
{
    // 0x010203 is 66051 bytes, so the length bytes 00 01 02 03 show big-endian order. The kind
    // byte 04 is Result.
    const std::string payload(0x010203, 'p');
    const std::string frame = encodeFrame(FrameKind::Result, payload);
    EXPECT_EQ(frame.substr(0, 8), "ZB\x01\x04\x00\x01\x02\x03"s);
    const FrameParse p = parseFrame(frame);
    ASSERT_EQ(p.status, Status::Complete);
    EXPECT_EQ(p.kind, FrameKind::Result);
    EXPECT_EQ(p.payload.size(), payload.size());
    // The third argument sets a limit of 4, so the 5-byte payload throws EncodeError.
    EXPECT_THROW(encodeFrame(FrameKind::Call, "12345", 4), EncodeError);
}

TEST(FrameReaderTest, ReassemblesFramesFedByteByByte)
{
    std::string wire = encodeFrame(FrameKind::Call, "{\"a\":1}") + encodeFrame(FrameKind::StreamData, "bytes")
                     + encodeFrame(FrameKind::StreamEnd, "");
    FrameReader reader;
    std::vector<Frame> frames;
    // Feeding one byte at a time splits every header and payload. next() is drained after each
    // feed because one byte can complete a frame.
    for (char c : wire) {
        reader.feed(std::string_view(&c, 1));
        while (auto f = reader.next())
            frames.push_back(std::move(*f));
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].kind, FrameKind::Call);
    EXPECT_EQ(frames[0].payload, "{\"a\":1}");
    // The payload string keeps at least PayloadPadding spare bytes of capacity beyond its size.
    EXPECT_GE(frames[0].payload.capacity(), frames[0].payload.size() + PayloadPadding);
    EXPECT_EQ(frames[1].payload, "bytes");
    EXPECT_EQ(frames[2].kind, FrameKind::StreamEnd);
    // Nothing is left buffered once the last frame has been taken out.
    EXPECT_EQ(reader.buffered(), 0u);
}

TEST(FrameReaderTest, BadBytesRaise)
{
    FrameReader reader(8);
    // The header declares 256 bytes against the reader's limit of 8, so next() throws without
    // waiting for the payload.
    reader.feed("ZB\x01\x03\x00\x00\x01\x00"s);
    EXPECT_THROW(reader.next(), DecodeError);
}

} // namespace
} // namespace zelvan
