#pragma once
#include "ui/widgets/CountedTabWidget.h"

#include <QString>
#include <QWidget>

namespace zelvan {

// Where a screen lives: its page in the main window's tab bar. A screen builds into the page, writes
// its own caption ("N=Sepet") and brings its page to the front; it sees nothing else of the window.
struct ScreenPlace {
    CountedTabWidget* tabs = nullptr;
    QWidget* page = nullptr;

    void setCaption(const QString& caption) const { tabs->setTabCaption(tabs->indexOf(page), caption); }
    QString caption() const { return tabs->tabCaption(tabs->indexOf(page)); }
    void bringToFront() const { tabs->setCurrentWidget(page); }
    bool isPageAt(int index) const { return tabs->widget(index) == page; }
};

} // namespace zelvan
