/*
 * Declares every order-line column once, each tagged with the grids it belongs to, and gives each
 * grid the declarations tagged for it in the table's order. A column tagged Both shows up in both
 * grids. SIPARISNO is declared twice: the detail grid gets it as Hidden and the movements grid as
 * HiddenNotOffered. orderLineColumns builds each grid's list on its first call and returns a span
 * over a function-local static, so the span stays valid for the rest of the program. Both grids
 * share the same footer summaries.
 */
#include "ui/history/OrderLineColumns.h"


namespace zelvan {

namespace {

using enum ColumnVisibility;
using L = Look;
using R = Reads;

// Named here so the constexpr table can refer to it as a plain function in the DURUM declaration;
// it hands back stockStateIcons' mapping unchanged.
IconForValue stateIcons()
{
    return stockStateIcons(16);
}

// Which grids a column belongs to.
enum In : unsigned { DetailOnly = 1, MovementsOnly = 2, Both = 3 };

// A column declaration paired with a bit mask of In values. Both is the two bits together, so a
// single & test selects the column for either grid.
struct OrderLineColumn {
    unsigned in;
    ColumnDecl decl;
};

// The order-line columns in the server's order (docs/operations.md, the order-line row set).
constexpr OrderLineColumn Columns[] = {
    {Both, {"VERILISTARIHI", "Sipariş Tarihi", 1, Shown, L::Text}},
    {Both, {"SIRANO", "", 0, HiddenNotOffered, L::Amount, R::WholeNumber}},
    {DetailOnly, {"SIPARISNO", "Sipariş No", 0, Hidden, L::Amount}},
    {MovementsOnly, {"SIPARISNO", "Sipariş No", 0, HiddenNotOffered, L::Amount}},
    {DetailOnly, {"CARINO", "", 0, HiddenNotOffered, L::Amount}},
    {Both, {"TARIH", "Tarih", 1, Hidden, L::Text}},
    {Both, {"AKTAR", "", 0, HiddenNotOffered, L::Amount}},
    {Both, {"STOKNO", "", 0, HiddenNotOffered, L::Amount}},
    {Both, {"BARKOD", "Barkod", 2, Shown, L::Text, R::Text}},
    {Both, {"FINISHKOD", "FinishKod", 2, Shown, L::Text, R::Text}},
    {Both, {"OEMNO", "OEMNo", 2, Shown, L::Text}},
    {Both, {"STOKADI", "Stok Açıklama", 3, Shown, L::Wrapped}},
    {Both, {"MIKTAR", "Miktar", 1, Shown, L::Amount, R::Number}},
    {Both, {"BIRIMFIYAT", "Birim Fiyat", 1, Shown, L::Amount, R::Number}},
    {Both, {"TUTAR", "Tutar", 1, Shown, L::Amount, R::Number}},
    {Both, {"INDIRIMORANI1", "İn.Oranı%", 1, Shown, L::Amount, R::Number}},
    {Both, {"INDIRIMORANI2", "", 1, HiddenNotOffered, L::Amount}},
    {Both, {"INDIRIMORANI3", "", 1, HiddenNotOffered, L::Amount}},
    {Both, {"INDIRIMTUTAR", "İndirim Tutar", 1, HiddenNotOffered, L::Amount, R::Number}},
    {Both, {"NETBIRIMFIYAT", "Net Fiyat", 1, Shown, L::Amount}},
    {Both, {"KDV", "KDV", 1, Shown, L::Amount, R::Number}},
    {Both, {"VERGITUTARI", "Vergi Tutarı", 1, Shown, L::Amount, R::Number}},
    {Both, {"NETTUTAR", "Net Tutar", 1, Shown, L::Amount}},
    {Both, {"KUR", "Kur", 1, Hidden, L::Text}},
    {Both, {"KURTL", "", 1, HiddenNotOffered, L::Amount}},
    {Both, {"VERENIDNO", "", 1, HiddenNotOffered, L::Amount}},
    {Both, {"TESLIMID", "", 1, HiddenNotOffered, L::Amount}},
    {Both, {"KARGOID", "", 1, HiddenNotOffered, L::Amount}},
    {Both, {"IDNO", "", 1, HiddenNotOffered, L::Amount, R::WholeNumber}},
    {Both, {"VERENSIRANO", "", 1, HiddenNotOffered, L::Amount}},
    {Both, {"SAAT", "Saat", 1, Hidden, L::Text}},
    {Both, {"ACIKLAMA", "Açıklama", 1, Hidden, L::Text}},
    {Both, {"VEREN", "Veren", 1, Shown, L::Text}},
    {Both, {"CARIKOD", "Cari Kod", 1, HiddenNotOffered, L::Text}},
    {Both, {"CARIADI", "Cari Adı", 1, HiddenNotOffered, L::Text}},
    {Both, {"OEM1", "OEM1", 1, Hidden, L::Text}},
    {Both, {"OEM2", "OEM2", 1, Hidden, L::Text}},
    {Both, {"OEM3", "OEM3", 1, Hidden, L::Text}},
    {Both, {"OEM4", "OEM4", 1, Hidden, L::Text}},
    {Both, {"DIGERADI", "DIGERADI", 1, Hidden, L::Text}},
    {Both, {"DPKOD", "DPKOD", 1, Hidden, L::Text}},
    {Both, {"PKOD", "PKOD", 1, Hidden, L::Text}},
    {Both, {"STOK_STOKNO", "", 1, HiddenNotOffered, L::Amount, R::WholeNumber}},
    {Both, {"URETICIKODU", "", 1, HiddenNotOffered, L::Text}},
    {Both, {"MARKA", "Marka", 1, Hidden, L::Text, R::Text}},
    {Both, {"MODEL", "Model", 1, Hidden, L::Text, R::Text}},
    {Both, {"ANAGRUP", "Ana Grup", 1, Hidden, L::Text}},
    {Both, {"OZELKOD", "Özel Kod", 1, Hidden, L::Text}},
    {Both, {"TESLIM", "", 0, HiddenNotOffered, L::Text}},
    {Both, {"KARGO", "", 0, HiddenNotOffered, L::Text}},
    {Both, {"TESLIMEDILEN", "Teslim Edilen", 1, Shown, L::Amount, R::Number}},
    {Both, {"KALAN", "Kalan Bakiye", 1, Shown, L::Amount, R::Number}},
    {MovementsOnly, {"ILKFIYAT", "İlk Fiyat", 1, HiddenNotOffered, L::Amount}},
    {MovementsOnly, {"STOKHAR_NO", "", 1, HiddenNotOffered, L::Amount, R::WholeNumber}},
    {MovementsOnly, {"ELDEKI", "Eldeki", 1, HiddenNotOffered, L::Amount, R::Number}},
    {MovementsOnly, {"DURUM", "Durum", 1, Shown, L::Icon, R::Nothing, stateIcons}},
    {MovementsOnly, {"ALINANSIPARIS", "Alınan Sipariş", 1, HiddenNotOffered, L::Amount}},
    {MovementsOnly, {"VERILENSIPARIS", "Verilen Sipariş", 1, HiddenNotOffered, L::Amount}},
};

// Scans the whole table in order, so each grid's columns keep the server's order. A column is kept
// when its mask shares a bit with grid: Both (3) & MovementsOnly (2) is 2 and is kept, while
// DetailOnly (1) & MovementsOnly (2) is 0 and is skipped.
std::vector<ColumnDecl> columnsIn(In grid)
{
    std::vector<ColumnDecl> out;
    for (const OrderLineColumn& c : Columns)
        if (c.in & grid)
            out.push_back(c.decl);
    return out;
}

} // namespace

// Any value other than Detail gets the movements list.
std::span<const ColumnDecl> orderLineColumns(OrderLineGrid grid)
{
    // Function-local statics are built once, on first use; their initialisation is thread-safe,
    // and they outlive every span handed out.
    static const std::vector<ColumnDecl> detail = columnsIn(DetailOnly);
    static const std::vector<ColumnDecl> movements = columnsIn(MovementsOnly);
    return grid == OrderLineGrid::Detail ? detail : movements;
}

// A fresh vector on each call. The Count entry counts the lines under VERILISTARIHI; each Sum
// entry names the field it adds up, here the same field as the column it sits under.
std::vector<FooterSummary> orderLineSummaries()
{
    return {
        {"VERILISTARIHI", SummaryKind::Count, ""},
        {"MIKTAR", SummaryKind::Sum, "MIKTAR"},
        {"KALAN", SummaryKind::Sum, "KALAN"},
    };
}

} // namespace zelvan
