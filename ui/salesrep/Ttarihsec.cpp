/*
 * Builds a small tool dialog with two labelled date-and-time pickers and a default "Seç" button in
 * a fixed-size grid. TekTarih hides the second row. Tarih1 and Tarih2 convert each picker's value
 * into a day number for the report calls.
 */
#include "ui/salesrep/Ttarihsec.h"

#include <QDate>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace zelvan {

namespace {

QDateTimeEdit* picker(QWidget* owner, const char* name, const QDateTime& now)
{
    auto* edit = new QDateTimeEdit(owner);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    // The server takes no day before 1900-01-01; the picker offers none.
    edit->setMinimumDate(QDate(1900, 1, 1));
    // Set after the minimum date so that the current moment is accepted.
    edit->setDateTime(now);
    return edit;
}

double dayNumber(const QDateTime& value)
{
    constexpr double MsPerDay = 86'400'000.0;
    // Example: 1900-01-01 12:00 is 2 days after 1899-12-30, plus 43,200,000 / 86,400,000 = 0.5,
    // which gives 2.5.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(value.date())) + value.time().msecsSinceStartOfDay() / MsPerDay;
}

} // namespace

Ttarihsec::Ttarihsec(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Tarih Seç"));
    const QDateTime now = QDateTime::currentDateTime();

    // Both rows carry the same caption.
    Label1 = new QLabel(QStringLiteral("Tarih 1:"), this);
    DateTimePicker1 = picker(this, "DateTimePicker1", now);
    Label2 = new QLabel(QStringLiteral("Tarih 1:"), this);
    DateTimePicker2 = picker(this, "DateTimePicker2", now);
    Label1->setBuddy(DateTimePicker1);
    Label2->setBuddy(DateTimePicker2);

    Button1 = new QPushButton(QStringLiteral("Seç"), this);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(DateTimePicker1, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(DateTimePicker2, 1, 1);
    layout->addWidget(Button1, 2, 0, 1, 2, Qt::AlignRight);
    // With a fixed size, the dialog shrinks to one row when TekTarih hides the second.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The first picker has the focus, so typing starts with the first date.
    DateTimePicker1->setFocus();
}

void Ttarihsec::TekTarih()
{
    Label2->hide();
    DateTimePicker2->hide();
}

double Ttarihsec::Tarih1() const
{
    return dayNumber(DateTimePicker1->dateTime());
}

double Ttarihsec::Tarih2() const
{
    return dayNumber(DateTimePicker2->dateTime());
}

} // namespace zelvan
