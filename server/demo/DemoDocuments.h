#pragma once
#include <string>
#include <vector>

// The downloadable documents of the demo data: short PDF files made with cairo.
namespace zelvan::server::demo {

struct DocumentText {
    std::string title;
    std::string subtitle;
    std::vector<std::string> paragraphs;
    // An optional table: column headings, their left edges in points, and the rows.
    std::vector<std::string> columns;
    std::vector<double> columnEdges;
    std::vector<std::vector<std::string>> rows;
    std::string created; // YYYY-MM-DDTHH:MM:SS, written into the file's metadata
};

// An A4 PDF of the text in DejaVu Sans, as many pages as it needs.
std::string pdf(const DocumentText& document);

} // namespace zelvan::server::demo
