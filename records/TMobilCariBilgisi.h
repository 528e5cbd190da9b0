/*
 * Declares the customer record from its field table; the table's order is the order fields are
 * written and first looked for when read.
 */
#pragma once
#include "records/Field.h"

// Each entry's wire name gets the F prefix, so CARINO travels as "FCARINO". The three amounts
// TLBORC, TLALACAK and TLBAKIYE are Double with default 0.0, CARINO is the only Int, and every
// other field is Text, empty by default.
#define ZELVAN_TMOBILCARIBILGISI_FIELDS(X) \
    X(Text, BILGISAYARID, {})              \
    X(Text, SEHIR, {})                     \
    X(Text, FAX1, {})                      \
    X(Text, SATICIMAIL, {})                \
    X(Text, SATICIADI, {})                 \
    X(Text, CARIADI, {})                   \
    X(Text, EMAIL, {})                     \
    X(Text, VERGIDAIRESI, {})              \
    X(Text, YETKILI, {})                   \
    X(Text, AltGrup, {})                   \
    X(Text, TEL2, {})                      \
    X(Text, SIFRE, {})                     \
    X(Text, GSM, {})                       \
    X(Text, TEL1, {})                      \
    X(Text, ADRES2, {})                    \
    X(Double, TLBORC, 0.0)                 \
    X(Double, TLALACAK, 0.0)               \
    X(Text, ADRES1, {})                    \
    X(Text, ULKE, {})                      \
    X(Text, AnaGrup, {})                   \
    X(Int, CARINO, 0)                      \
    X(Double, TLBAKIYE, 0.0)               \
    X(Text, VERGINO, {})                   \
    X(Text, MAIL, {})                      \
    X(Text, OzelKod, {})                   \
    X(Text, KULLANICIADI, {})              \
    X(Text, SATICITELEFON, {})             \
    X(Text, CARIKOD, {})                   \
    X(Text, FAX2, {})                      \
    X(Text, ILCE, {})

namespace zelvan {

// One customer account with its contact and balance data.
class TMobilCariBilgisi {
    // The record macro ends with public:, so Kopyala below is public; it copies every field
    // through the defaulted assignment.
    ZELVAN_RECORD(TMobilCariBilgisi, "mobilstokunit.TMobilCariBilgisi", ZELVAN_TMOBILCARIBILGISI_FIELDS)

    void Kopyala(const TMobilCariBilgisi& source) { *this = source; }
};

} // namespace zelvan
