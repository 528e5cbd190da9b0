/*
 * Implements the firm banner. Each setter stores a changed value and calls changed, which refits
 * the size and schedules a repaint. The size comes from sizeHint, measured with the current font,
 * so a font change takes the same path. paintEvent draws the frame, two separator lines and five
 * label and value rows placed at multiples of the font height, all offset by Soldan.
 */
#include "ui/content/TB2BFirmaBilgi.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zelvan {

namespace {

QString userLabel()
{
    return QStringLiteral("Kullanıcı: ");
}

} // namespace

TB2BFirmaBilgi::TB2BFirmaBilgi(QWidget* owner)
    : QWidget(owner)
{
    // Fixed at once, so an empty banner already has its nine and a half text lines of height.
    fitSize();
}

void TB2BFirmaBilgi::setText(QString& field, const QString& value)
{
    // Equal values return early: no refit and no repaint.
    if (field == value)
        return;
    field = value;
    changed();
}

void TB2BFirmaBilgi::setKullaniciAdi(const QString& value) { setText(kullaniciAdi_, value); }
void TB2BFirmaBilgi::setFirmaAdi(const QString& value) { setText(firmaAdi_, value); }
void TB2BFirmaBilgi::setTemsilciAdi(const QString& value) { setText(temsilciAdi_, value); }
void TB2BFirmaBilgi::setTemsilciTelefon(const QString& value) { setText(temsilciTelefon_, value); }
void TB2BFirmaBilgi::setTemsilciMail(const QString& value) { setText(temsilciMail_, value); }

void TB2BFirmaBilgi::setCizgiREngi(const QColor& value)
{
    if (cizgiRengi_ == value)
        return;
    cizgiRengi_ = value;
    changed();
}

void TB2BFirmaBilgi::setSoldan(int value)
{
    if (soldan_ == value)
        return;
    soldan_ = value;
    changed();
}

void TB2BFirmaBilgi::setDocked(bool value)
{
    if (docked_ == value)
        return;
    docked_ = value;
    changed();
}

void TB2BFirmaBilgi::changed()
{
    fitSize();
    update();
}

QSize TB2BFirmaBilgi::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    // Example: font height 16, name 200 and mail 150 wide, Soldan 10, label 70 wide gives a width
    // of 200+50+70 = 320 and a height of 9*16+8 = 152.
    const int needed = std::max(metrics.horizontalAdvance(firmaAdi_), metrics.horizontalAdvance(temsilciMail_))
        + 5 * soldan_ + metrics.horizontalAdvance(userLabel());
    return {std::max(0, needed), 9 * h + h / 2};
}

// The banner's size follows its texts and font: fixed width always, fixed height unless docked.
void TB2BFirmaBilgi::fitSize()
{
    const QSize needed = sizeHint();
    if (docked_) {
        // Undoes an earlier setFixedSize, so the layout may choose the height again.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setFixedWidth(needed.width());
    } else {
        setFixedSize(needed);
    }
}

void TB2BFirmaBilgi::changeEvent(QEvent* event)
{
    // Every measurement depends on the font, so size and painting follow it.
    if (event->type() == QEvent::FontChange)
        changed();
    QWidget::changeEvent(event);
}

void TB2BFirmaBilgi::paintEvent(QPaintEvent*)
{
    ++paintCount_;
    // No background: what lies beneath shows through.
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    const int w = metrics.horizontalAdvance(userLabel());
    const int ascent = metrics.ascent();

    painter.setPen(cizgiRengi_);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(0, 0, width() - 1, height() - 1), 2.5, 2.5);
    // Lines end one pixel short of width − Soldan, like an end point that is not drawn.
    const int lineEnd = width() - soldan_ - 1;
    // Separators at 2.5 and 6.5 font heights: below the user row, and between the mail row and the
    // firm row.
    for (int y : {2 * h + h / 2, 6 * h + h / 2})
        painter.drawLine(soldan_ + w, y, lineEnd, y);

    struct Row {
        int y;
        QString label;
        // A reference to the member string, valid only during this paint.
        const QString& value;
    };
    const Row rows[] = {
        {h, userLabel(), kullaniciAdi_},
        {3 * h, QStringLiteral("Temsilci: "), temsilciAdi_},
        {4 * h, QString(), temsilciTelefon_},
        {5 * h, QString(), temsilciMail_},
        {7 * h, QStringLiteral("Firma: "), firmaAdi_},
    };
    painter.setPen(palette().color(foregroundRole()));
    for (const Row& row : rows) {
        if (!row.label.isEmpty())
            painter.drawText(soldan_, row.y + ascent, row.label);
        // Every value starts at Soldan plus the user label's width, so rows without a label line
        // up with labelled ones.
        painter.drawText(soldan_ + w, row.y + ascent, row.value);
    }
}

} // namespace zelvan
