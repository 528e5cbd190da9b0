/*
 * Writes sheets with writeWorkbook in both formats, then compares what the external reader sees
 * with what was written. The parameterised tests cover ordinary cells with bold captions, empty
 * sheets, how sheet names are made valid, overwriting, and failures that must throw and leave the
 * folder as it was. The extension tests check that the file's first bytes follow the extension.
 * Every test works in the folder ExportFolder provides, and entries() lists that folder to show
 * that no stray file remains.
 */
#include "export/Workbook.h"

#include "tests/export/ExportFolder.h"
#include "tests/export/ReadBack.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace zelvan::testing {
namespace {

const QString TurkishLetters = QStringLiteral("ĞÜŞİÖÇğüşıöç");

// Each row probes an edge: empty cells given as {} and as an empty QString, which both read back
// empty; a NaN and an infinity, which read back empty; a 40,000-character text cut to 32,767 and
// one exactly 32,767 long; a character outside the Basic Multilingual Plane; a newline and a tab;
// and leading and trailing spaces.
Sheet basketSheet()
{
    Sheet sheet;
    sheet.name = QStringLiteral("Sepet");
    sheet.captions = {QStringLiteral("Stok Kodu"), QStringLiteral("Açıklama ") + TurkishLetters,
                      QStringLiteral("Miktar"), QStringLiteral("Fiyat"), QStringLiteral("Not")};
    sheet.rows = {
        {QStringLiteral("STK-001"), QStringLiteral("Çay bardağı ") + TurkishLetters, 12.0, 1234.5678, {}},
        {QStringLiteral("STK-002"), QStringLiteral("İğne"), -3.0, -0.25, QString()},
        {{}, QStringLiteral("satır\nsonu\tsekme"), 0.0, 1e-7, QStringLiteral("𝄞 nota")},
        {QStringLiteral("STK-004"), QString(40000, QChar(u'ş')), -98765.4321, 3e20,
         std::numeric_limits<double>::quiet_NaN()},
        {QStringLiteral("STK-005"), QString(32767, QChar(u'ı')), std::numeric_limits<double>::infinity(), 0.1,
         QStringLiteral(" baştaki ve sondaki boşluk ")},
    };
    return sheet;
}

class WorkbookFormat : public ExportFolder, public ::testing::WithParamInterface<const char*> {
protected:
    // Appends the suffix the test runs with, so file("sepet") is sepet.xls or sepet.xlsx.
    QString file(const QString& base) const { return path(base + QLatin1String(GetParam())); }
};

TEST_P(WorkbookFormat, ReadsBackEveryCellWithBoldCaptions)
{
    const Sheet sheet = basketSheet();
    const QString target = file(QStringLiteral("sepet"));
    writeWorkbook(target, sheet);

    const std::vector<ReadSheet> read = readBack(target);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, QStringLiteral("Sepet"));
    EXPECT_EQ(differences(sheet, read[0]), QString());
    // Only the non-empty captions of the first row come back bold; data cells do not.
    EXPECT_EQ(read[0].boldCells, captionCells(sheet));
    EXPECT_EQ(entries(), QStringList{QFileInfo(target).fileName()});
}

TEST_P(WorkbookFormat, WritesEmptySheets)
{
    Sheet captionsOnly;
    captionsOnly.captions = {QStringLiteral("Sipariş Tarihi"), QStringLiteral("Tutar")};
    // Sheet{} has neither captions nor rows. Neither sheet has a name, so both read back as
    // Sayfa1, and the second pass overwrites the same target.
    for (const Sheet& sheet : {Sheet{}, captionsOnly}) {
        SCOPED_TRACE(sheet.captions.size());
        const QString target = file(QStringLiteral("bos"));
        writeWorkbook(target, sheet);
        const std::vector<ReadSheet> read = readBack(target);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].name, QStringLiteral("Sayfa1"));
        EXPECT_EQ(differences(sheet, read[0]), QString());
    }
}

