#pragma once
#include "ui/screen/ClientSession.h"

#include <QString>

#include <memory>

// The program's way to the main window: a session for this workstation and the server's address, then
// the login window on it.
namespace zelvan {

// The identity record filled with this workstation's names and computer ID, and the connection
// component pointed at the server's address (looked up when not known yet) and port.
std::unique_ptr<ClientSession> newSession();

// Shows the login window; ends the process unless the user got in (with the outside address the
// login found), so that the caller continues only with a logged-in session. With `name`, only that
// user may log in (a new login for an ended session).
void runLoginWindow(ClientSession& session, const QString& name = {});

} // namespace zelvan
