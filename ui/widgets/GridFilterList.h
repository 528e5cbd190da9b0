#pragma once
// Internal to DataGrid: the value list a header's filter button opens.
#include <QPoint>
#include <QSet>
#include <QStringList>

#include <functional>

class QWidget;

namespace zelvan::grid {

// Opens, as a popup of `owner` at the global position `at`, a list of check boxes: "(Tümü)" first
// (ticked while nothing is chosen), then `values`. Every change passes the chosen values to `apply`
// (empty: no filter); ticking "(Tümü)" clears the choice.
void openFilterList(QWidget* owner, QPoint at, int minimumWidth, const QStringList& values,
                    const QSet<QString>& accepted, std::function<void(const QStringList& chosen)> apply);

} // namespace zelvan::grid
