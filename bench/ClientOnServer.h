#pragma once
// What a client benchmark works in: the real server on a loopback port, and the main window of BAYI
// logged in on this computer without the look-up service, as the login window ends.
#include "remote/Connection.h"
#include "remote/TServerMethods1Client.h"
#include "server/dispatch/Dispatcher.h"
#include "server/dispatch/ServerSettings.h"
#include "server/net/Server.h"
#include "server/ops/AllOperations.h"
#include "server/storage/Storage.h"
#include "ui/main/TForm1.h"
#include "ui/screen/ClientSession.h"

#include <QCoreApplication>

#include <cstdint>
#include <memory>
#include <string>

namespace zelvan::bench {

inline constexpr const char* Computer = "PC-BENCH";

inline std::unique_ptr<ClientSession> logIn(std::uint16_t port, const std::string& user = "BAYI")
{
    auto session = std::make_unique<ClientSession>();
    session->bagc.setParam("HostName", "127.0.0.1");
    session->bagc.setParam("Port", std::to_string(port));
    std::unique_ptr<Connection> clone = session->bagc.Clone();
    clone->setLogin(user, user + "123");
    clone->Open();
    TServerMethods1Client proxy(*clone);
    session->sbilgi.Kopyala(*proxy.BuyukGetir(Computer));
    session->sbilgi.setDisip("127.0.0.1");
    session->bagc.setSessionToken(clone->sessionToken());
    return session;
}

inline server::ServerOptions loopbackOptions()
{
    server::ServerOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    options.workerThreads = 4;
    return options;
}

// The server over `storage` with `settings` (workstations registered as they log in) on a loopback port.
class LoopbackServer {
public:
    LoopbackServer(server::Storage& storage, server::ServerSettings settings)
        : dispatcher_(storage, withWorkstations(std::move(settings)), server::fullRegistry()),
          server_(loopbackOptions(), dispatcher_), port_(server_.start())
    {
    }
    std::uint16_t port() const noexcept { return port_; }

private:
    static server::ServerSettings withWorkstations(server::ServerSettings settings)
    {
        settings.autoRegisterWorkstations = true;
        return settings;
    }
    server::Dispatcher dispatcher_;
    server::Server server_;
    std::uint16_t port_;
};

// The server, and BAYI's main window on it, 1600×1000, its start-up loads done.
class ClientOnServer {
public:
    ClientOnServer(server::Storage& storage, server::ServerSettings settings)
        : server_(storage, std::move(settings)), form(logIn(server_.port()))
    {
        form.resize(1600, 1000);
        form.show();
        while (form.startupLoadsRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

private:
    LoopbackServer server_;

public:
    TForm1 form;
};

} // namespace zelvan::bench
