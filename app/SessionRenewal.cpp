#include "app/SessionRenewal.h"

#include "app/LoginGate.h"
#include "remote/SessionEnd.h"
#include "ui/screen/ClientSession.h"
#include "workstation/MessageDialog.h"

#include <QMetaObject>

namespace zelvan {

SessionRenewal::SessionRenewal(ClientSession& session) : session_(session)
{
    setSessionEndedHook([this](const std::string& token, const std::string& reason) {
        if (pending_.exchange(true))
            return;
        QMetaObject::invokeMethod(
            this, [this, token, reason] { renew(token, QString::fromStdString(reason)); }, Qt::QueuedConnection);
    });
}

SessionRenewal::~SessionRenewal()
{
    setSessionEndedHook({});
}

void SessionRenewal::renew(const std::string& token, const QString& reason)
{
    struct Settled {
        std::atomic<bool>& pending;
        ~Settled() { pending = false; }
    } settled{pending_};
    // A call that started before the last login may report the session that login replaced.
    if (token != session_.bagc.sessionToken())
        return;
    MesajGoster(reason, mtWarning, mbOKOnly, mbOK);
    // The login fills the identity record anew; the customer the user works for is the one chosen.
    const TSonucBilgisi before = session_.sbilgi;
    runLoginWindow(session_, QString::fromStdString(before.ADI()));
    session_.sbilgi.setCARINO(before.CARINO());
    session_.sbilgi.setcarikod(before.carikod());
    session_.sbilgi.setCariAdi(before.CariAdi());
}

} // namespace zelvan
