#pragma once
// Internal to DataGrid: the column chooser, the user's quick customisation of shown columns.
#include "ui/widgets/DataGrid.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace zelvan::grid {

// Columns without a caption are listed by their key, so that every entry can be told apart.
QString chooserLabel(const GridColumn& column, const std::string& key);

struct ChooserEntry {
    QString label;
    std::string key;
    bool shown = false;
};

// Pops up, at the global position `at`, a menu with a check box per entry that stays open while
// boxes are ticked; each tick or clear passes the column's key and new state to `setShown`.
void openColumnChooser(QWidget* owner, QPoint at, const std::vector<ChooserEntry>& entries,
                       const std::function<void(const std::string& key, bool shown)>& setShown);

} // namespace zelvan::grid
