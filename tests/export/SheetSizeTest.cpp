/*
 * Checks how writeWorkbook handles large grids and the size limits of each format, reading every
 * written file back with readBack and comparing it by differences. The .xls format takes at most
 * 65,535 data rows below its caption row, and at most 256 columns. A grid over either limit throws
 * std::runtime_error, so an existing file keeps its bytes and no other entry appears in the
 * folder. The .xlsx format takes the same grids that .xls refuses.
 */
#include "export/Workbook.h"

#include "tests/export/ExportFolder.h"
#include "tests/export/ReadBack.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zelvan::testing {
namespace {

constexpr qint64 SectorSize = 512;
// A FAT sector of 512 bytes holds 128 four-byte sector numbers, so 109 FAT sectors map 109 × 128 ×
// 512 = 7,143,424 bytes.
constexpr qint64 SectorsPerFatSector = SectorSize / 4;

// `rows` rows of a number and `texts` distinct texts with Turkish letters.
Sheet numberedSheet(std::size_t rows, std::size_t texts)
{
    Sheet sheet;
    sheet.captions.push_back(QStringLiteral("Sıra"));
    for (std::size_t c = 1; c <= texts; ++c)
        sheet.captions.push_back(QStringLiteral("Açıklama %1").arg(c));
    sheet.rows.reserve(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        auto& row = sheet.rows.emplace_back();
        // Subtracting 0.5 keeps every number fractional: row 0 holds -0.5 and row 3 holds 2.5.
        row.push_back(static_cast<double>(r) - 0.5);
        for (std::size_t c = 1; c <= texts; ++c)
            row.push_back(
                QStringLiteral("Satır %1, sütun %2: ĞÜŞİÖÇğüşıöç ile uzunca bir açıklama metni").arg(r).arg(c));
    }
    return sheet;
}

class SheetSize : public ExportFolder, public ::testing::WithParamInterface<const char*> {};

// 100,000 distinct texts: the shared string table runs through many CONTINUE records and the
// workbook stream needs many FAT sectors.
TEST_P(SheetSize, ManyDistinctTextsReadBack)
{
    // 20,000 rows × 5 text columns give 100,000 texts, each distinct because it names its row and
    // column.
    const Sheet sheet = numberedSheet(20000, 5);
    const QString target = path(QStringLiteral("buyuk") + QLatin1String(GetParam()));
    writeWorkbook(target, sheet);

    const std::vector<ReadSheet> read = readBack(target);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(differences(sheet, read[0]), QString());
}

INSTANTIATE_TEST_SUITE_P(Formats, SheetSize, ::testing::Values(".xls", ".xlsx"),
                         suffixName);

using LegacyLimits = ExportFolder;

TEST_F(LegacyLimits, TakesTheLastRowAnOldSheetHolds)
{
    const Sheet sheet = numberedSheet(65535, 1);
    const QString target = path(QStringLiteral("tam.xls"));
    writeWorkbook(target, sheet);

    // Over 109 FAT sectors: the FAT is listed partly in the header, partly in DIFAT sectors.
    EXPECT_GT(QFileInfo(target).size(), 109 * SectorsPerFatSector * SectorSize);
    const std::vector<ReadSheet> read = readBack(target);
    ASSERT_EQ(read.size(), 1u);
    // 65,535 data rows plus the caption row fill all 65,536 rows.
    EXPECT_EQ(read[0].cells.size(), 65536u);
    EXPECT_EQ(differences(sheet, read[0]), QString());
}

TEST_F(LegacyLimits, RefusesMoreRowsAndKeepsTheFileThere)
{
    // One row more than the previous test, which makes 65,537 rows with the caption row.
    const Sheet sheet = numberedSheet(65536, 1);
    const QString target = path(QStringLiteral("sepet.xls"));
    put(target, QByteArrayLiteral("önceki dışa aktarım"));
    try {
        writeWorkbook(target, sheet);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(message.contains(QStringLiteral("65.535 satır"))) << error.what();
        EXPECT_TRUE(message.contains(QStringLiteral(".xlsx"))) << error.what();
    }
    EXPECT_EQ(contents(target), QByteArrayLiteral("önceki dışa aktarım"));
    // No temporary file is left beside the kept one.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("sepet.xls")});

    // The advice holds: the same grid goes to .xlsx.
    writeWorkbook(path(QStringLiteral("sepet.xlsx")), sheet);
    // An .xlsx file is a ZIP package, whose bytes start with "PK".
    EXPECT_TRUE(contents(path(QStringLiteral("sepet.xlsx"))).startsWith("PK"));
}

TEST_F(LegacyLimits, ColumnLimitDependsOnTheFormat)
{
    struct Case {
        std::size_t columns;
        const char* name;
        bool written;
    };
    // 256 columns fit .xls and 257 do not, while .xlsx takes 257.
    const Case cases[] = {{256, "a.xls", true}, {257, "b.xls", false}, {257, "c.xlsx", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        for (std::size_t i = 0; i < c.columns; ++i)
            sheet.captions.push_back(QStringLiteral("Sütun %1").arg(i));
        sheet.rows.assign(2, std::vector<SheetCell>(c.columns, -1.5));
        const QString target = path(QString::fromUtf8(c.name));
        if (!c.written) {
            EXPECT_THROW(writeWorkbook(target, sheet), std::runtime_error);
            // A refused grid leaves no file at all at the target.
            EXPECT_FALSE(QFileInfo::exists(target));
            continue;
        }
        writeWorkbook(target, sheet);
        const std::vector<ReadSheet> read = readBack(target);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(differences(sheet, read[0]), QString());
    }
}

} // namespace
} // namespace zelvan::testing
