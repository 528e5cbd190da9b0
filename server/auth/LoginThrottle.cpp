#include "server/auth/LoginThrottle.h"

#include <algorithm>

namespace zelvan::server {

namespace {

constexpr std::chrono::seconds LongestWait{300};
// Names and addresses are kept in memory only while they can still matter, and pruned when many.
constexpr std::size_t PruneAbove = 10000;

} // namespace

bool LoginThrottle::allowed(const std::string& user, const std::string& address)
{
    std::lock_guard lock(mutex_);
    const TimePoint now = now_();
    if (const auto it = users_.find(user); it != users_.end() && it->second.blockedUntil > now)
        return false;
    if (const auto it = addresses_.find(address); it != addresses_.end()) {
        std::deque<TimePoint>& failures = it->second;
        while (!failures.empty() && failures.front() <= now - AddressWindow)
            failures.pop_front();
        if (failures.size() >= static_cast<std::size_t>(AddressFailures))
            return false;
    }
    return true;
}

void LoginThrottle::failed(const std::string& user, const std::string& address)
{
    std::lock_guard lock(mutex_);
    const TimePoint now = now_();
    forgetStale(now);

    Name& name = users_[user];
    ++name.failures;
    name.lastFailure = now;
    if (name.failures > FreeFailures) {
        const int doublings = std::min(name.failures - FreeFailures - 1, 9); // 1 s .. 512 s, capped below
        name.blockedUntil = now + std::min<std::chrono::seconds>(std::chrono::seconds(1 << doublings), LongestWait);
    }

    std::deque<TimePoint>& failures = addresses_[address];
    failures.push_back(now);
    while (failures.size() > static_cast<std::size_t>(AddressFailures))
        failures.pop_front(); // only the newest ones decide
}

void LoginThrottle::succeeded(const std::string& user)
{
    std::lock_guard lock(mutex_);
    users_.erase(user);
}

// A name whose last failure lies longer ago than the longest wait, or an address without failures in
// the window, is where it would be without any entry, except that the name's count restarts.
void LoginThrottle::forgetStale(TimePoint now)
{
    if (users_.size() > PruneAbove)
        std::erase_if(users_, [&](const auto& e) { return e.second.lastFailure + LongestWait < now; });
    if (addresses_.size() > PruneAbove)
        std::erase_if(addresses_,
                      [&](const auto& e) { return e.second.empty() || e.second.back() <= now - AddressWindow; });
}

} // namespace zelvan::server
