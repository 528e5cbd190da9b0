#pragma once
#include <QString>

namespace zelvan {

// Where the action text of an announcement or an advert leads.
enum class ContentTarget {
    Nothing,   // blank text
    Campaign,  // "#KAMPANYA#": the campaign tab
    NewItems,  // "#YENİ#": the new-items tab
    Search,    // anything else: a stock search for the text
};

// Compared as stored: a text with a blank around a marker is a search for that text.
ContentTarget contentTarget(const QString& arama);

} // namespace zelvan
