#include "ui/main/StockGrid.h"

#include "ui/main/PriceCell.h"
#include "ui/main/StockIcons.h"
#include "ui/widgets/Icons.h"

#include <QIcon>

namespace zelvan {

namespace {

enum class Shows {
    Text,      // plain text
    Wrapped,   // text, word-wrapped
    Amount,    // a number, right-aligned
    State,     // the stock state icon
    Picture,   // the picture icon when the part has one
    New,       // the new item icon for 1
    Campaign,  // the campaign icon for 1
    PriceCell, // the combined price cell
};

struct ColumnSpec {
    const char* field; // the key of the price cell for the column bound to nothing
    const char* caption;
    int weight;
    ColumnVisibility visibility;
    Shows shows;
};

using V = ColumnVisibility;

// Price columns start hidden: the layout decides between them and the price cell. Columns without a
// caption of their own that a user can get to see are headed by their field name.
constexpr std::array<ColumnSpec, 34> Columns{{
    {"DURUM", "Durum", 1, V::Shown, Shows::State},
    {"OEM1", "Oem1", 2, V::Shown, Shows::Wrapped},
    {"OEM2", "Oem2", 2, V::Shown, Shows::Wrapped},
    {"OEM3", "Oem3", 2, V::Shown, Shows::Wrapped},
    {"ADI", "Açıklama", 3, V::Shown, Shows::Wrapped},
    {"BARKOD", "Barkod", 2, V::Hidden, Shows::Text},
    {"OEM4", "Oem4", 2, V::Hidden, Shows::Text},
    {"STOK_STOKNO", "", 1, V::HiddenNotOffered, Shows::Amount},
    {"FINISHKOD", "Finish Kod", 2, V::Shown, Shows::Wrapped},
    {"URETICIKODU", "Üretici Kod", 2, V::Hidden, Shows::Text},
    {"RESIM", "Resim", 1, V::Shown, Shows::Picture},
    {"BARKOD_BARKODNO", "", 1, V::HiddenNotOffered, Shows::Amount},
    {"DIGERADI", "Diğer Adı", 3, V::Hidden, Shows::Text},
    {"DPKOD", "", 2, V::HiddenNotOffered, Shows::Text},
    {"OEMNO", "Oem No", 2, V::Hidden, Shows::Text},
    {"BIRIM", "Birim", 1, V::Hidden, Shows::Text},
    {"MARKA", "Marka", 2, V::Shown, Shows::Wrapped},
    {"MODEL", "Model", 2, V::Shown, Shows::Wrapped},
    {"ANAGRUP", "Ana Grup", 2, V::Hidden, Shows::Text},
    {"OZELKOD", "Özel Kod", 2, V::Shown, Shows::Wrapped},
    {"KALAN", "KALAN", 1, V::HiddenNotOffered, Shows::Amount},
    {"PKOD", "", 1, V::HiddenNotOffered, Shows::Text},
    {"KDV", "KDV", 1, V::Hidden, Shows::Amount},
    {"ALINANSIPARIS", "ALINANSIPARIS", 1, V::HiddenNotOffered, Shows::Amount},
    {"VERILENSIPARIS", "VERILENSIPARIS", 1, V::HiddenNotOffered, Shows::Amount},
    {"LISTEFIYAT1", "Liste Fiyatı", 2, V::Hidden, Shows::Amount},
    {"KAMPFIYAT", "Kampanyalı Fiyat", 2, V::Hidden, Shows::Amount},
    {"FIYAT", "Liste Fiyatı", 2, V::Hidden, Shows::Amount},
    {"Y", "Yeni", 1, V::Shown, Shows::New},
    {"K", "Kampanyalı", 1, V::Shown, Shows::Campaign},
    {"INDIRIM", "İndirim Oran", 1, V::Hidden, Shows::Amount},
    {"NETFIYAT", "Net Fiyatı", 2, V::Hidden, Shows::Amount},
    {"KDVDAHIL", "KDV Dahil Fiyat", 3, V::Hidden, Shows::Amount},
    {FiyatBilgisi.data(), "Fiyat Bilgisi", 2, V::Hidden, Shows::PriceCell},
}};

constexpr int FlagIconSize = 20;

// An icon for the value 1 and nothing for any other value.
std::function<QPixmap(std::int64_t)> iconForOne(QPixmap icon)
{
    return [icon = std::move(icon)](std::int64_t value) { return value == 1 ? icon : QPixmap(); };
}

GridColumn column(const ColumnSpec& spec)
{
    GridColumn c;
    c.caption = QString::fromUtf8(spec.caption);
    c.weight = spec.weight;
    c.visibility = spec.visibility;
    switch (spec.shows) {
    case Shows::Text:
        break;
    case Shows::Wrapped:
        c.kind = CellKind::WrappedText;
        break;
    case Shows::Amount:
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        break;
    case Shows::State:
        c.kind = CellKind::IconByValue;
        c.alignment = Qt::AlignCenter;
        c.icon = [](std::int64_t value) {
            return value >= 0 && value < StockStateCount ? statusIcon(static_cast<int>(value), FlagIconSize) : QPixmap();
        };
        break;
    case Shows::Picture:
        c.kind = CellKind::IconByValue;
        c.alignment = Qt::AlignCenter;
        c.icon = iconForOne(pictureIcon(FlagIconSize));
        break;
    case Shows::New:
        c.kind = CellKind::IconByValue;
        c.alignment = Qt::AlignCenter;
        c.icon = iconForOne(tabIcon(10).pixmap(FlagIconSize, FlagIconSize));
        break;
    case Shows::Campaign:
        c.kind = CellKind::IconByValue;
        c.alignment = Qt::AlignCenter;
        c.icon = iconForOne(tabIcon(6).pixmap(FlagIconSize, FlagIconSize));
        break;
    case Shows::PriceCell:
        c.kind = CellKind::CustomDrawn;
        c.key = spec.field;
        c.draw = drawPriceCell;
        return c;
    }
    c.field = spec.field;
    return c;
}

} // namespace

std::vector<GridColumn> stockGridColumns()
{
    std::vector<GridColumn> columns;
    columns.reserve(Columns.size());
    for (const ColumnSpec& spec : Columns)
        columns.push_back(column(spec));
    return columns;
}

} // namespace zelvan
