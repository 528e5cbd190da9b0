/*
 * Chooses between changing the basket line that already holds a list row's part and adding a new
 * line for it.
 */
#include "ui/main/ListRowEntry.h"

#include "ui/main/BasketModel.h"
#include "ui/widgets/GridColumns.h"

namespace zelvan {

void enterListRow(BasketModel& basket, QWidget* owner, LocalTable& source, ItemSource kind, std::size_t row)
{
    if (row == LocalTable::NoRow || row >= source.rowCount())
        return;
    const std::int32_t stokno = RowValues(source, row).whole("STOK_STOKNO");
    // Positioned here so that ListedenEkle's positionOn finds the row already current.
    source.setRecNo(row);
    // No columns means `sepet` was never loaded, so its lines could not be searched.
    if (basket.sepet.columnCount() == 0)
        basket.SepetGetir();
    // A loaded basket has been checked: where STOKNO is, SIRANO is too.
    LocalTable& sepet = basket.sepet;
    if (sepet.columnIndex("STOKNO") >= 0 && sepet.locate("STOKNO", CellValue{std::int64_t{stokno}}))
        SatirDuzenle(basket, owner, RowValues(sepet, sepet.recNo()).whole("SIRANO"));
    else
        ListedenEkle(basket, owner, source, kind, stokno);
}

} // namespace zelvan