TEST_P(WorkbookFormat, MakesSheetNamesValid)
{
    struct Case {
        QString given;
        QString written;
    };
    const Case cases[] = {
        {QStringLiteral("Sepet [1]/2024: *özet?\\"), QStringLiteral("Sepet _1__2024_ _özet__")},
        {QString(), QStringLiteral("Sayfa1")},
        {QStringLiteral("'Sipariş'"), QStringLiteral("Sipariş")},
        {QString(40, QChar(u'Ş')), QString(31, QChar(u'Ş'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        Sheet sheet;
        sheet.name = c.given;
        sheet.captions = {QStringLiteral("A")};
        const QString target = file(QStringLiteral("ad"));
        writeWorkbook(target, sheet);
        const std::vector<ReadSheet> read = readBack(target);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].name, c.written);
    }
}

TEST_P(WorkbookFormat, ReplacesAnExistingFile)
{
    const QString target = file(QStringLiteral("sepet"));
    put(target, QByteArrayLiteral("eski içerik"));
    const Sheet sheet = basketSheet();
    writeWorkbook(target, sheet);

    const std::vector<ReadSheet> read = readBack(target);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(differences(sheet, read[0]), QString());
    EXPECT_EQ(entries(), QStringList{QFileInfo(target).fileName()});
}

TEST_P(WorkbookFormat, FailureThrowsAndLeavesNothing)
{
    // Creates a folder named klasor.xls or klasor.xlsx, so that file("klasor") names a directory
    // that cannot be written as a file.
    QDir(path(QString())).mkdir(QStringLiteral("klasor") + QLatin1String(GetParam()));
    const QStringList before = entries();
    const QString targets[] = {
        file(QStringLiteral("olmayan/sepet")), // folder missing
        file(QStringLiteral("klasor")),        // a folder stands there
    };
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        try {
            writeWorkbook(target, basketSheet());
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what())
                            .startsWith(QStringLiteral("Dosya yazılamadı: ") + QDir::toNativeSeparators(target)))
                << error.what();
        }
        // Neither the target nor a temporary file may be left behind.
        EXPECT_EQ(entries(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WorkbookFormat, ::testing::Values(".xls", ".xlsx"),
                         suffixName);

using WorkbookExtension = ExportFolder;

TEST_F(WorkbookExtension, ChoosesTheFormatByExtension)
{
    const QByteArray compoundFile = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    const QByteArray zipPackage = QByteArrayLiteral("PK\x03\x04");
    struct Case {
        const char* name;
        QByteArray start;
    };
    // Upper and mixed case match too; .xlsm gives the package, and no extension or an unknown one
    // falls back to the compound document.
    const Case cases[] = {
        {"a.xls", compoundFile},  {"b.XLS", compoundFile}, {"c.xlsx", zipPackage}, {"d.XlSx", zipPackage},
        {"e.xlsm", zipPackage},   {"f", compoundFile},     {"g.txt", compoundFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(QString::fromUtf8(c.name));
        writeWorkbook(target, basketSheet());
        EXPECT_TRUE(contents(target).startsWith(c.start));
    }
}

TEST_F(WorkbookExtension, LegacyWorkbookIsRecognisedAsACompoundDocument)
{
    const QString program = QStringLiteral(ZELVAN_FILE_PROGRAM);
    // An empty ZELVAN_FILE_PROGRAM skips the test instead of failing it.
    if (program.isEmpty())
        GTEST_SKIP() << "no file(1)";
    const QString target = path(QStringLiteral("sepet.xls"));
    writeWorkbook(target, basketSheet());
    QProcess file;
    // With -b the output leaves out the file name, so only the kind is matched;
    // waitForFinished(-1) waits with no time-out.
    file.start(program, {QStringLiteral("-b"), target});
    ASSERT_TRUE(file.waitForFinished(-1));
    const QByteArray kind = file.readAllStandardOutput();
    EXPECT_TRUE(kind.contains("Excel")) << kind.toStdString();
}

} // namespace
} // namespace zelvan::testing
