#include "ui/main/Tstokayarinti.h"

namespace zelvan {

bool StoktanEkle(TForm1&, std::int32_t) { return false; }
bool SatirDuzenle(TForm1&, std::int32_t) { return false; }

} // namespace zelvan
