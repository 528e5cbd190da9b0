/*
 * Turns active stock items into catalogue rows priced for one account. CatalogueReader reads one
 * stok row with its brand and department names, works out the stock state and the new flag from
 * it, and attaches the account's price from Pricing. The Columns table maps each column name to a
 * declared type, a size and a function that takes that cell from an item. catalogueTable builds
 * row sets from any chosen list of those columns, and mobileRecord fills a TMobilStok through
 * MobileFields, which point into the same table.
 */
#include "server/ops/catalogue/CatalogueRows.h"

#include "server/core/Money.h"
#include "server/dispatch/RowSetBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

namespace zelvan::server {

namespace {

using Item = const CatalogueItem&;

// The type and size describe the column to the row set, with size 0 for non-text columns. The
// value function must return the CellValue alternative that matches the type, because assign reads
// it back with std::get.
struct CatalogueColumn {
    std::string_view name;
    FieldType type;
    std::int32_t size;
    CellValue (*value)(Item);
};

// These wrappers turn raw item fields into cells. Quantities become doubles to fit their Double
// columns, and amounts and rates go through the money helpers.
CellValue whole(std::int64_t v) { return v; }
CellValue text(const std::string& v) { return v; }
CellValue amount(std::int64_t kurus) { return money::lira(kurus); }
CellValue rate(std::int64_t hundredths) { return money::percent(hundredths); }
CellValue quantity(std::int64_t v) { return static_cast<double>(v); }

// Every column a catalogue row can have. DEPARTMAN and ALTGRUP appear in no row set: they feed the
// mobile records only.
const CatalogueColumn Columns[] = {
    {"DURUM", FieldType::Int32, 0, [](Item i) { return whole(i.state); }},
    {"OEM1", FieldType::String, 30, [](Item i) { return text(i.oems[0]); }},
    {"OEM2", FieldType::String, 30, [](Item i) { return text(i.oems[1]); }},
    {"OEM3", FieldType::String, 30, [](Item i) { return text(i.oems[2]); }},
    {"OEM4", FieldType::String, 30, [](Item i) { return text(i.oems[3]); }},
    {"ADI", FieldType::String, 100, [](Item i) { return text(i.adi); }},
    {"BARKOD", FieldType::String, 30, [](Item i) { return text(i.barkod); }},
    {"STOK_STOKNO", FieldType::Int32, 0, [](Item i) { return whole(i.id); }},
    {"FINISHKOD", FieldType::String, 30, [](Item i) { return text(i.finishKod); }},
    {"URETICIKODU", FieldType::String, 30, [](Item i) { return text(i.ureticiKodu); }},
    {"RESIM", FieldType::Int32, 0, [](Item i) { return whole(i.picture ? 1 : 0); }},
    {"BARKOD_BARKODNO", FieldType::Int32, 0, [](Item i) { return whole(i.barcodeNo); }},
    {"DIGERADI", FieldType::String, 100, [](Item i) { return text(i.digerAdi); }},
    {"DPKOD", FieldType::String, 20, [](Item i) { return text(i.dpkod); }},
    {"OEMNO", FieldType::String, 30, [](Item i) { return text(i.oemNo); }},
    {"BIRIM", FieldType::String, 10, [](Item i) { return text(i.birim); }},
    {"MARKA", FieldType::String, 40, [](Item i) { return text(i.marka); }},
    {"MODEL", FieldType::String, 100, [](Item i) { return text(i.model); }},
    {"ANAGRUP", FieldType::String, 40, [](Item i) { return text(i.anagrup); }},
    {"OZELKOD", FieldType::String, 30, [](Item i) { return text(i.ozelkod); }},
    {"KALAN", FieldType::Double, 0, [](Item i) { return quantity(i.onHand); }},
    {"PKOD", FieldType::String, 20, [](Item i) { return text(i.pkod); }},
    {"KDV", FieldType::Double, 0, [](Item i) { return rate(i.price.vatRate); }},
    {"ALINANSIPARIS", FieldType::Double, 0, [](Item i) { return quantity(i.onCustomerOrders); }},
    {"VERILENSIPARIS", FieldType::Double, 0, [](Item i) { return quantity(i.ordered); }},
    {"LISTEFIYAT1", FieldType::Double, 0, [](Item i) { return amount(i.price.listPrice); }},
    {"KAMPFIYAT", FieldType::Double, 0, [](Item i) { return amount(i.price.campaignPrice); }},
    {"FIYAT", FieldType::Double, 0, [](Item i) { return amount(i.price.price); }},
    {"Y", FieldType::Int32, 0, [](Item i) { return whole(i.isNew ? 1 : 0); }},
    {"K", FieldType::Int32, 0, [](Item i) { return whole(i.price.campaign ? 1 : 0); }},
    {"INDIRIM", FieldType::Double, 0, [](Item i) { return rate(i.price.discount); }},
    {"NETFIYAT", FieldType::Double, 0, [](Item i) { return amount(i.price.netPrice); }},
    {"KDVDAHIL", FieldType::Double, 0, [](Item i) { return amount(i.price.priceWithVat); }},
    {"ESKIFIYAT", FieldType::Double, 0, [](Item i) { return amount(i.price.listPrice); }},
    {"DEPARTMAN", FieldType::String, 40, [](Item i) { return text(i.departman); }},
    {"ALTGRUP", FieldType::String, 40, [](Item i) { return text(i.altgrup); }},
};

// This is a linear search by name. An unknown name throws logic_error, so a misspelt column fails
// on its first use instead of producing a silent empty column.
const CatalogueColumn& column(std::string_view name)
{
    for (const CatalogueColumn& c : Columns)
        if (c.name == name)
            return c;
    throw std::logic_error("no catalogue column " + std::string(name));
}

// The fields of TMobilStok and the catalogue columns they take. FResim, FRenk, FBeden and FIsk2 to
// FIsk4 keep their empty defaults.
constexpr std::pair<std::string_view, std::string_view> MobileFields[] = {
    {"FStokNo", "STOK_STOKNO"},
    {"FResimVar", "RESIM"},
    {"FYeni", "Y"},
    {"FDepartman", "DEPARTMAN"},
    {"FVerilenSiparis", "VERILENSIPARIS"},
    {"FAltGrup", "ALTGRUP"},
    {"FDurum", "DURUM"},
    {"FBirim", "BIRIM"},
    {"FKDV", "KDV"},
    {"FAlinanSiparis", "ALINANSIPARIS"},
    {"FAnaGrup", "ANAGRUP"},
    {"FKod", "BARKOD"},
    {"FListeFiyati", "LISTEFIYAT1"},
    {"FNetFiyat", "NETFIYAT"},
    {"FIsk1", "INDIRIM"},
    {"FKDVliFiyat", "KDVDAHIL"},
    {"FOzelKod", "OZELKOD"},
    {"FKampnayali", "K"},
    {"FBarkod", "BARKOD"},
    {"FIndirimOran", "INDIRIM"},
    {"FKalan", "KALAN"},
    {"FUreticiKod", "URETICIKODU"},
    {"FKampanyaliFiyat", "KAMPFIYAT"},
    {"FOemNo", "OEMNO"},
    {"FBarkodNo", "BARKOD_BARKODNO"},
    {"FPKod", "PKOD"},
    {"FDpKod", "DPKOD"},
    {"FAdi", "ADI"},
    {"FFiyat", "FIYAT"},
};

using MobileMember = records::FieldMember<TMobilStok>;

// Pairs a TMobilStok member pointer with the catalogue column whose value it receives.
struct MobileSource {
    MobileMember member;
    const CatalogueColumn* column;
};

// MobileFields resolved once against the record's field table.
const std::vector<MobileSource>& mobileSources()
{
    // The static initialiser runs once. If it throws, because a record field or a column name is
    // missing, the next call tries again.
    static const std::vector<MobileSource> sources = [] {
        constexpr auto table = TMobilStok::fieldTable();
        std::vector<MobileSource> out;
        for (const auto& [field, columnName] : MobileFields) {
            const auto* f = std::find_if(table.begin(), table.end(), [&](const auto& d) { return d.name == field; });
            if (f == table.end())
                throw std::logic_error("no TMobilStok field " + std::string(field));
            out.push_back({f->member, &column(columnName)});
        }
        return out;
    }();
    return sources;
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// The member variant's alternative decides which CellValue alternative is read. If the two do not
// match, std::get throws bad_variant_access. An Int or Bool member expects an int64, so a RESIM
// value of 1 gives true.
void assign(TMobilStok& record, const MobileMember& member, const CellValue& v)
{
    std::visit(Overloaded{
                   [&](records::Text TMobilStok::*m) { record.*m = std::get<std::string>(v); },
                   [&](records::Int TMobilStok::*m) {
                       // Narrows the 64-bit cell to the record's Int type.
                       record.*m = static_cast<records::Int>(std::get<std::int64_t>(v));
                   },
                   [&](records::Double TMobilStok::*m) { record.*m = std::get<double>(v); },
                   [&](records::Bool TMobilStok::*m) { record.*m = std::get<std::int64_t>(v) != 0; },
               },
               member);
}

} // namespace

// The item statement is prepared once and reused for every item. The COALESCE calls turn a missing
// brand, department or new date into empty text. A row whose aktif is not 1 returns nothing, so
// inactive items read as absent.
CatalogueReader::CatalogueReader(sqlite::Database& db, std::int32_t account, bool exactQuantities,
                                 const std::string& today, const std::string& newSince)
    : pricing_(db, account, today),
      item_(db, R"(
        SELECT s.id, s.barkod, s.barkod_no, s.adi, s.diger_adi, COALESCE(m.adi, ''), s.model, s.anagrup, s.altgrup,
               COALESCE(d.adi, ''), s.ozelkod, s.pkod, s.dpkod, s.finish_kod, s.uretici_kodu, s.oem_no,
               s.oem1, s.oem2, s.oem3, s.oem4, s.birim, s.kalan, s.alinan_siparis, s.yolda, s.tedarikte,
               s.kritik_miktar, s.ozel_siparis, COALESCE(s.yeni_tarihi, ''), s.resim_var
        FROM stok s
        LEFT JOIN marka m ON m.id = s.marka_id
        LEFT JOIN departman d ON d.id = s.departman_id
        WHERE s.id = ?1 AND s.aktif = 1)"),
      exactQuantities_(exactQuantities), newSince_(newSince)
{
}

std::optional<CatalogueItem> CatalogueReader::item(std::int64_t id)
{
    // The statement is reset before binding so it can step again after an earlier item.
    item_.reset();
    item_.bind(1, id);
    if (!item_.step())
        return std::nullopt;
    // The query's columns, read in their order.
    int col = 0;
    // Each call moves col forward by one, so the reads below must follow the SELECT list exactly,
    // 29 columns in all. Each read sits in its own statement so that their order is fixed.
    auto str = [&] { return std::string(item_.text(col++)); };
    auto num = [&] { return item_.integer(col++); };
    CatalogueItem i;
    i.id = num();
    i.barkod = str();
    i.barcodeNo = num();
    i.adi = str();
    i.digerAdi = str();
    i.marka = str();
    i.model = str();
    i.anagrup = str();
    i.altgrup = str();
    i.departman = str();
    i.ozelkod = str();
    i.pkod = str();
    i.dpkod = str();
    i.finishKod = str();
    i.ureticiKodu = str();
    i.oemNo = str();
    for (std::string& oem : i.oems)
        oem = str();
    i.birim = str();
    const std::int64_t onHand = num();
    const std::int64_t onCustomerOrders = num();
    const std::int64_t onTheWay = num();
    const std::int64_t atSupplier = num();
    const std::int64_t critical = num();
    // The num() inside the call reads ozel_siparis. It is the only read in the argument list, so
    // argument evaluation order does not matter here.
    i.state = stockState(onHand, onCustomerOrders, onTheWay, atSupplier, critical, num() != 0);
    // Without exact quantities the three fields stay 0. ordered adds the stock on the way to the
    // stock at the supplier, so 5 plus 3 gives 8.
    if (exactQuantities_) {
        i.onHand = onHand;
        i.onCustomerOrders = onCustomerOrders;
        i.ordered = onTheWay + atSupplier;
    }
    const std::string newSinceDay = str();
    // The dates are compared as strings, so both must share one sortable format. An item without
    // yeni_tarihi is never new.
    i.isNew = !newSinceDay.empty() && newSinceDay >= newSince_;
    i.picture = num() != 0;
    // Pricing runs once per item, after the row has been read.
    i.price = pricing_.price(i.id);
    return i;
}

// Ids that are missing or inactive are skipped. The remaining items keep the order of `ids`, and a
// repeated id yields its item again.
std::vector<CatalogueItem> CatalogueReader::items(const std::vector<std::int64_t>& ids)
{
    std::vector<CatalogueItem> out;
    out.reserve(ids.size());
    for (const std::int64_t id : ids)
        if (auto i = item(id))
            out.push_back(std::move(*i));
    return out;
}

LocalTable catalogueTable(std::span<const std::string_view> columns, const std::vector<CatalogueItem>& items)
{
    // Every name is resolved before the table is built, so an unknown column throws before any row
    // is written.
    std::vector<const CatalogueColumn*> picked;
    std::vector<Column> described;
    for (const std::string_view name : columns) {
        const CatalogueColumn& c = column(name);
        picked.push_back(&c);
        described.push_back({name, c.type, c.size});
    }
    LocalTable table;
    RowSetBuilder rows(table, described);
    // Each row pushes its cells in the same order as `described` and is closed with endRow. With
    // the columns ADI and FIYAT, each item gives one text cell and then one double cell.
    for (const CatalogueItem& item : items) {
        for (const CatalogueColumn* c : picked)
            rows.value(c->value(item));
        rows.endRow();
    }
    return table;
}

// Fields missing from MobileFields keep their defaults. BARKOD fills both FKod and FBarkod, and
// INDIRIM fills both FIsk1 and FIndirimOran.
TMobilStok mobileRecord(const CatalogueItem& item)
{
    TMobilStok record;
    for (const MobileSource& source : mobileSources())
        assign(record, source.member, source.column->value(item));
    return record;
}

} // namespace zelvan::server
