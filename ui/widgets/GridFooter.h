#pragma once
// Internal to DataGrid: the footer summaries.
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridModel.h"
#include "ui/widgets/GridSortFilter.h"

#include <QWidget>

#include <optional>
#include <vector>

class QTableView;

namespace zelvan::grid {

// A summary and the logical column it stands under (-1: a column the grid does not have).
struct PlacedSummary {
    int column = -1;
    FooterSummary summary;
};

// The footer line: each summary drawn under its column, following widths, order and scrolling.
// Hidden while there are no summaries. Texts are computed when first asked for after a change: counts
// and sums first, then the derived texts from the sums.
class GridFooter final : public QWidget {
public:
    GridFooter(const std::vector<GridColumn>& columns, QTableView& view, const GridModel& model,
               const GridSortFilter& rows, QWidget* parent);

    void setSummaries(std::vector<PlacedSummary> summaries);
    // The shown rows or their values changed.
    void invalidate();
    // The text under a logical column; empty where nothing is summed.
    const QString& text(int logical) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The sum of a numeric field over the shown rows; nothing when there is no such field.
    std::optional<double> sum(const FooterSummary& s) const;
    QString summaryText(const FooterSummary& s) const;
    void deriveTexts() const;

    const std::vector<GridColumn>& columns_;
    QTableView& view_;
    const GridModel& model_;
    const GridSortFilter& rows_;
    std::vector<PlacedSummary> summaries_;
    mutable bool stale_ = true;
    mutable std::vector<QString> texts_;
};

} // namespace zelvan::grid
