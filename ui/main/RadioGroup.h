#pragma once
#include <QGroupBox>

#include <cstdint>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace zelvan {

// A framed group of radio buttons whose items carry a text and a number; at most one is selected.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString& title, QWidget* parent = nullptr);

    void clear(); // removes every item; none is selected then
    void addItem(const QString& text, std::int32_t number);
    int count() const;
    QString itemText(int index) const;
    std::int32_t itemNumber(int index) const;
    QRadioButton* button(int index) const;

    int itemIndex() const; // -1 when none is selected
    void setItemIndex(int index); // -1 selects none

signals:
    // The user clicked an item (not sent when the program selects one).
    void itemClicked();

private:
    struct Item {
        QRadioButton* button;
        std::int32_t number;
    };
    QVBoxLayout* layout_;
    QButtonGroup* group_;
    std::vector<Item> items_;
};

} // namespace zelvan
