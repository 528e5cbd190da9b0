// Load test: the real server on a loopback port with a demo database, driven by concurrent clients
// through the client's own connection and proxy. Each client logs in as a dealer of its own account and
// then, until the time is up, searches the catalogue, puts found items into the basket, marks and
// unmarks lines and sends orders, checking the basket the server answers against what it did.
// Afterwards every order the server confirmed must be stored exactly once with exactly its lines.
//
//   zelvan_load_test [--db FILE] [--items N] [--clients N] [--seconds N] [--think MS] [--connection-per-call]
//
// --db copies an existing demo database (the original is left alone); without it a demo database of
// --items items (default 100000) is made in a temporary directory. Defaults: 200 clients, 60 seconds,
// no pause between calls; --think MS pauses a random 0 to 2 × MS milliseconds before each action, as a
// person at the screen does. --connection-per-call opens a new connection for every call after the login,
// as the desktop client does, and watches the open descriptors and the server's connections meanwhile.
// Exit status 0 when there was no error and every confirmed order matches. See docs/performance.md.
#include "bench/CommandLine.h"
#include "remote/Connection.h"
#include "remote/TServerMethods1Client.h"
#include "server/demo/DemoData.h"
#include "server/dispatch/Dispatcher.h"
#include "server/net/Server.h"
#include "server/ops/AllOperations.h"
#include "server/storage/Storage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zelvan;
using Clock = std::chrono::steady_clock;

constexpr const char* Password = "DEMO123"; // the generated dealers' password in the demo data
// No new line is added once the basket has this many lines. If any of them is marked, a full
// basket also forces an order in the main loop.
constexpr std::size_t BasketLimit = 20;

// Search texts of the kinds dealers type: code prefixes, words of descriptions, broad and narrow.
constexpr const char* Searches[] = {
    "ZLV-10",           "ZLV-523",          "ZLV-9051",            "FREN BALATASI DOBLO",     "YAĞ FİLTRESİ CLIO",
    "ÖN AMORTİSÖR EGEA", "ROTİL SOL PASSAT", "DEBRİYAJ SETİ FOCUS", "TRİGER SETİ 1.6 TDI",     "RADYATÖR HORTUMU",
    "FAR SAĞ",          "BUJİ",             "ANKAFREN",            "DOBLO",                   "BOJİ RULMANI ARKA",
    "SİLECEK",          "ŞARJ DİNAMOSU",    "Z ROT",               "KIZDIRMA BUJİSİ 1.5 DCI", "POLEN FİLTRESİ"};

// Indexes both OpNames and Client::times; OpCount is the count of operations and must stay last.
enum Op { Login, Search, Add, Basket, Mark, Order, OpCount };
constexpr const char* OpNames[OpCount] = {"login (handshake + BuyukGetir)", "StokAraPelto", "SepetEkle", "SepetVer",
                                          "SepetSecimGuncelle", "SiparisKaydet"};

// The client's own record of one basket line, compared with the server's answer by reconcile.
struct Line {
    std::int64_t item = 0;
    std::int64_t quantity = 0;
    // Stays 0 until reconcile learns the server's number for the line.
    std::int64_t basketLine = 0; // SIRANO
    bool marked = false;
};

// Written only by its own thread during the run; main reads it after the threads have joined.
struct Client {
    std::string user;
    std::int32_t account = 0;
    // Kept in the order of confirmation, which verify compares with the stored orders in id order.
    std::vector<std::vector<std::pair<std::int64_t, std::int64_t>>> orders; // confirmed: item, quantity per line
    std::vector<std::string> errors;
    std::array<std::vector<double>, OpCount> times; // milliseconds
};

// Appends the call's duration in milliseconds to the operation's list and passes the result
// through. decltype(auto) keeps a returned reference as a reference. A call that throws records no
// time.
template <class F>
decltype(auto) timed(Client& c, Op op, F&& f)
{
    const auto start = Clock::now();
    decltype(auto) result = f();
    c.times[op].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    return result;
}

