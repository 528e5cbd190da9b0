#pragma once
#include "server/storage/Storage.h"

#include <string>

// Delivery of the outbox (storage mail_kutusu) through an SMTP relay.
namespace zelvan::server::mail {

struct SmtpSettings {
    std::string url;      // smtp://host[:port] (STARTTLS when offered) or smtps://host[:port]; no credentials
    std::string from;     // envelope sender and From: address
    std::string user;     // "" for a relay that takes mail without a login
    std::string password; // with `user`; never logged or stored
    long timeoutSeconds = 60;
};

// Throws std::invalid_argument when the settings cannot work: an unsupported URL, credentials inside
// the URL, a sender that is not an address.
void check(const SmtpSettings& smtp);

// A mail is tried this often before it is given up.
constexpr int MaxAttempts = 5;

struct Outcome {
    int sent = 0;
    int failed = 0;  // waiting for a further attempt
    int givenUp = 0; // refused for good by the relay, or out of attempts
};

// Delivers the waiting rows once, oldest first, and records each outcome in its row: sent with its
// time, or the error with the attempt counted, given up at a permanent refusal (5xx) or after
// MaxAttempts. A row is claimed before it is sent, so two senders never both take it, and no storage
// connection is held while the relay is talked to.
Outcome sendWaiting(Storage& storage, const SmtpSettings& smtp);

} // namespace zelvan::server::mail
