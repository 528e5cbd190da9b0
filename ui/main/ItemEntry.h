#pragma once
#include <cstdint>

class QWidget;

namespace zelvan {

class BasketModel;
class LocalTable;

// Where a part comes from when it is put into the basket from a list.
enum class ItemSource { Stock, NewItems, Campaign };

// The preparing operations of the item entry dialog: each opens the dialog over `owner` for its source
// row, carries out the confirmed result on the basket and answers whether the user confirmed.
// From a list: `source` positioned on the row of `stokno`; a confirmation adds a basket line.
bool ListedenEkle(BasketModel& basket, QWidget* owner, LocalTable& source, ItemSource kind, std::int32_t stokno);
// The basket line `sirano` of the basket's `sepet`: a confirmation changes it; the basket is then reloaded.
bool SatirDuzenle(BasketModel& basket, QWidget* owner, std::int32_t sirano);

} // namespace zelvan