// Column lookup by name; a missing column throws, which ends that client's run with an error.
std::size_t column(const LocalTable& t, std::string_view name)
{
    const int i = t.columnIndex(name);
    if (i < 0)
        throw std::runtime_error("the answer has no column " + std::string(name));
    return static_cast<std::size_t>(i);
}

struct Options {
    std::string database;
    std::int64_t items = 100000;
    int clients = 200;
    int seconds = 60;
    int think = 0; // milliseconds, on average
    bool connectionPerCall = false;
};

// Compares the basket the server answers with the client's own record of it and learns the numbers
// of new lines.
void reconcile(const LocalTable& rows, std::vector<Line>& basket)
{
    // The line counts must agree first, so a line missing or extra on either side is caught even
    // before items are matched.
    if (rows.rowCount() != basket.size())
        throw std::runtime_error("the basket has " + std::to_string(rows.rowCount()) + " lines, expected "
                                 + std::to_string(basket.size()));
    const std::size_t item = column(rows, "STOKNO"), line = column(rows, "SIRANO"), quantity = column(rows, "MIKTAR"),
                      mark = column(rows, "SEC");
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        // Lines are matched by item, so the record may hold only one line per item; adding merges
        // into an existing line for that reason.
        const auto it = std::find_if(basket.begin(), basket.end(),
                                     [&](const Line& l) { return l.item == rows.integer(r, item); });
        // MIKTAR is read as a number and rounded before comparing with the whole quantity. SEC 1
        // means marked. A line's number is compared only once it is known.
        if (it == basket.end() || std::llround(rows.number(r, quantity)) != it->quantity
            || (rows.integer(r, mark) == 1) != it->marked || (it->basketLine != 0 && it->basketLine != rows.integer(r, line)))
            throw std::runtime_error("basket line of item " + std::to_string(rows.integer(r, item))
                                     + " differs from what was done");
        // Learns the number of each new line, which marking and ordering later rely on.
        it->basketLine = rows.integer(r, line);
    }
}

// How a client reaches the server: one connection for its whole run, or, as the desktop client's call
// variants do, a new connection (a clone carrying the session token) opened and closed around each call.
class Calls {
public:
    // Only the login connection is configured. Per-call connections are clones of it, made after
    // the login.
    Calls(std::uint16_t port, const std::string& user, bool connectionPerCall) : perCall_(connectionPerCall)
    {
        login_.setParam("HostName", "127.0.0.1");
        login_.setParam("Port", std::to_string(port));
        login_.setLogin(user, Password);
    }

    // The login: the password handshake and BuyukGetir, on a connection of its own in the per-call mode.
    template <class Use>
    auto login(Use&& use)
    {
        // In the per-call mode the login connection is closed after the login, so every later call
        // runs on a clone of it.
        login_.Open();
        proxy_ = std::make_unique<TServerMethods1Client>(login_);
        auto result = use(*proxy_);
        if (perCall_) {
            proxy_.reset();
            login_.Close();
        }
        return result;
    }

    // With one connection, every call reuses the proxy made at login. Per call, a clone is opened,
    // used through its own proxy, and closed again.
    template <class Use>
    auto operator()(Use&& use)
    {
        if (!perCall_)
            return use(*proxy_);
        const std::unique_ptr<Connection> clone = login_.Clone();
        clone->Open();
        TServerMethods1Client proxy(*clone);
        auto result = use(proxy);
        clone->Close();
        return result;
    }

private:
    bool perCall_;
    Connection login_;
    // Set at login; it stays in use only in the one-connection mode.
    std::unique_ptr<TServerMethods1Client> proxy_;
};

