/*
 * Adds up the marked basket lines in one pass and rounds each running sum to two places after
 * every addition. The subtotal and the grand total are then derived from those rounded sums.
 */
#include "ui/main/SepetToplamlari.h"

#include "workstation/NumberFormat.h"

namespace zelvan {

SepetToplamlari sepetToplamlari(const LocalTable& sepet)
{
    // The indices are used as found, so every column must exist.
    const auto column = [&](std::string_view name) { return static_cast<std::size_t>(sepet.columnIndex(name)); };
    const std::size_t sec = column("SEC");
    const std::size_t tutar = column("TUTAR");
    const std::size_t indirim = column("INDIRIMTUTAR");
    const std::size_t vergi = column("VERGITUTARI");
    SepetToplamlari t;
    for (std::size_t row = 0; row < sepet.rowCount(); ++row) {
        // Only a SEC of exactly 1 counts as marked.
        if (sepet.integer(row, sec) != 1)
            continue;
        t.toplam = IkiHaneYuvarla(t.toplam + sepet.number(row, tutar));
        t.indirim = IkiHaneYuvarla(t.indirim + sepet.number(row, indirim));
        t.vergi = IkiHaneYuvarla(t.vergi + sepet.number(row, vergi));
    }
    // For example, toplam 100.00, indirim 12.50 and vergi 17.50 give araToplam 87.50 and
    // genelToplam 105.00.
    t.araToplam = IkiHaneYuvarla(t.toplam - t.indirim);
    t.genelToplam = IkiHaneYuvarla(t.araToplam + t.vergi);
    return t;
}

} // namespace zelvan
