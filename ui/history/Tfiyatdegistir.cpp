/*
 * Lets the user edit a price and a discount percentage, seeded from a balance line, and previews
 * the net and VAT-inclusive prices. The previews live in two bold labels filled only by Hesapla.
 * Hesapla runs on every key release in either amount field, through eventFilter. The caller reads
 * `_fiyat` and `_iskonto` after exec returns Accepted. The VAT rate is fixed at construction.
 */
#include "ui/history/Tfiyatdegistir.h"

#include "ui/history/HistoryWindow.h"
#include "ui/widgets/AmountEdit.h"
#include "workstation/NumberFormat.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvan {

namespace {

// Previews keep two integer digits, as the order totals do.
constexpr std::string_view PreviewFormat = "#,###,##00.00";
// The discount field's upper bound: a rate above 100 % would make the net price negative.
constexpr double MaxDiscount = 100;

QLabel* resultLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

// A zero or negative discount leaves the price unchanged. For example, a price of 200 with 15 %
// gives 200 - 30 = 170.
double netFiyat(double fiyat, double iskonto)
{
    return iskonto <= 0 ? fiyat : fiyat - fiyat * iskonto / 100;
}

Tfiyatdegistir::Tfiyatdegistir(QWidget* owner, double fiyat, double iskonto, double kdvOrani)
    : QDialog(owner, Qt::Tool), kdvOrani_(kdvOrani)
{
    setObjectName(QStringLiteral("fiyatdegistir"));
    setWindowTitle(QStringLiteral("Fiyat Değiştir"));
    setModal(true);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    _fiyat = new AmountEdit(this);
    _fiyat->setObjectName(QStringLiteral("_fiyat"));
    _iskonto = new AmountEdit(this);
    _iskonto->setObjectName(QStringLiteral("_iskonto"));
    _iskonto->setMaximum(MaxDiscount);
    for (AmountEdit* field : {_fiyat, _iskonto}) {
        field->setUnit(QStringLiteral("TL"));
        // Wide enough for a seven-digit amount with its unit, plus 16 pixels.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("9.999.999,99 TL")) + 16);
        // Routes both fields' key events through eventFilter, which drives the previews.
        field->installEventFilter(this);
    }
    _fiyat->setValue(fiyat);
    _iskonto->setValue(iskonto);
    LBLNET = resultLabel("LBLNET", this);
    LABELKDV = resultLabel("LABELKDV", this);
    form->addRow(QStringLiteral("Fiyat:"), _fiyat);
    form->addRow(QStringLiteral("İndirim Oranı %:"), _iskonto);
    form->addRow(QStringLiteral("Net Fiyat:"), LBLNET);
    form->addRow(QStringLiteral("KDV Dahil Fiyat:"), LABELKDV);
    layout->addLayout(form);
    layout->addStretch();

    // A price changes only when "Değiştir" itself is pressed.
    const ChangeButtons buttons = addChangeButtons(*this, *layout);
    Degistir = buttons.degistir;
    Vazgec = buttons.vazgec;
    _fiyat->setFocus();
}

void Tfiyatdegistir::Hesapla()
{
    // With price 200, discount 15 and VAT 18, the net is 170 and the VAT-inclusive price is 170 ×
    // 1.18 = 200.6.
    const double net = netFiyat(_fiyat->value(), _iskonto->value());
    LBLNET->setText(formatDisplay(net, PreviewFormat));
    LABELKDV->setText(formatDisplay(net * (1 + kdvOrani_ / 100), PreviewFormat));
}

bool Tfiyatdegistir::eventFilter(QObject* watched, QEvent* event)
{
    // Key release rather than key press, so the field's value already includes the typed key when
    // Hesapla reads it.
    if (event->type() == QEvent::KeyRelease && (watched == _fiyat || watched == _iskonto))
        Hesapla();
    // The event is passed on, never consumed, so typing still reaches the fields.
    return QDialog::eventFilter(watched, event);
}

} // namespace zelvan
