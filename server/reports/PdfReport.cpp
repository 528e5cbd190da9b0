/*
 * Builds a PDF report in two passes: the adding methods only record body items in order into
 * items_, and table column sets into tables_, so nothing is drawn until render. Then render lets
 * paginate give each item a page and a y position from fixed heights. It draws every page's
 * header, placed items and footer through one Painter onto a cairo PDF surface that streams into a
 * size-limited Sink. A row is accepted only right after a table start or another row, and its cell
 * count must match that table. amount and count format integers with '.' between thousands and ','
 * before hundredths.
 */
#include "server/reports/PdfReport.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <numeric>
#include <stdexcept>

namespace zelvan::server::reports {

namespace {

// A4 in points, margins and the heights of the one-line elements.
constexpr double A4Short = 595.2756;
constexpr double A4Long = 841.8898;
// With a margin on both sides the usable width is 595.2756 − 72 ≈ 523.28 points in portrait and
// 841.8898 − 72 ≈ 769.89 in landscape.
constexpr double Margin = 36;
// Kept free above the bottom margin for the page footer; in portrait the body must end above
// 841.8898 − 36 − 20 ≈ 785.89.
constexpr double FooterSpace = 20;
constexpr double LineHeight = 12;
constexpr double TitleRowHeight = 13;
constexpr double HeadingHeight = 22;
constexpr double TableGap = 4;
constexpr double CellPadding = 2;
constexpr double LabelWidth = 130;

// Adapts a C release function to a unique_ptr deleter, so every cairo and pango handle is released
// when its wrapper leaves scope, also when rendering throws.
template <class T, void (*Free)(T*)>
struct Freeing {
    void operator()(T* p) const { Free(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, Freeing<cairo_surface_t, cairo_surface_destroy>>;
using Cairo = std::unique_ptr<cairo_t, Freeing<cairo_t, cairo_destroy>>;
using Font = std::unique_ptr<PangoFontDescription, Freeing<PangoFontDescription, pango_font_description_free>>;
// Layouts are GObjects and are released by dropping their reference rather than by a dedicated
// free function.
struct Unref {
    void operator()(PangoLayout* p) const { g_object_unref(p); }
};
using Layout = std::unique_ptr<PangoLayout, Unref>;

// The document's bytes as cairo writes them, refused beyond the limit.
struct Sink {
    std::string bytes;
    std::size_t limit;
    bool overflow = false;
};

// cairo's write callback, with the Sink as closure. A chunk that would cross the limit is dropped
// whole and reported as a write error, which cairo keeps as the surface status. Example: limit
// 1000, 990 bytes held, 20 offered, so it is refused. The overflow flag lets render tell this
// refusal apart from other failures.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length)
{
    auto* sink = static_cast<Sink*>(closure);
    if (sink->bytes.size() + length > sink->limit) {
        sink->overflow = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    sink->bytes.append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// |n|, also for the most negative value.
std::uint64_t magnitude(std::int64_t n)
{
    // Converting before negating makes the subtraction wrap modulo 2^64, so the most negative
    // value yields 9223372036854775808 without overflowing a signed negation.
    return n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

std::string grouped(std::uint64_t n)
{
    std::string digits = std::to_string(n);
    // Inserts from the right every three digits; i > 3 keeps a dot off the front. Example 1234567:
    // dot at 4 gives "1234.567", dot at 1 gives "1.234.567", then i = 1 stops. "123456" gets one
    // dot: "123.456".
    for (std::size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, 1, '.');
    return digits;
}

// Drawing with one layout reused for every text of the document.
class Painter {
public:
    // Fonts are parsed once here. Single paragraph mode keeps line breaks in a text from adding
    // lines, and end ellipsizing cuts text to the width set in text(), so every text stays one
    // line high as paginate assumes.
    explicit Painter(cairo_t* cr)
        : cr_(cr), layout_(layoutInPoints(cr)),
          regular_(pango_font_description_from_string("DejaVu Sans 8")),
          bold_(pango_font_description_from_string("DejaVu Sans Bold 8")),
          heading_(pango_font_description_from_string("DejaVu Sans Bold 11")),
          title_(pango_font_description_from_string("DejaVu Sans Bold 14")),
          small_(pango_font_description_from_string("DejaVu Sans 7"))
    {
        pango_layout_set_single_paragraph_mode(layout_.get(), TRUE);
        pango_layout_set_ellipsize(layout_.get(), PANGO_ELLIPSIZE_END);
    }

    enum class Style { Regular, Bold, Heading, Title, Small };

    // Each call sets font, width, alignment and text again on the shared layout, so nothing
    // carries over from the previous call. Width is in Pango units (PANGO_SCALE per point), and
    // alignment acts inside it: right-aligned text from x = Margin with the usable width ends at
    // the right margin. Black is set again because fill and rule leave a grey source behind.
    void text(const std::string& s, double x, double y, double width, Style style,
              PangoAlignment align = PANGO_ALIGN_LEFT)
    {
        pango_layout_set_font_description(layout_.get(), font(style));
        pango_layout_set_width(layout_.get(), static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_alignment(layout_.get(), align);
        pango_layout_set_text(layout_.get(), s.data(), static_cast<int>(s.size()));
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_move_to(cr_, x, y);
        pango_cairo_show_layout(cr_, layout_.get());
    }

    // grey runs from 0 (black) to 1 (white); the source colour stays set after the call.
    void fill(double x, double y, double width, double height, double grey)
    {
        cairo_set_source_rgb(cr_, grey, grey, grey);
        cairo_rectangle(cr_, x, y, width, height);
        cairo_fill(cr_);
    }

    // A horizontal line from x to x + width at height y.
    void rule(double x, double y, double width, double lineWidth, double grey)
    {
        cairo_set_source_rgb(cr_, grey, grey, grey);
        cairo_set_line_width(cr_, lineWidth);
        cairo_move_to(cr_, x, y);
        cairo_line_to(cr_, x + width, y);
        cairo_stroke(cr_);
    }

private:
    // Pango sizes fonts for 96 dpi by default; on a PDF page one unit is one point.
    static PangoLayout* layoutInPoints(cairo_t* cr)
    {
        PangoLayout* layout = pango_cairo_create_layout(cr);
        // A resolution of 72 makes one font point one page unit; pango_layout_context_changed is
        // needed for the layout to pick up the changed context.
        pango_cairo_context_set_resolution(pango_layout_get_context(layout), 72);
        pango_layout_context_changed(layout);
        return layout;
    }

    // The final return is reached only for a value outside the enumeration.
    const PangoFontDescription* font(Style style) const
    {
        switch (style) {
        case Style::Regular: return regular_.get();
        case Style::Bold: return bold_.get();
        case Style::Heading: return heading_.get();
        case Style::Title: return title_.get();
        case Style::Small: return small_.get();
        }
        return regular_.get();
    }

    // Borrowed, not owned: in render the Painter is declared after the context and so is destroyed
    // first.
    cairo_t* cr_;
    Layout layout_;
    Font regular_, bold_, heading_, title_, small_;
};

} // namespace

PdfReport::PdfReport(PageHeader header, Orientation orientation)
    : header_(std::move(header)), orientation_(orientation)
{
}

// Items are only recorded here; all layout happens in render, which is const and can be called
// more than once.
void PdfReport::heading(std::string text)
{
    items_.push_back({Item::Kind::Heading, {std::move(text)}});
}

void PdfReport::field(std::string label, std::string value)
{
    items_.push_back({Item::Kind::Field, {std::move(label), std::move(value)}});
}

void PdfReport::text(std::string line)
{
    items_.push_back({Item::Kind::Text, {std::move(line)}});
}

// The Table item refers to its columns by index into tables_, and the rows that follow copy that
// index.
void PdfReport::table(std::vector<TableColumn> columns)
{
    tables_.push_back(std::move(columns));
    items_.push_back({Item::Kind::Table, {}, RowKind::Normal, tables_.size() - 1});
}

void PdfReport::row(std::vector<std::string> cells, RowKind kind)
{
    // A row takes its table index from the item just before it, so any heading, field or text in
    // between ends the table. The cell count check keeps drawCells, which indexes cells by column
    // without checks, in range.
    if (items_.empty() || (items_.back().kind != Item::Kind::Table && items_.back().kind != Item::Kind::Row))
        throw std::logic_error("a report row outside a table");
    const std::size_t table = items_.back().table;
    if (cells.size() != tables_[table].size())
        throw std::logic_error("a report row with the wrong number of cells");
    items_.push_back({Item::Kind::Row, std::move(cells), kind, table});
}

double PdfReport::headerHeight() const
{
    // 14 points down to the title, 18 for the title line, 11 per parameter line and 12 for the
    // rule and gap. Example: two parameters give 14 + 18 + 22 + 12 = 66, so the body starts at 36
    // + 66 = 102.
    return 14 + 18 + 11 * static_cast<double>(header_.parameters.size()) + 12;
}

std::vector<PdfReport::Page> PdfReport::paginate() const
{
    const double pageHeight = orientation_ == Orientation::Portrait ? A4Long : A4Short;
    const double top = Margin + headerHeight();
    const double bottom = pageHeight - Margin - FooterSpace;
    // Starting with one page gives an empty report a page with header and footer.
    std::vector<Page> pages(1);
    double y = top;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        double height = LineHeight;
        // keepWithNext reserves room for what must follow on the same page: two lines after a
        // heading, one row after a table's titles.
        double keepWithNext = 0; // a heading or a table's titles never end a page
        switch (item.kind) {
        case Item::Kind::Heading:
            height = HeadingHeight;
            keepWithNext = 2 * LineHeight;
            break;
        case Item::Kind::Table:
            height = TableGap + TitleRowHeight;
            keepWithNext = LineHeight;
            break;
        case Item::Kind::Field:
        case Item::Kind::Text:
        case Item::Kind::Row: break;
        }
        // A new page starts when the item and its reserved follower would cross the bottom, but
        // never from an empty page, so an oversized item is still placed. Example: portrait with
        // no parameters, top = 80 and bottom ≈ 785.89; a heading at y = 760 needs 760 + 22 + 24 =
        // 806, so it moves to a new page.
        if (y + height + keepWithNext > bottom && !pages.back().empty()) {
            pages.emplace_back();
            y = top;
            // A row carried over gets an entry for its table's titles first, with the same item
            // index and repeatedTitles set. A Table item needs none because it draws its own
            // titles.
            if (item.kind == Item::Kind::Row) {
                pages.back().push_back({i, y, true});
                y += TitleRowHeight;
            }
        }
        pages.back().push_back({i, y, false});
        y += height;
    }
    return pages;
}

std::string PdfReport::render(std::size_t maxBytes) const
{
    const bool portrait = orientation_ == Orientation::Portrait;
    const double width = portrait ? A4Short : A4Long;
    const double height = portrait ? A4Long : A4Short;
    const double usable = width - 2 * Margin;

    // Column widths in points, per table.
    std::vector<std::vector<double>> widths;
    // Each column gets its weight's share of the usable width. Example: weights 2, 1, 1 in
    // portrait give about 261.64, 130.82 and 130.82 points.
    for (const auto& columns : tables_) {
        const double total = std::accumulate(columns.begin(), columns.end(), 0.0,
                                             [](double sum, const TableColumn& c) { return sum + c.weight; });
        auto& w = widths.emplace_back();
        for (const TableColumn& c : columns)
            w.push_back(usable * c.weight / total);
    }

    // The sink is declared before the surface, so it outlives the stream that writes into it.
    Sink sink{{}, maxBytes};
    Surface surface(cairo_pdf_surface_create_for_stream(append, &sink, width, height));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, header_.title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_AUTHOR, header_.company.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "zelvan-server");
    {
        // The context and the Painter end with this block, before the surface is finished.
        Cairo cr(cairo_create(surface.get()));
        Painter paint(cr.get());
        using Style = Painter::Style;

        // A null cells pointer draws the column titles instead. Each text is inset by the padding
        // on both sides and 1.5 points down, and x advances by the column's width.
        const auto drawCells = [&](std::size_t table, const std::vector<std::string>* cells, double y, Style style) {
            const std::vector<TableColumn>& columns = tables_[table];
            double x = Margin;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const double w = widths[table][c];
                paint.text(cells ? (*cells)[c] : columns[c].title, x + CellPadding, y + 1.5, w - 2 * CellPadding,
                           style, columns[c].align == Align::Right ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
                x += w;
            }
        };
        const auto drawTitles = [&](std::size_t table, double y) {
            paint.fill(Margin, y, usable, TitleRowHeight, 0.85);
            drawCells(table, nullptr, y + 0.5, Style::Bold);
        };
        // Normal rows get a thin light rule along their bottom edge; subtotals a light band,
        // totals the same grey as the title row.
        const auto drawRow = [&](const Item& item, double y) {
            switch (item.rowKind) {
            case RowKind::Normal:
                paint.rule(Margin, y + LineHeight, usable, 0.3, 0.8);
                drawCells(item.table, &item.texts, y, Style::Regular);
                break;
            case RowKind::Subtotal:
                paint.fill(Margin, y, usable, LineHeight, 0.93);
                drawCells(item.table, &item.texts, y, Style::Bold);
                break;
            case RowKind::Total:
                paint.fill(Margin, y, usable, LineHeight, 0.85);
                drawCells(item.table, &item.texts, y, Style::Bold);
                break;
            }
        };

        // Paginating before drawing gives the page count that every footer shows.
        const std::vector<Page> pages = paginate();
        for (std::size_t n = 0; n < pages.size(); ++n) {
            // The company line is 170 points narrower so it does not run into the right-aligned
            // printing time and user lines beside it.
            paint.text(header_.company, Margin, Margin, usable - 170, Style::Heading);
            paint.text("Yazdırma: " + header_.printed, Margin, Margin, usable, Style::Regular, PANGO_ALIGN_RIGHT);
            paint.text("Kullanıcı: " + header_.user, Margin, Margin + 11, usable, Style::Regular, PANGO_ALIGN_RIGHT);
            paint.text(header_.title, Margin, Margin + 14, usable, Style::Title);
            // Margin + 32 is the 14 + 18 that headerHeight counts before the parameter lines.
            double y = Margin + 32;
            for (const std::string& p : header_.parameters) {
                paint.text(p, Margin, y, usable, Style::Regular);
                y += 11;
            }
            paint.rule(Margin, y + 4, usable, 0.8, 0);

            for (const Placed& placed : pages[n]) {
                const Item& item = items_[placed.item];
                // A repeated-titles entry draws only the titles; the row itself has its own entry
                // right after it.
                if (placed.repeatedTitles) {
                    drawTitles(item.table, placed.y);
                    continue;
                }
                switch (item.kind) {
                case Item::Kind::Heading:
                    paint.text(item.texts[0], Margin, placed.y + 8, usable, Style::Heading);
                    break;
                case Item::Kind::Field:
                    paint.text(item.texts[0], Margin, placed.y, LabelWidth, Style::Bold);
                    paint.text(item.texts[1], Margin + LabelWidth, placed.y, usable - LabelWidth, Style::Regular);
                    break;
                case Item::Kind::Text: paint.text(item.texts[0], Margin, placed.y, usable, Style::Regular); break;
                // Titles are drawn after the gap, matching the TableGap + TitleRowHeight that
                // paginate allows.
                case Item::Kind::Table: drawTitles(item.table, placed.y + TableGap); break;
                case Item::Kind::Row: drawRow(item, placed.y); break;
                }
            }

            paint.text("Sayfa " + std::to_string(n + 1) + " / " + std::to_string(pages.size()), Margin,
                       height - Margin, usable, Style::Small, PANGO_ALIGN_CENTER);
            cairo_show_page(cr.get());
        }
    }
    // Finishing pushes the remaining output through append, so only now are the overflow flag and
    // the status final. Overflow is checked first, so a size refusal becomes length_error and not
    // a general rendering failure.
    cairo_surface_finish(surface.get());
    if (sink.overflow)
        throw std::length_error("report larger than " + std::to_string(maxBytes) + " bytes");
    if (const cairo_status_t status = cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("report rendering failed: ") + cairo_status_to_string(status));
    return std::move(sink.bytes);
}

// Two cent digits are always written. Example: -123456 gives v = 123456, cents 56 and
// grouped(1234) = "1.234", so "-1.234,56"; -5 gives "-0,05".
std::string amount(std::int64_t hundredths)
{
    const bool negative = hundredths < 0;
    const std::uint64_t v = magnitude(hundredths);
    const unsigned cents = static_cast<unsigned>(v % 100);
    std::string out = negative ? "-" : "";
    out += grouped(v / 100);
    out += ',';
    out += static_cast<char>('0' + cents / 10);
    out += static_cast<char>('0' + cents % 10);
    return out;
}

std::string count(std::int64_t n)
{
    // Example: -1234567 gives "-1.234.567"; the most negative value works through magnitude.
    return (n < 0 ? "-" : "") + grouped(magnitude(n));
}

} // namespace zelvan::server::reports
