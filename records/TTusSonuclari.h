#pragma once
#include "records/Field.h"

#define ZELVAN_TTUSSONUCLARI_FIELDS(X) \
    X(Int, Alindi, 0)                  \
    X(Int, Onaylandi, 0)               \
    X(Int, ParcaliHazirlandi, 0)       \
    X(Int, SevkEdildi, 0)              \
    X(Int, Hazirlandi, 0)              \
    X(Int, Goruldu, 0)

namespace zelvan {

// Number of orders in each status, for the status buttons of the customer desk.
class TTusSonuclari {
    ZELVAN_RECORD(TTusSonuclari, "baglantiu.TTusSonuclari", ZELVAN_TTUSSONUCLARI_FIELDS)

    void Kopyala(const TTusSonuclari& source) { *this = source; }
};

} // namespace zelvan
