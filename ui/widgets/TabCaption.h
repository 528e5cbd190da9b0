#pragma once
#include <QString>

namespace zelvan {

// A tab caption is a plain title or a counted caption "<count>=<title>"; the tab shows the title and,
// for a count above 0, the count.
struct TabCaption {
    int count = 0;
    QString title;
};

inline constexpr qsizetype MaxTabTitleLength = 100;

// Splits at the first "=": the part before it is the count (0 when it is not a decimal integer), the
// part after it the title, cut to MaxTabTitleLength characters. Without "=" the whole text is the
// title and the count is 0.
TabCaption parseTabCaption(const QString& caption);

} // namespace zelvan
