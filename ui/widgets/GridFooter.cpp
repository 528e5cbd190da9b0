/*
 * Draws a strip of summary boxes under the table view, one for each visible column that has a
 * text. invalidate marks the texts stale and repaints. text() then rebuilds counts and sums over
 * the rows the sort filter shows, and after them the derived texts. Box positions follow the
 * view's horizontal header on every paint. The columns, view, model and row filter are held by
 * reference and must outlive the footer.
 */
#include "ui/widgets/GridFooter.h"

#include "ui/widgets/GridValueFormat.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <utility>

namespace zelvan::grid {

GridFooter::GridFooter(const std::vector<GridColumn>& columns, QTableView& view, const GridModel& model,
                       const GridSortFilter& rows, QWidget* parent)
    : QWidget(parent), columns_(columns), view_(view), model_(model), rows_(rows)
{
    // Font height plus 12 leaves room for each box's 3-pixel top and bottom inset.
    setFixedHeight(fontMetrics().height() + 12);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void GridFooter::setSummaries(std::vector<PlacedSummary> summaries)
{
    summaries_ = std::move(summaries);
    // The footer is hidden while there are no summaries.
    setVisible(!summaries_.empty());
    invalidate();
}

void GridFooter::invalidate()
{
    stale_ = true;
    update();
}

const QString& GridFooter::text(int logical) const
{
    if (stale_) {
        // Summaries without a column (negative) are skipped, and derived ones are left for
        // deriveTexts. `logical` must be below columns_.size().
        texts_.assign(columns_.size(), QString());
        for (const PlacedSummary& placed : summaries_)
            if (placed.column >= 0 && placed.summary.kind != SummaryKind::Derived)
                texts_[static_cast<std::size_t>(placed.column)] = summaryText(placed.summary);
        deriveTexts();
        stale_ = false;
    }
    return texts_[static_cast<std::size_t>(logical)];
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Offsetting by the viewport's left edge lines boxes up with their cells. Clipping to the
    // viewport's width keeps boxes scrolled out of view from drawing beside it.
    const QRect area(view_.viewport()->geometry().left(), 0, view_.viewport()->width(), height());
    p.setClipRect(area);
    const QHeaderView& header = *view_.horizontalHeader();
    for (int logical = 0; logical < header.count(); ++logical) {
        if (header.isSectionHidden(logical))
            continue;
        const QString& value = text(logical);
        if (value.isEmpty())
            continue;
        // sectionViewportPosition includes horizontal scrolling. For a section at 50 and 100 wide,
        // with the viewport at 30 and a footer 28 high, the box is (81,3) sized 98x22.
        const QRect cell(area.left() + header.sectionViewportPosition(logical) + 1, 3, header.sectionSize(logical) - 2,
                         height() - 6);
        p.setPen(palette().color(QPalette::Mid));
        p.setBrush(palette().color(QPalette::Base));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Text));
        const QRect inner = cell.adjusted(4, 0, -4, 0);
        // The column's horizontal alignment is reused, so amounts line up with their right-aligned
        // cells.
        const Qt::Alignment horizontal = columns_[static_cast<std::size_t>(logical)].alignment & Qt::AlignHorizontal_Mask;
        p.drawText(inner, static_cast<int>(horizontal | Qt::AlignVCenter),
                   fontMetrics().elidedText(value, Qt::ElideRight, inner.width()));
    }
}

std::optional<double> GridFooter::sum(const FooterSummary& s) const
{
    const LocalTable* shown = model_.table();
    // Only Sum summaries on a numeric field give a value. Null cells, and rows past the table's
    // end, are skipped, and filtered-out rows never count.
    if (!shown || s.kind != SummaryKind::Sum)
        return std::nullopt;
    const int col = shown->columnIndex(s.field);
    if (col < 0 || !isNumeric(shown->columns()[static_cast<std::size_t>(col)].type))
        return std::nullopt;
    const auto c = static_cast<std::size_t>(col);
    double total = 0;
    for (int r = 0; r < rows_.rowCount(); ++r) {
        const std::size_t row = rows_.tableRow(r);
        if (row < shown->rowCount() && !shown->isNull(row, c))
            total += shown->number(row, c);
    }
    return total;
}

// The number of shown rows, or the sum of a numeric field over them in the field's display format.
QString GridFooter::summaryText(const FooterSummary& s) const
{
    const LocalTable* shown = model_.table();
    if (!shown)
        return {};
    if (s.kind == SummaryKind::Count)
        return QString::number(rows_.rowCount());
    const std::optional<double> total = sum(s);
    if (!total)
        return {};
    // The column index is valid here because sum found the field.
    return formatted(*total, shown->columns()[static_cast<std::size_t>(shown->columnIndex(s.field))].displayFormat);
}

// Derived texts, after the counts and sums; like them, nothing while no table is shown.
void GridFooter::deriveTexts() const
{
    if (!model_.table())
        return;
    // Returns the first sum placed under the named column that has a value, or 0 if there is none;
    // Count summaries yield no sum and are passed over.
    const FooterSums sums = [this](std::string_view underColumn) {
        for (const PlacedSummary& placed : summaries_)
            if (placed.summary.underColumn == underColumn)
                if (const std::optional<double> total = sum(placed.summary))
                    return *total;
        return 0.0;
    };
    // A derived summary without a derive callback leaves its column empty.
    for (const PlacedSummary& placed : summaries_)
        if (placed.column >= 0 && placed.summary.kind == SummaryKind::Derived && placed.summary.derive)
            texts_[static_cast<std::size_t>(placed.column)] = placed.summary.derive(sums);
}

} // namespace zelvan::grid
