#pragma once
#include "ui/widgets/DataGrid.h"

#include <QString>

namespace zelvan::testing {

// Answers the save question of "Excel Kaydet" with `path` (empty: cancelled) while it lives, and keeps
// the filter it was asked with when `filter` is given.
class SavePathAnswer {
public:
    explicit SavePathAnswer(QString path, QString* filter = nullptr)
    {
        setSavePathAsker([path, filter](QWidget*, const QString& asked) {
            if (filter)
                *filter = asked;
            return path;
        });
    }
    ~SavePathAnswer() { setSavePathAsker(nullptr); }
    SavePathAnswer(const SavePathAnswer&) = delete;
    SavePathAnswer& operator=(const SavePathAnswer&) = delete;
};

} // namespace zelvan::testing
