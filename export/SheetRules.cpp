/*
 * Checks and shapes a Sheet before either writer emits it, so both formats store the same cells.
 * requireFits counts the caption row plus every data row, and the widest of the captions or any
 * row, against one format's limits, and throws a Turkish message for the user. worksheetName,
 * cellText and cellKind turn names, texts and cells into what both writers accept.
 */
#include "export/SheetRules.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zelvan {
namespace {

// The first `length` UTF-16 units of a text, one fewer if that would cut a surrogate pair in half.
QString leftWhole(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // If the last kept unit is a high surrogate, keeping it would leave half a pair: with length
    // 31 and a pair at units 30 and 31 (0-based), index 30 is high, so only 30 units are kept.
    return text.left(text.at(length - 1).isHighSurrogate() ? length - 1 : length);
}

} // namespace

std::size_t sheetColumnCount(const Sheet& sheet)
{
    // Starts from the caption count and widens to any longer row, so an over-long row still counts
    // against the column limit.
    std::size_t columns = sheet.captions.size();
    for (const auto& row : sheet.rows)
        columns = std::max(columns, row.size());
    return columns;
}

void requireFits(const Sheet& sheet, const SheetLimits& limits)
{
    // One more than the data rows, for the caption row: 65,535 data rows make 65,536 and fit .xls;
    // 65,536 make 65,537 and are refused.
    const std::size_t rows = sheet.rows.size() + 1;
    const std::size_t columns = sheetColumnCount(sheet);
    if (rows <= limits.rows && columns <= limits.columns)
        return;
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Turkish digit grouping, e.g. 65535 shows as "65.535".
    const auto number = [&](std::size_t n) { return turkish.toString(static_cast<qulonglong>(n)); };
    // Counted as the grid shows them: without the caption row.
    QString message = rows > limits.rows
        ? QStringLiteral("%1 dosyası başlık satırından başka en çok %2 satır alır; tabloda %3 satır var.")
              .arg(limits.formatName, number(limits.rows - 1), number(sheet.rows.size()))
        : QStringLiteral("%1 dosyası en çok %2 sütun alır; tabloda %3 sütun var.")
              .arg(limits.formatName, number(limits.columns), number(columns));
    if (!limits.advice.isEmpty())
        message += QLatin1Char(' ') + limits.advice;
    throw std::runtime_error(message.toStdString());
}

QString worksheetName(const QString& name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString result;
    for (QChar c : name)
        result += forbidden.contains(c) || c.category() == QChar::Other_Control ? QLatin1Char('_') : c;
    // Cutting comes before trimming and stripping apostrophes, so the result can be shorter than
    // 31; a name left empty falls back to "Sayfa1".
    result = leftWhole(result, 31).trimmed();
    while (result.startsWith(QLatin1Char('\'')))
        result.remove(0, 1);
    while (result.endsWith(QLatin1Char('\'')))
        result.chop(1);
    return result.isEmpty() ? QStringLiteral("Sayfa1") : result;
}

QString cellText(const QString& text)
{
    return leftWhole(text, MaxCellTextLength);
}

SheetCellKind cellKind(const SheetCell& cell)
{
    // NaN and infinity are written as nothing, leaving the cell empty.
    if (const double* number = std::get_if<double>(&cell))
        return std::isfinite(*number) ? SheetCellKind::Number : SheetCellKind::None;
    if (const QString* text = std::get_if<QString>(&cell))
        return text->isEmpty() ? SheetCellKind::None : SheetCellKind::Text;
    return SheetCellKind::None;
}

} // namespace zelvan
