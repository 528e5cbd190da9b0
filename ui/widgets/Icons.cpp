/*
 * Paints the program's icons and images in code: tab pictograms, stock-state marks, a logo, a menu
 * icon and a default banner. Tab pictograms and state marks are drawn in a 32-unit space that the
 * painter scales to the pixel size wanted, each from a table entry that pairs a shape with a
 * colour. prepare sets the shared antialiasing, the darker rounded outline and the fill before
 * each shape draws. tabIcon and statusIcon return a null result for numbers outside their tables.
 * tabIcon puts renderings at 16, 32 and 64 px into one QIcon, so Qt can pick the nearest one for
 * each size.
 */
#include "ui/widgets/Icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <numbers>

namespace zelvan {

namespace {

// Pictograms are drawn on a 32×32 grid and scaled to the pixmap's size.
constexpr qreal Grid = 32.0;

// Makes ten points that alternate between the outer and inner radius, 36° apart, starting straight
// up at -90° (y grows downward), which gives a five-pointed star.
QPolygonF starPolygon(QPointF centre, qreal outer, qreal inner)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = (i % 2 == 0) ? outer : inner;
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    }
    return star;
}

QPixmap blank(int width, int height)
{
    QPixmap pixmap(width, height);
    // Filled with transparency because a new QPixmap's contents are undefined; anything left
    // unpainted stays see-through.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void prepare(QPainter& p, QColor colour)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is 1.5 units wide in a darker shade of the fill. The pen scales with the
    // painter, so at 16 px it is 0.75 px wide.
    p.setPen(QPen(colour.darker(150), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
}

// One pictogram per tab icon number; the order is the tab image list's.
enum class Pictogram { Boxes, Ledger, Gear, Clock, Magnifier, Megaphone, PercentTag, Coins, Cart, Person, Star, Truck, Card, Folder };

struct TabPicture {
    Pictogram shape;
    QRgb colour;
};

// One entry per tab icon number, in the tab image list's order. More entries than TabIconCount
// would not compile.
constexpr std::array<TabPicture, TabIconCount> TabPictures{{
    {Pictogram::Boxes, 0xd9822b},      // stock list
    {Pictogram::Ledger, 0x1e8a8a},     // account statement
    {Pictogram::Gear, 0x6b7b8c},
    {Pictogram::Clock, 0x2f6fd0},      // previous orders
    {Pictogram::Magnifier, 0x5b4bc4},
    {Pictogram::Megaphone, 0xd64541},  // announcements
    {Pictogram::PercentTag, 0xc2185b}, // campaign items
    {Pictogram::Coins, 0xc9a227},      // balances
    {Pictogram::Cart, 0x2e9d4f},       // basket
    {Pictogram::Person, 0x4a6274},
    {Pictogram::Star, 0xf0a500},       // new items
    {Pictogram::Truck, 0x0097a7},
    {Pictogram::Card, 0x283593},       // virtual POS
    {Pictogram::Folder, 0xe0a526},     // files
}};

void drawPictogram(QPainter& p, Pictogram shape, QColor colour)
{
    prepare(p, colour);
    // Keeps the base outline so Cart can go back to it after its thicker handle line.
    const QPen outline = p.pen();
    switch (shape) {
    case Pictogram::Boxes:
        // Three boxes stacked as a pyramid, each with a 4-unit line down from the middle of its
        // top edge.
        for (const QRectF box : {QRectF(3, 16, 12, 12), QRectF(17, 16, 12, 12), QRectF(10, 4, 12, 12)}) {
            p.drawRect(box);
            p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.top() + 4));
        }
        break;
    case Pictogram::Ledger:
        // A white page with a band in the plain colour along its top, then four 2-unit rule lines
        // at y 13, 17, 21 and 25.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 18, 26));
        p.setBrush(colour);
        p.drawRect(QRectF(7, 3, 18, 6));
        p.setPen(QPen(colour, 2));
        for (int y = 13; y <= 25; y += 4)
            p.drawLine(QPointF(10, y), QPointF(22, y));
        break;
    case Pictogram::Gear:
        // Draws eight 6×6 teeth, one every 45°, each between 8 and 14 units from the centre in a
        // rotated frame. save/restore undoes each translate and rotate. The 10-unit disc drawn
        // next covers the inner 2 units of each tooth.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(16, 16);
            p.rotate(45.0 * i);
            p.drawRect(QRectF(-3, -14, 6, 6));
            p.restore();
        }
        p.drawEllipse(QPointF(16, 16), 10, 10);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 4, 4);
        break;
    case Pictogram::Clock:
        p.setBrush(Qt::white);
        // The face outline is 3 units thick in the plain colour; the two hands use a darker
        // round-capped pen.
        p.setPen(QPen(colour, 3));
        p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
        p.setPen(QPen(colour.darker(150), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 16), QPointF(16, 8));
        p.drawLine(QPointF(16, 16), QPointF(22, 19));
        break;
    case Pictogram::Magnifier:
        // The handle is drawn first, so the lens drawn after it, with its mostly opaque white fill
        // (alpha 200), covers the handle's inner end.
        p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        p.setPen(QPen(colour, 3));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
        break;
    case Pictogram::Megaphone:
        // The handle rectangle comes first, and the horn polygon is drawn over its top.
        p.drawRect(QRectF(8, 19, 4, 9));
        p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(11, 12), QPointF(27, 4), QPointF(27, 28), QPointF(11, 20), QPointF(3, 20)}));
        break;
    case Pictogram::PercentTag: {
        // The tag points left, with a white hole at (10,16) and a bold white percent sign centred
        // in the square part from x 13 to 29.
        p.drawPolygon(QPolygonF({QPointF(3, 16), QPointF(13, 5), QPointF(29, 5), QPointF(29, 27), QPointF(13, 27)}));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(10, 16), 2, 2);
        QFont font;
        font.setPixelSize(15);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(13, 5, 16, 22), Qt::AlignCenter, QStringLiteral("%"));
        break;
    }
    case Pictogram::Coins:
        // Draws four coins from the bottom up, each 6 units above the last and 8 units tall, so
        // each coin covers the top 2 units of the one below.
        for (qreal y : {21.0, 15.0, 9.0, 3.0})
            p.drawEllipse(QRectF(5, y, 22, 8));
        break;
    case Pictogram::Cart:
        // The basket comes first. The handle and bottom rail are then drawn over it with a
        // 2.5-unit pen, and the base outline is restored for the two wheels.
        p.drawPolygon(QPolygonF({QPointF(7, 8), QPointF(29, 8), QPointF(26, 20), QPointF(10, 20)}));
        p.setPen(QPen(colour.darker(150), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2, 4), QPointF(6, 4), QPointF(10, 20), QPointF(26, 22)}));
        p.setPen(outline);
        p.setBrush(colour.darker(150));
        p.drawEllipse(QPointF(12, 26), 2.5, 2.5);
        p.drawEllipse(QPointF(24, 26), 2.5, 2.5);
        break;
    case Pictogram::Person:
        p.drawEllipse(QPointF(16, 10), 6.5, 6.5);
        // Takes the upper half of a 22-unit circle, with angles in sixteenths of a degree from 0
        // to 180·16, as the shoulders spanning y 18 to 29.
        p.drawChord(QRectF(5, 18, 22, 22), 0, 180 * 16);
        break;
    case Pictogram::Star:
        // The centre sits one unit below the middle so the star fits the grid: the top point is at
        // y 3 and the lower points are near y 28.
        p.drawPolygon(starPolygon(QPointF(16, 17), 14, 6));
        break;
    case Pictogram::Truck:
        p.drawRect(QRectF(2, 8, 18, 15));
        // The cab sits to the right of the 18-unit body, with a sloping front from (26,12) to
        // (30,17). The wheels are filled a darker shade.
        p.drawPolygon(QPolygonF({QPointF(20, 12), QPointF(26, 12), QPointF(30, 17), QPointF(30, 23), QPointF(20, 23)}));
        p.setBrush(colour.darker(150));
        p.drawEllipse(QPointF(8, 25), 3, 3);
        p.drawEllipse(QPointF(25, 25), 3, 3);
        break;
    case Pictogram::Card:
        // A rounded card, then, with no outline, a stripe twice as dark and a small rectangle in a
        // fixed colour.
        p.drawRoundedRect(QRectF(3, 7, 26, 18), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(colour.darker(200));
        p.drawRect(QRectF(3, 11, 26, 4));
        p.setBrush(QColor(0xe6c25a));
        p.drawRoundedRect(QRectF(7, 18, 6, 4), 1, 1);
        break;
    case Pictogram::Folder:
        // The folder back has its tab at the top left; the lighter front, from y 13 down, covers
        // its lower part.
        p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(12, 6), QPointF(15, 9), QPointF(29, 9), QPointF(29, 26), QPointF(3, 26)}));
        p.setBrush(colour.lighter(125));
        p.drawRect(QRectF(3, 13, 26, 13));
        break;
    }
}

