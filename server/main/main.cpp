// zelvan-server: the reference application server.
#include "server/core/Log.h"
#include "server/demo/DemoData.h"
#include "server/dispatch/Dispatcher.h"
#include "server/mail/MailSender.h"
#include "server/net/Server.h"
#include "server/ops/AllOperations.h"
#include "server/storage/Storage.h"

#include <charconv>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The full text goes to stdout for --help, with exit code 0, and to stderr after every argument
// problem.
constexpr const char* Usage = R"(usage: zelvan-server [options]
  --db FILE              database file (default zelvan.db; created and migrated when needed)
  --address ADDRESS      address to listen on (default 0.0.0.0: every interface, as a production server
                         reached from dealers' machines needs; 127.0.0.1 for this machine only)
  --port N               port (default 9090; 0 picks a free one)
  --threads N            worker threads for the operations (default 8)
  --max-connections N    open connections in all (default 2000)
  --max-connections-per-address N
                         open connections from one remote address (default 500)
  --max-call-bytes N     largest CALL frame payload accepted (default 1048576, at most 67108864)
  --tls-cert FILE        PEM certificate chain: serve TLS
  --tls-key FILE         PEM private key of the certificate
  --seed demo            fill an empty database with the demo data and exit
  --items N              catalogue size of the demo data (default 100000, at most 1000000)
  --workstation ID       computer ID registered for the demo users (repeatable)
  --signing-key FILE     demo data: publish version 15 signed with this Ed25519 secret key
  --smtp URL             deliver the mail outbox through this relay (smtp://host:port or smtps://...);
                         a login comes from ZELVAN_SMTP_USER and ZELVAN_SMTP_PASSWORD
  --smtp-from ADDRESS    sender of the delivered mails
  --help                 this text
)";

// Never returns: exit code 2 marks a bad command line, while main returns 1 for a failure at run
// time.
[[noreturn]] void usage(const std::string& problem)
{
    std::fprintf(stderr, "zelvan-server: %s\n%s", problem.c_str(), Usage);
    std::exit(2);
}

// Delivers the outbox now and then while the server runs.
class MailPump {
public:
    // Starts the delivery thread at once. thread_ is the last member, so mutex_, wake_ and stop_
    // are already built when run begins. smtp is copied into the thread; storage is held by
    // reference and must outlive the pump.
    MailPump(zelvan::server::Storage& storage, zelvan::server::mail::SmtpSettings smtp)
        : thread_([this, &storage, smtp] { run(storage, smtp); })
    {
    }
    // Sets stop_ under the lock so the waiting predicate in run cannot miss it. A delivery round
    // already under way finishes before join returns, so destruction can take as long as one
    // sendWaiting call.
    ~MailPump()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    // Each pass makes one delivery round and then pauses 30 seconds. The lock is released for the
    // round, so the destructor can set stop_ meanwhile, and the next wait then returns at once.
    void run(zelvan::server::Storage& storage, const zelvan::server::mail::SmtpSettings& smtp)
    {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            lock.unlock();
            try {
                const auto outcome = zelvan::server::mail::sendWaiting(storage, smtp);
                // Logs only when the round touched at least one row, so an empty outbox writes
                // nothing every 30 seconds.
                if (outcome.sent + outcome.failed + outcome.givenUp > 0)
                    zelvan::server::logLine("mail: " + std::to_string(outcome.sent) + " sent, "
                                            + std::to_string(outcome.failed) + " to retry, "
                                            + std::to_string(outcome.givenUp) + " given up");
            } catch (const std::exception& e) {
                // A failed round is only logged: the loop goes on and tries again after the pause.
                zelvan::server::logLine(std::string("mail delivery failed: ") + e.what());
            }
            lock.lock();
            // The predicate form ends the pause early only for stop_, not for a spurious wakeup.
            wake_.wait_for(lock, std::chrono::seconds(30), [this] { return stop_; });
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

// An unset variable and an empty one both give "".
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Bounds are inclusive, and from_chars must consume the whole text. "", "12x" and "+5" are
// refused, and "--port 70000" fails the range check; each ends in usage.
long number(const std::string& option, const std::string& text, long low, long high)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        usage(option + " expects a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace zelvan::server;
    std::string db = "zelvan.db";
    std::optional<std::string> seed;
    ServerOptions options;
    DemoOptions demo;
    mail::SmtpSettings smtp;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        // Every option except --help takes a value, so a trailing option without one, or a lone
        // unknown word, stops here.
        if (i + 1 >= args.size())
            usage("unknown option or missing value: " + a);
        // ++i consumes the value. A repeated option overwrites the earlier value, except
        // --workstation, which collects them all.
        const std::string& v = args[++i];
        if (a == "--db")
            db = v;
        else if (a == "--address")
            options.address = v;
        else if (a == "--port")
            options.port = static_cast<std::uint16_t>(number(a, v, 0, 65535));
        else if (a == "--threads")
            options.workerThreads = static_cast<int>(number(a, v, 1, 256));
        else if (a == "--max-connections")
            options.maxConnections = static_cast<std::size_t>(number(a, v, 1, 100'000));
        else if (a == "--max-connections-per-address")
            options.maxConnectionsPerPeer = static_cast<std::size_t>(number(a, v, 1, 100'000));
        else if (a == "--max-call-bytes")
            options.maxCallBytes = static_cast<std::uint32_t>(number(a, v, 1024, 64L * 1024 * 1024));
        else if (a == "--tls-cert")
            options.tlsCertificateFile = v;
        else if (a == "--tls-key")
            options.tlsKeyFile = v;
        else if (a == "--seed")
            seed = v;
        else if (a == "--items")
            demo.items = number(a, v, 1, 1'000'000);
        else if (a == "--workstation")
            demo.workstations.push_back(v);
        else if (a == "--signing-key")
            demo.signingKeyFile = v;
        else if (a == "--smtp")
            smtp.url = v;
        else if (a == "--smtp-from")
            smtp.from = v;
        else
            usage("unknown option " + a);
    }
    // The --seed value is checked after the loop, so its position among the options does not
    // matter.
    if (seed && *seed != "demo")
        usage("--seed knows only \"demo\"");
    // Both TLS files or neither; a certificate without its key cannot serve.
    if (options.tlsCertificateFile.empty() != options.tlsKeyFile.empty())
        usage("--tls-cert and --tls-key go together");
    // The login is read from the environment only when a relay is given. It is checked before the
    // database is opened, so bad settings exit with code 2 before anything is touched.
    if (!smtp.url.empty()) {
        smtp.user = environment("ZELVAN_SMTP_USER");
        smtp.password = environment("ZELVAN_SMTP_PASSWORD");
        try {
            mail::check(smtp);
        } catch (const std::invalid_argument& e) {
            usage(e.what());
        }
    }

    // A failure opening storage, seeding or binding the port ends with exit code 1 instead of 2.
    try {
        Storage storage(db);
        // Seeding writes the data and exits without listening or sending mail.
        if (seed) {
            seedDemo(storage, demo);
            logLine("demo data written to " + db);
            return 0;
        }
        Dispatcher dispatcher(storage, loadSettings(storage), fullRegistry());
        Server server(options, dispatcher);
        const auto port = server.start();
        // pump is declared after server and storage, so it is destroyed first: the mail thread
        // stops before the server and storage go away. It starts only after start() has bound the
        // port, so a failed bind sends no mail.
        std::optional<MailPump> pump;
        if (!smtp.url.empty())
            pump.emplace(storage, smtp);
        logLine("zelvan-server listening on " + options.address + ":" + std::to_string(port)
                + (options.tlsCertificateFile.empty() ? "" : " (TLS)") + ", database " + db);
        // Returns once the network threads end, for example after SIGINT or SIGTERM stops the I/O
        // context.
        server.wait();
        logLine("zelvan-server stopped");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvan-server: %s\n", e.what());
        return 1;
    }
}
