#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace zelvan::server {

// Slows down guessing: after a few consecutive failures for a user name or an address, further
// attempts from either are refused unchecked until a waiting time has passed, which doubles with
// every failure (1 s up to 5 minutes). A success clears the user name's count.
class LoginThrottle {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Now = std::function<TimePoint()>;

    static constexpr int FreeFailures = 4;

    explicit LoginThrottle(Now now = [] { return std::chrono::steady_clock::now(); }) : now_(std::move(now)) {}

    // Whether an attempt may be checked now.
    bool allowed(const std::string& user, const std::string& address);
    void failed(const std::string& user, const std::string& address);
    void succeeded(const std::string& user);

private:
    struct Entry {
        int failures = 0;
        TimePoint blockedUntil{};
    };
    void fail(Entry& e);
    bool open(const std::map<std::string, Entry>& m, const std::string& key, TimePoint now) const;

    Now now_;
    std::mutex mutex_;
    std::map<std::string, Entry> users_;
    std::map<std::string, Entry> addresses_;
};

} // namespace zelvan::server
