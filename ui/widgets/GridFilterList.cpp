/*
 * Shows a popup frame with a checkable list of column values, preceded by an all-values entry.
 * Each item keeps its raw value under Qt::UserRole, so the blank-label entry maps back to an empty
 * string. After every tick change the chosen list is rebuilt from the boxes and passed to apply.
 * The popup deletes itself when it closes.
 */
#include "ui/widgets/GridFilterList.h"

#include <QFrame>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zelvan::grid {

namespace {

// Text of the entry that removes the column's filter.
const char* const AllValuesText = "(Tümü)";
// How an empty cell appears in the list.
const char* const BlankValueText = "(Boş)";

// A click anywhere on an entry ticks or clears it.
class ValueList final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A left release anywhere on a row flips its box. Returning before the base handler keeps
        // a click on the box itself from being flipped twice.
        if (QListWidgetItem* item = itemAt(event->position().toPoint()); item && event->button() == Qt::LeftButton) {
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            event->accept();
            return;
        }
        QListWidget::mouseReleaseEvent(event);
    }
};

} // namespace

void openFilterList(QWidget* owner, QPoint at, int minimumWidth, const QStringList& values,
                    const QSet<QString>& accepted, std::function<void(const QStringList& chosen)> apply)
{
    auto* popup = new QFrame(owner, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* list = new ValueList(popup);
    list->setUniformItemSizes(true);
    layout->addWidget(list);

    auto* all = new QListWidgetItem(QString::fromUtf8(AllValuesText), list);
    all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // The all-values entry starts ticked exactly when no value is accepted.
    all->setCheckState(accepted.isEmpty() ? Qt::Checked : Qt::Unchecked);
    for (const QString& value : values) {
        auto* item = new QListWidgetItem(value.isEmpty() ? QString::fromUtf8(BlankValueText) : value, list);
        item->setData(Qt::UserRole, value);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Accepted values that are absent from `values` get no entry.
        item->setCheckState(accepted.contains(value) ? Qt::Checked : Qt::Unchecked);
    }
    QObject::connect(list, &QListWidget::itemChanged, popup,
                     [list, apply = std::move(apply)](QListWidgetItem* changed) {
                         // The blocker stops the setCheckState calls below from emitting
                         // itemChanged again and re-entering this handler.
                         const QSignalBlocker block(list);
                         QStringList chosen;
                         // Ticking or clearing the first entry clears every value, so apply
                         // receives an empty list. Clearing the last ticked value re-ticks the
                         // first entry.
                         if (list->row(changed) == 0) {
                             for (int i = 1; i < list->count(); ++i)
                                 list->item(i)->setCheckState(Qt::Unchecked);
                         } else {
                             for (int i = 1; i < list->count(); ++i)
                                 if (list->item(i)->checkState() == Qt::Checked)
                                     chosen << list->item(i)->data(Qt::UserRole).toString();
                         }
                         list->item(0)->setCheckState(chosen.isEmpty() ? Qt::Checked : Qt::Unchecked);
                         apply(chosen);
                     });

    // The height is the row height times the count plus 8, capped at 320: 10 rows of 20 pixels
    // give 208, while 20 rows are capped. The width is at least 180 and minimumWidth. The max with
    // 1 guards an empty measure.
    const int rowHeight = std::max(list->sizeHintForRow(0), 1);
    const int width = std::max({minimumWidth, 180, list->sizeHintForColumn(0) + 30});
    popup->resize(width, std::min(rowHeight * list->count() + 8, 320));
    popup->move(at);
    popup->show();
    list->setFocus();
}

} // namespace zelvan::grid
