#pragma once
// Internal to DataGrid: the column header.
#include <QHeaderView>

#include <functional>

namespace zelvan::grid {

// Header sections with word-wrapped captions, the sort arrow and a filter button at the right.
class GridHeader final : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent);

    std::function<bool(int logical)> filterable; // columns bound to nothing have no button
    std::function<bool(int logical)> filterActive;
    std::function<void(int logical)> onFilterButton;

    void setFilterButtons(bool shown);
    void setHeight(int pixels); // > 0 overrides the style's height

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The least width at which section `logical` shows the longest word of its caption whole, beside
    // its filter button.
    int readableWidth(int logical) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    QSize sectionSizeFromContents(int logical) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QSize withHeight(QSize size) const;
    // Where the filter button of a section is, in the header's viewport.
    QRect filterButtonRect(int logical) const;
    bool hasButton(int logical) const;
    int buttonAt(QPoint pos) const;
    void paintFilterButton(QPainter& p, const QRect& r, bool active) const;

    bool filterButtons_ = true;
    int height_ = 0;
    int pressedButton_ = -1;
};

} // namespace zelvan::grid
