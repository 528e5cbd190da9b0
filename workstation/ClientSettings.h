#pragma once
#include <string>

namespace zelvan {

// The fixed settings of the client build (CMake cache variables, see cmake/ClientSettings.cmake).
// Tests point them at their own servers; the program only reads them.
struct ClientSettings {
    std::string lookupUrl;       // scheme://host[:port] of the address look-up service
    std::string website;         // host[:port] of the company web site
    std::string fallbackServer;  // server address when the public addresses are equal
    std::string serverPort;      // value of the connection parameter Port
    std::string styleName;       // the visual style activated at start
    std::string updatePublicKey; // 64 hexadecimal digits; empty: no setup program is ever run
};

inline constexpr int ClientVersion = 15;

ClientSettings& clientSettings();

} // namespace zelvan
