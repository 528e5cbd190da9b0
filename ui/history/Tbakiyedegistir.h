#pragma once
#include <QDialog>

#include <optional>

class QFormLayout;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zelvan {

class RowValues;

// "Bakiye Değiştir": the balance line's item and quantities, and the new open balance to set. Accepted
// with a new balance of 1 to 1000.
class Tbakiyedegistir : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinQuantity = 1;
    static constexpr int MaxQuantity = 1000;

    // `line` is a row of the balances; the quantity on hand is left out for dealers (`showOnHand` false).
    Tbakiyedegistir(QWidget* owner, const RowValues& line, bool showOnHand);

    // The new balance as typed, when it is a whole number from 1 to 1000.
    std::optional<int> yeniBakiye() const;

    QLabel* barkod = nullptr;
    QLabel* aciklama = nullptr;
    QLabel* finishkod = nullptr;
    QLabel* marka = nullptr;
    QLabel* model = nullptr;
    QLabel* alinan = nullptr;   // "Alınan sipariş:"
    QLabel* teslim = nullptr;   // "Teslim Edilen:"
    QLabel* elimizde = nullptr; // "Elimizde:"
    QLabel* eski = nullptr;     // "Eski bakiye:"
    QSpinBox* adet = nullptr;   // "Yeni bakiye:"
    QPushButton* Degistir = nullptr;
    QPushButton* Vazgec = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zelvan
