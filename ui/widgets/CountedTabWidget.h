#pragma once
#include "ui/widgets/TabCaption.h"

#include <QTabWidget>

namespace zelvan {

class CountedTabBar;

// A tab widget whose tabs carry counted captions ("12=Sepet"): each tab shows its icon at the left,
// its title centred and word-wrapped beside it, and a count above 0 in red at the top right. Tabs
// have a fixed size and wrap onto as many rows as the width needs.
class CountedTabWidget : public QTabWidget {
    Q_OBJECT
public:
    static constexpr int TabWidth = 110;
    static constexpr int TabHeight = 45;

    explicit CountedTabWidget(QWidget* parent = nullptr);

    // The raw caption is kept as the tab's text; the tab draws what it parses to.
    void setTabCaption(int index, const QString& caption);
    QString tabCaption(int index) const;
    TabCaption tabCounts(int index) const;

    // Where tab `index` is drawn, in the tab bar's coordinates; empty for a hidden tab. Use these and
    // not QTabBar::tabRect/tabAt, which know only one row.
    QRect tabArea(int index) const;
    int tabIndexAt(QPoint inTabBar) const;

private:
    CountedTabBar* bar_;
};

} // namespace zelvan
