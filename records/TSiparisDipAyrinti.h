/*
 * Holds an order's footer texts as eight Text fields, all starting empty, registered with
 * ZELVAN_RECORD under "baglantiu.TSiparisDipAyrinti". Kopyala copies every field by plain
 * assignment.
 */
#pragma once
#include "records/Field.h"

#define ZELVAN_TSIPARISDIPAYRINTI_FIELDS(X) \
    X(Text, SizinMesaj, {})                 \
    X(Text, Durumu, {})                     \
    X(Text, Veren, {})                      \
    X(Text, Kargo, {})                      \
    X(Text, BizimMesaj, {})                 \
    X(Text, TeslimCinsi, {})                \
    X(Text, KargoCinsi, {})                 \
    X(Text, SaticiNotu, {})

namespace zelvan {

// Order footer: the texts shown under the lines of one order.
class TSiparisDipAyrinti {
    ZELVAN_RECORD(TSiparisDipAyrinti, "baglantiu.TSiparisDipAyrinti", ZELVAN_TSIPARISDIPAYRINTI_FIELDS)

    void Kopyala(const TSiparisDipAyrinti& source) { *this = source; }
};

} // namespace zelvan
