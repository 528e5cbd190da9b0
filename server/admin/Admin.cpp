/*
 * Inserts master data rows into SQLite through prepared statements, working inside the caller's
 * transaction and returning the new row's id. Optional references arrive as 0 and are stored as
 * NULL. Brand and department names become ids of lookup rows, which are created on first use.
 * writeItem writes the item row first and then its derived rows: one code row per distinct
 * compacted code and kind, the OEM numbers past the fourth, and one row of search text.
 */
#include "server/admin/Admin.h"

#include "server/core/Clock.h"
#include "server/core/SearchText.h"

#include <set>

namespace zelvan::server::admin {

namespace {

// Returns the id of the row whose adi equals name, inserting a new row when none exists. An empty
// name gives 0, which bindOptional turns into NULL.
std::int64_t namedRow(sqlite::Database& db, const std::string& table, const std::string& name)
{
    if (name.empty())
        return 0;
    // Table names come from this file only; the name is bound.
    if (auto id = db.queryInteger("SELECT id FROM " + table + " WHERE adi = ?1", name))
        return *id;
    sqlite::Statement s(db, "INSERT INTO " + table + " (adi) VALUES (?1)");
    s.bind(1, name).run();
    return db.lastInsertId();
}

void bindOptional(sqlite::Statement& s, int index, std::int64_t id)
{
    if (id == 0)
        s.bindNull(index);
    else
        s.bind(index, id);
}

} // namespace

std::int32_t createAccount(sqlite::Database& db, const AccountInput& a)
{
    sqlite::Statement s(db, "INSERT INTO cari (kod, adi, arama, il, ilce, vergi_no, temsilci_id, indirim_oran, "
                            "kampanya_yok, aktif) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    // The arama column holds the normalised concatenation of kod, adi, il, ilce and vergiNo,
    // separated by blanks.
    s.bind(1, a.kod).bind(2, a.adi).bind(3, aramaNorm(a.kod + " " + a.adi + " " + a.il + " " + a.ilce + " " + a.vergiNo));
    s.bind(4, a.il).bind(5, a.ilce).bind(6, a.vergiNo);
    bindOptional(s, 7, a.representative);
    s.bind(8, a.discount).bind(9, a.noCampaigns ? 1 : 0).bind(10, a.active ? 1 : 0);
    s.run();
    return static_cast<std::int32_t>(db.lastInsertId());
}

std::int64_t createUser(sqlite::Database& db, const UserInput& u)
{
    sqlite::Statement s(db, "INSERT INTO kullanici (adi, tam_adi, sifre_hash, tip, cari_id, eposta, telefon, aktif, "
                            "olusturma) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    s.bind(1, u.name).bind(2, u.fullName).bind(3, u.passwordHash).bind(4, u.type);
    bindOptional(s, 5, u.account);
    s.bind(6, u.email).bind(7, u.phone).bind(8, u.active ? 1 : 0).bind(9, localNow());
    s.run();
    return db.lastInsertId();
}

void serveAccount(sqlite::Database& db, std::int64_t representative, std::int32_t account)
{
    // OR IGNORE skips a row the table's constraints reject instead of failing.
    sqlite::Statement s(db, "INSERT OR IGNORE INTO temsilci_cari (kullanici_id, cari_id) VALUES (?1, ?2)");
    s.bindAll(representative, account).run();
}

std::int64_t registerWorkstation(sqlite::Database& db, const std::string& computerId, std::int64_t user)
{
    // On an existing (bilgisayar_id, kullanici_id) pair, the upsert only sets onayli back to 1 and
    // keeps the first ilk_gorulme. The id is looked up afterwards because SQLite's last insert
    // rowid does not change when an upsert takes the update path.
    sqlite::Statement s(db, "INSERT INTO is_istasyonu (bilgisayar_id, kullanici_id, onayli, ilk_gorulme) "
                            "VALUES (?1, ?2, 1, ?3) ON CONFLICT (bilgisayar_id, kullanici_id) DO UPDATE SET onayli = 1");
    s.bindAll(computerId, user, localNow()).run();
    return *db.queryInteger("SELECT id FROM is_istasyonu WHERE bilgisayar_id = ?1 AND kullanici_id = ?2", computerId,
                            user);
}

std::int64_t writeItem(sqlite::Database& db, const ItemInput& item)
{
    const std::int64_t brand = namedRow(db, "marka", item.marka);
    const std::int64_t department = namedRow(db, "departman", item.departman);
    // oem(i) gives the i-th OEM number or an empty string, so OEM1..OEM4 are filled in order and
    // left empty when the list is shorter.
    auto oem = [&](std::size_t i) { return i < item.oems.size() ? item.oems[i] : std::string(); };
    // resim_var is always written as 0. The item row goes in before its codes because they need
    // its id.
    sqlite::Statement s(db, R"(
        INSERT INTO stok (barkod, barkod_no, adi, diger_adi, marka_id, model, anagrup, altgrup, departman_id, ozelkod,
                          pkod, dpkod, finish_kod, uretici_kodu, oem_no, oem1, oem2, oem3, oem4, birim, kdv_oran,
                          liste_fiyat_kr, kalan, yolda, tedarikte, kritik_miktar, ozel_siparis, yeni_tarihi,
                          resim_var, aktif, degisme)
        VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22,
                ?23, ?24, ?25, ?26, ?27, ?28, 0, ?29, ?30))");
    s.bind(1, item.barkod).bind(2, item.barcodeNo).bind(3, item.adi).bind(4, item.digerAdi);
    bindOptional(s, 5, brand);
    s.bind(6, item.model).bind(7, item.anagrup).bind(8, item.altgrup);
    bindOptional(s, 9, department);
    s.bind(10, item.ozelkod).bind(11, item.pkod).bind(12, item.dpkod).bind(13, item.finishKod);
    s.bind(14, item.ureticiKodu).bind(15, item.oemNo).bind(16, oem(0)).bind(17, oem(1)).bind(18, oem(2));
    s.bind(19, oem(3)).bind(20, item.birim).bind(21, item.kdv).bind(22, item.listPrice).bind(23, item.onHand);
    s.bind(24, item.onTheWay).bind(25, item.atSupplier).bind(26, item.critical).bind(27, item.madeToOrder ? 1 : 0);
    // An empty newSince is stored as NULL rather than as empty text.
    if (item.newSince.empty())
        s.bindNull(28);
    else
        s.bind(28, item.newSince);
    s.bind(29, item.active ? 1 : 0).bind(30, localNow());
    s.run();
    const std::int64_t id = db.lastInsertId();

    // Every code of the item, compacted, for prefix search; and the search text for the trigram index.
    std::set<std::pair<std::string, int>> codes;
    std::string codeText;
    // Records a code's compacted form under its kind and appends both the normalised and the
    // compacted form to the search text. Empty codes are skipped; a code whose compacted form is
    // empty still adds to the search text.
    auto addCode = [&](const std::string& code, int kind) {
        if (code.empty())
            return;
        const std::string compact = kodNorm(code);
        if (!compact.empty())
            codes.insert({compact, kind});
        codeText += aramaNorm(code) + " " + compact + " ";
    };
    addCode(item.barkod, 1);
    addCode(item.oemNo, 2);
    for (std::size_t i = 0; i < item.oems.size(); ++i) {
        addCode(item.oems[i], 2);
        // Every OEM number is indexed as a code, but only those from index 4 on go to stok_oem_ek,
        // since the first four sit in the oem1..oem4 columns.
        if (i >= 4) {
            sqlite::Statement extra(db, "INSERT OR IGNORE INTO stok_oem_ek (stok_id, oem) VALUES (?1, ?2)");
            extra.bindAll(id, item.oems[i]).run();
        }
    }
    addCode(item.ureticiKodu, 3);
    addCode(item.finishKod, 4);
    addCode(item.ozelkod, 5);
    // A barcodeNo of 0 means none and adds no code.
    if (item.barcodeNo != 0)
        addCode(std::to_string(item.barcodeNo), 6);
    sqlite::Statement code(db, "INSERT OR IGNORE INTO stok_kod (kod, stok_id, tur) VALUES (?1, ?2, ?3)");
    // The set has already removed repeated (code, kind) pairs, such as the same OEM number given
    // both as oemNo and in oems. reset lets the one prepared statement run again for the next
    // pair.
    for (const auto& [compact, kind] : codes) {
        code.reset();
        code.bindAll(compact, id, kind).run();
    }
    const std::string names = aramaNorm(item.adi + " " + item.digerAdi + " " + item.marka + " " + item.model + " "
                                        + item.anagrup + " " + item.altgrup + " " + item.departman);
    sqlite::Statement text(db, "INSERT INTO stok_arama (stok_id, kodlar, adlar) VALUES (?1, ?2, ?3)");
    // codeText is normalised once more as a whole before it is stored beside the names.
    text.bindAll(id, aramaNorm(codeText), names).run();
    return id;
}

void setSetting(sqlite::Database& db, const std::string& key, const std::string& value)
{
    sqlite::Statement s(db, "INSERT INTO ayar (anahtar, deger) VALUES (?1, ?2) "
                            "ON CONFLICT (anahtar) DO UPDATE SET deger = excluded.deger");
    s.bindAll(key, value).run();
}

} // namespace zelvan::server::admin