QPixmap pictogramPixmap(const TabPicture& picture, int size)
{
    QPixmap pixmap = blank(size, size);
    QPainter p(&pixmap);
    // The scale maps the 32-unit grid onto `size` pixels: a factor of 0.5 for 16 and 2 for 64.
    p.scale(size / Grid, size / Grid);
    drawPictogram(p, picture.shape, QColor(picture.colour));
    return pixmap;
}

// Stock states: a distinct colour and shape each, so that they can be told apart without colour too.
enum class Mark { Check, Diamond, Arrow, StarMark, Hourglass, Cross };

struct StatusPicture {
    Mark mark;
    QRgb colour;
};

// Indexed by `DURUM`.
constexpr std::array<StatusPicture, StockStateCount> StatusPictures{{
    {Mark::Cross, 0xd32f2f},     // ssYok
    {Mark::Check, 0x2e9d4f},     // ssVar
    {Mark::Diamond, 0xef7d00},   // ssTelefonAciniz
    {Mark::Arrow, 0x1e6fd9},     // ssYolda
    {Mark::StarMark, 0x8e44ad},  // ssOzelSiparis
    {Mark::Hourglass, 0xc9a227}, // ssTedarikSurecinde
}};

void drawMark(QPainter& p, Mark mark, QColor colour)
{
    prepare(p, colour);
    // A white 3-unit pen for the symbols drawn over a filled shape.
    const QPen white(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (mark) {
    case Mark::Check:
        // Check and Cross share the same filled circle of radius 14 and differ only in the white
        // symbol.
        p.drawEllipse(QPointF(16, 16), 14, 14);
        p.setPen(white);
        p.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 21), QPointF(23, 11)}));
        break;
    case Mark::Cross:
        p.drawEllipse(QPointF(16, 16), 14, 14);
        p.setPen(white);
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        break;
    case Mark::Diamond:
        p.drawPolygon(QPolygonF({QPointF(16, 2), QPointF(30, 16), QPointF(16, 30), QPointF(2, 16)}));
        p.setPen(white);
        p.drawLine(QPointF(16, 9), QPointF(16, 17));
        // With the 3-unit round-capped pen, drawPoint gives a round dot below the bar.
        p.drawPoint(QPointF(16, 23));
        break;
    case Mark::Arrow:
        // A right-pointing arrow: a shaft from x 2 to 16 and a head from 16 to 30.
        p.drawPolygon(QPolygonF({QPointF(2, 10), QPointF(16, 10), QPointF(16, 3), QPointF(30, 16), QPointF(16, 29), QPointF(16, 22), QPointF(2, 22)}));
        break;
    case Mark::StarMark:
        p.drawPolygon(starPolygon(QPointF(16, 17), 15, 6.5));
        break;
    case Mark::Hourglass:
        // Two triangles that meet at (16,16). The outline passes that point twice, and since the
        // halves do not overlap, the default odd-even fill fills both.
        p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(27, 3), QPointF(16, 16), QPointF(27, 29), QPointF(5, 29), QPointF(16, 16)}));
        break;
    }
}

} // namespace

