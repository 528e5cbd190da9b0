#include "ui/main/AmountEdit.h"

#include "workstation/NumberFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace zelvan {

AmountEdit::AmountEdit(QWidget* parent) : QLineEdit(parent)
{
    const QLocale locale;
    const QString group = QRegularExpression::escape(locale.groupSeparator());
    const QString point = QRegularExpression::escape(locale.decimalPoint());
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9%1]{0,15}(%2[0-9]{0,2})?").arg(group, point)), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Typed amounts take the display format once the user leaves the field, so the reading shows.
    connect(this, &QLineEdit::editingFinished, this, [this] { setValue(value()); });
}

void AmountEdit::setValue(double value)
{
    setText(formatDisplay(value, MoneyDisplayFormat));
}

double AmountEdit::value() const
{
    return readAmount(text(), QLocale()).value_or(0.0);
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
