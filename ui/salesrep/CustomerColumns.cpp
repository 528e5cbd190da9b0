/*
 * Declares the customer grid's columns as one constant table. The table is handed out as a span
 * over static storage, so callers neither copy it nor own it. Each entry gives the field name, the
 * header (the same text here), a third value of 1 throughout, whether the column is shown or
 * hidden, its look, and optionally how it is read.
 */
#include "ui/salesrep/CustomerColumns.h"

namespace zelvan {

namespace {

using enum ColumnVisibility;
using L = Look;
using R = Reads;

// The array order is the column order: 11 shown entries, then 26 hidden ones, 37 in all. Every
// field that customerInfo reads has a Reads value here. SEPET through PARCALIHAZIRLANDI,
// VADEKONTROLGUN, VADEKONTROLAY and KOD1 to KOD5 take ColumnDecl's default instead. CARINO is the
// only WholeNumber entry.
constexpr ColumnDecl Columns[] = {
    {"CARIKOD", "CARIKOD", 1, Shown, L::Text, R::Text},
    {"CARIADI", "CARIADI", 1, Shown, L::Text, R::Text},
    {"SATICISI", "SATICISI", 1, Shown, L::Text, R::Text},
    {"TLBAKIYE", "TLBAKIYE", 1, Shown, L::Amount, R::Number},
    {"DURUM", "DURUM", 1, Shown, L::Text, R::Text},
    {"SEPET", "SEPET", 1, Shown, L::Amount},
    {"ALINDI", "ALINDI", 1, Shown, L::Amount},
    {"ONAYLANDI", "ONAYLANDI", 1, Shown, L::Amount},
    {"GORULDU", "GORULDU", 1, Shown, L::Amount},
    {"HAZIRLANDI", "HAZIRLANDI", 1, Shown, L::Amount},
    {"PARCALIHAZIRLANDI", "PARCALIHAZIRLANDI", 1, Shown, L::Amount},
    {"CARINO", "CARINO", 1, Hidden, L::Amount, R::WholeNumber},
    {"OZELKOD", "OZELKOD", 1, Hidden, L::Text, R::Text},
    {"KOD1", "KOD1", 1, Hidden, L::Text},
    {"KOD2", "KOD2", 1, Hidden, L::Text},
    {"KOD3", "KOD3", 1, Hidden, L::Text},
    {"KOD4", "KOD4", 1, Hidden, L::Text},
    {"KOD5", "KOD5", 1, Hidden, L::Text},
    {"TEL1", "TEL1", 1, Hidden, L::Text, R::Text},
    {"TEL2", "TEL2", 1, Hidden, L::Text, R::Text},
    {"ILCE", "ILCE", 1, Hidden, L::Text, R::Text},
    {"IL", "IL", 1, Hidden, L::Text, R::Text},
    {"GSM", "GSM", 1, Hidden, L::Text, R::Text},
    {"YETKILI", "YETKILI", 1, Hidden, L::Text, R::Text},
    {"INDIRIM", "INDIRIM", 1, Hidden, L::Amount, R::Number},
    {"VADE", "VADE", 1, Hidden, L::Amount, R::Number},
    {"VADEKONTROLGUN", "VADEKONTROLGUN", 1, Hidden, L::Amount},
    {"VADEKONTROLAY", "VADEKONTROLAY", 1, Hidden, L::Amount},
    {"VERGIDAIRESI", "VERGIDAIRESI", 1, Hidden, L::Text, R::Text},
    {"VERGINO", "VERGINO", 1, Hidden, L::Text, R::Text},
    {"ADRES1", "ADRES1", 1, Hidden, L::Text, R::Text},
    {"ADRES2", "ADRES2", 1, Hidden, L::Text, R::Text},
    {"ANAGRUP", "ANAGRUP", 1, Hidden, L::Text, R::Text},
    {"ALTGRUP", "ALTGRUP", 1, Hidden, L::Text, R::Text},
    {"FAX1", "FAX1", 1, Hidden, L::Text, R::Text},
    {"FAX2", "FAX2", 1, Hidden, L::Text, R::Text},
    {"EMAIL", "EMAIL", 1, Hidden, L::Text, R::Text},
};

} // namespace

// The span points at a constexpr array with static lifetime, so it stays valid for the whole
// program.
std::span<const ColumnDecl> customerColumns()
{
    return Columns;
}

} // namespace zelvan
