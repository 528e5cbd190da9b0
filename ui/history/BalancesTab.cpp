#include "ui/history/BalancesTab.h"

#include "ui/history/Tbakiyesiparisler.h"

namespace zelvan {

BalancesTab::BalancesTab(ClientSession& session, ScreenPlace place, QObject* parent)
    : QObject(parent), session_(session), place_(place)
{
}

BalancesTab::~BalancesTab() = default;

} // namespace zelvan
