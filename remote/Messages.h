#pragma once
#include "remote/Frame.h"
#include "remote/WireValue.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The JSON payloads of the frames: handshake, call, answer and error.
namespace zelvan {

inline constexpr std::string_view CommandPrefix = "TServerMethods1.";
inline constexpr std::size_t MaxParameters = 64;
inline constexpr std::size_t MaxNameLength = 256;

struct Credentials {
    enum class Kind { None, Password, Token };
    Kind kind = Kind::None;
    std::string user;
    std::string password;
    std::string token;
    friend bool operator==(const Credentials&, const Credentials&) = default;
};

struct Hello {
    int protocol = ProtocolVersion;
    std::string client; // program name and version, for the server's records
    Credentials credentials;
    friend bool operator==(const Hello&, const Hello&) = default;
};

struct Welcome {
    int protocol = ProtocolVersion;
    std::string session; // empty when the connection has no verified session
    friend bool operator==(const Welcome&, const Welcome&) = default;
};

struct Call {
    std::uint64_t id = 0;
    std::string command; // "TServerMethods1." + operation
    std::vector<WireValue> params;
};

struct Answer {
    std::uint64_t id = 0;
    std::vector<WireValue> out;
    WireValue result;
};

struct ErrorReply {
    std::uint64_t id = 0; // 0 for a failed handshake
    std::string className;
    std::string message;
    friend bool operator==(const ErrorReply&, const ErrorReply&) = default;
};

std::string encodeHello(const Hello& hello);
std::string encodeWelcome(const Welcome& welcome);
std::string encodeCall(const Call& call);
std::string encodeAnswer(const Answer& answer);
std::string encodeError(const ErrorReply& error);

// Decoders take the payload of one frame; they throw DecodeError naming what is wrong.
Hello decodeHello(const std::string& payload);
Welcome decodeWelcome(const std::string& payload);
Call decodeCall(const std::string& payload);
Answer decodeAnswer(const std::string& payload);
ErrorReply decodeError(const std::string& payload);

} // namespace zelvan