void run(Client& c, std::uint16_t port, std::size_t index, const Options& o, Clock::time_point start,
         Clock::time_point end)
{
    // Seeding by the client's index gives each client a different but repeatable run.
    std::mt19937 random(static_cast<std::uint32_t>(index));
    // True in about percent out of 100 calls. Example: chance(60) is true for draws 0 to 59.
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    // Waits 0 to 2 × think milliseconds, evenly spread, so the mean is think. Example: think 100
    // pauses 0 to 200 ms.
    auto pause = [&] {
        if (o.think > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % static_cast<unsigned>(2 * o.think + 1)));
    };
    Calls call(port, c.user, o.connectionPerCall);
    // Every thread waits for the same instant, so all logins reach the server together.
    std::this_thread::sleep_until(start);
    std::int32_t userNumber = 0;
    // The login only counts when the answer names this user. The account and Sirano it returns are
    // used by every later call.
    timed(c, Login, [&] {
        return call.login([&](TServerMethods1Client& proxy) {
            const TSonucBilgisi* me = proxy.BuyukGetir("LOAD-" + c.user);
            if (!me || me->ADI() != c.user)
                throw std::runtime_error("login refused");
            c.account = me->CARINO();
            userNumber = me->Sirano();
            return 0;
        });
    });
    // A new object with only the account set, made afresh for each call that needs one.
    auto identity = [&] {
        auto r = std::make_unique<TSonucBilgisi>();
        r->setCARINO(c.account);
        return r;
    };
    // What the basket window loads: delivery types (the second is preselected), cargo types and companies.
    call([&](TServerMethods1Client& p) { return p.SepetHepsiniSil(identity()); });
    const auto delivery = call([](TServerMethods1Client& p) { return static_cast<std::int32_t>(p.TeslimVer().integer(1, 0)); });
    const auto cargoType = call([](TServerMethods1Client& p) { return static_cast<std::int32_t>(p.KargoVer().integer(0, 0)); });
    // The first company of the first cargo type.
    const auto company = call([&](TServerMethods1Client& p) {
        return static_cast<std::int32_t>(p.KargolarVer(cargoType).integer(0, 0));
    });

    // Starts empty, in step with the server after the basket was emptied above.
    std::vector<Line> basket;
    // A mismatch throws out of run, so the client stops and main records the error.
    auto checkBasket = [&] {
        timed(c, Basket, [&] {
            return call([&](TServerMethods1Client& p) {
                reconcile(p.SepetVer(c.account), basket);
                return 0;
            });
        });
    };
    // The row picked from a search, copied out so it outlives the answer table and the proxy that
    // held it.
    struct Found {
        std::int64_t item = 0;
        std::string code, name;
        double vat = 0, price = 0, discount = 0;
        std::int32_t k = 0;
    };
    // The end time is checked only at the top, so a pass begun just before it can run past it.
    while (Clock::now() < end) {
        pause();
        const std::optional<Found> found = timed(c, Search, [&] {
            return call([&](TServerMethods1Client& p) -> std::optional<Found> {
                const LocalTable& rows = p.StokAraPelto(Searches[random() % std::size(Searches)], identity());
                if (rows.isEmpty())
                    return std::nullopt;
                // A uniformly random row of a non-empty answer.
                const std::size_t r = random() % rows.rowCount();
                return Found{rows.integer(r, column(rows, "STOK_STOKNO")), std::string(rows.text(r, column(rows, "BARKOD"))),
                             std::string(rows.text(r, column(rows, "ADI"))), rows.number(r, column(rows, "KDV")),
                             rows.number(r, column(rows, "FIYAT")), rows.number(r, column(rows, "INDIRIM")),
                             static_cast<std::int32_t>(rows.integer(r, column(rows, "K")))};
            });
        });
        if (found && basket.size() < BasketLimit && chance(60)) {
            pause();
            // One to five pieces.
            const std::int64_t quantity = 1 + static_cast<std::int64_t>(random() % 5);
            const std::int32_t added = timed(c, Add, [&] {
                return call([&](TServerMethods1Client& p) {
                    return p.SepetEkle(identity(), c.account, static_cast<std::int32_t>(found->item), found->code,
                                       found->name, static_cast<double>(quantity), found->vat, found->price,
                                       found->discount, userNumber, found->k);
                });
            });
            // Any answer other than 1 from SepetEkle counts as a failure.
            if (added != 1)
                throw std::runtime_error("SepetEkle answered " + std::to_string(added));
            // The record adds to an existing line of the same item, and reconcile then expects the
            // server to have done the same.
            const auto it = std::find_if(basket.begin(), basket.end(), [&](const Line& l) { return l.item == found->item; });
            if (it != basket.end())
                it->quantity += quantity;
            else
                basket.push_back({found->item, quantity, 0, false});
            // Checking right after adding learns a new line's number before a mark can use it.
            checkBasket();
        }
        if (!basket.empty() && chance(50)) {
            pause();
            Line& l = basket[random() % basket.size()];
            timed(c, Mark, [&] {
                return call([&](TServerMethods1Client& p) {
                    // Sends the opposite of the recorded state. The record flips only after the
                    // call returns, so a throwing call leaves it unchanged.
                    p.SepetSecimGuncelle(static_cast<std::int32_t>(l.basketLine), l.marked ? 0 : 1);
                    return 0;
                });
            });
            l.marked = !l.marked;
        }
        const bool anyMarked = std::any_of(basket.begin(), basket.end(), [](const Line& l) { return l.marked; });
        // A full basket forces an order only when something is marked. A full basket with nothing
        // marked keeps searching without adding until a mark comes.
        if (anyMarked && (chance(15) || basket.size() >= BasketLimit)) {
            pause();
            std::vector<Line> marked;
            std::copy_if(basket.begin(), basket.end(), std::back_inserter(marked), [](const Line& l) { return l.marked; });
            // Sorted by line number, because verify reads the stored lines in sira order.
            std::sort(marked.begin(), marked.end(), [](const Line& a, const Line& b) { return a.basketLine < b.basketLine; });
            const bool saved = timed(c, Order, [&] {
                return call([&](TServerMethods1Client& p) {
                    // The call names no lines. What is expected is exactly the lines marked here,
                    // as the following steps record.
                    return p.SiparisKaydet(identity(), c.account, delivery, cargoType, "Yük testi", userNumber, company);
                });
            });
            if (!saved)
                throw std::runtime_error("SiparisKaydet answered false for marked lines");
            std::vector<std::pair<std::int64_t, std::int64_t>> lines;
            for (const Line& l : marked)
                lines.emplace_back(l.item, l.quantity);
            c.orders.push_back(std::move(lines));
            // Ordered lines leave the record; the basket check that follows expects the server to
            // have removed them too.
            std::erase_if(basket, [](const Line& l) { return l.marked; });
            checkBasket();
        }
    }
    // Reached only when no step threw; a client that fails ends without this call.
    call([&](TServerMethods1Client& p) {
        p.CikisGonder(identity());
        return 0;
    });
}


