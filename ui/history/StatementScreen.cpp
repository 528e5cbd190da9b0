#include "ui/history/StatementScreen.h"

namespace zelvan {

StatementScreen::StatementScreen(ClientSession& session, ScreenPlace place, BusyIndicator* gifekstre, QObject* parent)
    : QObject(parent), session_(session), place_(place), busy_(gifekstre)
{
}

StatementScreen::~StatementScreen() = default;

} // namespace zelvan