QIcon tabIcon(int number)
{
    // Numbers out of range give a null icon.
    if (number < 0 || number >= TabIconCount)
        return {};
    const TabPicture& picture = TabPictures[static_cast<std::size_t>(number)];
    QIcon icon;
    // Three renderings, so each size is drawn for its pixels rather than scaled from another.
    for (int size : {16, 32, 64})
        icon.addPixmap(pictogramPixmap(picture, size));
    return icon;
}

QPixmap statusIcon(int state, int size)
{
    // A non-positive size also gives a null pixmap.
    if (state < 0 || state >= StockStateCount || size <= 0)
        return {};
    const StatusPicture& picture = StatusPictures[static_cast<std::size_t>(state)];
    QPixmap pixmap = blank(size, size);
    QPainter p(&pixmap);
    p.scale(size / Grid, size / Grid);
    drawMark(p, picture.mark, QColor(picture.colour));
    return pixmap;
}

QPixmap companyLogo()
{
    // A fixed 200×64 transparent canvas, painted in pixels without scaling, with a rounded
    // gradient plate inset 1 px at the sides and 4 px at the top and bottom.
    QPixmap pixmap = blank(200, 64);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 64);
    fill.setColorAt(0, QColor(0x1f4e8c));
    fill.setColorAt(1, QColor(0x0d2b55));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, 4, 198, 56), 10, 10);
    p.setBrush(QColor(0xf39c12));
    // An eight-point polygon in the accent colour, spanning x 14 to 46, left of the text.
    p.drawPolygon(QPolygonF({QPointF(14, 16), QPointF(38, 16), QPointF(22, 48), QPointF(46, 48), QPointF(46, 52), QPointF(14, 52), QPointF(30, 20), QPointF(14, 20)}));
    // Arial is only requested; Qt substitutes another family if it is missing.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(54, 6, 140, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZELVAN"));
    font.setPixelSize(18);
    p.setFont(font);
    p.setPen(QColor(0xf39c12));
    p.drawText(QRectF(54, 32, 140, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("B2B"));
    return pixmap;
}

