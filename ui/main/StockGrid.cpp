/*
 * Declares the stock list's columns once, in grid order, and derives from that one table both the
 * grid's columns and the check of a "StokAraPelto" answer. Icon columns carry a factory that
 * builds their value-to-icon map at FlagIconSize. The combined price cell is painted by
 * drawPriceCell, which reads the five price columns of the same row.
 */
#include "ui/main/StockGrid.h"

#include "ui/main/PriceCell.h"
#include "ui/main/StockIcons.h"
#include "ui/widgets/GridColumns.h"
#include "ui/widgets/Icons.h"

#include <QIcon>

namespace zelvan {

namespace {

using V = ColumnVisibility;
using L = Look;
using R = Reads;

// One size for every icon column, so that the state, picture, new and campaign icons line up.
constexpr int FlagIconSize = 20;

// For the DURUM column.
IconForValue stateIcons()
{
    return stockStateIcons(FlagIconSize);
}


// For the RESIM column, with the photo drawn in StockIcons.
IconForValue pictureFlags()
{
    return flagIcons(pictureIcon(FlagIconSize));
}

// For the Y column; the icon's pixmap is taken at the flag size.
IconForValue newFlags()
{
    return flagIcons(tabIcon(10).pixmap(FlagIconSize, FlagIconSize));
}

// For the K column, taken at the same size as the new flag.
IconForValue campaignFlags()
{
    return flagIcons(tabIcon(6).pixmap(FlagIconSize, FlagIconSize));
}

// Price columns start hidden: the layout decides between them and the price cell. Columns without a
// caption of their own that a user can get to see are headed by their field name.
constexpr ColumnDecl Columns[] = {
    {"DURUM", "Durum", 1, V::Shown, L::Icon, R::Nothing, stateIcons},
    {"OEM1", "Oem1", 2, V::Shown, L::Wrapped},
    {"OEM2", "Oem2", 2, V::Shown, L::Wrapped},
    {"OEM3", "Oem3", 2, V::Shown, L::Wrapped},
    {"ADI", "Açıklama", 3, V::Shown, L::Wrapped},
    {"BARKOD", "Barkod", 2, V::Hidden, L::Text},
    {"OEM4", "Oem4", 2, V::Hidden, L::Text},
    {"STOK_STOKNO", "", 1, V::HiddenNotOffered, L::Amount, R::WholeNumber},
    {"FINISHKOD", "Finish Kod", 2, V::Shown, L::Wrapped},
    {"URETICIKODU", "Üretici Kod", 2, V::Hidden, L::Text},
    {"RESIM", "Resim", 1, V::Shown, L::Icon, R::Nothing, pictureFlags},
    {"BARKOD_BARKODNO", "", 1, V::HiddenNotOffered, L::Amount},
    {"DIGERADI", "Diğer Adı", 3, V::Hidden, L::Text},
    {"DPKOD", "", 2, V::HiddenNotOffered, L::Text},
    {"OEMNO", "Oem No", 2, V::Hidden, L::Text},
    {"BIRIM", "Birim", 1, V::Hidden, L::Text},
    {"MARKA", "Marka", 2, V::Shown, L::Wrapped},
    {"MODEL", "Model", 2, V::Shown, L::Wrapped},
    {"ANAGRUP", "Ana Grup", 2, V::Hidden, L::Text},
    {"OZELKOD", "Özel Kod", 2, V::Shown, L::Wrapped},
    {"KALAN", "KALAN", 1, V::HiddenNotOffered, L::Amount},
    {"PKOD", "", 1, V::HiddenNotOffered, L::Text},
    {"KDV", "KDV", 1, V::Hidden, L::Amount},
    {"ALINANSIPARIS", "ALINANSIPARIS", 1, V::HiddenNotOffered, L::Amount},
    {"VERILENSIPARIS", "VERILENSIPARIS", 1, V::HiddenNotOffered, L::Amount},
    {"LISTEFIYAT1", "Liste Fiyatı", 2, V::Hidden, L::Amount},
    {"KAMPFIYAT", "Kampanyalı Fiyat", 2, V::Hidden, L::Amount},
    {"FIYAT", "Liste Fiyatı", 2, V::Hidden, L::Amount},
    {"Y", "Yeni", 1, V::Shown, L::Icon, R::Nothing, newFlags},
    {"K", "Kampanyalı", 1, V::Shown, L::Icon, R::Nothing, campaignFlags},
    {"INDIRIM", "İndirim Oran", 1, V::Hidden, L::Amount},
    {"NETFIYAT", "Net Fiyatı", 2, V::Hidden, L::Amount},
    {"KDVDAHIL", "KDV Dahil Fiyat", 3, V::Hidden, L::Amount},
    {FiyatBilgisi, "Fiyat Bilgisi", 2, V::Hidden, L::Custom, R::Nothing, nullptr, drawPriceCell},
};

} // namespace

// Converts the declarations in array order, so moving an entry in Columns moves the column in the
// grid.
std::vector<GridColumn> stockGridColumns()
{
    // Start visibility, weights and cell kinds all come from the entries; nothing is set here.
    return gridColumns(Columns);
}

// Uses the same table as the grid, so a column added to Columns is also demanded of the answer.
void checkStockAnswer(const LocalTable& answer)
{
    // The operation name goes along with the declarations; a missing column throws
    // std::runtime_error, as the header states.
    checkAnswer(Columns, answer, "StokAraPelto");
}

} // namespace zelvan
