#include "ui/widgets/AmountEdit.h"

#include "workstation/NumberFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <QValidator>

namespace zelvan {

// Digits, group separators and at most two decimals, then the field's unit or the beginning of it (as
// the user deletes it); no amount above the field's maximum.
class AmountValidator : public QValidator {
public:
    explicit AmountValidator(AmountEdit& field) : QValidator(&field), field_(field) {}

    State validate(QString& input, int&) const override
    {
        const QString amount = field_.withoutUnit(input);
        const QLocale locale;
        const QRegularExpression shape(QStringLiteral("^[0-9%1]{0,15}(%2[0-9]{0,2})?$")
                                           .arg(QRegularExpression::escape(locale.groupSeparator()),
                                                QRegularExpression::escape(locale.decimalPoint())));
        if (!shape.match(amount).hasMatch())
            return Invalid;
        if (field_.maximum_ && readAmount(amount, locale).value_or(0.0) > *field_.maximum_)
            return Invalid;
        return Acceptable;
    }

private:
    const AmountEdit& field_;
};

AmountEdit::AmountEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new AmountValidator(*this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Typed amounts take the display format once the user leaves the field, so the reading shows.
    connect(this, &QLineEdit::editingFinished, this, [this] { setValue(value()); });
}

void AmountEdit::setValue(double value)
{
    setText(formatDisplay(value, MoneyDisplayFormat) + unit_);
}

double AmountEdit::value() const
{
    return readAmount(withoutUnit(text()), QLocale()).value_or(0.0);
}

void AmountEdit::setUnit(const QString& unit)
{
    const double shown = value();
    unit_ = QLatin1Char(' ') + unit;
    setValue(shown);
}

void AmountEdit::setMaximum(double maximum)
{
    maximum_ = maximum;
}

QString AmountEdit::withoutUnit(const QString& text) const
{
    QString amount = text.trimmed();
    const QString unit = unit_.trimmed();
    for (qsizetype length = unit.size(); length > 0; --length)
        if (amount.endsWith(unit.left(length))) {
            amount.chop(length);
            break;
        }
    return amount.trimmed();
}

std::optional<double> readAmount(const QString& text, const QLocale& locale)
{
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    QString digits = text.trimmed();
    const qsizetype decimal = digits.indexOf(point);
    QString whole = decimal < 0 ? digits : digits.left(decimal);
    const QString fraction = decimal < 0 ? QString() : digits.mid(decimal + point.size());
    if (whole.contains(group)) {
        // Group separators only between groups of three digits; one that cannot be a group separator,
        // with no decimal separator in the text, is the decimal separator typed on a numeric keypad.
        const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(?:%1[0-9]{3})+$")
                                                    .arg(QRegularExpression::escape(locale.groupSeparator())));
        if (grouped.match(whole).hasMatch()) {
            whole.remove(group);
        } else if (decimal < 0 && whole.count(group) == 1) {
            const qsizetype at = whole.indexOf(group);
            return readAmount(whole.left(at) + point + whole.mid(at + group.size()), locale);
        } else {
            return std::nullopt;
        }
    }
    static const QRegularExpression plain(QStringLiteral("^[0-9]*$"));
    if (!plain.match(whole).hasMatch() || !plain.match(fraction).hasMatch() || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    bool ok = false;
    const double read = QString(whole + QLatin1Char('.') + fraction).toDouble(&ok);
    return ok ? std::optional<double>(IkiHaneYuvarla(read)) : std::nullopt;
}

} // namespace zelvan
