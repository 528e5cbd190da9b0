/*
 * Builds the footer under an order's grid, in one row: a group of five order facts, two read-only
 * memos, and a group of five totals. showTotals and showOrder fill them. keepSellerNoteFor clears
 * the seller's note for users other than types 1 and 2, and must run before showOrder to hide it.
 */
#include "ui/history/OrderFooter.h"

#include "ui/widgets/CaptionValueGroup.h"
#include "workstation/NumberFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace zelvan {

namespace {

// The grand total keeps two integer digits, so that a total under ten reads "05,40".
constexpr std::string_view GrandTotalFormat = "#,###,##00.00";

// Puts a caption above a read-only box in a column of stretch 1, so the two memos share the free
// width equally.
QPlainTextEdit* memo(const char* caption, const char* name, QWidget* parent, QHBoxLayout* row)
{
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QString::fromUtf8(caption), parent));
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    column->addWidget(box, 1);
    row->addLayout(column, 1);
    return box;
}

} // namespace

OrderFooter::OrderFooter(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    bilgiler = new CaptionValueGroup(QStringLiteral("Sipariş Bilgileri"),
                                     {"Sipariş Durumu:", "Teslim Cinsi:", "Kargo Cinsi:", "Kargo:", "Veren:"},
                                     Qt::AlignLeft, this);
    bilgiler->setObjectName(QStringLiteral("siparisBilgileri"));
    bilgiler->setLeastValueWidth(100);
    // With stretch 2, the facts group takes twice a memo's share of the free width.
    row->addWidget(bilgiler, 2);
    sizinMesaj = memo("Mesajınız:", "sizinMesaj", this, row);
    bizimMesaj = memo("Siparişi Alanın Notu:", "bizimMesaj", this, row);
    tutar = new CaptionValueGroup(QStringLiteral("Tutar"),
                                  {"Toplam:", "İndirim Toplam:", "Ara Toplam:", "Vergi:", "Genel Toplam:"},
                                  Qt::AlignRight, this);
    tutar->setObjectName(QStringLiteral("tutar"));
    // Wide enough for a total in the billions plus 4 pixels, so the figures do not shift as totals
    // grow.
    tutar->setLeastValueWidth(fontMetrics().horizontalAdvance(QStringLiteral("9.999.999.999,99")) + 4);
    // value(4) is the "Genel Toplam:" line, shown in bold.
    QFont bold = tutar->value(4)->font();
    bold.setBold(true);
    tutar->value(4)->setFont(bold);
    row->addWidget(tutar);
    // As high as the two groups need: the grid above keeps the rest, the memos scroll.
    setMaximumHeight(std::max(bilgiler->sizeHint().height(), tutar->sizeHint().height()));
}

// The first four lines use the money format; the grand total uses its own format with two integer
// digits.
void OrderFooter::showTotals(const SepetToplamlari& t)
{
    const double values[] = {t.toplam, t.indirim, t.araToplam, t.vergi};
    for (int line = 0; line < 4; ++line)
        tutar->value(line)->setText(formatDisplay(values[line], MoneyDisplayFormat));
    tutar->value(4)->setText(formatDisplay(t.genelToplam, GrandTotalFormat));
}

void OrderFooter::showOrder(const TSiparisDipAyrinti& dip)
{
    // The order matches the captions of bilgiler, from "Sipariş Durumu:" to "Veren:".
    const std::string* texts[] = {&dip.Durumu(), &dip.TeslimCinsi(), &dip.KargoCinsi(), &dip.Kargo(), &dip.Veren()};
    for (int line = 0; line < 5; ++line)
        bilgiler->value(line)->setText(QString::fromStdString(*texts[line]));
    sizinMesaj->setPlainText(QString::fromStdString(dip.SizinMesaj()));
    QString note = QString::fromStdString(dip.BizimMesaj());
    const QString seller = QString::fromStdString(dip.SaticiNotu());
    // The seller's note is added under a separator only when it has non-blank text. For example,
    // BizimMesaj "Acil" with SaticiNotu "  " shows just "Acil".
    if (!seller.trimmed().isEmpty())
        note += QStringLiteral("\n----------------------\nSatıcı Notu:\n") + seller;
    bizimMesaj->setPlainText(note);
}

void keepSellerNoteFor(int userType, TSiparisDipAyrinti& dip)
{
    // Users of types other than 1 and 2 get an empty seller note, so showOrder adds no seller
    // section for them.
    if (userType != 1 && userType != 2)
        dip.setSaticiNotu({});
}

} // namespace zelvan
