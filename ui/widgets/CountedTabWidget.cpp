/*
 * Provides a tab widget whose bar lays equal fixed-size tabs in rows across the tab widget's
 * width. One slot rule, based on a tab's place among the visible tabs, serves painting,
 * hit-testing, hover and tooltips alike. Captions are stored as plain tab text and split by
 * parseTabCaption into a title and a count at paint time. A count above zero is painted in red in
 * the tab's corner. CountedTabWidget forwards its area and hit-test queries to the bar.
 */
#include "ui/widgets/CountedTabWidget.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace zelvan {

// QTabBar lays its tabs out in one row and keeps that layout private, so this bar places, paints
// and hit-tests its tabs itself, row after row, and answers a size hint of as many rows as the tab
// widget's width needs.
class CountedTabBar : public QTabBar {
public:
    explicit CountedTabBar(QWidget* parent)
        : QTabBar(parent)
    {
        // Scroll buttons, eliding and expansion belong to the one-row layout and are switched off.
        setUsesScrollButtons(false);
        setExpanding(false);
        setElideMode(Qt::ElideNone);
        setDrawBase(false);
        // Hover events are what event() turns into the hovered tab.
        setAttribute(Qt::WA_Hover);
    }

    QRect tabArea(int index) const
    {
        // Hidden tabs take no slot, so the tabs after one move up to close the gap.
        const std::vector<int> shown = visibleTabs();
        const auto slot = std::find(shown.begin(), shown.end(), index);
        // A hidden or unknown index gets an empty rectangle, which contains no point.
        if (slot == shown.end())
            return {};
        const int position = static_cast<int>(slot - shown.begin());
        const int perRow = tabsPerRow();
        // With four tabs per row, position 5 lands in column 1 of row 1.
        return {(position % perRow) * CountedTabWidget::TabWidth, (position / perRow) * CountedTabWidget::TabHeight,
                CountedTabWidget::TabWidth, CountedTabWidget::TabHeight};
    }

    int tabIndexAt(QPoint pos) const
    {
        // Slots do not overlap, so at most one tab matches; -1 means the point is between or below
        // the tabs.
        for (int index : visibleTabs())
            if (tabArea(index).contains(pos))
                return index;
        return -1;
    }

    QSize sizeHint() const override
    {
        const int shown = static_cast<int>(visibleTabs().size());
        if (shown == 0)
            return {0, 0};
        const int perRow = tabsPerRow();
        // The row count rounds up, so 5 tabs at 4 per row need 2 rows; a single short row is only
        // as wide as its tabs.
        const int rows = (shown + perRow - 1) / perRow;
        return {std::min(shown, perRow) * CountedTabWidget::TabWidth, rows * CountedTabWidget::TabHeight};
    }

    // Lets the bar shrink to one tab.
    QSize minimumSizeHint() const override { return {CountedTabWidget::TabWidth, CountedTabWidget::TabHeight}; }

protected:
    // Every tab is the same size whatever its text.
    QSize tabSizeHint(int) const override { return {CountedTabWidget::TabWidth, CountedTabWidget::TabHeight}; }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        // The current tab last: styles draw it over its neighbours.
        for (int index : visibleTabs())
            if (index != currentIndex())
                paintTab(painter, index);
        // Drawn only when visible; with no current tab (-1) nothing more is drawn.
        if (isTabVisible(currentIndex()))
            paintTab(painter, currentIndex());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const int index = tabIndexAt(event->position().toPoint());
        // A press beside the tabs is ignored so the parent may handle it.
        if (index < 0) {
            event->ignore();
            return;
        }
        // Any button on any tab, disabled or not, is reported; only a left press on an enabled tab
        // switches to it.
        emit tabBarClicked(index);
        if (event->button() == Qt::LeftButton && isTabEnabled(index))
            setCurrentIndex(index);
        event->accept();
    }

    // The base class would pick tabs by its one-row layout.
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    // Neither event reaches the base class.
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        const int index = tabIndexAt(event->position().toPoint());
        // A double click beside the tabs emits nothing.
        if (index >= 0)
            emit tabBarDoubleClicked(index);
        event->accept();
    }

    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            // Pointer between tabs gives -1, clearing the hover.
            setHovered(tabIndexAt(static_cast<QHoverEvent*>(event)->position().toPoint()));
            return true;
        case QEvent::HoverLeave:
            setHovered(-1);
            return true;
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            const int index = tabIndexAt(help->pos());
            // An empty tip hides any tip already showing.
            const QString tip = index >= 0 ? tabToolTip(index) : QString();
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, this, tabArea(index));
            return true;
        }
        default:
            return QTabBar::event(event);
        }
    }