constexpr const char* Usage =
    "usage: zelvan_load_test [--db FILE] [--items N] [--clients N] [--seconds N] [--think MS] [--connection-per-call]";

Options parse(int argc, char** argv)
{
    bench::answerHelp(argc, argv, Usage);
    Options o;
    // Options come in name–value pairs, so the index advances by two. A flag with no value steps
    // back one first, so it moves by one.
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--connection-per-call") {
            o.connectionPerCall = true;
            --i;
            continue;
        }
        if (i + 1 >= argc)
            bench::refuse("zelvan_load_test", option + " needs a value", Usage);
        const std::string value = argv[i + 1];
        long long n = 0;
        // Holds only for a positive integer; the ranges below then cap each option.
        const bool number = std::from_chars(value.data(), value.data() + value.size(), n).ec == std::errc() && n > 0;
        if (option == "--db")
            o.database = value;
        else if (option == "--items" && number && n <= 1'000'000)
            o.items = n;
        else if (option == "--clients" && number && n <= 1000)
            o.clients = static_cast<int>(n);
        else if (option == "--seconds" && number && n <= 3600)
            o.seconds = static_cast<int>(n);
        else if (option == "--think" && std::from_chars(value.data(), value.data() + value.size(), n).ec == std::errc()
                 && n >= 0 && n <= 60000)
            o.think = static_cast<int>(n);
        else
            bench::refuse("zelvan_load_test", "unknown option or bad value: " + option + " " + value, Usage);
    }
    return o;
}

