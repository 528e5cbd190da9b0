/*
 * Reads back a written workbook by running an external Python reader on it and checks what came
 * back. The reader is named by the ZELVAN_XLRD_PYTHON and ZELVAN_WORKBOOK_READER macros, and its
 * JSON output becomes ReadSheet values. differences then compares a written Sheet with a
 * ReadSheet: the captions come first, then the data rows, and each written cell is first mapped
 * through expectedCell to what reading can give back. captionCells lists the row 0 positions of
 * captions that have text, in the same (row, column) form as boldCells.
 */
#include "tests/export/ReadBack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zelvan::testing {
namespace {

SheetCell fromJson(const QJsonValue& value)
{
    // JSON strings become text and JSON numbers become doubles. Anything else, such as null, a
    // bool or an array, becomes an empty cell.
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return value.toDouble();
    return std::monostate{};
}

SheetCell expectedCell(const SheetCell& cell)
{
    // Non-finite numbers and empty texts are expected back as empty cells. Text is cut to 32767
    // characters, so a 40000-character string is expected as its first 32767.
    if (const double* number = std::get_if<double>(&cell))
        return std::isfinite(*number) ? cell : SheetCell{};
    if (const QString* text = std::get_if<QString>(&cell))
        return text->isEmpty() ? SheetCell{} : SheetCell{text->left(32767)};
    return cell;
}

QString describe(const SheetCell& cell)
{
    // 17 significant digits, so that two doubles that differ only in their last bits print
    // differently.
    if (const double* number = std::get_if<double>(&cell))
        return QString::number(*number, 'g', 17);
    if (const QString* text = std::get_if<QString>(&cell))
        return QLatin1Char('"') + (text->size() > 60 ? text->left(60) + QStringLiteral("…") : *text) +
               QStringLiteral("\" (%1 characters)").arg(text->size());
    return QStringLiteral("empty");
}

} // namespace

std::vector<ReadSheet> readBack(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral(ZELVAN_XLRD_PYTHON), {QStringLiteral(ZELVAN_WORKBOOK_READER), path});
    // -1 waits without a time limit. A crash or a failure to start throws.
    if (!reader.waitForFinished(-1) || reader.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("the reader did not run: " + reader.errorString().toStdString());
    const QByteArray warnings = reader.readAllStandardError();
    // Anything on standard error counts as a complaint, even with exit code 0.
    if (reader.exitCode() != 0 || !warnings.isEmpty())
        throw std::runtime_error("the reader complained about " + path.toStdString() + ": " + warnings.toStdString());

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reader.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("the reader's output is no JSON: " + error.errorString().toStdString());

    std::vector<ReadSheet> sheets;
    // A missing "sheets", "cells" or "bold" key reads as an empty array, giving no sheets, rows or
    // bold cells.
    for (const QJsonValue sheetValue : document.object().value(QLatin1String("sheets")).toArray()) {
        const QJsonObject object = sheetValue.toObject();
        ReadSheet& sheet = sheets.emplace_back();
        sheet.name = object.value(QLatin1String("name")).toString();
        for (const QJsonValue rowValue : object.value(QLatin1String("cells")).toArray()) {
            auto& row = sheet.cells.emplace_back();
            for (const QJsonValue cellValue : rowValue.toArray())
                row.push_back(fromJson(cellValue));
        }
        for (const QJsonValue boldValue : object.value(QLatin1String("bold")).toArray()) {
            const QJsonArray at = boldValue.toArray();
            // Each bold entry is a pair of row and column.
            sheet.boldCells.emplace(at.at(0).toInt(), at.at(1).toInt());
        }
    }
    return sheets;
}

QString differences(const Sheet& written, const ReadSheet& read)
{
    std::vector<std::vector<SheetCell>> expected;
    // Row 0 holds the captions, so written data row r is compared with read row r + 1.
    expected.emplace_back(written.captions.begin(), written.captions.end());
    expected.insert(expected.end(), written.rows.begin(), written.rows.end());

    // The widest written row. Read rows longer than this are reported.
    std::size_t columns = 0;
    for (const auto& row : expected)
        columns = std::max(columns, row.size());

    QStringList found;
    const auto note = [&](const QString& text) {
        // At most 10 differences are kept, so a wholly wrong sheet gives a short report.
        if (found.size() < 10)
            found << text;
    };
    // Extra rows read are reported. Missing rows read as empty cells instead, so they show only
    // where a written cell is expected to have a value.
    if (read.cells.size() > expected.size())
        note(QStringLiteral("%1 rows read, %2 written").arg(read.cells.size()).arg(expected.size()));
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const std::vector<SheetCell> noCells;
        const auto& readRow = r < read.cells.size() ? read.cells[r] : noCells;
        if (readRow.size() > columns)
            note(QStringLiteral("row %1: %2 cells read").arg(r).arg(readRow.size()));
        for (std::size_t c = 0; c < expected[r].size(); ++c) {
            const SheetCell want = expectedCell(expected[r][c]);
            // A cell past the end of the read row counts as empty, so written cells that end up
            // empty need not be read back.
            const SheetCell got = c < readRow.size() ? readRow[c] : SheetCell{};
            if (want != got)
                note(QStringLiteral("cell (%1, %2): wrote %3, read %4")
                         .arg(r)
                         .arg(c)
                         .arg(describe(want), describe(got)));
        }
    }
    // An empty string means the sheets agree.
    return found.join(QLatin1Char('\n'));
}

// Only row 0 is examined. Captions without text are left out.
std::set<std::pair<std::size_t, std::size_t>> captionCells(const Sheet& sheet)
{
    std::set<std::pair<std::size_t, std::size_t>> cells;
    for (std::size_t c = 0; c < sheet.captions.size(); ++c)
        if (!sheet.captions[c].isEmpty())
            cells.emplace(0, c);
    return cells;
}

} // namespace zelvan::testing
