#pragma once
#include "remote/LocalTable.h"

namespace zelvan {

// The five totals of the marked basket lines, each rounded to kuruş as it is summed.
struct SepetToplamlari {
    double toplam = 0;      // TUTAR of the marked lines
    double indirim = 0;     // INDIRIMTUTAR of the marked lines
    double araToplam = 0;   // toplam − indirim
    double vergi = 0;       // VERGITUTARI of the marked lines, each at its own rate
    double genelToplam = 0; // araToplam + vergi
};

// Sums the lines whose SEC is 1 from the first to the last, rounding after every addition. The table
// must have the columns SEC, TUTAR, INDIRIMTUTAR and VERGITUTARI (see checkBasketAnswer). The VAT is
// what the server charges each line, so that the totals are those of the order it stores.
SepetToplamlari sepetToplamlari(const LocalTable& sepet);

} // namespace zelvan
