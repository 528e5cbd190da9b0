/*
 * Builds a client test environment on top of the server fixture, so `ServerFixture::SetUp` must
 * run first: its `port` names the home folder and is the port the client settings point at. SetUp
 * makes a temporary home with config, documents and desktop folders and points the environment at
 * them. It starts a web stub on a port the system picks and aims the client settings at that stub
 * and at the server. It then installs the fake system tree, keychain, counting clock and message
 * hook. TearDown removes these hooks, stops the stub and deletes the home before the server
 * fixture tears down.
 */
#include "tests/client/ClientFixture.h"

#include "app/AddressLookup.h"
#include "remote/ConnectionCheck.h"
#include "server/storage/Sqlite.h"
#include "workstation/MessageDialog.h"
#include "workstation/ClientSettings.h"
#include "workstation/Workstation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <fstream>

namespace zelvan::testing {

void ClientFixture::SetUp()
{
    ServerFixture::SetUp();
    // The folder name carries the server port, so fixtures with different ports get separate
    // homes, and `remove_all` clears anything a previous run left under the same name.
    home = std::filesystem::temp_directory_path() / ("zelvan-home-" + std::to_string(port));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "config");
    std::filesystem::create_directories(home / "Documents");
    std::filesystem::create_directories(home / "Desktop");
    // The last argument 1 overwrites existing values, so every home and XDG lookup by the client
    // resolves inside `home`.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (home / "Desktop").c_str(), 1);

    server::WebStubOptions options;
    options.address = "127.0.0.1";
    // Port 0 lets the system choose a free port; `start()` returns the port actually bound, which
    // the settings below use.
    options.port = 0;
    options.serverAddress = "127.0.0.1";
    // The hook runs before the stub is constructed, because the options are fixed once `WebStub`
    // is built.
    configureWebStub(options);
    web_ = std::make_unique<server::WebStub>(options);
    webPort = web_->start();

    ClientSettings& settings = clientSettings();
    settings.lookupUrl = "http://127.0.0.1:" + std::to_string(webPort);
    settings.website = "127.0.0.1:" + std::to_string(webPort);
    settings.fallbackServer = "127.0.0.1";
    settings.serverPort = std::to_string(port);
    setSunucuAdresi({});

    setComputerId("pc-bayi");
    setPasswordStore(&keychain);
    // The clock that was installed before is kept so TearDown can put it back.
    previousClock_ = setClock(&pauses);
    installConnectionMessageHook();
}

void ClientFixture::TearDown()
{
    // Hooks are removed before the stub stops and before the server fixture's teardown, which runs
    // last.
    setConnectionMessageHook(nullptr);
    setClock(previousClock_);
    setPasswordStore(nullptr);
    setSystemRoot({});
    if (web_)
        web_->stop();
    // Uses the `error_code` overload so a failure to delete the home does not throw during
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    ServerFixture::TearDown();
}

void ClientFixture::setComputerId(const std::string& id)
{
    const std::filesystem::path root = home / "root";
    // The whole fake tree is rebuilt on each call, so the serial file holds only the newest ID.
    std::filesystem::remove_all(root);
    const std::filesystem::path device = root / "sys/block/sda/device";
    std::filesystem::create_directories(device);
    std::ofstream(device / "serial") << "  " << id << "\n";
    setSystemRoot(root);
}

void ClientFixture::stopWebStub()
{
    // `web_` stays set, so TearDown calls `stop()` on the same stub again.
    web_->stop();
}

void ClientFixture::publishVersion(int version)
{
    // Only the version number varies; the other columns get fixed placeholder values.
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement insert(
            db, "INSERT INTO surum (surum, kurulum, boyut, sha256, imza, yayinlandi) "
                "VALUES (?, x'00', 1, zeroblob(32), zeroblob(64), '2026-01-01 00:00:00')");
        insert.bind(1, version);
        insert.run();
    });
}

// Checks `done` first, then, if the time is not up, processes events for up to 20 ms and sleeps 2
// ms. Because the limit is checked only between rounds, a call with `ms` = 100 may return a little
// after 100 ms.
bool ClientFixture::waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace zelvan::testing
