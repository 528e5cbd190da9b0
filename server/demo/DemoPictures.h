#pragma once
#include "server/demo/DemoTables.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Pictures of the demo data, drawn with libgd: simple drawings of parts for the items, opening
// adverts and the animated banner. Text uses the DejaVu fonts of the system.
namespace zelvan::server::demo {

inline constexpr std::size_t PaletteCount = 4;

struct Picture {
    std::string bytes;
    std::string sha256; // 32 raw bytes
};

// The item pictures: one JPEG per shape and colour scheme, shared by many items.
class ItemPictures {
public:
    ItemPictures();
    const Picture& of(Shape shape, std::size_t palette) const;

private:
    std::vector<Picture> pictures_;
};

struct Advert {
    std::string_view title;
    std::string_view subtitle;
    Shape shape;
    std::size_t palette;
};
std::string advertJpeg(const Advert& advert);

// An animated GIF of 728 × 90 showing the texts one after another.
std::string bannerGif(std::span<const std::string_view> texts);

std::string sha256(std::string_view bytes);

// Frees the font cache that drawing text leaves behind.
void releaseFonts();

} // namespace zelvan::server::demo
