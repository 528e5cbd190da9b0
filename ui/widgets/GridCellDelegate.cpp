/*
 * Paints each grid cell according to its column's kind. Text kinds use the style's own item
 * drawing. Custom columns call the column's draw callback on the model's table. Check boxes, icons
 * and buttons are drawn over a background that has its text, icon and indicator removed.
 * initStyleOption prepares the option that both paint and the base sizeHint rely on. Button clicks
 * are detected in editorEvent against the same inset rectangle that paint draws. The column list
 * and model are held by reference, so they must outlive the delegate.
 */
#include "ui/widgets/GridCellDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace zelvan::grid {

namespace {

// The button face is inset 3 pixels from every cell edge. Paint draws it and editorEvent hit-tests
// it, so a click in the margin does nothing; a 100x24 cell at (0,0) gives (3,3) sized 94x18.
QRect buttonRect(const QRect& cell)
{
    return cell.adjusted(3, 3, -3, -3);
}

// The indicator's square is always centred in the cell, whatever alignment the column declares.
QRect checkRect(const QStyleOptionViewItem& opt, const QStyle& style)
{
    QRect r(0, 0, style.pixelMetric(QStyle::PM_IndicatorWidth), style.pixelMetric(QStyle::PM_IndicatorHeight));
    r.moveCenter(opt.rect.center());
    return r;
}

// The option is taken by value, so clearing it here leaves the caller's copy intact. Only
// selection, hover and alternate-row background is drawn, so pictures painted on top are not
// doubled by the style's text or icon.
void paintBackground(QStyleOptionViewItem opt, QPainter& painter, const QStyle& style)
{
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                      | QStyleOptionViewItem::HasDisplay);
    style.drawControl(QStyle::CE_ItemViewItem, &opt, &painter, opt.widget);
}

} // namespace

GridCellDelegate::GridCellDelegate(const std::vector<GridColumn>& columns, const GridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), columns_(columns), model_(model)
{
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // Dropping State_HasFocus removes the style's focus frame. The highlight is then shifted in
    // brightness: a light one is divided by 1.25, and a dark one (lightness 100 or less) is
    // multiplied by 1.4.
    if (opt.state & QStyle::State_HasFocus) {
        opt.state &= ~QStyle::State_HasFocus;
        const QColor highlight = opt.palette.color(QPalette::Highlight);
        opt.palette.setColor(QPalette::Highlight, highlight.lightness() > 100 ? highlight.darker(125) : highlight.lighter(140));
    }
    const QWidget* widget = opt.widget;
    // Uses the view's style if the option names a widget, otherwise the application style.
    QStyle* style = widget ? widget->style() : QApplication::style();
    const GridColumn& column = columnOf(index);

    if (column.kind == CellKind::Text || column.kind == CellKind::WrappedText) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    if (column.kind == CellKind::CustomDrawn) {
        const LocalTable* table = model_.table();
        // The model gives the table's own row number through TableRowRole, and the table is read
        // by that number, not by index.row().
        const std::size_t row = index.data(TableRowRole).toULongLong();
        // A table shrunk without refresh() must not be read past its end by the screen's painter.
        if (!column.draw || !table || row >= table->rowCount()) {
            // A missing callback or table also gets only the background, so the cell still shows
            // its selection.
            paintBackground(opt, *painter, *style);
            return;
        }
        // Saving and restoring keeps pen, brush or clip changes made by the callback from leaking
        // into later cells.
        painter->save();
        column.draw(*painter, opt, *table, row);
        painter->restore();
        return;
    }

    // Check state and picture are read from the model because initStyleOption removed them from
    // the option's features.
    const QVariant check = index.data(Qt::CheckStateRole);
    const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
    paintBackground(opt, *painter, *style);
    switch (column.kind) {
    case CellKind::CheckBox: {
        QStyleOptionViewItem box(opt);
        box.rect = checkRect(opt, *style);
        // Only the cell's Enabled bit is passed on, so selection or hover never changes the
        // indicator. Any state other than Qt::Checked draws as off.
        box.state = (opt.state & QStyle::State_Enabled) | (check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
        break;
    }
    case CellKind::IconByValue:
        if (!picture.isNull()) {
            // The picture is fitted to the cell, keeping its aspect ratio, but never enlarged. A
            // 32x16 picture in a 20x30 cell is bounded to 20x16 and drawn at 20x10; a 16x16
            // picture in a larger cell stays 16x16.
            const QSize size = picture.deviceIndependentSize().toSize().scaled(
                opt.rect.size().boundedTo(picture.deviceIndependentSize().toSize()), Qt::KeepAspectRatio);
            QRect target(QPoint(), size);
            target.moveCenter(opt.rect.center());
            painter->drawPixmap(target, picture);
        }
        break;
    case CellKind::Button: {
        QStyleOptionButton button;
        button.initFrom(widget);
        button.rect = buttonRect(opt.rect);
        button.text = column.caption;
        // The button is always drawn enabled and raised; no pressed state is tracked, and every
        // row shows the column's caption.
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
        break;
    }
    default: break;
    }
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridColumn& column = columnOf(index);
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    switch (column.kind) {
    case CellKind::CheckBox:
        // The indicator size plus 8 pixels of width and 4 of height; a button asks for its
        // caption's advance plus 24 by the font height plus 10.
        return {style->pixelMetric(QStyle::PM_IndicatorWidth) + 8, style->pixelMetric(QStyle::PM_IndicatorHeight) + 4};
    case CellKind::IconByValue: {
        // A cell without a picture yields a null size, giving a hint of 8x4.
        const QSize size = index.data(Qt::DecorationRole).value<QPixmap>().deviceIndependentSize().toSize();
        return size + QSize(8, 4);
    }
    case CellKind::Button: return {option.fontMetrics.horizontalAdvance(column.caption) + 24, option.fontMetrics.height() + 10};
    // A custom cell asks for no room of its own.
    case CellKind::CustomDrawn: return {0, 0};
    default: return QStyledItemDelegate::sizeHint(option, index);
    }
}

void GridCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base class fills text, icon and check state first. The base sizeHint calls this
    // override, so wrapped text is measured with WrapText set.
    QStyledItemDelegate::initStyleOption(option, index);
    const GridColumn& column = columnOf(index);
    if (column.kind == CellKind::WrappedText)
        option->features |= QStyleOptionViewItem::WrapText;
    if (column.kind != CellKind::Text && column.kind != CellKind::WrappedText) {
        // Pictures and boxes are placed by paint(), never by the style's item layout.
        option->features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration);
        option->icon = QIcon();
    }
}

bool GridCellDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // Only the release of a button cell is handled, so presses still reach the view and move the
    // selection as usual.
    if (columnOf(index).kind != CellKind::Button || event->type() != QEvent::MouseButtonRelease)
        return false;
    // The type check above makes this event a mouse event.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !buttonRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    // The click is consumed even when no handler is set.
    if (onButton)
        onButton(index);
    return true;
}

const GridColumn& GridCellDelegate::columnOf(const QModelIndex& index) const
{
    // The view's column number indexes columns_ directly, so the model's columns must match
    // columns_ in order and count.
    return columns_[static_cast<std::size_t>(index.column())];
}

} // namespace zelvan::grid
