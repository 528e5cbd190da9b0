#pragma once
#include "app/PasswordStore.h"
#include "remote/Clock.h"
#include "server/web/WebStub.h"
#include "tests/client/CountingClock.h"
#include "tests/client/MessageRecorder.h"
#include "tests/server/ServerFixture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zelvan::testing {

// The client's world around the real server: the web stub as look-up service and web site, the build
// settings pointing at both, a home folder of its own (settings file, documents), a fake system tree
// whose first disk reports `computerId`, an in-memory keychain, pauses counted instead of waited, and
// every message answered by the recorder.
class ClientFixture : public ServerFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Changes the web stub's options before it starts: /zelvan.txt answers 127.0.0.1, the workstation's
    // public address (the address the client calls from), so that the login takes the fallback server,
    // 127.0.0.1 as well, where the server listens.
    virtual void configureWebStub(server::WebStubOptions&) {}

    // The computer ID the workstation reports from now on.
    void setComputerId(const std::string& id);
    // The look-up service and web site stop answering.
    void stopWebStub();
    // Publishes a client version the server then announces (its setup file is not meant to run).
    void publishVersion(int version);
    // Processes events until `done` holds; false after about `ms` milliseconds.
    static bool waitUntil(const std::function<bool()>& done, int ms = 20000);

    std::filesystem::path home;
    std::uint16_t webPort = 0;
    MessageRecorder messages;
    CountingClock pauses;
    MemoryPasswordStore keychain;

private:
    std::unique_ptr<server::WebStub> web_;
    Clock* previousClock_ = nullptr;
};

} // namespace zelvan::testing
