#pragma once
#include <QChar>

namespace zelvan {

// The character a typed character becomes in the search box: Turkish letters turn into their plain
// Latin letters (the box then upper-cases everything); every other character stays as typed.
QChar AramaHarfi(QChar typed);

} // namespace zelvan
