/*
 * Describes one catalogue item as an X-macro list of typed fields with defaults, passed to
 * ZELVAN_RECORD under the type name "mobilstokunit.TMobilStok". Kopyala copies another item into
 * this one while keeping this record's PKod and DpKod, so those two codes survive a refresh from
 * the source.
 */
#pragma once
#include "records/Field.h"

// Two defaults differ from the zero or empty start of all the other fields: Birim starts as "ADET"
// and KDV as 18.0.
#define ZELVAN_TMOBILSTOK_FIELDS(X) \
    X(Int, StokNo, 0)               \
    X(Int, ResimVar, 0)             \
    X(Text, Resim, {})              \
    X(Int, Yeni, 0)                 \
    X(Text, Departman, {})          \
    X(Double, VerilenSiparis, 0.0)  \
    X(Text, AltGrup, {})            \
    X(Int, Durum, 0)                \
    X(Text, Renk, {})               \
    X(Text, Birim, "ADET")          \
    X(Double, KDV, 18.0)            \
    X(Double, AlinanSiparis, 0.0)   \
    X(Double, Isk2, 0.0)            \
    X(Text, AnaGrup, {})            \
    X(Text, Kod, {})                \
    X(Double, Isk3, 0.0)            \
    X(Double, ListeFiyati, 0.0)     \
    X(Text, Beden, {})              \
    X(Double, NetFiyat, 0.0)        \
    X(Double, Isk1, 0.0)            \
    X(Double, KDVliFiyat, 0.0)      \
    X(Double, Isk4, 0.0)            \
    X(Text, OzelKod, {})            \
    X(Int, Kampnayali, 0)           \
    X(Text, Barkod, {})             \
    X(Double, IndirimOran, 0.0)     \
    X(Double, Kalan, 0.0)           \
    X(Text, UreticiKod, {})         \
    X(Double, KampanyaliFiyat, 0.0) \
    X(Text, OemNo, {})              \
    X(Int, BarkodNo, 0)             \
    X(Text, PKod, {})               \
    X(Text, DpKod, {})              \
    X(Text, Adi, {})                \
    X(Double, Fiyat, 0.0)

namespace zelvan {

// One catalogue item.
class TMobilStok {
    ZELVAN_RECORD(TMobilStok, "mobilstokunit.TMobilStok", ZELVAN_TMOBILSTOK_FIELDS)

    // Copies every field except PKod and DpKod, which keep this record's values.
    void Kopyala(const TMobilStok& source)
    {
        // The two codes are moved out before the whole-record assignment overwrites them, then
        // moved back afterwards. The source's PKod and DpKod are therefore discarded.
        records::Text pKod = std::move(FPKod);
        records::Text dpKod = std::move(FDpKod);
        *this = source;
        FPKod = std::move(pKod);
        FDpKod = std::move(dpKod);
    }
};

} // namespace zelvan
