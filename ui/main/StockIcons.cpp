/*
 * Paints two pictures at run time with QPainter. The first is a small photo icon of a hill under a
 * sun. The second is a placeholder that puts a faded copy of that icon inside a dashed frame.
 */
#include "ui/main/StockIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zelvan {

QPixmap pictureIcon(int size)
{
    QPixmap pixmap(size, size);
    // A new QPixmap's contents are undefined; the transparent fill leaves only the drawn shapes
    // visible.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 32-unit grid: at size 20 the scale is 0.625, so the 26×20 frame
    // becomes 16.25×12.5 pixels.
    p.scale(size / 32.0, size / 32.0);
    // A framed photograph of a hill under the sun.
    p.setPen(QPen(QColor(0x3d5a80), 2));
    p.setBrush(QColor(0xe0f0ff));
    p.drawRoundedRect(QRectF(3, 6, 26, 20), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4b400));
    p.drawEllipse(QPointF(22, 12), 3, 3);
    QPainterPath hill;
    hill.moveTo(4, 25);
    hill.lineTo(12, 14);
    hill.lineTo(18, 21);
    hill.lineTo(21, 18);
    hill.lineTo(28, 25);
    hill.closeSubpath();
    p.setBrush(QColor(0x2e7d32));
    p.drawPath(hill);
    return pixmap;
}

QPixmap itemPicturePlaceholder(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0xf3f4f6));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The dashed frame sits 8 pixels in from every edge.
    const QRectF area = QRectF(pixmap.rect()).adjusted(8, 8, -8, -8);
    p.setPen(QPen(QColor(0xb0b7c3), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(area, 8, 8);
    // The photo is a third of the shorter side; at 300×240 it is 80 pixels, placed 40 pixels up
    // and left of the frame's centre.
    const int icon = std::min(size.width(), size.height()) / 3;
    const QPixmap photo = pictureIcon(icon);
    p.setOpacity(0.45);
    p.drawPixmap(QPointF(area.center().x() - icon / 2.0, area.center().y() - icon / 2.0), photo);
    return pixmap;
}

} // namespace zelvan
