/*
 * Holds the identity record as an X-macro field list registered under "baglantiu.TSonucBilgisi".
 * Kopyala copies the whole record, SIFRE included, by plain assignment. CallVariants' copyOf
 * builds a fresh copy this way for each operation.
 */
#pragma once
#include "records/Field.h"

// All fields start at zero or empty, with three exceptions. MusteriTipi and Version start at 1,
// and Varmi is the only Bool, starting false.
#define ZELVAN_TSONUCBILGISI_FIELDS(X) \
    X(Text, BILGISAYARID, {})          \
    X(Text, SaticiMail, {})            \
    X(Int, Sirano, 0)                  \
    X(Text, CariAdi, {})               \
    X(Text, SIFRE, {})                 \
    X(Int, SaticiNo, 0)                \
    X(Int, CARINO, 0)                  \
    X(Int, AKTIF, 0)                   \
    X(Text, Kullanicimail, {})         \
    X(Text, ADI, {})                   \
    X(Text, SaticiTelefon, {})         \
    X(Text, carikod, {})               \
    X(Bool, Varmi, false)              \
    X(Text, SaticiAdi, {})             \
    X(Text, BilgiSayarAdi, {})         \
    X(Text, Disip, {})                 \
    X(Text, Icip, {})                  \
    X(Text, BilgisayarKullanici, {})   \
    X(Int, MusteriTipi, 1)             \
    X(Int, Version, 1)

namespace zelvan {

// Identity record: who works from which workstation for which customer account, and the server's verdicts.
class TSonucBilgisi {
    ZELVAN_RECORD(TSonucBilgisi, "baglantiu.TSonucBilgisi", ZELVAN_TSONUCBILGISI_FIELDS)

    void Kopyala(const TSonucBilgisi& source) { *this = source; }
};

} // namespace zelvan
