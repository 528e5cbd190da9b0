#pragma once
#include "remote/LocalTable.h"

namespace zelvan {

// The five totals of the marked basket lines, each rounded to kuruş as it is summed.
struct SepetToplamlari {
    double toplam = 0;      // TUTAR of the marked lines
    double indirim = 0;     // INDIRIMTUTAR of the marked lines
    double araToplam = 0;   // toplam − indirim
    double vergi = 0;       // 18 % of araToplam
    double genelToplam = 0; // araToplam + vergi
};

// The VAT the totals charge, whatever the lines' own rates.
inline constexpr double SabitKdvCarpani = 1.18;

// Sums the lines whose SEC is 1 from the first to the last, rounding after every addition. The table
// must have the columns SEC, TUTAR and INDIRIMTUTAR (see checkBasketAnswer).
SepetToplamlari sepetToplamlari(const LocalTable& sepet);

} // namespace zelvan
