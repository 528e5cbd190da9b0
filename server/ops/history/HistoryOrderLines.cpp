/*
 * Builds the order-line row set. A fixed select joins each siparis_satir row to its order, item,
 * account, sending user, delivery type, cargo type and optional brand. orderLineQuery appends the
 * caller's condition, and orderLineRows steps the bound statement and writes one table row per
 * result. Both the Selected positions and the value writes are matched by position only, so they
 * must follow the select's column order and OrderLineColumns one by one. The OrderLineSet decides
 * which columns are left out of the table, but every column still gets a value written.
 */
#include "server/ops/history/HistoryOrderLines.h"

#include "server/dispatch/RowSetBuilder.h"
#include "server/ops/catalogue/Pricing.h"
#include "server/ops/history/HistoryCodes.h"

#include <array>

namespace zelvan::server {

namespace {

using enum FieldType;

// The 57 columns in the exact order their values are written per row, with a size given for string
// columns.
constexpr std::array<Column, 57> OrderLineColumns{{
    {"VERILISTARIHI", DateTime},
    {"SIRANO", Int32},
    {"SIPARISNO", Int32},
    {"CARINO", Int32},
    {"TARIH", Date},
    {"AKTAR", Int32},
    {"STOKNO", Int32},
    {"BARKOD", String, 30},
    {"FINISHKOD", String, 30},
    {"OEMNO", String, 30},
    {"STOKADI", String, 100},
    {"MIKTAR", Double},
    {"BIRIMFIYAT", Double},
    {"TUTAR", Double},
    {"INDIRIMORANI1", Double},
    {"INDIRIMORANI2", Double},
    {"INDIRIMORANI3", Double},
    {"INDIRIMTUTAR", Double},
    {"NETBIRIMFIYAT", Double},
    {"KDV", Double},
    {"VERGITUTARI", Double},
    {"NETTUTAR", Double},
    {"KUR", String, 5},
    {"KURTL", Double},
    {"VERENIDNO", Int32},
    {"TESLIMID", Int32},
    {"KARGOID", Int32},
    {"IDNO", Int32},
    {"VERENSIRANO", Int32},
    {"SAAT", String, 8},
    {"ACIKLAMA", String, 200},
    {"VEREN", String, 30},
    {"CARIKOD", String, 30},
    {"CARIADI", String, 100},
    {"OEM1", String, 30},
    {"OEM2", String, 30},
    {"OEM3", String, 30},
    {"OEM4", String, 30},
    {"DIGERADI", String, 100},
    {"DPKOD", String, 20},
    {"PKOD", String, 20},
    {"STOK_STOKNO", Int32},
    {"URETICIKODU", String, 30},
    {"MARKA", String, 40},
    {"MODEL", String, 100},
    {"ANAGRUP", String, 40},
    {"OZELKOD", String, 30},
    {"TESLIM", String, 40},
    {"KARGO", String, 40},
    {"TESLIMEDILEN", Double},
    {"KALAN", Double},
    {"ILKFIYAT", Double},
    {"STOKHAR_NO", Int32},
    {"ELDEKI", Double},
    {"DURUM", Int32},
    {"ALINANSIPARIS", Double},
    {"VERILENSIPARIS", Double},
}};

// Positions in the select below.
enum Selected : int {
    // Each name is the zero-based position of one selected expression, so OrderTime is 0 for
    // s.tarih and MadeToOrder is 50 for st.ozel_siparis. Adding or moving a column in Select means
    // shifting these names to match.
    OrderTime, BasketLine, Order, Account, BasketTime, State, Item, Code, Finish, Oem, Name,
    Quantity, Price, Gross, Discount, DiscountAmount, NetPrice, Vat, VatAmount, Net,
    Sender, Delivery, CargoCompany, Workstation, Note, SenderName, AccountCode, AccountName,
    Oem1, Oem2, Oem3, Oem4, OtherName, Shelf, ProductGroup, MakerCode, Brand, Model, MainGroup, SpecialCode,
    DeliveryName, CargoType, Delivered, FirstPrice, Line,
    OnHand, OnOrders, OnTheWay, AtSupplier, Critical, MadeToOrder,
};

// The inner joins drop any line whose order has no matching account, user, delivery type or cargo
// type. Only the brand is optional: COALESCE turns a missing brand into empty text and a missing
// workstation into 0. The text ends in whitespace, so the appended condition needs no leading
// space.
constexpr std::string_view Select = R"(
    SELECT s.tarih, ss.sepet_sirano, s.id, s.cari_id, ss.sepet_eklenme, s.durum, st.id, st.barkod, st.finish_kod,
           st.oem_no, st.adi, ss.miktar, ss.birim_fiyat_kr, ss.tutar_kr, ss.indirim_oran, ss.indirim_tutar_kr,
           ss.net_birim_fiyat_kr, ss.kdv_oran, ss.vergi_kr, ss.net_tutar_kr, s.veren_id, s.teslim_tipi_id,
           s.kargo_firma_id, COALESCE(s.veren_istasyon_id, 0), ss.aciklama, k.adi, c.kod, c.adi, st.oem1, st.oem2,
           st.oem3, st.oem4, st.diger_adi, st.dpkod, st.pkod, st.uretici_kodu, COALESCE(m.adi, ''), st.model,
           st.anagrup, st.ozelkod, tt.adi, kt.adi, ss.teslim_edilen, ss.ilk_fiyat_kr, ss.id, st.kalan,
           st.alinan_siparis, st.yolda, st.tedarikte, st.kritik_miktar, st.ozel_siparis
    FROM siparis_satir ss
    JOIN siparis s ON s.id = ss.siparis_id
    JOIN stok st ON st.id = ss.stok_id
    JOIN cari c ON c.id = s.cari_id
    JOIN kullanici k ON k.id = s.veren_id
    JOIN teslim_tipi tt ON tt.id = s.teslim_tipi_id
    JOIN kargo_turu kt ON kt.id = s.kargo_turu_id
    LEFT JOIN marka m ON m.id = st.marka_id
    )";

} // namespace

