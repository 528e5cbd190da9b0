/*
 * Builds an .xlsx workbook through libxlsxwriter, which writes only to a named file. After
 * checking the sheet against the library's limits, it creates a workbook on a path in a temporary
 * folder, adds one worksheet and one bold format, and writes each number and text cell, captions
 * in bold. Closing the workbook writes the file, which is then read back whole; the folder is
 * removed when QTemporaryDir goes out of scope. Each failure becomes a std::runtime_error with the
 * same prefix.
 */
#include "export/XlsxWriter.h"

#include "export/SheetRules.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <memory>
#include <stdexcept>

namespace zelvan {
namespace {

const SheetLimits& xlsxLimits()
{
    // The library's own row and column maximums; advice is empty, so nothing is appended to a
    // refusal.
    static const SheetLimits limits{LXW_ROW_MAX, LXW_COL_MAX, QStringLiteral(".xlsx"), QString()};
    return limits;
}

[[noreturn]] void fail(const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Excel dosyası oluşturulamadı: %1").arg(reason).toStdString());
}

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        fail(QString::fromUtf8(lxw_strerror(error)));
}

// Frees a workbook that is not closed (closing frees it too).
struct WorkbookFree {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

} // namespace

QByteArray xlsxWorkbook(const Sheet& sheet)
{
    requireFits(sheet, xlsxLimits());

    // libxlsxwriter writes only to a named file; it goes to a private folder and is read back.
    QTemporaryDir folder;
    if (!folder.isValid())
        fail(folder.errorString());
    const QString path = folder.filePath(QStringLiteral("sheet.xlsx"));
    const QByteArray nativePath = QFile::encodeName(path);

    // Owned until closing, so a fail() thrown before then still frees the workbook.
    std::unique_ptr<lxw_workbook, WorkbookFree> workbook(workbook_new(nativePath.constData()));
    if (!workbook)
        fail(QStringLiteral("bellek yetersiz"));
    const QByteArray name = worksheetName(sheet.name).toUtf8();
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook.get(), name.constData());
    lxw_format* bold = workbook_add_format(workbook.get());
    if (worksheet == nullptr || bold == nullptr)
        fail(QStringLiteral("çalışma sayfası eklenemedi"));
    format_set_bold(bold);

    forEachCell(sheet, [&](std::size_t row, std::size_t column, bool isCaption, const SheetCell& cell) {
        const auto r = static_cast<lxw_row_t>(row);
        const auto c = static_cast<lxw_col_t>(column);
        // A null format leaves data cells in the default format.
        lxw_format* format = isCaption ? bold : nullptr;
        switch (cellKind(cell)) {
        case SheetCellKind::Number:
            check(worksheet_write_number(worksheet, r, c, std::get<double>(cell), format));
            break;
        case SheetCellKind::Text:
            // The UTF-8 temporary lives until the end of the call, so the pointer stays valid
            // while it is used.
            check(worksheet_write_string(worksheet, r, c, cellText(std::get<QString>(cell)).toUtf8().constData(),
                                         format));
            break;
        case SheetCellKind::None:
            break;
        }
    });
    // Released first because closing frees the workbook even when it fails, so a throwing check
    // cannot free it twice.
    check(workbook_close(workbook.release()));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    QByteArray bytes = file.readAll();
    // readAll gives no error itself, so the device's error state is checked afterwards.
    if (file.error() != QFileDevice::NoError)
        fail(file.errorString());
    return bytes;
}

} // namespace zelvan
