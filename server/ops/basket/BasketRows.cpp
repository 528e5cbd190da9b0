/*
 * Builds row sets from data tables of columns. selectOf turns a column list into the SELECT part,
 * and rowsOf reads a bound statement back column by column into a LocalTable. basketRows joins a
 * basket with its item, account, user and brand. A column with an empty expression is computed
 * rather than selected: the six stock quantities are appended after the listed columns, and
 * stockState() turns them into one integer.
 */
#include "server/ops/basket/BasketRows.h"

#include "server/dispatch/RowSetBuilder.h"
#include "server/ops/catalogue/Pricing.h"

#include <algorithm>
#include <vector>

namespace zelvan::server::basket {

namespace {

using enum FieldType;

// The quantities stockState() takes, in its order.
constexpr std::string_view StockQuantities =
    "t.kalan, t.alinan_siparis, t.yolda, t.tedarikte, t.kritik_miktar, t.ozel_siparis";

// The basket grid's columns in its order. Amounts are kept in kuruş and rates in hundredths of a
// percent; ?2 tells whether the session may see exact quantities in stock.
constexpr RowColumn BasketColumns[] = {
    {"SEC", Int32, 0, "s.sec"},
    {"VERILISTARIHI", DateTime, 0, "s.eklenme"},
    {"SIRANO", Int32, 0, "s.id"},
    {"SIPARISNO", Int32, 0, "0"},
    {"CARINO", Int32, 0, "s.cari_id"},
    {"TARIH", Date, 0, "s.degisme"},
    {"AKTAR", Int32, 0, "0"},
    {"STOKNO", Int32, 0, "s.stok_id"},
    {"BARKOD", String, 30, "t.barkod"},
    {"FINISHKOD", String, 30, "t.finish_kod"},
    {"OEMNO", String, 30, "t.oem_no"},
    {"STOKADI", String, 100, "t.adi"},
    {"MIKTAR", Double, 0, "s.miktar"},
    {"BIRIMFIYAT", Double, 0, "s.birim_fiyat_kr / 100.0"},
    {"TUTAR", Double, 0, "s.tutar_kr / 100.0"},
    {"INDIRIMORANI1", Double, 0, "s.indirim_oran / 100.0"},
    {"INDIRIMORANI2", Double, 0, "0"},
    {"INDIRIMORANI3", Double, 0, "0"},
    {"INDIRIMTUTAR", Double, 0, "s.indirim_tutar_kr / 100.0"},
    {"NETBIRIMFIYAT", Double, 0, "s.net_birim_fiyat_kr / 100.0"},
    {"KDV", Double, 0, "s.kdv_oran / 100.0"},
    {"VERGITUTARI", Double, 0, "s.vergi_kr / 100.0"},
    {"NETTUTAR", Double, 0, "s.net_tutar_kr / 100.0"},
    {"KUR", String, 5, "'TL'"},
    {"KURTL", Double, 0, "1"},
    {"VERENIDNO", Int32, 0, "s.veren_id"},
    {"SAAT", String, 8, "substr(s.eklenme, 12, 8)"},
    {"TESLIMID", Int32, 0, "0"},
    {"KARGOID", Int32, 0, "0"},
    {"ACIKLAMA", String, 200, "CASE WHEN s.aciklama <> '' THEN s.aciklama ELSE t.adi END"},
    {"IDNO", Int32, 0, "0"},
    {"VERENSIRANO", Int32, 0, "COALESCE(s.veren_istasyon_id, 0)"},
    {"VEREN", String, 30, "k.adi"},
    {"CARIKOD", String, 30, "c.kod"},
    {"CARIADI", String, 100, "c.adi"},
    {"OEM1", String, 30, "t.oem1"},
    {"OEM2", String, 30, "t.oem2"},
    {"OEM3", String, 30, "t.oem3"},
    {"OEM4", String, 30, "t.oem4"},
    {"STOK_STOKNO", Int32, 0, "t.id"},
    {"URETICIKODU", String, 30, "t.uretici_kodu"},
    {"DIGERADI", String, 100, "t.diger_adi"},
    {"DPKOD", String, 20, "t.dpkod"},
    {"MARKA", String, 40, "COALESCE(m.adi, '')"},
    {"MODEL", String, 100, "t.model"},
    {"ANAGRUP", String, 40, "t.anagrup"},
    {"OZELKOD", String, 30, "t.ozelkod"},
    {"PKOD", String, 20, "t.pkod"},
    {"DURUM", Int32, 0, ""},
    {"KALAN", Double, 0, "CASE WHEN ?2 THEN t.kalan ELSE 0 END"},
};

// True when some column is computed from stock quantities, which is exactly when selectOf appends
// them.
bool needsStockState(std::span<const RowColumn> columns)
{
    return std::any_of(columns.begin(), columns.end(), [](const RowColumn& c) { return c.sql.empty(); });
}

} // namespace

std::string selectOf(std::span<const RowColumn> columns)
{
    std::string sql = "SELECT ";
    for (const RowColumn& c : columns) {
        // The separator is skipped only for the first element, recognised by its address.
        if (&c != columns.data())
            sql += ", ";
        // An empty expression still yields a NULL column, so result index i stays column i and the
        // quantities start at index columns.size().
        sql += c.sql.empty() ? std::string_view("NULL") : c.sql;
    }
    if (needsStockState(columns))
        sql.append(", ").append(StockQuantities);
    return sql + " ";
}

LocalTable rowsOf(sqlite::Statement& s, std::span<const RowColumn> columns)
{
    std::vector<Column> described;
    described.reserve(columns.size());
    for (const RowColumn& c : columns)
        described.push_back({c.name, c.type, c.size});
    LocalTable table;
    RowSetBuilder rows(table, described);
    // The basket grid lists 50 columns, so its quantities are read from result columns 50 to 55.
    // rowsOf reads them only when some column's expression is empty.
    const int q = static_cast<int>(columns.size()); // first stock quantity
    while (s.step()) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].sql.empty())
                rows.integer(stockState(s.integer(q), s.integer(q + 1), s.integer(q + 2), s.integer(q + 3),
                                        s.integer(q + 4), s.integer(q + 5) != 0));
            else
                rows.stored(s, static_cast<int>(i));
        }
        rows.endRow();
    }
    return table;
}

LocalTable basketRows(sqlite::Database& db, std::int32_t account, bool exactQuantities)
{
    // Built once on first use, since the column list is constant. The inner join with kullanici
    // leaves out lines whose veren_id names no user, while a missing brand only gives an empty
    // MARKA.
    static const std::string sql = selectOf(BasketColumns) + R"(
        FROM sepet s
        JOIN stok t ON t.id = s.stok_id
        JOIN cari c ON c.id = s.cari_id
        JOIN kullanici k ON k.id = s.veren_id
        LEFT JOIN marka m ON m.id = t.marka_id
        WHERE s.cari_id = ?1
        ORDER BY s.id)";
    sqlite::Statement s(db, sql);
    // ?2 feeds the CASE of the KALAN column, which reads 0 without exact quantities. SAAT takes
    // characters 12 to 19 of eklenme, which is the time part when the value is stored as a date, a
    // space and a time.
    s.bindAll(account, exactQuantities ? 1 : 0);
    return rowsOf(s, BasketColumns);
}

} // namespace zelvan::server::basket
