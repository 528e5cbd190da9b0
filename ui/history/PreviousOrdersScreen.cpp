#include "ui/history/PreviousOrdersScreen.h"

namespace zelvan {

PreviousOrdersScreen::PreviousOrdersScreen(ClientSession& session, ScreenPlace place, BusyIndicator* gifoncekiler,
                                           QObject* parent)
    : QObject(parent), session_(session), place_(place), busy_(gifoncekiler)
{
}

PreviousOrdersScreen::~PreviousOrdersScreen() = default;

} // namespace zelvan
