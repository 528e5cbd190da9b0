#include "ui/main/BasketColumns.h"

#include "ui/widgets/Icons.h"

#include <iterator>
#include <stdexcept>
#include <string>

namespace zelvan {

namespace {

using enum ColumnVisibility;

enum class Look { Text, Number, Wrapped, Mark, State };

struct BasketColumn {
    const char* field;
    const char* caption;
    int weight;
    ColumnVisibility visibility;
    Look look;
};

constexpr BasketColumn Columns[] = {
    {"SEC", "Seç", 1, ShownNotOffered, Look::Mark},
    {"VERILISTARIHI", "Sipariş Tarihi", 1, Shown, Look::Text},
    {"SIRANO", "", 0, HiddenNotOffered, Look::Number},
    {"SIPARISNO", "Sipariş No", 0, Hidden, Look::Number},
    {"CARINO", "", 0, HiddenNotOffered, Look::Number},
    {"TARIH", "Tarih", 1, Hidden, Look::Text},
    {"AKTAR", "", 0, HiddenNotOffered, Look::Number},
    {"STOKNO", "", 0, HiddenNotOffered, Look::Number},
    {"BARKOD", "Barkod", 2, Shown, Look::Text},
    {"FINISHKOD", "FinishKod", 2, Shown, Look::Text},
    {"OEMNO", "OEMNo", 2, Shown, Look::Text},
    {"STOKADI", "Stok Açıklama", 3, Shown, Look::Wrapped},
    {"MIKTAR", "Miktar", 1, Shown, Look::Number},
    {"BIRIMFIYAT", "Birim Fiyat", 1, Shown, Look::Number},
    {"TUTAR", "Tutar", 1, Shown, Look::Number},
    {"INDIRIMORANI1", "İndirim Oranı %", 1, Shown, Look::Number},
    {"INDIRIMORANI2", "", 1, HiddenNotOffered, Look::Number},
    {"INDIRIMORANI3", "", 1, HiddenNotOffered, Look::Number},
    {"INDIRIMTUTAR", "İndirim Tutar", 1, HiddenNotOffered, Look::Number},
    {"NETBIRIMFIYAT", "Net Fiyat", 1, Shown, Look::Number},
    {"KDV", "", 1, Shown, Look::Number},
    {"VERGITUTARI", "Vergi Tutarı", 1, Shown, Look::Number},
    {"NETTUTAR", "Net Tutar", 1, Shown, Look::Number},
    {"KUR", "Kur", 1, Hidden, Look::Text},
    {"KURTL", "", 1, HiddenNotOffered, Look::Number},
    {"VERENIDNO", "", 1, HiddenNotOffered, Look::Number},
    {"SAAT", "Saat", 1, Hidden, Look::Text},
    {"TESLIMID", "", 1, HiddenNotOffered, Look::Number},
    {"KARGOID", "", 1, HiddenNotOffered, Look::Number},
    {"ACIKLAMA", "Açıklama", 1, Hidden, Look::Text},
    {"IDNO", "", 1, HiddenNotOffered, Look::Number},
    {"VERENSIRANO", "", 1, HiddenNotOffered, Look::Number},
    {"VEREN", "Veren", 1, Shown, Look::Text},
    {"CARIKOD", "Cari Kod", 1, HiddenNotOffered, Look::Text},
    {"CARIADI", "Cari Adı", 1, HiddenNotOffered, Look::Text},
    {"OEM1", "", 1, Hidden, Look::Text},
    {"OEM2", "", 1, Hidden, Look::Text},
    {"OEM3", "", 1, Hidden, Look::Text},
    {"OEM4", "", 1, Hidden, Look::Text},
    {"STOK_STOKNO", "", 1, HiddenNotOffered, Look::Number},
    {"URETICIKODU", "", 1, HiddenNotOffered, Look::Text},
    {"DIGERADI", "", 1, Hidden, Look::Text},
    {"DPKOD", "", 1, Hidden, Look::Text},
    {"MARKA", "Marka", 1, Hidden, Look::Text},
    {"MODEL", "Model", 1, Hidden, Look::Text},
    {"ANAGRUP", "Ana Grup", 1, Hidden, Look::Text},
    {"OZELKOD", "Özel Kod", 1, Hidden, Look::Text},
    {"PKOD", "", 1, Hidden, Look::Text},
    {"DURUM", "Durum", 1, Shown, Look::State},
    {"KALAN", "Kalan", 1, HiddenNotOffered, Look::Number},
};

// What the screen reads from a line, and how.
enum class Kind { WholeNumber, Number, Text };
struct Required {
    const char* field;
    Kind kind;
};
constexpr Required RequiredColumns[] = {
    {"SEC", Kind::WholeNumber},
    {"SIRANO", Kind::WholeNumber},
    {"STOKNO", Kind::WholeNumber},
    {"BARKOD", Kind::Text},
    {"STOKADI", Kind::Text},
    {"MIKTAR", Kind::Number},
    {"TUTAR", Kind::Number},
    {"INDIRIMTUTAR", Kind::Number},
    {"NETTUTAR", Kind::Number},
};

bool fits(FieldType type, Kind kind)
{
    switch (kind) {
    case Kind::WholeNumber: return type == FieldType::Int32 || type == FieldType::Int64;
    case Kind::Number: return storageOf(type) != Storage::Bytes;
    case Kind::Text: return storageOf(type) == Storage::Bytes;
    }
    return false;
}

} // namespace

std::vector<GridColumn> basketColumns()
{
    std::vector<GridColumn> out;
    out.reserve(std::size(Columns));
    for (const BasketColumn& c : Columns) {
        GridColumn g;
        g.field = c.field;
        g.caption = QString::fromUtf8(c.caption);
        g.weight = c.weight;
        g.visibility = c.visibility;
        switch (c.look) {
        case Look::Text: break;
        case Look::Number: g.alignment = Qt::AlignRight | Qt::AlignVCenter; break;
        case Look::Wrapped: g.kind = CellKind::WrappedText; break;
        case Look::Mark:
            g.kind = CellKind::CheckBox;
            g.alignment = Qt::AlignCenter;
            break;
        case Look::State:
            g.kind = CellKind::IconByValue;
            g.alignment = Qt::AlignCenter;
            g.icon = [](std::int64_t state) { return statusIcon(static_cast<int>(state)); };
            break;
        }
        out.push_back(std::move(g));
    }
    return out;
}

void checkBasketAnswer(const LocalTable& answer)
{
    for (const Required& r : RequiredColumns) {
        const int col = answer.columnIndex(r.field);
        if (col < 0)
            throw std::runtime_error(std::string("basket answer without column ") + r.field);
        if (!fits(answer.columns()[static_cast<std::size_t>(col)].type, r.kind))
            throw std::runtime_error(std::string("basket column ") + r.field + " of an unexpected type");
    }
}

} // namespace zelvan