// Counts the entries of /proc/self/fd, which also includes the descriptor the listing itself holds
// open. Before and after are counted the same way, so the two stay comparable.
std::size_t openDescriptors()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// Open descriptors of this process (server and clients) and the server's open connections, once a second.
class Watch {
public:
    // thread_ is declared last, so the mutex, flag and vectors are constructed before the thread
    // starts using them.
    explicit Watch(const server::Server& server)
        : server_(server), thread_([this] {
              // The first sample is taken at once. wait_for releases the lock between samples, and
              // finish's notify ends the wait early.
              std::unique_lock lock(mutex_);
              while (!stop_) {
                  descriptors_.push_back(openDescriptors());
                  connections_.push_back(server_.connectionCount());
                  wake_.wait_for(lock, std::chrono::seconds(1));
              }
          })
    {
    }
    ~Watch() { finish(); }
    // stop_ is set under the lock before notifying, so the thread cannot miss it between its check
    // and its wait. After the join the vectors are no longer written.
    void finish()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }
    // Meant for after finish, so nothing writes the vectors meanwhile.
    void report() const
    {
        auto show = [](const char* what, const std::vector<std::size_t>& v) {
            if (v.empty())
                return;
            // The two halves share the middle sample. Example: 5 samples give half = 2, with the
            // first max over samples 0 to 2 and the second over 2 to 4. A single sample is both
            // halves.
            const std::size_t half = v.size() / 2;
            std::printf("%s each second: first %zu, max of the first half %zu, max of the second half %zu, last %zu\n",
                        what, v.front(), *std::max_element(v.begin(), v.begin() + static_cast<long>(half + 1)),
                        *std::max_element(v.begin() + static_cast<long>(half), v.end()), v.back());
        };
        show("open descriptors", descriptors_);
        show("server connections", connections_);
    }

private:
    const server::Server& server_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::vector<std::size_t> descriptors_, connections_;
    std::thread thread_;
};

// The dealers that may order: active users of types 0 and 4 of active accounts without an order block.
std::vector<std::string> dealers(server::Storage& storage, int count)
{
    // The LIKE pattern keeps names of B plus exactly four characters. Ordering by id gives the
    // same dealers on every run, and fewer than count may come back.
    server::Storage::Lease r = storage.reader();
    server::sqlite::Statement s(r.db(), R"(
        SELECT u.adi FROM kullanici u JOIN cari c ON c.id = u.cari_id
        WHERE u.tip IN (0, 4) AND u.aktif = 1 AND c.aktif = 1 AND c.siparis_engeli = 0 AND u.adi LIKE 'B____'
        ORDER BY u.id LIMIT ?1)");
    s.bind(1, count);
    std::vector<std::string> names;
    while (s.step())
        names.emplace_back(s.text(0));
    return names;
}

struct Verdict {
    std::size_t matched = 0; // confirmed orders stored once with exactly their lines
    std::vector<std::string> problems;
};

