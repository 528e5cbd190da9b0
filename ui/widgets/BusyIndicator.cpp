/*
 * Draws a twelve-spoke spinner. A timer advances the frame counter every 80 ms and repaints, and
 * each paint fades the spokes by how far they trail the frame's spoke. start and stop drive the
 * timer and the visibility together. The widget starts hidden.
 */
#include "ui/widgets/BusyIndicator.h"

#include <QPainter>

#include <algorithm>

namespace zelvan {

namespace {

constexpr int Spokes = 12;
constexpr int FrameMilliseconds = 80;

} // namespace

BusyIndicator::BusyIndicator(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    timer_.setInterval(FrameMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The frame wraps from 11 back to 0.
        frame_ = (frame_ + 1) % Spokes;
        update();
    });
    hide();
}

void BusyIndicator::start()
{
    // Calling start on an active QTimer would restart its interval, so repeated starts would hold
    // the frame back.
    if (!timer_.isActive())
        timer_.start();
    show();
}

void BusyIndicator::stop()
{
    timer_.stop();
    hide();
}

QSize BusyIndicator::sizeHint() const
{
    return {24, 24};
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Spokes scale with the shorter side, so a non-square widget still shows a round spinner.
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const QColor base = palette().color(QPalette::Highlight);
    QPen pen;
    pen.setWidthF(std::max(1.5, side / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    // The head spoke is opaque; the ones behind it fade, which reads as clockwise motion.
    for (int i = 0; i < Spokes; ++i) {
        // With frame 3, spoke 3 has age 0 and is opaque, spoke 2 has age 1 and alpha 11/12, and
        // spoke 4 has age 11 and alpha 1/12.
        const int age = (frame_ - i + Spokes) % Spokes;
        QColor colour = base;
        colour.setAlphaF(1.0f - static_cast<float>(age) / Spokes);
        pen.setColor(colour);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / Spokes);
        // Each spoke runs from 22% to 42% of the side away from the centre, pointing up before
        // rotating by 30° per index.
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        painter.restore();
    }
}

} // namespace zelvan
