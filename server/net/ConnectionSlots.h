#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zelvan::server {

// Counts the open connections, in all and per peer address, so that neither the server as a whole
// nor one address can take more than its share.
class ConnectionSlots {
public:
    enum class Verdict { Admitted, ServerFull, PeerFull };

    ConnectionSlots(std::size_t total, std::size_t perPeer) : totalLimit_(total), peerLimit_(perPeer) {}

    // Takes a slot for `peer` when both limits allow it.
    Verdict take(const std::string& peer);
    // Gives back a slot taken for `peer`.
    void give(const std::string& peer);

    std::size_t open() const;
    std::size_t openFor(const std::string& peer) const;

private:
    const std::size_t totalLimit_;
    const std::size_t peerLimit_;
    mutable std::mutex mutex_;
    std::size_t total_ = 0;
    std::unordered_map<std::string, std::size_t> perPeer_;
};

} // namespace zelvan::server
