#pragma once
#include "ui/screen/ScreenPlace.h"
#include "ui/widgets/BackgroundTask.h"

#include <QObject>
#include <QString>

#include <functional>

class QTableWidget;

namespace zelvan {

class BusyIndicator;
class ClientSession;

// The tab "Duyurular": a column of announcement pictures, loaded in the background each time the tab is
// shown; a double-click follows the announcement's action text through `follow`.
class AnnouncementsScreen : public QObject {
    Q_OBJECT
public:
    using Follow = std::function<void(const QString& arama)>;

    AnnouncementsScreen(ClientSession& session, ScreenPlace place, BusyIndicator* gifduyuru, Follow follow,
                        QObject* parent);
    ~AnnouncementsScreen() override;

    // The tab was shown: the announcements again from the server.
    void load();
    bool loading() const noexcept { return load_.running(); }

    // The focused announcement's action, when it has one.
    void followFocused();

    QTableWidget* cxGridduyuru = nullptr;
    // Role of the action text in a row's item.
    static constexpr int AramaRole = Qt::UserRole + 1;

private:
    ClientSession& session_;
    const ScreenPlace place_;
    BusyIndicator* gifduyuru_;
    Follow follow_;
    BackgroundLoad load_;
};

} // namespace zelvan
