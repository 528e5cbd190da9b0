/*
 * Describes one basket line as a list of typed fields, each with its initial value, and hands the
 * list to ZELVAN_RECORD together with the type name "mobilstokunit.TMobilSepet". Each X entry
 * gives a field kind (Int, Double, Date or Text), the field name and its default. Every number and
 * date starts at zero and every text starts empty. Kopyala copies a whole line by plain
 * assignment, so every field of the source replaces this record's value.
 */
#pragma once
#include "records/Field.h"

// Each entry is kind, name, default value. A field is added, removed or retyped here and nowhere
// else in this class, because the list is the only field declaration it has.
#define ZELVAN_TMOBILSEPET_FIELDS(X) \
    X(Int, KARGOID, 0)               \
    X(Int, StokNo, 0)                \
    X(Date, TARIH, 0.0)              \
    X(Int, SIRANO, 0)                \
    X(Text, CARIADI, {})             \
    X(Date, VERILISTARIHI, 0.0)      \
    X(Int, Durum, 0)                 \
    X(Double, MIKTAR, 0.0)           \
    X(Int, VERENIDNO, 0)             \
    X(Double, NETTUTAR, 0.0)         \
    X(Double, KDVLITUTAR, 0.0)       \
    X(Double, KDV, 0.0)              \
    X(Int, AKTAR, 0)                 \
    X(Text, SAAT, {})                \
    X(Double, VERGITUTARI, 0.0)      \
    X(Text, PKod, {})                \
    X(Text, MODEL, {})               \
    X(Double, INDIRIMTUTAR, 0.0)     \
    X(Int, STOK_STOKNO, 0)           \
    X(Double, BIRIMFIYAT, 0.0)       \
    X(Int, SEC, 0)                   \
    X(Text, OEM2, {})                \
    X(Text, OEM3, {})                \
    X(Text, AnaGrup, {})             \
    X(Text, MARKA, {})               \
    X(Text, VEREN, {})               \
    X(Text, STOKADI, {})             \
    X(Text, OEM1, {})                \
    X(Int, CARINO, 0)                \
    X(Int, VERENSIRANO, 0)           \
    X(Int, ACIKLAMA, 0)              \
    X(Double, INDIRIMORANI2, 0.0)    \
    X(Text, OEM4, {})                \
    X(Text, KUR, {})                 \
    X(Double, INDIRIMORANI3, 0.0)    \
    X(Int, SIPARISNO, 0)             \
    X(Double, IDNO, 0.0)             \
    X(Text, OzelKod, {})             \
    X(Text, DpKod, {})               \
    X(Double, KURTL, 0.0)            \
    X(Double, INDIRIMORANI1, 0.0)    \
    X(Text, DIGERADI, {})            \
    X(Text, Barkod, {})              \
    X(Double, TUTAR, 0.0)            \
    X(Text, URETICIKODU, {})         \
    X(Double, Kalan, 0.0)            \
    X(Text, FINISHKOD, {})           \
    X(Text, CARIKOD, {})             \
    X(Double, NETBIRIMFIYAT, 0.0)    \
    X(Text, OemNo, {})               \
    X(Int, TESLIMID, 0)              \
    X(Int, ResimVar, 0)              \
    X(Text, Resim, {})

namespace zelvan {

// One basket line.
class TMobilSepet {
    // The string is the qualified type name given to the record machinery, alongside the field
    // list above.
    ZELVAN_RECORD(TMobilSepet, "mobilstokunit.TMobilSepet", ZELVAN_TMOBILSEPET_FIELDS)

    void Kopyala(const TMobilSepet& source) { *this = source; }
};

} // namespace zelvan
