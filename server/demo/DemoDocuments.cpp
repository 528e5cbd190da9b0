/*
 * Renders a DocumentText into an A4 PDF held in memory, using cairo. pdf() creates a PDF surface
 * whose stream callback, append, adds every byte cairo writes to one std::string. A small Writer
 * then works down the page with a vertical cursor and starts a new page whenever the next line
 * would pass the bottom limit. The letterhead, title, subtitle, a rule, the wrapped paragraphs and
 * an optional table are drawn in that order, and the surface is finished before the string is
 * returned.
 */
#include "server/demo/DemoDocuments.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <stdexcept>

namespace zelvan::server::demo {

namespace {

// Page size in PostScript points (1/72 inch), which is the unit cairo's PDF surface uses.
constexpr double PageWidth = 595.28, PageHeight = 841.89; // A4 in points
// Text baselines stay above Bottom, 60 points from the page's lower edge, which is 781.89.
constexpr double Margin = 50, Bottom = PageHeight - 60;
constexpr const char* Family = "DejaVu Sans";

// The stream callback of cairo_pdf_surface_create_for_stream: closure is the std::string handed
// over at creation, and success is always reported, so cairo never aborts the output.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Holds a single cursor, y_, which is the baseline of the last line drawn, so every method draws
// relative to whatever came before it.
class Writer {
public:
    explicit Writer(cairo_t* cr) : cr_(cr) {}

    void font(double size, bool bold)
    {
        cairo_select_font_face(cr_, Family, CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, size);
        // Each font change also sets the line spacing to 1.45 times the size, so 10-point text
        // advances 14.5 points per line.
        lineHeight_ = size * 1.45;
    }

    void room(double height)
    {
        // A new page restarts the cursor at 70 points and repeats no letterhead; the current font
        // and colour carry over.
        if (y_ + height > Bottom) {
            cairo_show_page(cr_);
            y_ = Margin + 20;
        }
    }

    void line(const std::string& text, double x = Margin)
    {
        room(lineHeight_);
        // The cursor moves down before drawing because cairo places text on its baseline, at the
        // given y.
        y_ += lineHeight_;
        show(text, x, y_);
    }

    void show(const std::string& text, double x, double y)
    {
        cairo_move_to(cr_, x, y);
        cairo_show_text(cr_, text.c_str());
    }

    // The paragraph in lines that fit between the margins.
    void paragraph(const std::string& text)
    {
        // Greedy wrapping: words are split at single spaces and added to the current line until
        // the text measured with the current font would exceed the 495.28 points between the
        // margins.
        std::string current;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string word = text.substr(start, end - start);
            const std::string candidate = current.empty() ? word : current + " " + word;
            // The check on current.empty() means the first word always stays on a line, even when
            // it is wider than the page by itself.
            if (!current.empty() && width(candidate) > PageWidth - 2 * Margin) {
                line(current);
                current = word;
            } else {
                current = candidate;
            }
            start = end + 1;
        }
        if (!current.empty())
            line(current);
        // A gap of half a line separates paragraphs.
        y_ += lineHeight_ * 0.5;
    }

    void rule()
    {
        cairo_set_line_width(cr_, 0.6);
        cairo_move_to(cr_, Margin, y_ + 5);
        cairo_line_to(cr_, PageWidth - Margin, y_ + 5);
        cairo_stroke(cr_);
        y_ += 8;
    }

    void row(const std::vector<std::string>& cells, const std::vector<double>& edges)
    {
        room(lineHeight_);
        y_ += lineHeight_;
        // Cells without a matching edge, and edges without a matching cell, are skipped.
        for (std::size_t i = 0; i < cells.size() && i < edges.size(); ++i)
            show(cells[i], edges[i], y_);
    }

    void skip(double points) { y_ += points; }

private:
    double width(const std::string& text)
    {
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, text.c_str(), &extents);
        // x_advance is measured with the font most recently set by font(), so a paragraph is
        // wrapped for the size it will be drawn in.
        return extents.x_advance;
    }

    cairo_t* cr_;
    double y_ = Margin;
    double lineHeight_ = 14;
};

} // namespace

std::string pdf(const DocumentText& document)
{
    std::string out;
    {
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
            cairo_pdf_surface_create_for_stream(append, &out, PageWidth, PageHeight), cairo_surface_destroy);
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, document.title.c_str());
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_AUTHOR,
                                       "Zelvan Otomotiv Yedek Parça Dağıtım A.Ş.");
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, document.created.c_str());
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);

        Writer w(cr.get());
        // Dark blue for the two heading lines, then near-black for everything after them.
        cairo_set_source_rgb(cr.get(), 0.06, 0.2, 0.45);
        w.font(9, true);
        w.line("ZELVAN OTOMOTİV YEDEK PARÇA DAĞITIM A.Ş.");
        w.font(20, true);
        w.line(document.title);
        cairo_set_source_rgb(cr.get(), 0.1, 0.1, 0.1);
        w.font(10, false);
        w.line(document.subtitle);
        w.rule();
        w.skip(6);
        for (const std::string& p : document.paragraphs)
            w.paragraph(p);
        if (!document.columns.empty()) {
            w.font(9, true);
            w.row(document.columns, document.columnEdges);
            w.rule();
            w.font(8.5, false);
            for (const auto& r : document.rows)
                w.row(r, document.columnEdges);
        }
        // The last page has to be emitted explicitly; the context is then released so that
        // finishing the surface flushes all pending output through append into out.
        cairo_show_page(cr.get());
        cr.reset();
        cairo_surface_finish(surface.get());
        // Errors are only checked after finishing, because cairo records a failure in the surface
        // status instead of reporting it from each drawing call.
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("writing the PDF \"") + document.title + "\": "
                                     + cairo_status_to_string(cairo_surface_status(surface.get())));
    }
    return out;
}

} // namespace zelvan::server::demo
