// Message payloads: the input as the payload of every message kind, above all RESULT. Malformed bytes
// must fail with DecodeError, so a payload that decodes must be well-formed JSON. It must also encode
// again (no EncodeError) into a payload that decodes to the same message, so whatever a peer sends can
// be stored and passed on. Any other exception escapes and libFuzzer reports it as a crash.
#include "WellFormed.h"
#include "records/DecodeError.h"
#include "remote/Messages.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace zelvan;

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Calls and answers have no operator== (row sets are shared tables): their encodings are compared.
template <class Message>
void roundTrip(const std::string& payload, Message (*decode)(const std::string&),
               std::string (*encode)(const Message&))
{
    Message first;
    try {
        first = decode(payload);
    } catch (const DecodeError&) {
        return;
    }
    check(wellFormedJson(payload));
    const std::string encoded = encode(first);
    const Message second = decode(encoded);
    if constexpr (std::equality_comparable<Message>)
        check(second == first);
    check(encode(second) == encoded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Laid out as a FrameReader hands payloads out, with room behind for parsing in place.
    std::string payload;
    payload.reserve(size + PayloadPadding);
    payload.assign(reinterpret_cast<const char*>(data), size);

    roundTrip(payload, decodeAnswer, encodeAnswer);
    roundTrip(payload, decodeCall, encodeCall);
    roundTrip(payload, decodeHello, encodeHello);
    roundTrip(payload, decodeWelcome, encodeWelcome);
    roundTrip(payload, decodeError, encodeError);
    return 0;
}
