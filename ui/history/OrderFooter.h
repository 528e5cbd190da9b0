#pragma once
#include "records/TSiparisDipAyrinti.h"
#include "ui/screen/SepetToplamlari.h"

#include <QWidget>

class QPlainTextEdit;

namespace zelvan {

class CaptionValueGroup;

// The lower part of the order detail and balances windows: the order's information ("Sipariş
// Bilgileri"), the customer's message and the receiver's note side by side, and the money totals
// ("Tutar").
class OrderFooter : public QWidget {
    Q_OBJECT
public:
    explicit OrderFooter(QWidget* parent = nullptr);

    // The five totals; the grand total with at least two integer digits.
    void showTotals(const SepetToplamlari& totals);
    // The order's texts. A seller note that is not blank follows the receiver's note after a divider;
    // callers clear it first for users who may not see it.
    void showOrder(const TSiparisDipAyrinti& dip);

    CaptionValueGroup* bilgiler = nullptr; // "Sipariş Durumu:", "Teslim Cinsi:", "Kargo Cinsi:", "Kargo:", "Veren:"
    QPlainTextEdit* sizinMesaj = nullptr;  // "Mesajınız:"
    QPlainTextEdit* bizimMesaj = nullptr;  // "Siparişi Alanın Notu:"
    CaptionValueGroup* tutar = nullptr;    // "Toplam:", "İndirim Toplam:", "Ara Toplam:", "Vergi:", "Genel Toplam:"
};

// The seller note is for sales representatives (user types 1 and 2) only: for the others it is cleared.
void keepSellerNoteFor(int userType, TSiparisDipAyrinti& dip);

} // namespace zelvan
