#pragma once
#include <QLineEdit>

namespace zelvan {

// An amount field: shows its value as "#,###,##0.00" in the user's locale and reads back the value
// as shown, rounded to two decimals. Typing accepts digits, the group separator and one decimal point;
// a text that reads as no number is 0.
class AmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);
    void setValue(double value);
    double value() const;
};

} // namespace zelvan