// Every confirmed order is stored once, with its lines in order, and nothing else was ordered.
Verdict verify(server::Storage& storage, const std::vector<Client>& clients, std::int64_t firstOrder)
{
    Verdict v;
    auto& problems = v.problems;
    server::Storage::Lease r = storage.reader();
    server::sqlite::Statement orders(r.db(), "SELECT id FROM siparis WHERE cari_id = ?1 AND id >= ?2 ORDER BY id");
    server::sqlite::Statement lines(r.db(), "SELECT stok_id, miktar FROM siparis_satir WHERE siparis_id = ?1 ORDER BY sira");
    for (const Client& c : clients) {
        orders.reset();
        orders.bindAll(c.account, firstOrder);
        std::vector<std::int64_t> stored;
        while (orders.step())
            stored.push_back(orders.integer(0));
        // A count mismatch is reported once, and that client's lines are not compared, since the
        // pairs would not line up.
        if (stored.size() != c.orders.size()) {
            problems.push_back(c.user + ": " + std::to_string(c.orders.size()) + " orders confirmed, "
                               + std::to_string(stored.size()) + " stored");
            continue;
        }
        for (std::size_t i = 0; i < stored.size(); ++i) {
            lines.reset();
            lines.bind(1, stored[i]);
            std::vector<std::pair<std::int64_t, std::int64_t>> found;
            while (lines.step())
                found.emplace_back(lines.integer(0), lines.integer(1));
            // The stored lines must equal the confirmed ones item by item and quantity by
            // quantity, in the same order.
            if (found == c.orders[i])
                ++v.matched;
            else
                problems.push_back(c.user + ": order " + std::to_string(stored[i]) + " has other lines than confirmed");
        }
    }
    return v;
}

