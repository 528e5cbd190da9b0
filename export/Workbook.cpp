/*
 * Picks the format from the path's extension, builds the whole file in memory, then saves it
 * through QSaveFile. Any exception from building or saving is rethrown as one message that names
 * the path.
 */
#include "export/Workbook.h"

#include "export/XlsWriter.h"
#include "export/XlsxWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace zelvan {
namespace {

bool isOpenXmlName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    // More than three letters are needed after the dot: "xlsx" or "XLSM" give Open XML, while
    // "xls" or "csv" fall to the legacy format.
    return suffix.size() > 3 && suffix.startsWith(QLatin1String("xls"), Qt::CaseInsensitive);
}

QByteArray workbookBytes(const QString& path, const Sheet& sheet)
{
    return isOpenXmlName(path) ? xlsxWorkbook(sheet) : xlsWorkbook(sheet);
}

void save(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path); // a temporary file in the same folder, renamed over the target on commit
    // A short write counts as failure; without commit, QSaveFile discards its temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

} // namespace

void writeWorkbook(const QString& path, const Sheet& sheet)
{
    try {
        save(path, workbookBytes(path, sheet));
    } catch (const std::exception& error) {
        // what() is read back as UTF-8, the encoding toStdString produced.
        throw std::runtime_error(QStringLiteral("Dosya yazılamadı: %1\n%2")
                                     .arg(QDir::toNativeSeparators(path), QString::fromUtf8(error.what()))
                                     .toStdString());
    }
}

} // namespace zelvan
