#pragma once
#include <QGroupBox>

#include <initializer_list>
#include <vector>

class QLabel;

namespace zelvan {

// A titled group of caption/value pairs, one pair per line, top to bottom: the information and totals
// panels of the detail windows. Values are plain text (an ampersand shows as itself) and may be
// selected with the mouse; amounts are right-aligned.
class CaptionValueGroup : public QGroupBox {
    Q_OBJECT
public:
    CaptionValueGroup(const QString& title, std::initializer_list<const char*> captions, Qt::Alignment valueAlignment,
                      QWidget* parent = nullptr);

    QLabel* value(int line) const { return values_.at(static_cast<std::size_t>(line)); }
    int lines() const noexcept { return static_cast<int>(values_.size()); }
    // Every value empty.
    void clearValues();
    // The value labels keep at least this width, so that amounts are never cut.
    void setLeastValueWidth(int pixels);

private:
    std::vector<QLabel*> values_;
};

} // namespace zelvan
