/*
 * A small modal tool window showing one balance line's item fields and quantities as read-only
 * bold labels, with a spin box for the new open balance. The caller runs exec and, on Accepted,
 * reads the spin box. Return or Enter in the spin box is caught by eventFilter. It accepts only
 * when yeniBakiye finds a whole number from MinQuantity to MaxQuantity, and the key is consumed
 * either way. The on-hand row can be hidden per caller, and the buttons come from
 * addChangeButtons.
 */
#include "ui/history/Tbakiyedegistir.h"

#include "ui/history/HistoryWindow.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/NumberFormat.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelvan {

namespace {

// Adds a captioned row holding a bold, wrapping, mouse-selectable label. The label is returned so
// the caller can keep it and later find its row. Plain text keeps values from the line from being
// read as markup.
QLabel* valueLabel(QFormLayout& form, const char* caption, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    form.addRow(QString::fromUtf8(caption), label);
    return label;
}

// Quantities as plain numbers: the shortest form, no grouping.
QString plain(double quantity)
{
    return formatDisplay(quantity, "");
}

} // namespace

Tbakiyedegistir::Tbakiyedegistir(QWidget* owner, const RowValues& line, bool showOnHand)
    : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("bakiyedegistir"));
    setWindowTitle(QStringLiteral("Bakiye Değiştir"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* item = new QGroupBox(this);
    auto* itemForm = new QFormLayout(item);
    barkod = valueLabel(*itemForm, "Barkod:", line.text("BARKOD"), item);
    aciklama = valueLabel(*itemForm, "Açıklama:", line.text("ACIKLAMA"), item);
    finishkod = valueLabel(*itemForm, "Finish Kod:", line.text("FINISHKOD"), item);
    marka = valueLabel(*itemForm, "Marka:", line.text("MARKA"), item);
    model = valueLabel(*itemForm, "Model:", line.text("MODEL"), item);
    // Gives the item box a minimum width, so a long description wraps inside it instead of
    // squeezing the label.
    aciklama->setMinimumWidth(320);
    layout->addWidget(item);

    auto* quantities = new QGroupBox(this);
    auto* quantityForm = new QFormLayout(quantities);
    alinan = valueLabel(*quantityForm, "Alınan sipariş:", plain(line.number("MIKTAR")), quantities);
    teslim = valueLabel(*quantityForm, "Teslim Edilen:", plain(line.number("TESLIMEDILEN")), quantities);
    elimizde = valueLabel(*quantityForm, "Elimizde:", plain(line.number("ELDEKI")), quantities);
    eski = valueLabel(*quantityForm, "Eski bakiye:", plain(line.number("KALAN")), quantities);
    // Hides the caption and the value of the on-hand row together, found through its label.
    quantityForm->setRowVisible(elimizde, showOnHand);
    adet = new QSpinBox(quantities);
    adet->setObjectName(QStringLiteral("adet"));
    adet->setRange(MinQuantity, MaxQuantity);
    // Starts at the lowest allowed balance, not at the old one shown above.
    adet->setValue(MinQuantity);
    adet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Routes the spin box's key presses through eventFilter.
    adet->installEventFilter(this);
    quantityForm->addRow(QStringLiteral("Yeni bakiye:"), adet);
    layout->addWidget(quantities);

    // Enter confirms only from the quantity, never through a default button.
    const ChangeButtons buttons = addChangeButtons(*this, *layout);
    Degistir = buttons.degistir;
    Vazgec = buttons.vazgec;
    adet->setFocus();
}

std::optional<int> Tbakiyedegistir::yeniBakiye() const
{
    bool ok = false;
    // Parses the shown text without prefix or suffix, using the default locale. For example "12"
    // gives 12, while "" fails to parse and "0" is below MinQuantity; both give nullopt.
    const int quantity = QLocale().toInt(adet->cleanText(), &ok);
    if (!ok || quantity < MinQuantity || quantity > MaxQuantity)
        return std::nullopt;
    return quantity;
}

bool Tbakiyedegistir::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the spin box are looked at; everything else goes to the base class.
    if (watched == adet && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (yeniBakiye())
                accept();
            // Both Enter keys are consumed even when the value is rejected, so an invalid entry
            // leaves the dialog open and the key never reaches a default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zelvan
