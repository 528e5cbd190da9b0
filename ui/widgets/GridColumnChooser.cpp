/*
 * Shows a popup menu with one checkable action per entry. The menu stays open while boxes are
 * ticked, and every toggle is passed to setShown together with the entry's key.
 */
#include "ui/widgets/GridColumnChooser.h"

#include <QMenu>
#include <QMouseEvent>

namespace zelvan::grid {

namespace {

// A menu of check boxes that stays open while boxes are ticked.
class CheckMenu final : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Triggering the action and returning skips QMenu's release handling, which would close
        // the menu. Disabled or non-checkable actions keep the normal behaviour.
        QAction* action = actionAt(event->position().toPoint());
        if (action && action->isCheckable() && action->isEnabled()) {
            action->trigger();
            return;
        }
        QMenu::mouseReleaseEvent(event);
    }
};

} // namespace

QString chooserLabel(const GridColumn& column, const std::string& key)
{
    return column.caption.isEmpty() ? QString::fromStdString(key) : column.caption;
}

void openColumnChooser(QWidget* owner, QPoint at, const std::vector<ChooserEntry>& entries,
                       const std::function<void(const std::string& key, bool shown)>& setShown)
{
    auto* menu = new CheckMenu(owner);
    // The menu deletes itself when closed, so every call builds a fresh one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ChooserEntry& entry : entries) {
        QAction* action = menu->addAction(entry.label);
        action->setCheckable(true);
        action->setChecked(entry.shown);
        // The key and setShown are copied into the lambda, and the connection is owned by the
        // menu, so it ends when the menu does.
        QObject::connect(action, &QAction::toggled, menu, [setShown, key = entry.key](bool on) { setShown(key, on); });
    }
    menu->popup(at);
}

} // namespace zelvan::grid
