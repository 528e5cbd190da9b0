#include "server/auth/LoginThrottle.h"

#include <algorithm>

namespace zelvan::server {

bool LoginThrottle::open(const std::map<std::string, Entry>& m, const std::string& key, TimePoint now) const
{
    const auto it = m.find(key);
    return it == m.end() || it->second.blockedUntil <= now;
}

bool LoginThrottle::allowed(const std::string& user, const std::string& address)
{
    std::lock_guard lock(mutex_);
    const TimePoint now = now_();
    return open(users_, user, now) && open(addresses_, address, now);
}

void LoginThrottle::fail(Entry& e)
{
    ++e.failures;
    if (e.failures <= FreeFailures)
        return;
    const int doublings = std::min(e.failures - FreeFailures - 1, 9); // 1 s .. 512 s, capped below
    const auto wait = std::min(std::chrono::seconds(1 << doublings), std::chrono::seconds(300));
    e.blockedUntil = now_() + wait;
}

void LoginThrottle::failed(const std::string& user, const std::string& address)
{
    std::lock_guard lock(mutex_);
    fail(users_[user]);
    fail(addresses_[address]);
}

void LoginThrottle::succeeded(const std::string& user)
{
    std::lock_guard lock(mutex_);
    users_.erase(user);
}

} // namespace zelvan::server
