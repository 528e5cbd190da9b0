/*
 * Totals order lines column by column, rounding each running sum through IkiHaneYuvarla, then
 * derives the subtotal and the grand total from those rounded sums rather than from the raw line
 * amounts.
 */
#include "ui/screen/SepetToplamlari.h"

#include "workstation/NumberFormat.h"

namespace zelvan {

SepetToplamlari sepetToplamlari(const LocalTable& lines, CountedLines counted)
{
    const auto column = [&](std::string_view name) { return static_cast<std::size_t>(lines.columnIndex(name)); };
    const bool marked = counted == CountedLines::Marked;
    // SEC is looked up only when marked lines count, so a table summed with CountedLines::All
    // needs no such column.
    const std::size_t sec = marked ? column("SEC") : 0;
    const std::size_t tutar = column("TUTAR");
    const std::size_t indirim = column("INDIRIMTUTAR");
    const std::size_t vergi = column("VERGITUTARI");
    SepetToplamlari t;
    for (std::size_t row = 0; row < lines.rowCount(); ++row) {
        // Any SEC value other than 1, including 0 or 2, leaves the line out.
        if (marked && lines.integer(row, sec) != 1)
            continue;
        t.toplam = IkiHaneYuvarla(t.toplam + lines.number(row, tutar));
        t.indirim = IkiHaneYuvarla(t.indirim + lines.number(row, indirim));
        t.vergi = IkiHaneYuvarla(t.vergi + lines.number(row, vergi));
    }
    // The subtotal takes the already rounded discount from the already rounded amount, and the
    // grand total adds the rounded VAT to it.
    t.araToplam = IkiHaneYuvarla(t.toplam - t.indirim);
    t.genelToplam = IkiHaneYuvarla(t.araToplam + t.vergi);
    return t;
}

} // namespace zelvan
