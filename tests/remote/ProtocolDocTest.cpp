/*
 * Checks each frame example in docs/protocol.md against the codec. Every example must parse as one
 * complete frame whose header length matches its size, and its payload, decoded and encoded again
 * by its kind, must come out identical. The document must include an example of each of the seven
 * frame kinds.
 */
#include "remote/Messages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace zelvan {
namespace {

struct Example {
    // Document line of the example's header, used to point at a failing example.
    int line;
    std::string bytes;
};

// The ```frame blocks of the protocol document: a header line of hexadecimal bytes, then the payload
// as text, or as "hex:" and hexadecimal bytes.
std::vector<Example> documentExamples()
{
    std::ifstream in(std::string(ZELVAN_SOURCE_DIR) + "/docs/protocol.md");
    std::vector<Example> examples;
    std::string line;
    int number = 0;
    // Each whitespace-separated token is read as one base-16 byte.
    auto hexBytes = [](const std::string& text) {
        std::istringstream s(text);
        std::string out, byte;
        while (s >> byte)
            out += static_cast<char>(std::stoi(byte, nullptr, 16));
        return out;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line != "```frame")
            continue;
        // number + 1 is the line after the fence, where the header bytes are.
        Example e{number + 1, {}};
        std::getline(in, line);
        ++number;
        e.bytes = hexBytes(line);
        while (std::getline(in, line) && line != "```") {
            ++number;
            // rfind at position 0 is a prefix test. Other lines are appended verbatim, with no
            // newline between them.
            e.bytes += line.rfind("hex:", 0) == 0 ? hexBytes(line.substr(4)) : line;
        }
        ++number;
        examples.push_back(std::move(e));
    }
    return examples;
}

// Decodes a payload by its frame kind and encodes it again.
std::string reencode(FrameKind kind, const std::string& payload)
{
    switch (kind) {
    case FrameKind::Hello: return encodeHello(decodeHello(payload));
    case FrameKind::Welcome: return encodeWelcome(decodeWelcome(payload));
    case FrameKind::Call: return encodeCall(decodeCall(payload));
    case FrameKind::Result: return encodeAnswer(decodeAnswer(payload));
    case FrameKind::Error: return encodeError(decodeError(payload));
    case FrameKind::StreamData:
    // Stream frames carry raw bytes, so they are compared as they stand.
    case FrameKind::StreamEnd: return payload;
    }
    return {};
}

TEST(ProtocolDocument, EveryExampleIsExactlyWhatTheCodecWrites)
{
    const auto examples = documentExamples();
    ASSERT_FALSE(examples.empty());
    std::set<FrameKind> kinds;
    for (const Example& e : examples) {
        SCOPED_TRACE("docs/protocol.md line " + std::to_string(e.line));
        const FrameParse p = parseFrame(e.bytes);
        ASSERT_EQ(p.status, FrameParse::Status::Complete) << p.error;
        EXPECT_EQ(p.frameSize, e.bytes.size()) << "header length does not match the payload";
        const std::string payload(p.payload);
        EXPECT_EQ(reencode(p.kind, payload), payload);
        kinds.insert(p.kind);
    }
    // Seven distinct kinds must appear among the examples.
    EXPECT_EQ(kinds.size(), 7u) << "every frame kind has an example";
}

} // namespace
} // namespace zelvan
