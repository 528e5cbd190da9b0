#pragma once
#include <cstdint>

namespace zelvan {

class TForm1;

// The preparing operations of the item entry dialog; each answers whether the user confirmed a change.
bool StoktanEkle(TForm1& form, std::int32_t stokno);
bool SatirDuzenle(TForm1& form, std::int32_t sirano);

} // namespace zelvan
