/*
 * Maps typed Turkish letters to plain Latin letters for the search box by a linear lookup in a
 * fixed table.
 */
#include "ui/main/AramaHarfi.h"

#include <array>

namespace zelvan {

namespace {

struct Replacement {
    char16_t typed;
    char16_t becomes;
};

// Dotless ı and dotted İ both become capital I, because the box upper-cases everything.
constexpr std::array<Replacement, 12> Replacements{{
    {u'ğ', u'g'}, {u'Ğ', u'G'},
    {u'ü', u'u'}, {u'Ü', u'U'},
    {u'ş', u's'}, {u'Ş', u'S'},
    {u'ö', u'o'}, {u'Ö', u'O'},
    {u'ç', u'c'}, {u'Ç', u'C'},
    {u'ı', u'I'}, {u'İ', u'I'},
}};

} // namespace

QChar AramaHarfi(QChar typed)
{
    for (const Replacement& r : Replacements)
        if (typed.unicode() == r.typed)
            return QChar(r.becomes);
    return typed;
}

} // namespace zelvan
