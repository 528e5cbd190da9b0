/*
 * Declares the columns of the new-items and campaign grids and the icon makers some of them use.
 * Each entry gives the answer's column, its caption, its share when the grid stretches by weight,
 * whether it is shown, hidden, or neither shown nor offered, how it looks, how it is read, and,
 * for icon columns, a function that builds the value-to-picture mapping. The two spans returned at
 * the end point at these static arrays, so they stay valid for the whole run.
 */
#include "ui/main/OfferColumns.h"

#include "ui/main/StockIcons.h"
#include "ui/widgets/Icons.h"

#include <QPainter>

namespace zelvan {

namespace {

using V = ColumnVisibility;
using L = Look;
using R = Reads;

// One size for every flag and state icon; the stroke points in markIcon lie inside this 20 by 20
// square.
constexpr int FlagIconSize = 20;

// A tick for yes, a cross for no.
QPixmap markIcon(bool yes)
{
    QPixmap pixmap(FlagIconSize, FlagIconSize);
    // Transparent, so that only the strokes cover the cell.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Green for the tick and red for the cross, drawn 3 pixels wide with round ends.
    painter.setPen(QPen(yes ? QColor(30, 140, 60) : QColor(190, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    if (yes) {
        painter.drawLine(QPointF(4, 10), QPointF(8, 15));
        painter.drawLine(QPointF(8, 15), QPointF(16, 5));
    } else {
        painter.drawLine(QPointF(5, 5), QPointF(15, 15));
        painter.drawLine(QPointF(15, 5), QPointF(5, 15));
    }
    return pixmap;
}

// Built with the same flagIcons as yesFlags, with the picture icon in place of the tick.
IconForValue pictureFlags()
{
    return flagIcons(pictureIcon(FlagIconSize));
}

// New items: only the yes shows.
IconForValue yesFlags()
{
    return flagIcons(markIcon(true));
}

// Campaign items: yes and no both show.
IconForValue yesNoFlags()
{
    // Both pixmaps are painted once, when the maker runs, not once per cell; a value of 1 gives
    // the tick and any other value, 0 included, gives the cross.
    return [yes = markIcon(true), no = markIcon(false)](std::int64_t value) { return value == 1 ? yes : no; };
}

// The DURUM column's states, at the same size as the flags.
IconForValue stateIcons()
{
    return stockStateIcons(FlagIconSize);
}

// The new-items view has no weights of its own: it stretches by the campaign view's shares.
constexpr ColumnDecl NewColumns[] = {
    {"OEM1", "Oem1", 2, V::Shown, L::Wrapped},
    {"OEM2", "Oem2", 2, V::Shown, L::Wrapped},
    {"OEM3", "Oem3", 2, V::Shown, L::Wrapped},
    {"ADI", "Açıklama", 3, V::Shown, L::Wrapped},
    {"RESIM", "Resim", 1, V::Shown, L::Icon, R::Nothing, pictureFlags},
    {"BARKOD", "Barkod", 2, V::Hidden, L::Wrapped},
    {"OEM4", "Oem4", 2, V::Hidden, L::Wrapped},
    {"STOK_STOKNO", "", 1, V::HiddenNotOffered, L::Amount, R::WholeNumber},
    {"FINISHKOD", "Finish Kod", 2, V::Shown, L::Wrapped},
    {"URETICIKODU", "Üretici Kod", 2, V::Hidden, L::Wrapped},
    {"BARKOD_BARKODNO", "", 1, V::HiddenNotOffered, L::Amount},
    {"DIGERADI", "Diğer Adı", 3, V::Hidden, L::Wrapped},
    {"DPKOD", "", 2, V::HiddenNotOffered, L::Text},
    {"OEMNO", "Oem No", 2, V::Hidden, L::Wrapped},
    {"BIRIM", "Birim", 1, V::Shown, L::Wrapped},
    {"MARKA", "Marka", 2, V::Shown, L::Wrapped},
    {"MODEL", "Model", 2, V::Shown, L::Wrapped},
    {"ANAGRUP", "Ana Grup", 2, V::Hidden, L::Wrapped},
    {"OZELKOD", "Özel Kod", 2, V::Hidden, L::Wrapped},
    {"KALAN", "KALAN", 1, V::HiddenNotOffered, L::Amount},
    {"PKOD", "", 1, V::HiddenNotOffered, L::Text},
    {"KDV", "KDV", 1, V::Hidden, L::Amount},
    {"ALINANSIPARIS", "ALINANSIPARIS", 1, V::HiddenNotOffered, L::Amount},
    {"VERILENSIPARIS", "VERILENSIPARIS", 1, V::HiddenNotOffered, L::Amount},
    {"FIYAT", "Liste Fiyatı2", 2, V::Hidden, L::Amount},
    {"K", "Kampanyalı", 1, V::Shown, L::Icon, R::Nothing, yesFlags},
    {"LISTEFIYAT1", "Liste Fiyatı", 2, V::Shown, L::Amount},
    {"KAMPFIYAT", "Kampanyalı Fiyatı", 2, V::Shown, L::Amount},
    {"INDIRIM", "İndirim Oran", 1, V::Shown, L::Amount},
    {"NETFIYAT", "Net Fiyatı", 2, V::Shown, L::Amount},
    {"KDVDAHIL", "KDV Dahil Fiyat", 2, V::Shown, L::Amount},
};

// Unlike the new-items view, the prices are ESKIFIYAT as the list price and FIYAT as the campaign
// price, Y and K both show a tick or a cross, DURUM shows the stock state, and RESIM comes after
// STOK_STOKNO.
constexpr ColumnDecl CampaignColumns[] = {
    {"OEM1", "Oem1", 2, V::Shown, L::Wrapped},
    {"OEM2", "Oem2", 2, V::Shown, L::Wrapped},
    {"OEM3", "Oem3", 2, V::Shown, L::Wrapped},
    {"ADI", "Açıklama", 3, V::Shown, L::Wrapped},
    {"BARKOD", "Barkod", 2, V::Hidden, L::Wrapped},
    {"OEM4", "Oem4", 2, V::Hidden, L::Wrapped},
    {"STOK_STOKNO", "", 1, V::HiddenNotOffered, L::Amount, R::WholeNumber},
    {"RESIM", "Resim", 1, V::Shown, L::Icon, R::Nothing, pictureFlags},
    {"FINISHKOD", "Finish Kod", 2, V::Shown, L::Wrapped},
    {"URETICIKODU", "Üretici Kod", 2, V::Hidden, L::Wrapped},
    {"BARKOD_BARKODNO", "", 1, V::HiddenNotOffered, L::Amount},
    {"DIGERADI", "Diğer Adı", 3, V::Hidden, L::Wrapped},
    {"DPKOD", "", 2, V::HiddenNotOffered, L::Text},
    {"OEMNO", "Oem No", 2, V::Hidden, L::Wrapped},
    {"BIRIM", "Birim", 1, V::Shown, L::Wrapped},
    {"MARKA", "Marka", 2, V::Shown, L::Wrapped},
    {"MODEL", "Model", 2, V::Shown, L::Wrapped},
    {"ANAGRUP", "Ana Grup", 2, V::Hidden, L::Wrapped},
    {"OZELKOD", "Özel Kod", 2, V::Hidden, L::Wrapped},
    {"KALAN", "KALAN", 1, V::HiddenNotOffered, L::Amount},
    {"PKOD", "", 1, V::HiddenNotOffered, L::Text},
    {"KDV", "KDV", 1, V::Hidden, L::Amount},
    {"ALINANSIPARIS", "ALINANSIPARIS", 1, V::HiddenNotOffered, L::Amount},
    {"VERILENSIPARIS", "VERILENSIPARIS", 1, V::HiddenNotOffered, L::Amount},
    {"ESKIFIYAT", "Liste Fiyatı", 2, V::Shown, L::Amount},
    {"FIYAT", "Kampanyalı Fiyatı", 2, V::Shown, L::Amount},
    {"Y", "Yeni", 1, V::Shown, L::Icon, R::Nothing, yesNoFlags},
    {"K", "Kampanyalı", 1, V::Shown, L::Icon, R::Nothing, yesNoFlags},
    {"INDIRIM", "İndirim Oran", 1, V::Shown, L::Amount},
    {"NETFIYAT", "Net Fiyatı", 2, V::Shown, L::Amount},
    {"KDVDAHIL", "KDV Dahil Fiyat", 2, V::Shown, L::Amount},
    {"DURUM", "Durum", 1, V::Shown, L::Icon, R::Nothing, stateIcons},
};

} // namespace

// The array converts to a span over all its entries in declaration order.
std::span<const ColumnDecl> newItemColumns()
{
    return NewColumns;
}

std::span<const ColumnDecl> campaignItemColumns()
{
    return CampaignColumns;
}

} // namespace zelvan
