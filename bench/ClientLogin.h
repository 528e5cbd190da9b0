#pragma once
// The session a client benchmark works in: BAYI logged in on this computer without the look-up service,
// as the login window ends.
#include "remote/Connection.h"
#include "remote/TServerMethods1Client.h"
#include "ui/screen/ClientSession.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelvan::bench {

inline constexpr const char* Computer = "PC-BENCH";

inline std::unique_ptr<ClientSession> logIn(std::uint16_t port)
{
    auto session = std::make_unique<ClientSession>();
    session->bagc.setParam("HostName", "127.0.0.1");
    session->bagc.setParam("Port", std::to_string(port));
    std::unique_ptr<Connection> clone = session->bagc.Clone();
    clone->setLogin("BAYI", "BAYI123");
    clone->Open();
    TServerMethods1Client proxy(*clone);
    session->sbilgi.Kopyala(*proxy.BuyukGetir(Computer));
    session->sbilgi.setDisip("127.0.0.1");
    session->bagc.setSessionToken(clone->sessionToken());
    return session;
}

} // namespace zelvan::bench
