/*
 * Registers the operations that hand out the published setup program, the documents and their
 * list, and the mobile account record. The two downloads only look up a row's id, size and digest
 * inside a short read transaction and return a BlobSource, so the file bytes are read later, while
 * the reply streams. The list and the account record are each built inside one read transaction.
 * Sizes read from the database pass checkedSize before they are trusted as stream lengths.
 */
#include "server/ops/files/FileOperations.h"

#include "records/TMobilCariBilgisi.h"
#include "server/auth/FileSignature.h"
#include "server/core/FileNames.h"
#include "server/core/SearchText.h"
#include "server/dispatch/Replies.h"
#include "server/dispatch/RowSetBuilder.h"
#include "server/ops/files/FileBlobSource.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zelvan::server {

namespace {

// 256 MiB, the largest size a belge row may record before the download is treated as a data fault.
constexpr std::int64_t MaxDocumentBytes = std::int64_t{256} * 1024 * 1024;
// Documents with this hedef value are listed and handed out only to sessions that work on behalf
// of others.
constexpr std::int64_t RepresentativesOnly = 1; // belge.hedef
constexpr int MaxRows = 100000;

// A stream result read from the database as it is sent; its size also goes out as the first out
// parameter, `moreOut` follow it.
Reply sourceReply(std::unique_ptr<ByteSource> source, std::vector<WireValue> moreOut = {})
{
    // The size is taken before the source is moved into the reply. It goes out both as the first
    // out parameter and in the stream result.
    const std::int64_t size = source->size();
    Reply r;
    r.answer.out.push_back(size);
    for (auto& v : moreOut)
        r.answer.out.push_back(std::move(v));
    r.answer.result = StreamInfo{size};
    r.stream = std::move(source);
    return r;
}

// Values of the database that the answer relies on; a violation is a fault of the data, which the
// client sees as a server error and the log explains.
std::int64_t checkedSize(std::int64_t bytes, std::int64_t limit, const char* what)
{
    // A negative size is as impossible as one above the limit, since it becomes the stream length
    // and the blob read bound.
    if (bytes < 0 || bytes > limit)
        throw std::runtime_error(std::string(what) + " has an impossible size: " + std::to_string(bytes));
    return bytes;
}

Reply dosyaIndir(OpContext& ctx, const Args&)
{
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction snapshot(r.db());
    sqlite::Statement s(r.db(), "SELECT id, surum, boyut, sha256, imza FROM surum "
                                "WHERE yayinlandi IS NOT NULL AND geri_cekildi = 0 ORDER BY surum DESC LIMIT 1");
    // No published, non-withdrawn version answers with an empty stream rather than an error. The
    // highest surum wins.
    if (!s.step())
        return streamReply({});
    const std::int64_t version = s.integer(1);
    // The trailer takes the version as a 32-bit number, so values outside 1..INT32_MAX are
    // reported as broken data instead of being truncated.
    if (version <= 0 || version > std::numeric_limits<std::int32_t>::max())
        throw std::runtime_error("the published version number " + std::to_string(version) + " is out of range");
    const std::int64_t bytes = checkedSize(s.integer(2), setup::MaxSetupBytes, "the published setup program");
    // The trailer, built from the stored imza blob and the version, becomes the BlobSource tail,
    // so it follows the setup bytes in the same stream.
    std::string trailer = setup::trailer(s.blob(4), static_cast<std::int32_t>(version));
    // Only the row id, digest and size leave this snapshot. The source re-reads the row for each
    // piece and fails if the digest has changed meanwhile.
    return sourceReply(std::make_unique<BlobSource>(ctx.storage, StoredFile::Setup, s.integer(0),
                                                    std::string(s.blob(3)), bytes, std::move(trailer)));
}

Reply document(OpContext& ctx, std::int32_t sirano)
{
    const bool representative = ctx.principal().worksOnBehalf();
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction snapshot(r.db());
    sqlite::Statement s(r.db(), "SELECT dosya_adi, boyut, sha256, hedef FROM belge WHERE id = ?1 AND aktif = 1");
    s.bind(1, sirano);
    // An unknown or inactive document still answers with an empty stream and an empty name, so the
    // out parameters keep their places.
    if (!s.step())
        return streamReply({}, {std::string()});
    // A representatives-only document asked for by any other session calls recordDenied.
    if (s.integer(3) == RepresentativesOnly && !representative)
        recordDenied();
    // The stored name is plain already (the table's check); reduced again because the client writes
    // the file under this name.
    std::string name = plainFileName(s.text(0), "belge-" + std::to_string(sirano));
    // The recorded size is checked before the source is built, because it bounds every blob read.
    const std::int64_t bytes = checkedSize(s.integer(1), MaxDocumentBytes, "a document");
    return sourceReply(
        std::make_unique<BlobSource>(ctx.storage, StoredFile::Document, sirano, std::string(s.blob(2)), bytes),
        {std::move(name)});
}

Reply dosyaListesi(OpContext& ctx, const Args&)
{
    const bool representative = ctx.principal().worksOnBehalf();
    const Column columns[] = {{"SIRANO", FieldType::Int32, 0},
                              {"ACIKLAMA", FieldType::String, 200},
                              {"DOSYAYOL", FieldType::String, static_cast<std::int32_t>(MaxFileNameCharacters)}};
    LocalTable table;
    RowSetBuilder rows(table, columns);
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction snapshot(r.db());
    sqlite::Statement s(r.db(), "SELECT id, aciklama, dosya_adi FROM belge WHERE aktif = 1 AND (hedef = 0 OR ?1 = 1) "
                                "ORDER BY sira, id LIMIT ?2");
    // ?1 is 1 for representatives, which lifts the hedef = 0 filter; everyone else sees only
    // documents with hedef 0. At most MaxRows rows are sent.
    s.bindAll(representative ? 1 : 0, MaxRows);
    while (s.step()) {
        rows.integer(s.integer(0)).text(s.text(1));
        // The same fallback name as the download uses, built from the row id, so a listed name
        // matches the file the client later writes.
        rows.text(plainFileName(s.text(2), "belge-" + std::to_string(s.integer(0)))).endRow();
    }
    return rowsReply(std::move(table));
}

void fillAccount(sqlite::Database& db, std::int32_t carino, TMobilCariBilgisi& out)
{
    sqlite::Statement s(db, R"(
        SELECT c.kod, c.adi, c.il, c.ilce, c.ulke, c.fax1, c.fax2, c.tel1, c.tel2, c.gsm, c.eposta, c.vergi_dairesi,
               c.vergi_no, c.yetkili, c.altgrup, c.anagrup, c.ozelkod, c.adres1, c.adres2, c.borc_kr, c.alacak_kr,
               COALESCE(t.eposta, ''), COALESCE(t.tam_adi, ''), COALESCE(t.telefon, '')
        FROM cari c LEFT JOIN kullanici t ON t.id = c.temsilci_id
        WHERE c.id = ?1)");
    s.bind(1, carino);
    // The account was resolved for this session, so a missing row is a data fault, not an empty
    // answer.
    if (!s.step())
        throw std::runtime_error("account " + std::to_string(carino) + " vanished");
    auto text = [&](int col) { return std::string(s.text(col)); };
    out.setCARINO(carino);
    out.setCARIKOD(text(0));
    out.setCARIADI(text(1));
    out.setSEHIR(text(2));
    out.setILCE(text(3));
    out.setULKE(text(4));
    out.setFAX1(text(5));
    out.setFAX2(text(6));
    out.setTEL1(text(7));
    out.setTEL2(text(8));
    out.setGSM(text(9));
    out.setEMAIL(text(10));
    out.setVERGIDAIRESI(text(11));
    out.setVERGINO(text(12));
    out.setYETKILI(text(13));
    out.setAltGrup(text(14));
    out.setAnaGrup(text(15));
    out.setOzelKod(text(16));
    out.setADRES1(text(17));
    out.setADRES2(text(18));
    const std::int64_t debit = s.integer(19);
    const std::int64_t credit = s.integer(20);
    // Amounts arrive as integers and are divided by 100: borc 12345 and alacak 2345 give 123.45,
    // 23.45 and a balance of 100.0.
    out.setTLBORC(static_cast<double>(debit) / 100.0);
    out.setTLALACAK(static_cast<double>(credit) / 100.0);
    out.setTLBAKIYE(static_cast<double>(debit - credit) / 100.0);
    // The representative's fields come from the LEFT JOIN and are empty strings when the account
    // has no representative.
    out.setSATICIMAIL(text(21));
    out.setSATICIADI(text(22));
    out.setSATICITELEFON(text(23));
}

Reply mobilCariBilgisiGetir(OpContext& ctx, const Args& args)
{
    const std::int32_t sirano = args.integer("sirano");
    const std::string& computerId = args.text("_idsi");
    const Principal& p = ctx.principal();
    // sirano 0 picks the session's own account; any other value goes through ctx.account.
    const std::int32_t carino = sirano == 0 ? p.account : ctx.account(sirano);

    TMobilCariBilgisi out;
    Storage::Lease r = ctx.storage.reader();
    sqlite::ReadTransaction snapshot(r.db());
    sqlite::Statement user(r.db(), "SELECT adi, eposta, tam_adi, telefon FROM kullanici WHERE id = ?1");
    user.bind(1, p.userId);
    if (!user.step())
        throw std::runtime_error("user " + std::to_string(p.userId) + " vanished");
    out.setKULLANICIADI(std::string(user.text(0)));
    out.setMAIL(std::string(user.text(1)));
    // carino is 0 only when sirano is 0 and the principal's own account is 0.
    if (carino != 0) {
        fillAccount(r.db(), carino, out);
    } else {
        // A representative without a home account stands for itself.
        out.setSATICIMAIL(std::string(user.text(1)));
        out.setSATICIADI(std::string(user.text(2)));
        out.setSATICITELEFON(std::string(user.text(3)));
    }
    // The computer id is echoed only when this user has an approved workstation with that id. An
    // empty id skips the lookup.
    if (!computerId.empty()
        && r->queryInteger("SELECT 1 FROM is_istasyonu WHERE bilgisayar_id = ?1 AND kullanici_id = ?2 AND onayli = 1",
                           computerId, p.userId))
        out.setBILGISAYARID(computerId);
    // FSIFRE stays empty: no password ever leaves the server.
    return recordReply(&out);
}

} // namespace

void registerFileOperations(Registry& registry)
{
    // DosyaIndir needs no login. BelgeIndir and BelgeIndir2 run the same handler on sirano.
    registry.add("DosyaIndir", Access::Anyone, dosyaIndir);
    registry.add("BelgeIndir", Access::LoggedIn,
                 [](OpContext& ctx, const Args& a) { return document(ctx, a.integer("sirano")); });
    // The identity record is not read: documents do not depend on the account.
    registry.add("BelgeIndir2", Access::LoggedIn,
                 [](OpContext& ctx, const Args& a) { return document(ctx, a.integer("sirano")); });
    registry.add("DosyaListesi", Access::LoggedIn, dosyaListesi);
    registry.add("MobilCariBilgisiGetir", Access::LoggedIn, mobilCariBilgisiGetir);
}

} // namespace zelvan::server