// Pools every client's timings per operation before taking percentiles.
void report(const std::vector<Client>& clients, double seconds)
{
    std::printf("%-32s %9s %8s %8s %8s %8s %8s\n", "operation", "calls", "per s", "p50 ms", "p95 ms", "p99 ms",
                "max ms");
    for (int op = 0; op < OpCount; ++op) {
        std::vector<double> all;
        for (const Client& c : clients)
            all.insert(all.end(), c.times[static_cast<std::size_t>(op)].begin(), c.times[static_cast<std::size_t>(op)].end());
        if (all.empty())
            continue;
        std::sort(all.begin(), all.end());
        auto at = [&](double p) {
            // Nearest rank on the sorted list: index ceil(p% of n) − 1, kept below n. Example: n =
            // 200 and p = 95 give index 189; n = 1 gives index 0 for every p.
            return all[std::min(all.size() - 1, static_cast<std::size_t>(std::ceil(p / 100 * static_cast<double>(all.size()))) - 1)];
        };
        std::printf("%-32s %9zu %8.1f %8.1f %8.1f %8.1f %8.1f\n", OpNames[op], all.size(),
                    op == Login ? 0.0 : static_cast<double>(all.size()) / seconds, at(50), at(95), at(99), all.back());
    }
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = parse(argc, argv);
        std::random_device randomDevice;
        const auto dir = std::filesystem::temp_directory_path() / ("zelvan-load-" + std::to_string(randomDevice()));
        std::filesystem::create_directories(dir);
        const std::string path = (dir / "zelvan.db").string();
        // The -wal file is copied too, so changes still held only in the write-ahead log are part
        // of the copy.
        if (!options.database.empty()) {
            std::filesystem::copy_file(options.database, path);
            if (std::filesystem::exists(options.database + "-wal"))
                std::filesystem::copy_file(options.database + "-wal", path + "-wal");
        }
        int status = 0;
        {
            server::Storage storage(path);
            if (options.database.empty()) {
                server::DemoOptions demo;
                demo.items = options.items;
                server::seedDemo(storage, demo);
            }
            // The first order id the run can create. Example: an empty table gives 0 + 1 = 1, and
            // orders from the run all have ids from here on.
            const std::int64_t firstOrder = storage.reader()->queryInteger("SELECT COALESCE(MAX(id), 0) + 1 FROM siparis").value_or(1);
            std::vector<Client> clients(static_cast<std::size_t>(options.clients));
            const std::vector<std::string> names = dealers(storage, options.clients);
            // Each client needs a dealer of its own; too few ends the test before the server
            // starts.
            if (names.size() < clients.size())
                throw std::runtime_error("the database has only " + std::to_string(names.size()) + " dealers that may order");
            for (std::size_t i = 0; i < clients.size(); ++i)
                clients[i].user = names[i];

            server::Dispatcher dispatcher(storage, server::loadSettings(storage), server::fullRegistry());
            server::ServerOptions serverOptions;
            serverOptions.address = "127.0.0.1";
            // Port 0 lets the system choose; start() returns the port actually bound.
            serverOptions.port = 0;
            // Every client comes from 127.0.0.1 here; in use they come from many addresses.
            serverOptions.maxConnectionsPerPeer = serverOptions.maxConnections;
            server::Server server(serverOptions, dispatcher);
            const std::uint16_t port = server.start();
            std::printf("zelvan_load_test: %d clients for %d s, pauses of %d ms on average, %s, against 127.0.0.1:%u, %s\n",
                        options.clients, options.seconds, options.think,
                        options.connectionPerCall ? "a new connection for every call" : "one connection per client",
                        port, options.database.empty() ? "new demo database" : options.database.c_str());
            // Counted before the watch thread and the clients exist, as the baseline for the check
            // after the run.
            const std::size_t descriptorsBefore = openDescriptors();
            Watch watch(server);

            // All clients log in at once, then work until the end of their time.
            const auto start = Clock::now() + std::chrono::milliseconds(200);
            // The 200 ms head start gives every thread time to be created before the common start.
            const auto end = start + std::chrono::seconds(options.seconds);
            std::vector<std::thread> threads;
            for (std::size_t i = 0; i < clients.size(); ++i)
                threads.emplace_back([&, i] {
                    try {
                        // An exception ends only this client's run. It is stored with that client,
                        // and the other clients go on.
                        run(clients[i], port, i, options, start, end);
                    } catch (const std::exception& e) {
                        clients[i].errors.push_back(e.what());
                    }
                });
            for (std::thread& t : threads)
                t.join();
            // Measured to the real finish, which can pass the chosen seconds because of the last
            // passes; the rates use this.
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            watch.finish();
            // Every connection has been closed by its client: the server's side must follow at once.
            const auto settle = Clock::now() + std::chrono::seconds(2);
            // Polls every 10 ms for up to 2 seconds for the server to drop the closed connections.
            while (server.connectionCount() > 0 && Clock::now() < settle)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::size_t connectionsAfter = server.connectionCount();
            const std::size_t descriptorsAfter = openDescriptors();
            // Stopped only after the counts, so the counts show what the server released on its
            // own.
            server.stop();

            std::size_t errors = 0, confirmed = 0;
            for (const Client& c : clients) {
                errors += c.errors.size();
                confirmed += c.orders.size();
                for (const std::string& e : c.errors)
                    std::printf("error of %s: %s\n", c.user.c_str(), e.c_str());
            }
            report(clients, seconds);
            watch.report();
            std::printf("after the run: %zu server connections, %zu open descriptors (%zu before the run)\n",
                        connectionsAfter, descriptorsAfter, descriptorsBefore);
            // Released means no server connection is left and no more descriptors are open than
            // before the run.
            const bool released = connectionsAfter == 0 && descriptorsAfter <= descriptorsBefore;
            const Verdict verdict = verify(storage, clients, firstOrder);
            for (const std::string& p : verdict.problems)
                std::printf("mismatch: %s\n", p.c_str());
            std::printf("errors: %zu; orders confirmed: %zu, stored exactly once with exactly their lines: %zu; "
                        "mismatches: %zu\n",
                        errors, confirmed, verdict.matched, verdict.problems.size());
            // Success needs no client error, everything released, no mismatch, and every confirmed
            // order matched.
            status = errors == 0 && released && verdict.problems.empty() && verdict.matched == confirmed ? 0 : 1;
        }
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing and changing the status.
        std::filesystem::remove_all(dir, ignored);
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvan_load_test: %s\n", e.what());
        // Status 2 separates a failure of setup or of the harness from a run that reported errors
        // or mismatches.
        return 2;
    }
}
