/*
 * Draws and handles a horizontal header whose sections paint the style's section background, then
 * their own word-wrapped caption, the sort arrow and an optional filter button at the right edge.
 * Three std::function hooks decide, per section, whether a button exists, whether it is drawn
 * active, and what a click on it does. Each hook is checked before use, and an unset `filterable`
 * gives every section a button while filter buttons are on. A click counts only as a left press
 * and release on the same section's button; every other mouse action goes on to QHeaderView, so
 * resizing, moving and sorting keep working. Size hints reserve room for the arrow and button, so
 * captions are not drawn under them.
 */
#include "ui/widgets/GridHeader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>
#include <iterator>
#include <utility>

namespace zelvan::grid {

namespace {

// The filter button at the right end of every header section.
constexpr int FilterButtonSize = 14;

// Places the button 2 px in from the section's right edge, centred vertically. For a section at x
// 100..199 and y 0..29, right() is 199 and center().y() is 14, which gives left 183, top 7 and a
// 14×14 square.
QRect buttonRect(const QRect& section)
{
    return QRect(section.right() - FilterButtonSize - 2, section.center().y() - FilterButtonSize / 2,
                 FilterButtonSize, FilterButtonSize);
}

} // namespace

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void GridHeader::setFilterButtons(bool shown)
{
    filterButtons_ = shown;
    // Repaints the sections so the buttons appear or vanish at once.
    viewport()->update();
}

void GridHeader::setHeight(int pixels)
{
    height_ = pixels;
    // updateGeometry makes layouts ask sizeHint again, which now reports this height.
    // geometriesChanged lets the owning view lay out its viewport under the new header height.
    updateGeometry();
    emit geometriesChanged();
}

QRect GridHeader::filterButtonRect(int logical) const
{
    // Builds the section's rectangle in viewport coordinates from its scrolled position, the same
    // placement paintSection uses, so the hit test in buttonAt lines up with what was drawn.
    const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical), viewport()->height());
    return buttonRect(section);
}

QSize GridHeader::sizeHint() const
{
    return withHeight(QHeaderView::sizeHint());
}

QSize GridHeader::minimumSizeHint() const
{
    return withHeight(QHeaderView::minimumSizeHint());
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    // A collapsed section has nothing to draw.
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOptionForIndex(&opt, logical);
    opt.rect = rect;
    // The caption and sort indicator are taken out before the style draws, so the style paints
    // only the section's background and frame. Both are drawn below inside the narrowed text area,
    // which keeps them clear of the filter button.
    const QString caption = opt.text;
    const QStyleOptionHeader::SortIndicator sort = opt.sortIndicator;
    opt.text.clear();
    opt.sortIndicator = QStyleOptionHeader::None;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    painter->restore();

    const bool button = hasButton(logical);
    // Leaves 4 px of horizontal and 2 px of vertical padding. With a button, the text stops 4 px
    // left of it.
    QRect textArea = rect.adjusted(4, 2, -4, -2);
    if (button)
        textArea.setRight(rect.right() - FilterButtonSize - 4);
    if (sort != QStyleOptionHeader::None) {
        QStyleOptionHeader arrow = opt;
        arrow.sortIndicator = sort;
        // The 9×9 arrow sits at the right end of the text area, and the text then gives up 12 px,
        // the arrow plus a 3 px gap. With a button, this puts the arrow left of it.
        arrow.rect = QRect(textArea.right() - 9, rect.center().y() - 4, 9, 9);
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
        textArea.setRight(textArea.right() - 12);
    }
    painter->save();
    painter->setClipRect(textArea);
    painter->setPen(opt.palette.color(QPalette::ButtonText));
    // The clip cuts off a caption that wraps beyond the section's height instead of letting it
    // spill over the arrow, the button or the neighbouring sections.
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
    painter->restore();

    if (button)
        paintFilterButton(*painter, buttonRect(rect), filterActive && filterActive(logical));
}

int GridHeader::readableWidth(int logical) const
{
    // Only whole words count because captions wrap at spaces. For "Unit Price" the result is the
    // width of "Price" plus 8 px of padding, plus 18 px for the button and its gap. With no model
    // the caption is empty, so only the padding and button remain.
    const QString caption = model() ? model()->headerData(logical, orientation()).toString() : QString();
    int word = 0;
    for (const QString& part : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = std::max(word, fontMetrics().horizontalAdvance(part));
    return word + 8 + (hasButton(logical) ? FilterButtonSize + 4 : 0);
}

QSize GridHeader::sectionSizeFromContents(int logical) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logical);
    size.rwidth() += 12; // room for the sort arrow, which the section shows once sorted
    // The same 18 px that painting takes for the button: 14 px plus a 4 px gap.
    if (hasButton(logical))
        size.rwidth() += FilterButtonSize + 4;
    return size;
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    // A left press on a filter button is remembered and kept from QHeaderView, which would
    // otherwise start a sort or a drag. Other mouse buttons and other positions go on to the base
    // class.
    const int logical = buttonAt(event->position().toPoint());
    if (logical >= 0 && event->button() == Qt::LeftButton) {
        pressedButton_ = logical;
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressedButton_ >= 0) {
        // The pressed section is cleared first, so any release ends the press. The callback runs
        // only if the release lands on the same section's button, which lets the user cancel by
        // dragging off. The release is accepted either way, so the base class never sees a release
        // without its press.
        const int pressed = std::exchange(pressedButton_, -1);
        if (buttonAt(event->position().toPoint()) == pressed && onFilterButton)
            onFilterButton(pressed);
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double clicks on a button are swallowed so the base class does not act on them.
    if (buttonAt(event->position().toPoint()) >= 0) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

QSize GridHeader::withHeight(QSize size) const
{
    // A height of zero or less keeps the style's own height from QHeaderView.
    if (height_ > 0)
        size.setHeight(height_);
    return size;
}

bool GridHeader::hasButton(int logical) const
{
    return filterButtons_ && (!filterable || filterable(logical));
}

int GridHeader::buttonAt(QPoint pos) const
{
    const int logical = logicalIndexAt(pos);
    // Returns -1 outside any section, on a section without a button, or outside the button's
    // square.
    return logical >= 0 && hasButton(logical) && filterButtonRect(logical).contains(pos) ? logical : -1;
}

// A small funnel; filled with the highlight colour while the column is filtered.
void GridHeader::paintFilterButton(QPainter& p, const QRect& r, bool active) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = active ? palette().color(QPalette::Highlight) : palette().color(QPalette::Dark);
    // Insets the funnel by 2.5 units on each side and 3.5 at the top. For the 14 px button, w is 9
    // and h is 8. The cone narrows to between 60% and 40% of the width at mid-height, and the
    // spout ends slanted: its right corner is at the bottom and its left corner at 80% of the
    // height.
    const qreal l = r.left() + 2.5, t = r.top() + 3.5, w = r.width() - 5.0, h = r.height() - 6.0;
    const QPointF funnel[] = {
        {l, t}, {l + w, t}, {l + w * 0.6, t + h * 0.5}, {l + w * 0.6, t + h}, {l + w * 0.4, t + h * 0.8},
        {l + w * 0.4, t + h * 0.5},
    };
    // An active button is filled with the highlight colour and outlined a shade darker; an
    // inactive one gets only an outline in the dark colour.
    p.setPen(QPen(active ? ink.darker(130) : ink, 1.0));
    p.setBrush(active ? ink : Qt::NoBrush);
    p.drawPolygon(funnel, static_cast<int>(std::size(funnel)));
    p.restore();
}

} // namespace zelvan::grid