private:
    std::vector<int> visibleTabs() const
    {
        std::vector<int> shown;
        for (int index = 0; index < count(); ++index)
            if (isTabVisible(index))
                shown.push_back(index);
        return shown;
    }

    // Rows are as wide as the tab widget (the bar's own width follows from this hint).
    int tabsPerRow() const
    {
        // A width narrower than one tab still gives one tab per row, keeping positions and
        // divisions valid.
        const int available = parentWidget() != nullptr ? parentWidget()->width() : width();
        return std::max(1, available / CountedTabWidget::TabWidth);
    }

    void setHovered(int index)
    {
        // Repaints only when the hovered tab actually changes.
        if (index == hovered_)
            return;
        hovered_ = index;
        update();
    }

    void paintTab(QStylePainter& painter, int index)
    {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        option.rect = tabArea(index);
        // The style draws just the shape from this option; icon and parsed title are painted below
        // at positions of this bar's own.
        option.text.clear();
        option.icon = QIcon();
        // A disabled tab never shows hover.
        option.state.setFlag(QStyle::State_MouseOver, index == hovered_ && isTabEnabled(index));

        // Position within the row, which the one-row layout of the base class cannot know.
        const int perRow = tabsPerRow();
        const std::vector<int> shown = visibleTabs();
        const int position = static_cast<int>(std::find(shown.begin(), shown.end(), index) - shown.begin());
        // With four per row and six visible tabs, position 5 gives row start 4 and row end 5, so
        // it is drawn as End.
        const int rowStart = position - position % perRow;
        const int rowEnd = std::min(rowStart + perRow, static_cast<int>(shown.size())) - 1;
        if (rowStart == rowEnd)
            option.position = QStyleOptionTab::OnlyOneTab;
        else if (position == rowStart)
            option.position = QStyleOptionTab::Beginning;
        else if (position == rowEnd)
            option.position = QStyleOptionTab::End;
        else
            option.position = QStyleOptionTab::Middle;
        const auto neighbour = [&](int offset) {
            const int at = position + offset;
            // Neighbours count only within the same row, so a row's last tab ignores the first tab
            // of the next row.
            return at >= rowStart && at <= rowEnd && shown[static_cast<std::size_t>(at)] == currentIndex();
        };
        option.selectedPosition = neighbour(-1) ? QStyleOptionTab::PreviousIsSelected
            : neighbour(1)                      ? QStyleOptionTab::NextIsSelected
                                                : QStyleOptionTab::NotAdjacent;
        // Styles may draw a shape beyond its rectangle and count on the bar's edge to cut it, which
        // would cover the row below.
        painter.save();
        painter.setClipRect(option.rect);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);

        QRect area = option.rect;
        // Unselected tabs offset their contents by the style's shift metrics.
        if (!(option.state & QStyle::State_Selected))
            area.translate(style()->pixelMetric(QStyle::PM_TabBarTabShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_TabBarTabShiftVertical, &option, this));
        const bool enabled = option.state & QStyle::State_Enabled;
        const QSize iconSide = iconSize();
        // The icon sits 4 pixels from the left edge, centred vertically.
        const QRect iconRect(area.left() + 4, area.top() + (area.height() - iconSide.height()) / 2, iconSide.width(),
                             iconSide.height());
        tabIcon(index).paint(&painter, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);

        const TabCaption caption = parseTabCaption(tabText(index));
        // The title fills the area from the icon's right to the tab's bottom-right corner, inset 5
        // pixels top and bottom, and wraps onto several lines.
        const QRect titleArea = QRect(QPoint(iconRect.right() + 1, area.top()), area.bottomRight()).adjusted(0, 5, 0, -5);
        style()->drawItemText(&painter, titleArea, Qt::AlignCenter | Qt::TextWordWrap, option.palette, enabled,
                              caption.title, QPalette::WindowText);
        // A count of zero draws nothing; three draws "(3)" in red at the top right.
        if (caption.count > 0) {
            painter.setPen(Qt::red);
            painter.drawText(titleArea.adjusted(2, -3, -2, 3), Qt::AlignTop | Qt::AlignRight,
                             QStringLiteral("(%1)").arg(caption.count));
        }
        // Restoring drops this tab's clip before the next tab is painted.
        painter.restore();
    }

    int hovered_ = -1;
};

CountedTabWidget::CountedTabWidget(QWidget* parent)
    : QTabWidget(parent)
    , bar_(new CountedTabBar(this))
{
    // Qt expects the tab bar to be replaced before any tabs are added.
    setTabBar(bar_);
    // paintTab places and sizes each tab's icon by this size.
    setIconSize(QSize(32, 32));
}

void CountedTabWidget::setTabCaption(int index, const QString& caption)
{
    // The caption is stored unparsed; only painting and tabCounts split it.
    setTabText(index, caption);
}

QString CountedTabWidget::tabCaption(int index) const
{
    return tabText(index);
}

TabCaption CountedTabWidget::tabCounts(int index) const
{
    return parseTabCaption(tabText(index));
}

QRect CountedTabWidget::tabArea(int index) const
{
    return bar_->tabArea(index);
}

int CountedTabWidget::tabIndexAt(QPoint inTabBar) const
{
    return bar_->tabIndexAt(inTabBar);
}

} // namespace zelvan
