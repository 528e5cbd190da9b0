#pragma once
// Internal to DataGrid: the table view with typing routed to the incremental search.
#include <QElapsedTimer>
#include <QTableView>

#include <functional>

namespace zelvan::grid {

// Typed text extends a search prefix, Backspace shortens it; a pause, any other key or leaving the
// view ends the search.
class GridView final : public QTableView {
public:
    using QTableView::QTableView;

    // Moves the focus to the next row matching `prefix`; false when none matches.
    std::function<bool(const QString& prefix)> search;
    // Enter or Return on the focused row.
    std::function<void()> enter;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool typed(const QKeyEvent& event); // true: the key was used

    QString searchPrefix_;
    QElapsedTimer lastSearchKey_;
};

} // namespace zelvan::grid
