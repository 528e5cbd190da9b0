#pragma once
#include <QStringList>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace zelvan {

// One line of simple HTML items scrolling continuously from right to left. The items follow each
// other with a gap of itemSpacing() pixels; when the last one has left at the left edge the line
// enters again from the right. Blanks of an item are kept as given, also when drawn.
class Marquee : public QWidget {
    Q_OBJECT
public:
    explicit Marquee(QWidget* parent = nullptr);
    ~Marquee() override;

    void start();
    void stop();
    bool scrolling() const { return scrolling_; }

    // Removes every item; the line starts again from the right edge.
    void clear();
    void addHtmlItem(const QString& html);
    QStringList items() const { return items_; }

    int itemSpacing() const { return spacing_; }
    void setItemSpacing(int pixels);

    // Left edge of the first item, in the widget's coordinates.
    int position() const { return width() - travelled_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<QTextDocument> render(const QString& html) const;
    void rebuild();
    int lineWidth() const;
    void advance();
    void updateTimer();

    QStringList items_;
    std::vector<std::unique_ptr<QTextDocument>> documents_;
    QTimer timer_;
    int spacing_ = 5;
    int travelled_ = 0; // pixels the line has moved since it entered at the right edge
    bool scrolling_ = true;
};

} // namespace zelvan
