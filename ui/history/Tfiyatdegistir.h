#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace zelvan {

class AmountEdit;

// "Fiyat Değiştir": the new unit price and discount rate of a balance line, with the net price and the
// price with VAT worked out as they are typed.
class Tfiyatdegistir : public QDialog {
    Q_OBJECT
public:
    // `kdvOrani` is the line's VAT rate in percent.
    Tfiyatdegistir(QWidget* owner, double fiyat, double iskonto, double kdvOrani);

    // The net price and the price with VAT of what the fields hold, into LBLNET and LABELKDV.
    void Hesapla();

    AmountEdit* _fiyat = nullptr;   // "Fiyat:"
    AmountEdit* _iskonto = nullptr; // "İndirim Oranı %:", at most 100
    QLabel* LBLNET = nullptr;       // "Net Fiyat:"
    QLabel* LABELKDV = nullptr;     // "KDV Dahil Fiyat:"
    QPushButton* Degistir = nullptr;
    QPushButton* Vazgec = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const double kdvOrani_;
};

// The price less the discount rate in percent; the price itself when the rate is not above 0.
double netFiyat(double fiyat, double iskonto);

} // namespace zelvan
