/*
 * Scrolls a row of HTML items from right to left. Each item is rendered once into a no-wrap
 * QTextDocument kept beside its source in items_, and painting lays the documents out from
 * position() onward with spacing_ between them. A timer ticks only while scrolling_ is set and the
 * widget is visible; each tick moves the line and wraps travelled_ to 0 once the whole line has
 * passed the left edge. A font change re-renders every document from items_, so items_ and
 * documents_ must stay equal in length and order.
 */
#include "ui/widgets/Marquee.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace zelvan {

namespace {

// At 20 ms ticks and 2-pixel steps the line moves 100 pixels per second.
constexpr int TickMilliseconds = 20;
constexpr int StepPixels = 2;

} // namespace

Marquee::Marquee(QWidget* parent)
    : QWidget(parent)
{
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(24);
    setFont(arial);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    timer_.setInterval(TickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &Marquee::advance);
}

Marquee::~Marquee() = default;

void Marquee::start()
{
    scrolling_ = true;
    updateTimer();
}

void Marquee::stop()
{
    scrolling_ = false;
    updateTimer();
}

void Marquee::clear()
{
    items_.clear();
    documents_.clear();
    travelled_ = 0;
    update();
}

void Marquee::addHtmlItem(const QString& html)
{
    items_.append(html);
    documents_.push_back(render(html));
    update();
}

void Marquee::setItemSpacing(int pixels)
{
    // A negative spacing is clamped to 0, so items never overlap.
    spacing_ = std::max(0, pixels);
    update();
}

QSize Marquee::sizeHint() const
{
    // The vertical policy is Fixed, so this height of one text line plus 8 pixels is what the
    // widget gets.
    return {400, fontMetrics().height() + 8};
}

std::unique_ptr<QTextDocument> Marquee::render(const QString& html) const
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font());
    // Zero margin and no wrapping make idealWidth() the width of the text on one line, which
    // lineWidth() and paintEvent() rely on.
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    document->setDefaultTextOption(option);
    // Line breaks of the source are plain blanks in HTML; with white-space:pre they would start new
    // lines, so they become blanks before the other blanks are kept.
    QString line = html;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    document->setHtml(QStringLiteral("<div style=\"white-space:pre\">%1</div>").arg(line));
    return document;
}

void Marquee::rebuild()
{
    // Each document took the font at render time, so all are rebuilt from their sources for the
    // new font.
    for (std::size_t i = 0; i < documents_.size(); ++i)
        documents_[i] = render(items_.at(static_cast<qsizetype>(i)));
    updateGeometry();
    update();
}

int Marquee::lineWidth() const
{
    int total = 0;
    for (const auto& document : documents_)
        total += static_cast<int>(std::ceil(document->idealWidth())) + spacing_;
    return total;
}

void Marquee::advance()
{
    travelled_ += StepPixels;
    // Example: width 400 and lineWidth 300 reset at travelled_ 702, when position() is -302 and
    // the line, with its trailing gap, has left the widget; position() then returns to the right
    // edge.
    if (travelled_ > width() + lineWidth())
        travelled_ = 0;
    update();
}

void Marquee::updateTimer()
{
    // A hidden widget keeps no timer running; showEvent and hideEvent call this again.
    if (scrolling_ && isVisible())
        timer_.start();
    else
        timer_.stop();
}

void Marquee::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // HTML without its own colour is drawn in the widget's foreground colour.
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    int x = position();
    for (const auto& document : documents_) {
        const int itemWidth = static_cast<int>(std::ceil(document->idealWidth()));
        // Items wholly outside the widget are skipped but still advance x.
        if (x + itemWidth >= 0 && x < width()) {
            // Each item is centred vertically.
            const qreal top = (height() - document->size().height()) / 2.0;
            painter.save();
            painter.translate(x, top);
            document->documentLayout()->draw(&painter, context);
            painter.restore();
        }
        x += itemWidth + spacing_;
    }
}

void Marquee::changeEvent(QEvent* event)
{
    // Rebuilt before the base class handles the event.
    if (event->type() == QEvent::FontChange)
        rebuild();
    QWidget::changeEvent(event);
}

void Marquee::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void Marquee::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

} // namespace zelvan
