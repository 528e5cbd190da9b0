#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace zelvan::server {

// Slows down password guessing, in two ways:
// - Per user name: after 4 consecutive failures, each further failure blocks the name for a waiting
//   time that starts at 1 second and doubles up to 5 minutes. A success clears the name's count.
// - Per remote address: when 20 failures of any names have come from the address within the last
//   60 seconds, the address is blocked until fewer than 20 lie within the last 60 seconds. One user's
//   typing mistakes cannot get there (the name's own waiting times allow about 10 a minute), and an
//   address is never blocked longer than 60 seconds after its last failure, so the other users of a
//   shop behind one address lose at most a minute to a guesser among them.
// While blocked, an attempt is refused unchecked.
class LoginThrottle {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Now = std::function<TimePoint()>;

    static constexpr int FreeFailures = 4;
    static constexpr int AddressFailures = 20;
    static constexpr std::chrono::seconds AddressWindow{60};

    explicit LoginThrottle(Now now = [] { return std::chrono::steady_clock::now(); }) : now_(std::move(now)) {}

    // Whether an attempt may be checked now.
    bool allowed(const std::string& user, const std::string& address);
    void failed(const std::string& user, const std::string& address);
    void succeeded(const std::string& user);

private:
    struct Name {
        int failures = 0;
        TimePoint blockedUntil{};
        TimePoint lastFailure{};
    };
    void forgetStale(TimePoint now);

    Now now_;
    std::mutex mutex_;
    std::map<std::string, Name> users_;
    std::map<std::string, std::deque<TimePoint>> addresses_; // failure times within the window, oldest first
};

} // namespace zelvan::server