std::string orderLineQuery(std::string_view condition)
{
    // No separator or check is added, so the condition must itself start with WHERE, ORDER BY or
    // LIMIT. An empty condition selects every joined line.
    return std::string(Select) + std::string(condition);
}

LocalTable orderLineRows(sqlite::Statement& s, OrderLineSet set, bool exactQuantities)
{
    LocalTable table;
    // Detail drops the last six stock columns and Movements drops only CARINO. Either way all 57
    // values are still written below, in the same order.
    RowSetBuilder w = set == OrderLineSet::Detail
                    ? RowSetBuilder(table, OrderLineColumns,
                                {"ILKFIYAT", "STOKHAR_NO", "ELDEKI", "DURUM", "ALINANSIPARIS", "VERILENSIPARIS"})
                    : RowSetBuilder(table, OrderLineColumns, {"CARINO"});
    // Dealers learn availability from the state only.
    const auto exact = [&](std::int64_t quantity) { return exactQuantities ? static_cast<double>(quantity) : 0.0; };
    // One table row per result row; a statement that yields nothing gives a table with no rows.
    while (s.step()) {
        // Used twice: parsed whole for VERILISTARIHI, and cut at position 11 for SAAT. For a
        // 19-character date-time that cut gives the eight-character hh:mm:ss part. A stored value
        // shorter than 11 characters makes substr throw std::out_of_range.
        const std::string_view orderTime = s.text(OrderTime);
        // An empty note is replaced by the item name in ACIKLAMA.
        const std::string_view note = s.text(Note);
        // Kept because KALAN is quantity minus delivered, so 10 ordered with 4 delivered gives 6.
        const std::int64_t quantity = s.integer(Quantity);
        const std::int64_t delivered = s.integer(Delivered);
        // Order and Item are each written twice: SIPARISNO and IDNO, then STOKNO and STOK_STOKNO.
        // The second and third discount rates are always 0, and the currency is fixed to TL at
        // rate 1. AKTAR is 1 for every state other than Received. DURUM is computed from the real
        // stock figures even when ELDEKI, ALINANSIPARIS and VERILENSIPARIS are sent as 0.
        // VERILENSIPARIS is the on-the-way amount plus the at-supplier amount.
        w.dateTime(orderTime)
            .integer(s.integer(BasketLine))
            .integer(s.integer(Order))
            .integer(s.integer(Account))
            .date(s.text(BasketTime))
            .integer(s.integer(State) != Received ? 1 : 0)
            .integer(s.integer(Item))
            .text(s.text(Code))
            .text(s.text(Finish))
            .text(s.text(Oem))
            .text(s.text(Name))
            .real(static_cast<double>(quantity))
            .amount(s.integer(Price))
            .amount(s.integer(Gross))
            .percent(s.integer(Discount))
            .real(0)
            .real(0)
            .amount(s.integer(DiscountAmount))
            .amount(s.integer(NetPrice))
            .percent(s.integer(Vat))
            .amount(s.integer(VatAmount))
            .amount(s.integer(Net))
            .text("TL")
            .real(1)
            .integer(s.integer(Sender))
            .integer(s.integer(Delivery))
            .integer(s.integer(CargoCompany))
            .integer(s.integer(Order))
            .integer(s.integer(Workstation))
            .text(orderTime.substr(11, 8))
            .text(note.empty() ? s.text(Name) : note)
            .text(s.text(SenderName))
            .text(s.text(AccountCode))
            .text(s.text(AccountName))
            .text(s.text(Oem1))
            .text(s.text(Oem2))
            .text(s.text(Oem3))
            .text(s.text(Oem4))
            .text(s.text(OtherName))
            .text(s.text(Shelf))
            .text(s.text(ProductGroup))
            .integer(s.integer(Item))
            .text(s.text(MakerCode))
            .text(s.text(Brand))
            .text(s.text(Model))
            .text(s.text(MainGroup))
            .text(s.text(SpecialCode))
            .text(s.text(DeliveryName))
            .text(s.text(CargoType))
            .real(static_cast<double>(delivered))
            .real(static_cast<double>(quantity - delivered))
            .amount(s.integer(FirstPrice))
            .integer(s.integer(Line))
            .real(exact(s.integer(OnHand)))
            .integer(stockState(s.integer(OnHand), s.integer(OnOrders), s.integer(OnTheWay), s.integer(AtSupplier),
                                s.integer(Critical), s.integer(MadeToOrder) != 0))
            .real(exact(s.integer(OnOrders)))
            .real(exact(s.integer(OnTheWay) + s.integer(AtSupplier)))
            .endRow();
    }
    return table;
}

} // namespace zelvan::server
