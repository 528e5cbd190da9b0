#pragma once
#include <QLineEdit>
#include <QLocale>

#include <optional>

namespace zelvan {

// An amount field: shows its value as "#,###,##0.00" in the user's locale and reads back the value
// as shown, rounded to two decimals (readAmount). Typing accepts digits, the group separator and one
// decimal point; a text that reads as no number is 0.
class AmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);
    void setValue(double value);
    double value() const;
};

// An amount as typed in `locale`, rounded to two decimals: the decimal separator as such, the group
// separator only between groups of three digits ("1.000,50" is 1000.5 in Turkish settings). A single
// group separator that cannot separate groups, with no decimal separator in the text, is read as the
// decimal separator ("1.5" is 1.5, "1.00" is 1), as a numeric keypad types it. Nothing for any other text.
std::optional<double> readAmount(const QString& text, const QLocale& locale);

} // namespace zelvan
