#pragma once
#include <QObject>
#include <QString>

#include <atomic>
#include <string>

namespace zelvan {

class ClientSession;

// While it lives, a session the server ends (idle too long, signed off elsewhere, user disabled) takes
// the user back through the login window on the same session: the name stays, the basket is on the
// server, and the windows go on with the same customer once the login succeeds. Leaving the login ends
// the program, as at the start.
class SessionRenewal : public QObject {
public:
    explicit SessionRenewal(ClientSession& session);
    ~SessionRenewal() override;
    SessionRenewal(const SessionRenewal&) = delete;
    SessionRenewal& operator=(const SessionRenewal&) = delete;

private:
    void renew(const std::string& token, const QString& reason);

    ClientSession& session_;
    // Every call that meets the ended session reports it; one login answers them all.
    std::atomic<bool> pending_{false};
};

} // namespace zelvan
