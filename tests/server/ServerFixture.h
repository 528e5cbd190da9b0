#pragma once
#include "remote/Connection.h"
#include "remote/RemoteError.h"
#include "remote/TServerMethods1Client.h"
#include "server/core/Clock.h"
#include "server/dispatch/Dispatcher.h"
#include "server/net/Server.h"
#include "server/storage/Storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace zelvan::testing {

// Numbers of the fixture's master data.
struct FixtureIds {
    std::int32_t a1 = 0;       // "120.01.0001", 10 % discount, served by TEMSILCI
    std::int32_t a2 = 0;       // "120.01.0002", no campaigns, served by TEMSILCI
    std::int32_t a3 = 0;       // "120.01.0003", served by nobody but MUDUR
    std::int32_t inactive = 0; // "120.01.0004", inactive
    std::int64_t bayi = 0, bayi3 = 0, personel = 0, kampanyasiz = 0, temsilci = 0, mudur = 0, pasif = 0;
    std::int64_t fren = 0;   // ZLV-100001, 100.00 TL, in stock
    std::int64_t filtre = 0; // ZLV-100002, 45.50 TL, campaign 40.00, low stock
    std::int64_t amortisor = 0; // ZLV-100003, 850.00 TL, on the way, new today
};

// A real server on a loopback port with a fresh database holding a small, known data set.
// Users (password = name + "123"): BAYI (type 0, a1), BAYI3 (type 0, a3), PERSONEL (type 3, a1),
// KAMPANYASIZ (type 4, a2), TEMSILCI (type 1: a1, a2), MUDUR (type 2), PASIF (inactive).
// Each user's workstation is "PC-" + name.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Changes the front end's options before the server starts.
    virtual void configure(server::ServerOptions&) {}
    // Adds to the fixture's data (settings, say) before the server reads its settings and starts.
    virtual void prepare(server::sqlite::Database&) {}
    // The clock of the sessions and operations.
    virtual const server::Clock& serverClock() { return server::systemClock(); }

    // A connection of `user` with a verified session bound to its workstation, left open.
    std::unique_ptr<Connection> login(const std::string& user);
    // A logged-in connection of `user` with its proxy.
    struct Session {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TServerMethods1Client> proxy;
        TServerMethods1Client* operator->() const { return proxy.get(); }
    };
    Session as(const std::string& user)
    {
        Session s{login(user), nullptr};
        s.proxy = std::make_unique<TServerMethods1Client>(*s.connection);
        return s;
    }
    // A connection without a session, left open.
    std::unique_ptr<Connection> anonymous();
    std::unique_ptr<Connection> settings() const; // closed, pointing at the server

    // Runs `change` in one write transaction.
    template <class F>
    void write(F&& change)
    {
        server::Storage::Lease w = storage_->writer();
        server::sqlite::Transaction t(w.db());
        change(w.db());
        t.commit();
    }

    // Stops answering: the port is closed from then on.
    void stopServer() { server_.reset(); }

    server::Storage& storage() { return *storage_; }
    server::Server& server() { return *server_; }
    server::Dispatcher& dispatcher() { return *dispatcher_; }

    FixtureIds ids;
    std::uint16_t port = 0;

private:
    void seed();

    std::filesystem::path dir_;
    std::unique_ptr<server::Storage> storage_;
    std::unique_ptr<server::Dispatcher> dispatcher_;
    std::unique_ptr<server::Server> server_;
};

// Expects `call` to fail with this error answer.
template <class F>
void expectError(F&& call, const std::string& className, const std::string& message)
{
    try {
        call();
        ADD_FAILURE() << "no error, expected " << className << " " << message;
    } catch (const RemoteError& e) {
        EXPECT_EQ(e.className(), className);
        EXPECT_EQ(std::string(e.what()), message);
    }
}

// An identity record naming only the account a call is made for.
inline Identity forAccount(std::int32_t account)
{
    auto r = std::make_unique<TSonucBilgisi>();
    r->setCARINO(account);
    return r;
}

} // namespace zelvan::testing

