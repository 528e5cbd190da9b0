#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Report documents as PDF, drawn in memory with cairo and pango (DejaVu Sans): every page carries the
// page header and the footer "Sayfa n / m"; the body is a sequence of headings, label/value lines,
// text lines and tables whose column titles repeat on each page. Rows are one line high, texts too
// long for their cell end in "…", so the pages can be laid out before anything is drawn.
namespace zelvan::server::reports {

enum class Orientation { Portrait, Landscape };
enum class Align { Left, Right };
enum class RowKind { Normal, Subtotal, Total };

struct TableColumn {
    std::string title;
    double weight = 1; // share of the usable page width
    Align align = Align::Left;
};

struct PageHeader {
    std::string company;
    std::string title;
    std::vector<std::string> parameters; // one line each
    std::string printed;                 // printing time as shown
    std::string user;
};

class PdfReport {
public:
    explicit PdfReport(PageHeader header, Orientation orientation = Orientation::Portrait);

    void heading(std::string text);
    void field(std::string label, std::string value);
    void text(std::string line);
    // Starts a table; the rows that follow belong to it until the next heading, field, text or table.
    void table(std::vector<TableColumn> columns);
    void row(std::vector<std::string> cells, RowKind kind = RowKind::Normal);

    // The document; std::length_error when it would be larger than `maxBytes`.
    std::string render(std::size_t maxBytes) const;

private:
    struct Item {
        enum class Kind { Heading, Field, Text, Table, Row } kind;
        std::vector<std::string> texts;
        RowKind rowKind = RowKind::Normal;
        std::size_t table = 0; // for rows and tables: index into tables_
    };
    struct Placed {
        std::size_t item;
        double y;
        bool repeatedTitles; // the column titles of the item's table, continued on a new page
    };
    using Page = std::vector<Placed>;

    std::vector<Page> paginate() const;
    double headerHeight() const;

    PageHeader header_;
    Orientation orientation_;
    std::vector<Item> items_;
    std::vector<std::vector<TableColumn>> tables_;
};

// Numbers in Turkish format from hundredths: 123450 → "1.234,50", -5 → "-0,05".
std::string amount(std::int64_t hundredths);
// A whole number with thousands separators: 12345 → "12.345".
std::string count(std::int64_t n);

} // namespace zelvan::server::reports
