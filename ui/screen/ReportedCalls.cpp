#include "ui/screen/ReportedCalls.h"

#include "remote/RemoteError.h"
#include "workstation/MessageDialog.h"

namespace zelvan {

void showCallFailure(const std::exception& error)
{
    // The new login that follows a refused session tells the user itself.
    if (dynamic_cast<const SessionEndedError*>(&error))
        return;
    const auto* refused = dynamic_cast<const RemoteError*>(&error);
    const QString text =
        refused ? QString::fromStdString(refused->what()) : QString::fromUtf8(ConnectionFailedText);
    MesajGoster(text, mtError, mbOKOnly, mbOK);
}

} // namespace zelvan
