#pragma once
#include <QString>

#include <variant>
#include <vector>

namespace zelvan {

// One cell of an exported sheet: empty, a number (written as a number) or a text.
using SheetCell = std::variant<std::monostate, double, QString>;

// What a grid shows, ready to be written: the captions of the visible columns and every shown row.
struct Sheet {
    QString name = QStringLiteral("Sayfa1");
    std::vector<QString> captions;
    std::vector<std::vector<SheetCell>> rows; // each row has captions.size() cells
};

} // namespace zelvan
