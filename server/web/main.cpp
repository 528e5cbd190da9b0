// zelvan-web: the web stub on its own, for local runs and demonstrations.
#include "server/core/Log.h"
#include "server/web/WebStub.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

using zelvan::server::WebStubOptions;

// Exit code for a command-line error; a failed start returns 1, and a normal stop or --help
// returns 0.
constexpr int badUsage = 2;

void usage(std::FILE* to)
{
    std::fputs(R"(Usage: zelvan-web [options]
Serves the address look-up service (/ip.php, /zelvan.txt) and the company web site
(/ip.asp, /onlineodemeyeni.aspx, /) for local runs and tests, until SIGINT or SIGTERM.

  --address ADDR         IPv4 or IPv6 address to listen on (default 0.0.0.0)
  --port N               port, 0 for any free one (default 8080)
  --server-address HOST  application server address answered by /zelvan.txt (default 127.0.0.1)
  --trust-forwarded-for  answer the first X-Forwarded-For address in /ip.php; only behind
                         your own reverse proxy
  --tls-cert FILE        PEM certificate chain; with --tls-key serves HTTPS on the same port
  --tls-key FILE         PEM private key
  --help                 this text
)",
               to);
}

// Thrown by the parsing helpers and caught only around parse. It is not a std::exception, so it
// cannot be confused with the start errors caught later.
struct UsageError {
    std::string text;
};

// in6_addr is large enough for either family, so one buffer serves both inet_pton calls.
bool isIpAddress(const std::string& text)
{
    in6_addr buffer{};
    return inet_pton(AF_INET, text.c_str(), &buffer) == 1 || inet_pton(AF_INET6, text.c_str(), &buffer) == 1;
}

// RFC 1123 host name: dot-separated labels of letters, digits and inner hyphens.
bool isHostName(std::string_view text)
{
    if (text.empty() || text.size() > 253)
        return false;
    std::size_t label = 0;
    // The loop runs one step past the end with a virtual dot that closes the last label.
    // db-1.local passes, while host. fails on its empty final label and a- fails on its final
    // hyphen.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '.';
        if (c == '.') {
            // A dot at position 0 finds label zero and returns before text[i - 1] is read.
            if (label == 0 || label > 63 || text[i - 1] == '-')
                return false;
            label = 0;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   (c == '-' && label > 0)) {
            ++label;
        } else {
            return false;
        }
    }
    return true;
}

std::uint16_t parsePort(const std::string& text)
{
    // At most five digits reach stoul, so it cannot throw. 99999 passes here and is rejected
    // below, while +1 or a leading space is rejected here.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError{"--port needs a number from 0 to 65535, not \"" + text + "\""};
    const unsigned long value = std::stoul(text);
    if (value > 65535)
        throw UsageError{"--port needs a number from 0 to 65535, not \"" + text + "\""};
    return static_cast<std::uint16_t>(value);
}

void requireReadable(const std::string& option, const std::string& file)
{
    std::error_code ignored;
    // The error_code overload keeps is_regular_file from throwing; a missing file, a directory or
    // a file that cannot be opened all give a UsageError.
    if (file.empty() || !std::filesystem::is_regular_file(file, ignored) || !std::ifstream(file, std::ios::binary))
        throw UsageError{option + ": cannot read \"" + file + "\""};
}

// Returns no options when --help was given.
std::optional<WebStubOptions> parse(int argc, char** argv)
{
    WebStubOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::optional<std::string> inlineValue;
        // Only -- options split at =, so --port=0 gives the name --port and the value 0, while
        // -h=x stays whole and is an unknown option.
        if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.erase(equals);
        }
        const auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= argc)
                throw UsageError{name + " needs a value"};
            // Advances i past the value, so the next word is taken as the value even if it starts
            // with --.
            return argv[++i];
        };
        const auto flag = [&] {
            // Rejects an inline value on a switch, such as --help=yes.
            if (inlineValue)
                throw UsageError{name + " takes no value"};
        };

        if (name == "--help" || name == "-h") {
            flag();
            // Returns at once, so arguments after --help are not looked at.
            return std::nullopt;
        } else if (name == "--address") {
            // Repeated options are allowed, and the last one wins.
            options.address = value();
            if (!isIpAddress(options.address))
                throw UsageError{"--address needs an IPv4 or IPv6 address, not \"" + options.address + "\""};
        } else if (name == "--port") {
            options.port = parsePort(value());
        } else if (name == "--server-address") {
            options.serverAddress = value();
            if (!isIpAddress(options.serverAddress) && !isHostName(options.serverAddress))
                throw UsageError{"--server-address needs an IP address or a host name, not \"" +
                                 options.serverAddress + "\""};
        } else if (name == "--trust-forwarded-for") {
            flag();
            options.trustForwardedFor = true;
        } else if (name == "--tls-cert") {
            options.tlsCertificateFile = value();
            // Only readability is checked here; WebStub::start loads the PEM contents and throws
            // if they do not load.
            requireReadable(name, options.tlsCertificateFile);
        } else if (name == "--tls-key") {
            options.tlsKeyFile = value();
            requireReadable(name, options.tlsKeyFile);
        } else {
            throw UsageError{"unknown option \"" + name + "\""};
        }
    }
    // Checked after the loop because the two options can come in either order; without this check,
    // WebStub::start would throw invalid_argument instead.
    if (options.tlsCertificateFile.empty() != options.tlsKeyFile.empty())
        throw UsageError{"--tls-cert and --tls-key go together"};
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<WebStubOptions> options;
    try {
        options = parse(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "zelvan-web: %s (see --help)\n", e.text.c_str());
        return badUsage;
    }
    if (!options) {
        usage(stdout);
        return 0;
    }

    // Block the stop signals before any thread starts, so that every thread inherits the mask
    // and only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN); // a caller that hangs up must not end the process

    // The destructor also calls stop, so every return after this line goes through stop.
    zelvan::server::WebStub stub(*options);
    try {
        stub.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvan-web: %s\n", e.what());
        return 1;
    }
    int received = 0;
    // Blocks until SIGINT or SIGTERM arrives and stores its number in received.
    sigwait(&stopSignals, &received);
    zelvan::server::logLine(std::string("web stub stopping on ") + strsignal(received));
    stub.stop();
    return 0;
}
