#pragma once
#include "remote/LocalTable.h"

namespace zelvan {

// The five totals of order lines, each rounded to kuruş as it is summed.
struct SepetToplamlari {
    double toplam = 0;      // TUTAR
    double indirim = 0;     // INDIRIMTUTAR
    double araToplam = 0;   // toplam − indirim
    double vergi = 0;       // VERGITUTARI, each line at its own rate
    double genelToplam = 0; // araToplam + vergi
};

// Which lines count: the basket's marked ones (SEC is 1), or every line of an order or of the balances.
enum class CountedLines { Marked, All };

// Sums the counted lines from the first to the last, rounding after every addition. The table must have
// the columns TUTAR, INDIRIMTUTAR and VERGITUTARI, and SEC for marked lines (answers are checked against
// their column declarations first). The VAT is what the server charges each line, so that the totals
// are those of the order it stores.
SepetToplamlari sepetToplamlari(const LocalTable& lines, CountedLines counted = CountedLines::Marked);

} // namespace zelvan
