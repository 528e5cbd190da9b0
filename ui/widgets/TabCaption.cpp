/*
 * Example: "3=Kargo" gives count 3 and title "Kargo"; "x=Kargo" gives count 0.
 */
#include "ui/widgets/TabCaption.h"

#include <algorithm>

namespace zelvan {

TabCaption parseTabCaption(const QString& caption)
{
    const qsizetype sign = caption.indexOf(QLatin1Char('='));
    if (sign < 0)
        return {0, caption};

    TabCaption parsed;
    bool ok = false;
    const int count = caption.left(sign).toInt(&ok);
    parsed.count = ok ? count : 0;
    qsizetype length = std::min(caption.size() - sign - 1, MaxTabTitleLength);
    // Never cut a surrogate pair in half.
    if (length > 0 && caption.at(sign + length).isHighSurrogate())
        --length;
    parsed.title = caption.mid(sign + 1, length);
    return parsed;
}

} // namespace zelvan
