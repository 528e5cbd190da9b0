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
    // Typed amounts take the display format once the user leaves the field.
    connect(this, &QLineEdit::editingFinished, this, [this] { setValue(value()); });
}

void AmountEdit::setValue(double value)
{
    setText(formatDisplay(value, MoneyDisplayFormat));
}

double AmountEdit::value() const
{
    const QLocale locale;
    QString plain = text();
    plain.remove(locale.groupSeparator());
    bool ok = false;
    const double read = locale.toDouble(plain, &ok);
    return ok ? IkiHaneYuvarla(read) : 0.0;
}

} // namespace zelvan
