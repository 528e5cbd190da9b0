#pragma once
#include "tests/client/SavePathAnswer.h"
#include "tests/export/ReadBack.h"
#include "ui/widgets/DataGrid.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zelvan::testing {

// A window's "Excel Kaydet": cancelled, it writes nothing into `folder`; confirmed with `name`, it writes
// name.xls, which the independent reader reads back cell for cell as the grid shows it, a caption row
// and every shown row. The file is removed afterwards.
inline void expectExportReadsBack(QPushButton& excelKaydet, const DataGrid& grid, const QString& folder,
                                  const QString& name)
{
    {
        SavePathAnswer cancelled{QString()};
        excelKaydet.click();
    }
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "a cancelled save writes nothing";
    {
        SavePathAnswer answer{QDir(folder).filePath(name)};
        excelKaydet.click();
    }
    const QString written = QDir(folder).filePath(name + QStringLiteral(".xls"));
    const std::vector<ReadSheet> read = readBack(written);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(differences(grid.toSheet(), read[0]), QString());
    EXPECT_EQ(read[0].cells.size(), grid.shownRowCount() + 1);
    QFile::remove(written);
}

} // namespace zelvan::testing
