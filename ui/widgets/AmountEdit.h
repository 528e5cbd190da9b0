#pragma once
#include <QLineEdit>
#include <QLocale>

#include <optional>

namespace zelvan {

class AmountValidator;

// An amount field: shows its value as "#,###,##0.00" in the user's locale, followed by its unit when it
// has one, and reads back the value as shown, rounded to two decimals (readAmount). Typing accepts
// digits, the group separator, one decimal point and the unit; a text that reads as no number is 0.
class AmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);
    void setValue(double value);
    double value() const;
    // Shown after the amount, separated by a space (" TL"); typing it is optional.
    void setUnit(const QString& unit);
    // Typing stops short of amounts above `maximum`.
    void setMaximum(double maximum);

private:
    friend class AmountValidator;
    // The amount part of `text`: the unit, whole or begun, cut off the end.
    QString withoutUnit(const QString& text) const;

    QString unit_;
    std::optional<double> maximum_;
};

// An amount as typed in `locale`, rounded to two decimals: the decimal separator as such, the group
// separator only between groups of three digits ("1.000,50" is 1000.5 in Turkish settings). A single
// group separator that cannot separate groups, with no decimal separator in the text, is read as the
// decimal separator ("1.5" is 1.5, "1.00" is 1), as a numeric keypad types it. Nothing for any other text.
std::optional<double> readAmount(const QString& text, const QLocale& locale);

} // namespace zelvan
