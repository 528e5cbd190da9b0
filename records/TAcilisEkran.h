#pragma once
#include "records/Field.h"

#define ZELVAN_TACILISEKRAN_FIELDS(X) \
    X(Int, SiraNo, 0)                 \
    X(Text, Resim, {})                \
    X(Text, Baslik, {})               \
    X(Text, Arama, {})

namespace zelvan {

// One opening advert; Resim is the picture as hexadecimal text.
class TAcilisEkran {
    ZELVAN_RECORD(TAcilisEkran, "mobilstokunit.TAcilisEkran", ZELVAN_TACILISEKRAN_FIELDS)
};

} // namespace zelvan
