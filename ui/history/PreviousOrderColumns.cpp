/*
 * Declares the previous-orders grid's columns in the server's order and returns them as a span
 * over a constexpr array that lives for the whole program.
 */
#include "ui/history/PreviousOrderColumns.h"

namespace zelvan {

namespace {

using enum ColumnVisibility;
using L = Look;
using R = Reads;

// IDNO is read as a whole number because PreviousOrdersScreen opens an order's detail with it.
// SATICINOTU starts hidden and not offered, and the screen turns it on only for sessions working
// on behalf.
constexpr ColumnDecl Columns[] = {
    {"CARINO", "", 1, HiddenNotOffered, L::Amount},
    {"IDNO", "Sipariş No", 1, Shown, L::Amount, R::WholeNumber},
    {"TARIH", "Tarih", 1, Shown, L::Text},
    {"KUR", "Kur", 1, HiddenNotOffered, L::Text},
    {"KURTL", "Kur TL", 1, HiddenNotOffered, L::Amount},
    {"VERENIDNO", "", 1, HiddenNotOffered, L::Amount},
    {"KARGO", "Kargo Türü", 1, Shown, L::Text},
    {"TESLIM", "Teslim", 1, Shown, L::Text},
    {"VEREN", "Veren", 1, Shown, L::Text},
    {"CARIKOD", "Cari Kod", 1, Hidden, L::Text},
    {"CARIADI", "Cari Adı", 1, Hidden, L::Text},
    {"VERGI", "Vergi Tutarı", 1, Shown, L::Amount},
    {"NETTUTAR", "Net Tutar", 1, Shown, L::Amount},
    {"TUTAR", "Tutar", 1, Shown, L::Amount},
    {"DURUM", "Durum", 1, Shown, L::Text},
    {"KARGOADI", "Kargo Adı", 1, Shown, L::Text},
    {"VERENINNOTU", "Verenin Notu", 1, Shown, L::Wrapped},
    {"ALANNOTU", "Alanın Notu", 1, Shown, L::Wrapped},
    {"SATICINOTU", "Satıcı Notu", 1, HiddenNotOffered, L::Wrapped},
};

} // namespace

std::span<const ColumnDecl> previousOrderColumns()
{
    return Columns;
}

} // namespace zelvan
