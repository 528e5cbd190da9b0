/*
 * Turns the server's hexadecimal picture text into bytes and a QImage, and draws a grey crossed
 * placeholder for pictures that fail.
 */
#include "ui/content/HexPicture.h"

#include <QPainter>

#include <algorithm>

namespace zelvan {

namespace {

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::optional<QByteArray> hexBytes(std::string_view hex)
{
    // Checked before reserving, so an oversized text allocates nothing.
    if (hex.size() > MaxPictureHexChars)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>((hex.size() + 1) / 2));
    // Digits are taken in pairs: "ABC" gives the bytes 0xAB and 0x0C, the lone last digit standing
    // alone.
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (std::size_t j = i; j < std::min(i + 2, hex.size()); ++j) {
            const int digit = digitValue(hex[j]);
            if (digit < 0)
                return std::nullopt;
            // High digit first: "4F" gives 4*16+15 = 79.
            value = value * 16 + digit;
        }
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

QImage hexPicture(std::string_view hex)
{
    const std::optional<QByteArray> bytes = hexBytes(hex);
    QImage picture;
    // Empty bytes are not handed to the loader; the image stays null.
    if (bytes && !bytes->isEmpty())
        picture.loadFromData(*bytes);
    return picture;
}

QPixmap missingPicture(QSize size)
{
    // An invalid size falls back to 64 by 64.
    QPixmap pixmap(size.isValid() ? size : QSize(64, 64));
    pixmap.fill(QColor(235, 235, 235));
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(170, 170, 170), 2));
    painter.drawRect(pixmap.rect().adjusted(1, 1, -2, -2));
    painter.drawLine(pixmap.rect().topLeft(), pixmap.rect().bottomRight());
    painter.drawLine(pixmap.rect().topRight(), pixmap.rect().bottomLeft());
    return pixmap;
}

} // namespace zelvan
