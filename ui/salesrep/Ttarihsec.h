#pragma once
#include <QDialog>

class QDateTimeEdit;
class QLabel;
class QPushButton;

namespace zelvan {

// "Tarih Seç": the date or date range of a customer report. Both pickers start at the current date and
// time; "Seç" accepts, any other way of closing cancels.
class Ttarihsec : public QDialog {
    Q_OBJECT
public:
    explicit Ttarihsec(QWidget* owner);

    // For the one-date reports: only the first row is shown.
    void TekTarih();

    // The pickers' values as day numbers: days since 1899-12-30, the time of day as the fraction.
    double Tarih1() const;
    double Tarih2() const;

    QLabel* Label1 = nullptr;
    QDateTimeEdit* DateTimePicker1 = nullptr;
    QLabel* Label2 = nullptr;
    QDateTimeEdit* DateTimePicker2 = nullptr;
    QPushButton* Button1 = nullptr;
};

} // namespace zelvan
