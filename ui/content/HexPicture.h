#pragma once
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include <optional>
#include <string_view>

namespace zelvan {

// Pictures the server sends as hexadecimal text: two digits per byte, high digit first, either case;
// a single digit left over at the end is a byte of its own.

// A picture text longer than this is not decoded: no advert or announcement comes near it.
inline constexpr std::size_t MaxPictureHexChars = std::size_t{16} * 1024 * 1024;

// The bytes of `hex`; nothing for a character that is not a hexadecimal digit or a text over the limit.
std::optional<QByteArray> hexBytes(std::string_view hex);

// The picture in `hex` (JPEG, PNG, GIF or BMP, told from the data); a null image when the text does not
// decode or the bytes are not a picture.
QImage hexPicture(std::string_view hex);

// Shown in place of a picture that could not be decoded.
QPixmap missingPicture(QSize size);

} // namespace zelvan
