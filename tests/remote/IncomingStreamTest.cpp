/*
 * Tests IncomingStream, which hands out the payload bytes of StreamData frames pulled from a
 * FrameSource until a StreamEnd frame, and readAnnouncedStream, which uses an announced size to
 * decide whether a stream is read at all. BufferSource replays a prebuilt byte string as frames.
 * streamFrames builds that string by cutting content into data frames and, optionally, closing it
 * with an end frame. The cases cover delivery across frame boundaries, short transfers, overruns,
 * foreign frames, connection loss, and each outcome of the reader.
 */
#include "records/DecodeError.h"
#include "remote/IncomingStream.h"
#include "remote/StreamReader.h"
#include "tests/remote/ReadInChunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <vector>

namespace zelvan {
namespace {

using testing::readInChunks;

// Frames decoded from a byte buffer, as a connection would hand them over.
class BufferSource : public FrameSource {
public:
    // The whole wire image is fed to the reader up front, so every later frame is decoded from
    // memory.
    explicit BufferSource(const std::string& wire)
    {
        reader_.feed(wire);
    }
    // Frames come back in wire order. Once the reader has no complete frame left, the source
    // throws std::runtime_error, as a dropped connection would.
    Frame nextFrame() override
    {
        if (auto f = reader_.next())
            return std::move(*f);
        throw std::runtime_error("connection closed");
    }

private:
    FrameReader reader_;
};

// Cuts content into StreamData frames of at most chunk bytes. For example, 5000 bytes at chunk
// 1024 give four full frames and one of 904, then an empty StreamEnd when end is true. Empty
// content gives only the end frame. With end false the stream just stops.
std::string streamFrames(const std::string& content, std::size_t chunk, bool end = true)
{
    std::string wire;
    for (std::size_t i = 0; i < content.size(); i += chunk)
        appendFrame(wire, FrameKind::StreamData, std::string_view(content).substr(i, chunk));
    if (end)
        appendFrame(wire, FrameKind::StreamEnd, "");
    return wire;
}

TEST(IncomingStreamTest, DeliversTheBytesAcrossFrameBoundaries)
{
    std::string content(5000, '\0');
    // The byte values vary with the position (i * 7, truncated to char, zero included), so a
    // dropped or reordered byte changes the result.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    // The chunk sizes fall below, between and above the 1024-byte read size, so frame edges land
    // inside reads and on their borders. At 65536 all 5000 bytes sit in one frame.
    for (std::size_t chunk : {1u, 700u, 1024u, 4096u, 65536u}) {
        BufferSource source(streamFrames(content, chunk));
        IncomingStream stream(source, static_cast<std::int64_t>(content.size()));
        EXPECT_EQ(readInChunks(stream), content) << chunk;
        EXPECT_EQ(stream.received(), stream.announced());
        EXPECT_TRUE(stream.finished());
    }
}

// Two full 1024-byte reads consume the data, and the StreamEnd frame must then yield a zero-byte
// read so that readInChunks stops without blocking or throwing.
TEST(IncomingStreamTest, ExactMultipleOfTheChunkEndsWithAnEmptyRead)
{
    const std::string content(2048, 'x');
    BufferSource source(streamFrames(content, 1024));
    IncomingStream stream(source, 2048);
    EXPECT_EQ(readInChunks(stream).size(), 2048u);
}

// The end frame arrives after 3000 of the 4000 announced bytes, and reading stops normally with
// received below announced.
TEST(IncomingStreamTest, ShortTransferYieldsFewerBytesThanAnnounced)
{
    BufferSource source(streamFrames(std::string(3000, 'x'), 1000));
    IncomingStream stream(source, 4000);
    EXPECT_EQ(readInChunks(stream).size(), 3000u);
    EXPECT_LT(stream.received(), stream.announced());
}

TEST(IncomingStreamTest, EmptyStream)
{
    BufferSource source(streamFrames("", 1));
    IncomingStream stream(source, 0);
    char buf[16];
    EXPECT_EQ(stream.read(buf, sizeof buf), 0u);
}

// Ten data bytes against an announcement of five must raise DecodeError, and so must a Result
// frame where stream data is expected.
TEST(IncomingStreamTest, OverrunAndForeignFramesRaise)
{
    BufferSource over(streamFrames(std::string(10, 'x'), 10));
    IncomingStream tooMuch(over, 5);
    char buf[16];
    EXPECT_THROW(tooMuch.read(buf, sizeof buf), DecodeError);

    BufferSource foreign(encodeFrame(FrameKind::Result, "{}"));
    IncomingStream wrong(foreign, 5);
    EXPECT_THROW(wrong.read(buf, sizeof buf), DecodeError);
}

// No end frame is sent. The first read spans both data frames to return 1024 bytes. Reading on
// must let the source's exception escape instead of ending with a short read of the remaining 976
// bytes.
TEST(IncomingStreamTest, ConnectionLossMidStreamRaises)
{
    BufferSource cut(streamFrames(std::string(2000, 'x'), 1000, false));
    IncomingStream stream(cut, 5000);
    char buf[1024];
    EXPECT_EQ(stream.read(buf, sizeof buf), 1024u);
    EXPECT_THROW(readInChunks(stream), std::runtime_error);
}

// How the screens' reader takes a stream: the announcement decides whether it is read at all, and
// only exactly the announced bytes count.
struct ReadCase {
    const char* name;
    std::size_t sent;         // bytes in the STREAM_DATA frames
    std::int64_t announced;   // the operation's out parameter
    std::int64_t inStream;    // what the stream itself announces
    // Upper limit handed to the reader; an announcement of exactly this size is still read (see
    // AtTheMaximum).
    std::int64_t maxBytes;
    // Initial value of the cancellation flag, so a cancelled case is cancelled before the first
    // byte.
    bool cancel;
    StreamResult::Outcome outcome;
};

class StreamReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StreamReaderTest, AcceptsOnlyTheAnnouncedBytes)
{
    const ReadCase& c = GetParam();
    std::string content(c.sent, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 13);
    // 700-byte frames, so each 1024-byte chunk straddles a frame edge.
    BufferSource source(streamFrames(content, 700));
    IncomingStream stream(source, c.inStream);
    std::atomic<bool> cancelled{c.cancel};
    // -1 means the start callback was never called.
    std::int64_t started = -1;
    std::vector<std::int64_t> progress;
    // The options are the byte limit, a start callback given the announced size, a progress
    // callback given the running byte count, and the cancellation flag.
    const StreamResult read = readAnnouncedStream(
        stream, c.announced,
        {c.maxBytes, [&](std::int64_t n) { started = n; }, [&](std::int64_t n) { progress.push_back(n); }, &cancelled});
    EXPECT_EQ(read.outcome, c.outcome);
    if (c.outcome == StreamResult::Outcome::Complete) {
        EXPECT_EQ(read.bytes, content);
        EXPECT_EQ(started, c.announced);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), c.announced);
        // The first report comes after the first 1024-byte chunk, or after the whole stream if it
        // is smaller.
        EXPECT_EQ(progress.front(), std::min<std::int64_t>(c.announced, 1024)) << "progress after every chunk";
    } else {
        EXPECT_TRUE(read.bytes.empty()) << "nothing of a refused or failed transfer is handed on";
    }
}

using O = StreamResult::Outcome;
// The limit is inclusive (3000 completes, 3001 is refused). A zero announcement gives Empty rather
// than Complete. A negative announcement, or one that differs from the stream's own, is refused
// before any read. A stream that stops before the announced size gives Short.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamReaderTest,
    ::testing::Values(ReadCase{"Whole", 5000, 5000, 5000, 10000, false, O::Complete},
                      ReadCase{"ExactMultipleOfTheChunk", 2048, 2048, 2048, 10000, false, O::Complete},
                      ReadCase{"AtTheMaximum", 3000, 3000, 3000, 3000, false, O::Complete},
                      ReadCase{"NothingAnnounced", 0, 0, 0, 10000, false, O::Empty},
                      ReadCase{"AboveTheMaximum", 3001, 3001, 3001, 3000, false, O::Refused},
                      ReadCase{"Negative", 10, -1, 10, 10000, false, O::Refused},
                      ReadCase{"NotTheStreamsOwnAnnouncement", 5000, 4000, 5000, 10000, false, O::Refused},
                      ReadCase{"EndsEarly", 3000, 5000, 5000, 10000, false, O::Short},
                      ReadCase{"Cancelled", 5000, 5000, 5000, 10000, true, O::Cancelled}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace zelvan
