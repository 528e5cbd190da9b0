#include "ui/main/PriceCell.h"

#include "workstation/NumberFormat.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zelvan {

namespace {

double numberOf(const LocalTable& table, std::size_t row, std::string_view column)
{
    const int col = table.columnIndex(column);
    return col < 0 ? 0.0 : table.number(row, static_cast<std::size_t>(col));
}

QString line(const char* label, double amount)
{
    return QString::fromUtf8(label) + formatDisplay(amount, MoneyDisplayFormat) + QStringLiteral("\r\n");
}

// The cell's font, a pixel size at a time smaller (down to MinScale of it) while the longest line
// would have to wrap; lines that still do not fit wrap.
QFont fitted(const QFont& font, const QString& text, int width)
{
    constexpr double MinScale = 0.75;
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto fits = [&](const QFont& f) {
        const QFontMetrics metrics(f);
        return std::all_of(lines.begin(), lines.end(),
                           [&](const QString& part) { return metrics.horizontalAdvance(part) <= width; });
    };
    QFont smaller = font;
    const int start = QFontInfo(font).pixelSize();
    for (int pixels = start; !fits(smaller) && pixels > start * MinScale; --pixels)
        smaller.setPixelSize(pixels - 1);
    return smaller;
}

} // namespace

RowPrices rowPrices(const LocalTable& table, std::size_t row)
{
    return {numberOf(table, row, "LISTEFIYAT1"), numberOf(table, row, "KAMPFIYAT"), numberOf(table, row, "INDIRIM"),
            numberOf(table, row, "NETFIYAT"), numberOf(table, row, "KDVDAHIL")};
}

QString FiyatBilgisiMetni(const RowPrices& prices)
{
    QString text = line("Liste Fiyatı: ", prices.listeFiyat);
    if (prices.kampFiyat > 0)
        text += line("Kampanyalı Fiyat: ", prices.kampFiyat);
    if (prices.indirim > 0)
        text += line("İskonto %: ", prices.indirim);
    text += line("NetFiyat: ", prices.netFiyat);
    text += line("KDV li Fiyat: ", prices.kdvDahil);
    return text;
}

void drawPriceCell(QPainter& painter, const QStyleOptionViewItem& option, const LocalTable& table, std::size_t row)
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // Rows are counted as the grid shows them, from 0.
    const long long shown = option.index.isValid() ? option.index.row() : static_cast<long long>(row);
    const QPalette::ColorRole fill = selected ? QPalette::Highlight
                                     : shown % 2 == 1 ? QPalette::AlternateBase
                                                      : QPalette::Base;
    painter.save();
    painter.fillRect(option.rect, option.palette.brush(fill));
    painter.setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Qt breaks lines at "\n" alone; the final line end would only push the text up.
    QString text = FiyatBilgisiMetni(rowPrices(table, row));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.chop(1);
    const QRect area = option.rect.adjusted(10, 0, -10, 0);
    painter.setFont(fitted(option.font, text, area.width()));
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, text);
    painter.restore();
}

} // namespace zelvan
