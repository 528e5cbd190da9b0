/*
 * Admission counts for connections, all guarded by one mutex. take checks the total limit before
 * the per-peer limit and counts an admitted slot in both; give undoes one take; open and openFor
 * read the counts.
 */
#include "server/net/ConnectionSlots.h"

namespace zelvan::server {

ConnectionSlots::Verdict ConnectionSlots::take(const std::string& peer)
{
    std::lock_guard lock(mutex_);
    if (total_ >= totalLimit_)
        return Verdict::ServerFull;
    const auto it = perPeer_.find(peer);
    // An unknown peer counts as 0 here without adding a map entry, so a refused peer leaves
    // nothing behind.
    if ((it == perPeer_.end() ? 0 : it->second) >= peerLimit_)
        return Verdict::PeerFull;
    ++perPeer_[peer];
    ++total_;
    return Verdict::Admitted;
}

void ConnectionSlots::give(const std::string& peer)
{
    std::lock_guard lock(mutex_);
    const auto it = perPeer_.find(peer);
    // give for a peer with no slot changes nothing, so total_ cannot fall below the slots actually
    // taken.
    if (it == perPeer_.end())
        return;
    --total_;
    if (--it->second == 0)
        perPeer_.erase(it); // addresses that have gone leave nothing behind
}

std::size_t ConnectionSlots::open() const
{
    std::lock_guard lock(mutex_);
    return total_;
}

std::size_t ConnectionSlots::openFor(const std::string& peer) const
{
    std::lock_guard lock(mutex_);
    const auto it = perPeer_.find(peer);
    return it == perPeer_.end() ? 0 : it->second;
}

} // namespace zelvan::server
