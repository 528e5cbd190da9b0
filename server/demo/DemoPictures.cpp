/*
 * Draws the demo pictures with libgd: catalogue JPEGs for every shape and colour scheme, advert
 * JPEGs with a title and a wrapped subtitle, and an animated GIF banner with one frame per text.
 * Canvas owns one gdImage and rounds double coordinates to pixels. Each draw function builds a
 * part from filled rectangles, ellipses, lines and polygons around a centre and a half-size s,
 * later calls painting over earlier ones, and draw picks the function by Shape. encoded copies
 * libgd's output buffer into a string and frees it. Text goes through FreeType using DejaVu font
 * files at fixed paths, and releaseFonts shuts libgd's font cache down.
 */
#include "server/demo/DemoPictures.h"

#include <gd.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <stdexcept>

namespace zelvan::server::demo {

namespace {

// A missing font file makes text and textWidth throw std::runtime_error.
constexpr const char* SansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr double Pi = 3.14159265358979323846;

struct Rgb {
    int r, g, b;
};

// main paints the part, accent marks it, and dark shades it and ends the advert gradient.
struct Palette {
    Rgb main;
    Rgb accent;
    Rgb dark;
};

// Colour schemes of the drawings: the part's paint, its markings and the advert backgrounds.
constexpr std::array<Palette, PaletteCount> Palettes{{
    {{30, 90, 170}, {245, 150, 20}, {14, 42, 84}},
    {{190, 35, 40}, {90, 90, 95}, {96, 16, 20}},
    {{30, 140, 80}, {240, 200, 30}, {12, 66, 36}},
    {{60, 60, 66}, {220, 40, 40}, {24, 24, 28}},
}};

// These fixed colours are used with every palette.
constexpr Rgb White{255, 255, 255};
constexpr Rgb Steel{185, 188, 194};
constexpr Rgb DarkSteel{95, 98, 104};
constexpr Rgb Outline{40, 40, 44};
constexpr Rgb Shadow{228, 228, 232};

// Owns one gdImage and destroys it exactly once, which is why copying is deleted.
class Canvas {
public:
    // True colour is used for the JPEGs; palette images are used for the GIF banner frames,
    // because GIF stores indexed colours.
    Canvas(int width, int height, bool trueColour)
        : image_(trueColour ? gdImageCreateTrueColor(width, height) : gdImageCreate(width, height))
    {
        if (!image_)
            throw std::bad_alloc();
    }
    ~Canvas() { gdImageDestroy(image_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    gdImagePtr get() const noexcept { return image_; }
    // Returns the exact colour, or in a palette image allocates it, or gives the closest one when
    // the palette is full.
    int colour(Rgb c) { return gdImageColorResolve(image_, c.r, c.g, c.b); }

    void rect(double x1, double y1, double x2, double y2, Rgb c)
    {
        gdImageFilledRectangle(image_, px(x1), px(y1), px(x2), px(y2), colour(c));
    }
    void ellipse(double cx, double cy, double w, double h, Rgb c)
    {
        gdImageFilledEllipse(image_, px(cx), px(cy), px(w), px(h), colour(c));
    }
    // Thickness is put back to 1 so later primitives are not drawn thick.
    void ring(double cx, double cy, double w, double h, Rgb c, int thickness)
    {
        gdImageSetThickness(image_, thickness);
        gdImageEllipse(image_, px(cx), px(cy), px(w), px(h), colour(c));
        gdImageSetThickness(image_, 1);
    }
    void line(double x1, double y1, double x2, double y2, Rgb c, int thickness)
    {
        gdImageSetThickness(image_, thickness);
        gdImageLine(image_, px(x1), px(y1), px(x2), px(y2), colour(c));
        gdImageSetThickness(image_, 1);
    }
    // Fills the polygon first and then traces the same points in the edge colour, so the outline
    // stays visible.
    void polygon(std::span<const std::array<double, 2>> points, Rgb fill, Rgb edge)
    {
        std::vector<gdPoint> p;
        for (const auto& [x, y] : points)
            p.push_back({px(x), px(y)});
        gdImageFilledPolygon(image_, p.data(), static_cast<int>(p.size()), colour(fill));
        gdImagePolygon(image_, p.data(), static_cast<int>(p.size()), colour(edge));
    }

    // Draws UTF-8 text with its baseline starting at (x, y); returns the width drawn.
    int text(std::string_view s, const char* font, double points, int x, int y, Rgb c)
    {
        const std::string terminated(s);
        int box[8];
        if (const char* error = gdImageStringFT(image_, box, colour(c), font, points, 0.0, x, y, terminated.c_str()))
            throw std::runtime_error(std::string("drawing text with ") + font + ": " + error
                                     + " (the DejaVu fonts of fonts-dejavu-core are needed)");
        return box[2] - box[0];
    }

private:
    // Rounds to the nearest pixel, halves away from zero, so 2.5 becomes 3.
    static int px(double v) { return static_cast<int>(std::lround(v)); }
    gdImagePtr image_;
};

// Passing a null image makes libgd compute the bounding box without drawing, and advertJpeg and
// bannerGif use this to lay text out.
int textWidth(std::string_view s, const char* font, double points)
{
    const std::string terminated(s);
    int box[8];
    if (const char* error = gdImageStringFT(nullptr, box, 0, font, points, 0.0, 0, 0, terminated.c_str()))
        throw std::runtime_error(std::string("measuring text with ") + font + ": " + error);
    return box[2] - box[0];
}

// The words of `text` in lines no wider than `width` pixels.
std::vector<std::string> wrapped(std::string_view text, const char* font, double points, int width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(start, end - start);
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && textWidth(candidate, font, points) > width) {
            lines.push_back(line);
            line = std::string(word);
        } else {
            line = candidate;
        }
        // Skips the space; after the last word this goes past the end and the loop stops.
        start = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The bytes of a libgd encoder that answers a buffer to free and sets its size.
template <class Encoder>
std::string encoded(Encoder encode)
{
    int size = 0;
    void* bytes = encode(&size);
    if (!bytes)
        throw std::runtime_error("libgd could not encode a picture");
    std::string out(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
    gdFree(bytes);
    return out;
}

using Points = std::vector<std::array<double, 2>>;

// Each drawing fits a square of side 2s around (x, y).
void drawDisc(Canvas& c, double x, double y, double s, const Palette& p)
{
    c.ellipse(x, y, 2 * s, 2 * s, Steel);
    c.ring(x, y, 2 * s, 2 * s, DarkSteel, 3);
    // 18 spokes 20 degrees apart, running from 0.62s to 0.9s from the centre.
    for (int i = 0; i < 18; ++i) {
        const double a = i * Pi / 9;
        c.line(x + 0.62 * s * std::cos(a), y + 0.62 * s * std::sin(a), x + 0.9 * s * std::cos(a),
               y + 0.9 * s * std::sin(a), DarkSteel, 2);
    }
    c.ellipse(x, y, 1.1 * s, 1.1 * s, p.main);
    c.ring(x, y, 1.1 * s, 1.1 * s, Outline, 2);
    // Five bolt holes that start straight up, since y grows downward and the angle starts at
    // -Pi/2.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * Pi / 5 - Pi / 2;
        c.ellipse(x + 0.36 * s * std::cos(a), y + 0.36 * s * std::sin(a), 0.14 * s, 0.14 * s, Outline);
    }
    c.ellipse(x, y, 0.3 * s, 0.3 * s, White);
}

void drawPad(Canvas& c, double x, double y, double s, const Palette& p)
{
    // Two trapezoid backing plates at plus and minus 0.45s, wider at the top, each with a friction
    // block and a centre groove.
    for (int i = 0; i < 2; ++i) {
        const double dy = (i == 0 ? -0.45 : 0.45) * s;
        const Points plate{{x - s, y + dy - 0.38 * s}, {x + s, y + dy - 0.38 * s}, {x + 0.8 * s, y + dy + 0.38 * s},
                           {x - 0.8 * s, y + dy + 0.38 * s}};
        c.polygon(plate, DarkSteel, Outline);
        c.rect(x - 0.72 * s, y + dy - 0.3 * s, x + 0.72 * s, y + dy + 0.22 * s, p.main);
        c.line(x - 0.1 * s, y + dy - 0.3 * s, x - 0.1 * s, y + dy + 0.22 * s, p.dark, 2);
    }
    c.line(x + 0.85 * s, y - 0.7 * s, x + 0.95 * s, y + 0.7 * s, p.accent, 4);
}

void drawFilter(Canvas& c, double x, double y, double s, const Palette& p)
{
    c.rect(x - 0.55 * s, y - 0.75 * s, x + 0.55 * s, y + 0.8 * s, p.main);
    c.ellipse(x, y + 0.8 * s, 1.1 * s, 0.3 * s, p.dark);
    // Seven ribs 0.1375s apart, which divides the 1.1s width into eight.
    for (int i = 1; i < 8; ++i)
        c.line(x - 0.55 * s + i * 0.1375 * s, y - 0.7 * s, x - 0.55 * s + i * 0.1375 * s, y - 0.3 * s, p.dark, 2);
    c.rect(x - 0.55 * s, y - 0.1 * s, x + 0.55 * s, y + 0.3 * s, p.accent);
    c.rect(x - 0.4 * s, y + 0.04 * s, x + 0.4 * s, y + 0.14 * s, White);
    c.ellipse(x, y - 0.75 * s, 1.1 * s, 0.3 * s, Steel);
    c.ellipse(x, y - 0.75 * s, 0.4 * s, 0.12 * s, DarkSteel);
}

void drawSpring(Canvas& c, double x, double y, double s, const Palette& p)
{
    c.rect(x - 0.06 * s, y - s, x + 0.06 * s, y - 0.2 * s, Steel);
    c.rect(x - 0.2 * s, y - 0.25 * s, x + 0.2 * s, y + 0.85 * s, p.main);
    c.ring(x, y - s + 0.08 * s, 0.22 * s, 0.22 * s, DarkSteel, 4);
    c.ring(x, y + 0.9 * s, 0.22 * s, 0.22 * s, DarkSteel, 4);
    // Seven zigzag turns, each 0.2s tall, drawn as a down-right stroke and then a down-left
    // stroke.
    for (int i = 0; i < 7; ++i) {
        const double top = y - 0.85 * s + i * 0.2 * s;
        c.line(x - 0.45 * s, top, x + 0.45 * s, top + 0.1 * s, p.accent, 5);
        c.line(x + 0.45 * s, top + 0.1 * s, x - 0.45 * s, top + 0.2 * s, p.accent, 5);
    }
}

void drawJoint(Canvas& c, double x, double y, double s, const Palette& p)
{
    const Points arm{{x - s, y + 0.2 * s}, {x + 0.3 * s, y - 0.25 * s}, {x + 0.6 * s, y + 0.05 * s},
                     {x - 0.8 * s, y + 0.55 * s}};
    c.polygon(arm, p.main, Outline);
    c.ellipse(x + 0.6 * s, y - 0.2 * s, 0.7 * s, 0.6 * s, p.accent);
    c.ellipse(x + 0.6 * s, y - 0.2 * s, 0.34 * s, 0.34 * s, Steel);
    c.rect(x + 0.54 * s, y - 0.95 * s, x + 0.66 * s, y - 0.4 * s, DarkSteel);
    for (int i = 0; i < 4; ++i)
        c.line(x + 0.5 * s, y - 0.9 * s + i * 0.12 * s, x + 0.7 * s, y - 0.86 * s + i * 0.12 * s, Outline, 1);
    c.ellipse(x - 0.85 * s, y + 0.4 * s, 0.35 * s, 0.35 * s, DarkSteel);
    c.ellipse(x - 0.85 * s, y + 0.4 * s, 0.15 * s, 0.15 * s, White);
}

void drawBearing(Canvas& c, double x, double y, double s, const Palette& p)
{
    c.ellipse(x, y, 1.9 * s, 1.9 * s, Steel);
    c.ring(x, y, 1.9 * s, 1.9 * s, DarkSteel, 3);
    c.ellipse(x, y, 1.45 * s, 1.45 * s, p.dark);
    for (int i = 0; i < 12; ++i) {
        const double a = i * Pi / 6;
        c.ellipse(x + 0.6 * s * std::cos(a), y + 0.6 * s * std::sin(a), 0.26 * s, 0.26 * s, Steel);
    }
    c.ellipse(x, y, 0.95 * s, 0.95 * s, p.main);
    c.ellipse(x, y, 0.6 * s, 0.6 * s, White);
    c.ring(x, y, 0.6 * s, 0.6 * s, p.accent, 3);
}

void drawBelt(Canvas& c, double x, double y, double s, const Palette& p)
{
    const double lx = x - 0.5 * s, rx = x + 0.55 * s;
    c.line(lx, y - 0.5 * s, rx, y - 0.4 * s, Outline, 7);
    c.line(lx, y + 0.5 * s, rx, y + 0.4 * s, Outline, 7);
    c.ellipse(lx, y, 1.0 * s, 1.0 * s, Outline);
    c.ellipse(rx, y, 0.8 * s, 0.8 * s, Outline);
    c.ellipse(lx, y, 0.86 * s, 0.86 * s, p.main);
    c.ellipse(rx, y, 0.66 * s, 0.66 * s, p.accent);
    c.ellipse(lx, y, 0.2 * s, 0.2 * s, White);
    c.ellipse(rx, y, 0.16 * s, 0.16 * s, White);
    for (int i = 0; i < 9; ++i)
        c.line(lx + i * 0.13 * s, y - 0.5 * s + i * 0.011 * s, lx + i * 0.13 * s, y - 0.42 * s, Steel, 1);
}

void drawHose(Canvas& c, double x, double y, double s, const Palette& p)
{
    // A quadratic curve drawn as overlapping discs.
    const double x0 = x - s, y0 = y + 0.5 * s, x1 = x, y1 = y - 1.1 * s, x2 = x + s, y2 = y + 0.3 * s;
    // 61 discs along a quadratic Bézier curve; at t = 0.5 the centre is (x, y - 0.35s).
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        const double bx = (1 - t) * (1 - t) * x0 + 2 * (1 - t) * t * x1 + t * t * x2;
        const double by = (1 - t) * (1 - t) * y0 + 2 * (1 - t) * t * y1 + t * t * y2;
        c.ellipse(bx, by, 0.34 * s, 0.34 * s, p.main);
    }
    c.rect(x0 - 0.2 * s, y0 - 0.06 * s, x0 + 0.2 * s, y0 + 0.06 * s, p.accent);
    c.rect(x2 - 0.2 * s, y2 - 0.06 * s, x2 + 0.2 * s, y2 + 0.06 * s, p.accent);
}

void drawLamp(Canvas& c, double x, double y, double s, const Palette& p)
{
    const Points body{{x - s, y - 0.35 * s}, {x - 0.6 * s, y - 0.6 * s}, {x + s, y - 0.45 * s},
                      {x + 0.9 * s, y + 0.45 * s}, {x - 0.7 * s, y + 0.55 * s}};
    c.polygon(body, {225, 230, 236}, Outline);
    c.ellipse(x - 0.35 * s, y, 0.7 * s, 0.7 * s, Steel);
    c.ellipse(x + 0.4 * s, y, 0.6 * s, 0.6 * s, Steel);
    c.ellipse(x - 0.35 * s, y, 0.3 * s, 0.3 * s, White);
    c.ellipse(x + 0.4 * s, y, 0.25 * s, 0.25 * s, White);
    c.line(x - 0.7 * s, y + 0.45 * s, x + 0.85 * s, y + 0.36 * s, p.accent, 4);
    c.line(x - 0.6 * s, y - 0.52 * s, x + 0.9 * s, y - 0.4 * s, p.main, 3);
}

void drawBox(Canvas& c, double x, double y, double s, const Palette& p)
{
    c.rect(x - s, y - 0.6 * s, x + s, y + 0.6 * s, p.main);
    c.rect(x - 0.85 * s, y - 0.48 * s, x + 0.85 * s, y + 0.48 * s, {242, 238, 226});
    for (int i = 0; i < 17; ++i)
        c.line(x - 0.8 * s + i * 0.1 * s, y - 0.48 * s, x - 0.8 * s + i * 0.1 * s, y + 0.48 * s, DarkSteel, 1);
    c.rect(x - 1.0 * s, y + 0.5 * s, x - 0.6 * s, y + 0.6 * s, p.accent);
}

void drawPlug(Canvas& c, double x, double y, double s, const Palette& p)
{
    c.rect(x - 0.08 * s, y - s, x + 0.08 * s, y - 0.8 * s, DarkSteel);
    c.rect(x - 0.18 * s, y - 0.82 * s, x + 0.18 * s, y - 0.1 * s, {246, 246, 240});
    for (int i = 0; i < 4; ++i)
        c.line(x - 0.18 * s, y - 0.7 * s + i * 0.12 * s, x + 0.18 * s, y - 0.7 * s + i * 0.12 * s, Steel, 1);
    const Points nut{{x - 0.35 * s, y - 0.1 * s}, {x + 0.35 * s, y - 0.1 * s}, {x + 0.42 * s, y + 0.05 * s},
                     {x + 0.35 * s, y + 0.2 * s}, {x - 0.35 * s, y + 0.2 * s}, {x - 0.42 * s, y + 0.05 * s}};
    c.polygon(nut, p.main, Outline);
    c.rect(x - 0.16 * s, y + 0.2 * s, x + 0.16 * s, y + 0.75 * s, Steel);
    for (int i = 0; i < 5; ++i)
        c.line(x - 0.16 * s, y + 0.25 * s + i * 0.1 * s, x + 0.16 * s, y + 0.3 * s + i * 0.1 * s, DarkSteel, 1);
    c.line(x, y + 0.75 * s, x, y + 0.9 * s, DarkSteel, 3);
    c.line(x, y + 0.9 * s, x + 0.15 * s, y + 0.9 * s, p.accent, 3);
}

void drawGear(Canvas& c, double x, double y, double s, const Palette& p)
{
    Points teeth;
    // 48 points 7.5 degrees apart, alternating two at radius s and two at 0.82s, which makes 12
    // teeth.
    for (int i = 0; i < 48; ++i) {
        const double a = i * Pi / 24;
        const double r = (i % 4 < 2 ? 1.0 : 0.82) * s;
        teeth.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    c.polygon(teeth, p.main, Outline);
    c.ellipse(x, y, 1.1 * s, 1.1 * s, Steel);
    for (int i = 0; i < 6; ++i) {
        const double a = i * Pi / 3;
        c.ellipse(x + 0.36 * s * std::cos(a), y + 0.36 * s * std::sin(a), 0.16 * s, 0.16 * s, DarkSteel);
    }
    c.ellipse(x, y, 0.34 * s, 0.34 * s, p.accent);
    c.ellipse(x, y, 0.12 * s, 0.12 * s, White);
}

void drawCan(Canvas& c, double x, double y, double s, const Palette& p)
{
    c.ring(x + 0.35 * s, y - 0.75 * s, 0.6 * s, 0.5 * s, p.dark, 8);
    c.rect(x - 0.7 * s, y - 0.7 * s, x + 0.7 * s, y + 0.95 * s, p.main);
    c.rect(x - 0.55 * s, y - 0.95 * s, x - 0.25 * s, y - 0.7 * s, p.accent);
    c.rect(x - 0.55 * s, y - 0.2 * s, x + 0.55 * s, y + 0.55 * s, White);
    c.rect(x - 0.55 * s, y + 0.3 * s, x + 0.55 * s, y + 0.42 * s, p.accent);
    c.rect(x - 0.4 * s, y - 0.08 * s, x + 0.4 * s, y + 0.02 * s, p.dark);
    c.rect(x - 0.4 * s, y + 0.1 * s, x + 0.1 * s, y + 0.18 * s, Steel);
}

// Every Shape value has its own case, and a value outside them draws nothing.
void draw(Canvas& c, Shape shape, double x, double y, double s, const Palette& p)
{
    switch (shape) {
    case Shape::Disc: drawDisc(c, x, y, s, p); break;
    case Shape::Pad: drawPad(c, x, y, s, p); break;
    case Shape::Filter: drawFilter(c, x, y, s, p); break;
    case Shape::Spring: drawSpring(c, x, y, s, p); break;
    case Shape::Joint: drawJoint(c, x, y, s, p); break;
    case Shape::Bearing: drawBearing(c, x, y, s, p); break;
    case Shape::Belt: drawBelt(c, x, y, s, p); break;
    case Shape::Hose: drawHose(c, x, y, s, p); break;
    case Shape::Lamp: drawLamp(c, x, y, s, p); break;
    case Shape::Box: drawBox(c, x, y, s, p); break;
    case Shape::Plug: drawPlug(c, x, y, s, p); break;
    case Shape::Gear: drawGear(c, x, y, s, p); break;
    case Shape::Can: drawCan(c, x, y, s, p); break;
    }
}

// 240 by 180 on white, with a shadow under a drawing of half-size 66, a 6-pixel stripe in the main
// colour along the bottom, and quality 75. The hash is taken over the encoded JPEG bytes.
Picture itemPicture(Shape shape, const Palette& palette)
{
    constexpr int Width = 240, Height = 180;
    Canvas c(Width, Height, true);
    c.rect(0, 0, Width - 1, Height - 1, White);
    c.ellipse(Width / 2.0, Height - 22, 170, 24, Shadow);
    draw(c, shape, Width / 2.0, Height / 2.0 - 4, 66, palette);
    c.rect(0, Height - 6, Width - 1, Height - 1, palette.main);
    Picture p;
    p.bytes = encoded([&](int* size) { return gdImageJpegPtr(c.get(), size, 75); });
    p.sha256 = sha256(p.bytes);
    return p;
}

} // namespace

// Stores the pictures shape by shape with every palette inside each, which is the order of the
// index arithmetic in of.
ItemPictures::ItemPictures()
{
    for (int shape = 0; shape < ShapeCount; ++shape)
        for (const Palette& palette : Palettes)
            pictures_.push_back(itemPicture(static_cast<Shape>(shape), palette));
}

const Picture& ItemPictures::of(Shape shape, std::size_t palette) const
{
    // The palette wraps modulo PaletteCount; the shape is not checked against ShapeCount.
    return pictures_[static_cast<std::size_t>(shape) * PaletteCount + palette % PaletteCount];
}

std::string advertJpeg(const Advert& advert)
{
    constexpr int Width = 600, Height = 300;
    const Palette& p = Palettes[advert.palette % PaletteCount];
    Canvas c(Width, Height, true);
    // A vertical gradient from the scheme's paint to its dark tone.
    for (int row = 0; row < Height; ++row) {
        // t runs from 0 on the top row to 1 on row 299, so the bottom row is exactly the dark
        // colour.
        const double t = row / static_cast<double>(Height - 1);
        const Rgb mix{static_cast<int>(p.main.r + (p.dark.r - p.main.r) * t),
                      static_cast<int>(p.main.g + (p.dark.g - p.main.g) * t),
                      static_cast<int>(p.main.b + (p.dark.b - p.main.b) * t)};
        c.rect(0, row, Width - 1, row, mix);
    }
    // A white disc at the right behind the drawing keeps the part visible against the gradient.
    c.ellipse(470, 150, 236, 236, White);
    draw(c, advert.shape, 470, 150, 84, p);
    // An accent bar under the 24-point title, whose baseline is at 88.
    c.rect(24, 108, 84, 114, p.accent);
    c.text(advert.title, BoldFont, 24, 24, 88, White);
    int baseline = 148;
    // Subtitle lines are at most 320 pixels wide and 22 pixels apart from baseline 148, with no
    // limit on how many there are.
    for (const std::string& line : wrapped(advert.subtitle, SansFont, 13, 320)) {
        c.text(line, SansFont, 13, 24, baseline, White);
        baseline += 22;
    }
    c.text("ZELVAN B2B", BoldFont, 11, 24, 270, p.accent);
    return encoded([&](int* size) { return gdImageJpegPtr(c.get(), size, 82); });
}

std::string bannerGif(std::span<const std::string_view> texts)
{
    // The frame delay is 250 hundredths, so each text shows for 2.5 seconds.
    constexpr int Width = 728, Height = 90, Delay = 250; // hundredths of a second per frame
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Palette& p = Palettes[i % PaletteCount];
        Canvas frame(Width, Height, false);
        frame.rect(0, 0, Width - 1, Height - 1, p.dark);
        frame.rect(0, Height - 8, Width - 1, Height - 1, p.accent);
        frame.ellipse(58, 41, 76, 76, White);
        // Every third shape, wrapping at ShapeCount, so that neighbouring frames show different
        // parts.
        draw(frame, static_cast<Shape>(i * 3 % ShapeCount), 58, 41, 30, p);
        const int width = textWidth(texts[i], BoldFont, 22);
        // Centres the text between x = 110 and 10 pixels from the right edge; a 400-pixel text
        // starts at 110 + (728 - 120 - 400) / 2 = 214, and text that is too wide stays at 110.
        frame.text(texts[i], BoldFont, 22, std::max(110, 110 + (Width - 120 - width) / 2), 52, White);
        if (i == 0)
            out += encoded([&](int* size) { return gdImageGifAnimBeginPtr(frame.get(), size, -1, 0); });
        out += encoded([&](int* size) {
            // Each frame carries its own local colour map, because every frame is a separate
            // palette image with its own palette.
            return gdImageGifAnimAddPtr(frame.get(), size, 1, 0, 0, Delay, gdDisposalNone, nullptr);
        });
    }
    // Writes the trailer; for an empty span only the trailer is returned, with no header.
    out += encoded([](int* size) { return gdImageGifAnimEndPtr(size); });
    return out;
}

// Returns the 32 raw digest bytes, not hex text.
std::string sha256(std::string_view bytes)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

void releaseFonts()
{
    gdFontCacheShutdown();
}

} // namespace zelvan::server::demo
