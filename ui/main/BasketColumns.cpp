/*
 * Declares the basket grid's columns once, and derives two things from that one table: the grid's
 * column list and the check of SepetVer's answer. The Reads entry of a column names the kind of
 * value the screens read from it. Columns declared without one are shown but not required in the
 * answer.
 */
#include "ui/main/BasketColumns.h"

#include "ui/widgets/GridColumns.h"

namespace zelvan {

namespace {

using enum ColumnVisibility;
using L = Look;
using R = Reads;

// A function rather than a value, so the column table can stay constexpr and the icons are made
// only when a grid asks for them.
IconForValue stateIcons()
{
    return stockStateIcons(16);
}

// The basket grid in its order; the columns the screens read are required in SepetVer's answer.
constexpr ColumnDecl Columns[] = {
    {"SEC", "Seç", 1, ShownNotOffered, L::Mark, R::WholeNumber},
    {"VERILISTARIHI", "Sipariş Tarihi", 1, Shown, L::Text},
    {"SIRANO", "", 0, HiddenNotOffered, L::Amount, R::WholeNumber},
    {"SIPARISNO", "Sipariş No", 0, Hidden, L::Amount},
    {"CARINO", "", 0, HiddenNotOffered, L::Amount},
    {"TARIH", "Tarih", 1, Hidden, L::Text},
    {"AKTAR", "", 0, HiddenNotOffered, L::Amount},
    {"STOKNO", "", 0, HiddenNotOffered, L::Amount, R::WholeNumber},
    {"BARKOD", "Barkod", 2, Shown, L::Text, R::Text},
    {"FINISHKOD", "FinishKod", 2, Shown, L::Text},
    {"OEMNO", "OEMNo", 2, Shown, L::Text},
    {"STOKADI", "Stok Açıklama", 3, Shown, L::Wrapped, R::Text},
    {"MIKTAR", "Miktar", 1, Shown, L::Amount, R::Number},
    {"BIRIMFIYAT", "Birim Fiyat", 1, Shown, L::Amount},
    {"TUTAR", "Tutar", 1, Shown, L::Amount, R::Number},
    {"INDIRIMORANI1", "İndirim Oranı %", 1, Shown, L::Amount},
    {"INDIRIMORANI2", "", 1, HiddenNotOffered, L::Amount},
    {"INDIRIMORANI3", "", 1, HiddenNotOffered, L::Amount},
    {"INDIRIMTUTAR", "İndirim Tutar", 1, HiddenNotOffered, L::Amount, R::Number},
    {"NETBIRIMFIYAT", "Net Fiyat", 1, Shown, L::Amount},
    {"KDV", "", 1, Shown, L::Amount},
    {"VERGITUTARI", "Vergi Tutarı", 1, Shown, L::Amount, R::Number},
    {"NETTUTAR", "Net Tutar", 1, Shown, L::Amount, R::Number},
    {"KUR", "Kur", 1, Hidden, L::Text},
    {"KURTL", "", 1, HiddenNotOffered, L::Amount},
    {"VERENIDNO", "", 1, HiddenNotOffered, L::Amount},
    {"SAAT", "Saat", 1, Hidden, L::Text},
    {"TESLIMID", "", 1, HiddenNotOffered, L::Amount},
    {"KARGOID", "", 1, HiddenNotOffered, L::Amount},
    {"ACIKLAMA", "Açıklama", 1, Hidden, L::Text},
    {"IDNO", "", 1, HiddenNotOffered, L::Amount},
    {"VERENSIRANO", "", 1, HiddenNotOffered, L::Amount},
    {"VEREN", "Veren", 1, Shown, L::Text},
    {"CARIKOD", "Cari Kod", 1, HiddenNotOffered, L::Text},
    {"CARIADI", "Cari Adı", 1, HiddenNotOffered, L::Text},
    {"OEM1", "", 1, Hidden, L::Text},
    {"OEM2", "", 1, Hidden, L::Text},
    {"OEM3", "", 1, Hidden, L::Text},
    {"OEM4", "", 1, Hidden, L::Text},
    {"STOK_STOKNO", "", 1, HiddenNotOffered, L::Amount},
    {"URETICIKODU", "", 1, HiddenNotOffered, L::Text},
    {"DIGERADI", "", 1, Hidden, L::Text},
    {"DPKOD", "", 1, Hidden, L::Text},
    {"MARKA", "Marka", 1, Hidden, L::Text},
    {"MODEL", "Model", 1, Hidden, L::Text},
    {"ANAGRUP", "Ana Grup", 1, Hidden, L::Text},
    {"OZELKOD", "Özel Kod", 1, Hidden, L::Text},
    {"PKOD", "", 1, Hidden, L::Text},
    {"DURUM", "Durum", 1, Shown, L::Icon, R::Nothing, stateIcons},
    {"KALAN", "Kalan", 1, HiddenNotOffered, L::Amount},
};

} // namespace

// The order, captions, weights and visibility all come from Columns, so adding a row there changes
// the grid and the answer check together.
std::vector<GridColumn> basketColumns()
{
    return gridColumns(Columns);
}

// Checks the columns in declaration order and names the first one that fails. Because Columns is
// the same table the grid uses, the check and the grid cannot disagree.
void checkBasketAnswer(const LocalTable& answer)
{
    checkAnswer(Columns, answer, "SepetVer");
}

} // namespace zelvan
