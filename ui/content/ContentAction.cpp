/*
 * Maps action text to a target: blank text leads nowhere, the two exact markers lead to their
 * tabs, anything else to a search.
 */
#include "ui/content/ContentAction.h"

namespace zelvan {

ContentTarget contentTarget(const QString& arama)
{
    if (arama.trimmed().isEmpty())
        return ContentTarget::Nothing;
    if (arama == QStringLiteral("#KAMPANYA#"))
        return ContentTarget::Campaign;
    if (arama == QStringLiteral("#YENİ#"))
        return ContentTarget::NewItems;
    return ContentTarget::Search;
}

} // namespace zelvan
