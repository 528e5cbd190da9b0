/*
 * Embeds a freshly built balances window in the tab's page each time the tab becomes current, and
 * deletes it each time another tab does.
 */
#include "ui/history/BalancesTab.h"

#include "ui/history/Tbakiyesiparisler.h"
#include "ui/screen/ClientSession.h"

#include <QVBoxLayout>

namespace zelvan {

BalancesTab::BalancesTab(ClientSession& session, ScreenPlace place, QObject* parent)
    : QObject(parent), session_(session), place_(place)
{
    auto* layout = new QVBoxLayout(place_.page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The tab's page is recognised by its index in the tab widget at the time of the switch.
    connect(place_.tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (place_.isPageAt(index))
            sTabbakiyelerShow();
        else
            sTabbakiyelerHide();
    });
}

BalancesTab::~BalancesTab() = default;

void BalancesTab::sTabbakiyelerShow()
{
    // Drops any earlier window first, so that repeated shows never stack two windows in the page.
    sTabbakiyelerHide();
    auto* window = new Tbakiyesiparisler(place_.page, session_.bagc, session_.sbilgi,
                                         Tbakiyesiparisler::Placement::Embedded);
    // The page's content: no frame of its own, filling the page once it has its lines.
    window->setWindowFlags(Qt::Widget);
    // When the balances cannot be loaded, the window is deleted, the page stays empty, and window_
    // stays null.
    if (!window->BakiyeAlalim()) {
        delete window;
        return;
    }
    place_.page->layout()->addWidget(window);
    window->show();
    window_ = window;
}

void BalancesTab::sTabbakiyelerHide()
{
    // The QPointer is null when no window is shown, so this is a no-op then; after the delete it
    // clears itself.
    delete window_.data();
}

} // namespace zelvan