QIcon menuIcon()
{
    // Three 32×6 rounded bars at y 11, 21 and 31 on a 48 px canvas. There is a single size, so Qt
    // scales it for other sizes.
    QPixmap pixmap = blank(48, 48);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3c4a5a));
    for (int y : {11, 21, 31})
        p.drawRoundedRect(QRectF(8, y, 32, 6), 3, 3);
    return QIcon(pixmap);
}

QPixmap defaultBanner()
{
    // Not filled with transparency, because the gradient below covers every pixel.
    QPixmap pixmap(600, 100);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 600, 0);
    fill.setColorAt(0, QColor(0x0d2b55));
    fill.setColorAt(1, QColor(0x2f6fd0));
    p.fillRect(pixmap.rect(), fill);
    p.setPen(Qt::NoPen);
    // Two faint white circles (alpha 30) run partly off the canvas: the first past the top-right
    // corner, the second with its centre below the 100 px height.
    p.setBrush(QColor(255, 255, 255, 30));
    p.drawEllipse(QPointF(540, 20), 80, 80);
    p.drawEllipse(QPointF(470, 110), 60, 60);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(24, 10, 560, 46), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZELVAN B2B"));
    font.setPixelSize(18);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(0xf39c12));
    p.drawText(QRectF(24, 56, 560, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Bayi sipariş sistemi"));
    return pixmap;
}

} // namespace zelvan
