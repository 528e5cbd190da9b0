/*
 * Builds a session for this workstation and lets the program go on only after a successful login.
 * newSession fills the identity record and points the connection at the stored server address.
 * runLoginWindow ends the process unless the dialog is accepted with an outside address.
 */
#include "app/LoginGate.h"

#include "app/AddressLookup.h"
#include "app/Tgirisform.h"
#include "workstation/ClientSettings.h"
#include "workstation/ProcessEnd.h"
#include "workstation/Workstation.h"

#include <QString>

namespace zelvan {

std::unique_ptr<ClientSession> newSession()
{
    auto session = std::make_unique<ClientSession>();
    TSonucBilgisi& sbilgi = session->sbilgi;
    sbilgi.setBilgiSayarAdi(BilgisayarAdiAl());
    sbilgi.setBilgisayarKullanici(WindowsKullaniciAl());
    sbilgi.setIcip(IcIpAl());
    sbilgi.setBILGISAYARID(BilgisayarIdAl());

    Connection& bagc = session->bagc;
    const std::string host = SunucuAdresi();
    // With no stored address, the HostName parameter is removed rather than set to an empty value.
    if (host.empty())
        bagc.removeParam("HostName");
    else
        bagc.setParam("HostName", host);
    bagc.setParam("Port", clientSettings().serverPort);
    return session;
}

void runLoginWindow(ClientSession& session, const QString& name)
{
    Tgirisform login(nullptr, session.bagc, session.sbilgi);
    if (!name.isEmpty())
        login.keepName(name);
    if (login.exec() != QDialog::Accepted)
        ProgramiSonlandir();
    if (QString::fromStdString(session.sbilgi.Disip()).trimmed().isEmpty())
        ProgramiSonlandir();
}

} // namespace zelvan
