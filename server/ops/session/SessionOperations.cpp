/*
 * Handles the login-time identity query, logout and a few echo-style operations. BuyukGetir opens
 * a write transaction and reads the published client version. For a logged-in user with a computer
 * ID, it finds or auto-registers the approved workstation, binds it to the session and returns the
 * full identity record; otherwise it returns only whether the workstation is known, along with the
 * version. CikisGonder closes the session row and drops the session from the connection.
 */
#include "server/ops/session/SessionOperations.h"

#include "remote/RemoteError.h"
#include "server/dispatch/Replies.h"

#include <algorithm>

namespace zelvan::server {

namespace {


int publishedVersion(sqlite::Database& db, const ServerSettings& settings)
{
    const auto v = db.queryInteger("SELECT surum FROM surum WHERE yayinlandi IS NOT NULL AND geri_cekildi = 0 "
                                   "ORDER BY surum DESC LIMIT 1");
    // The highest published, not withdrawn version wins; with none, the configured client version
    // is answered.
    return v ? static_cast<int>(*v) : settings.clientVersion;
}

// The workstation row of this computer ID for the user, when registered and approved.
std::optional<std::int64_t> registeredWorkstation(sqlite::Database& db, const std::string& id, std::int64_t userId)
{
    return db.queryInteger("SELECT id FROM is_istasyonu WHERE bilgisayar_id = ?1 AND kullanici_id = ?2 AND onayli = 1",
                           id, userId);
}

std::int64_t registerWorkstation(sqlite::Database& db, const std::string& id, std::int64_t userId,
                                 const std::string& now)
{
    // An existing unapproved row for this computer and user is approved instead of duplicated.
    sqlite::Statement s(db, "INSERT INTO is_istasyonu (bilgisayar_id, kullanici_id, onayli, ilk_gorulme, aciklama) "
                            "VALUES (?1, ?2, 1, ?3, 'otomatik kayıt') "
                            "ON CONFLICT (bilgisayar_id, kullanici_id) DO UPDATE SET onayli = 1");
    s.bindAll(id, userId, now).run();
    // The upsert leaves an approved row in every case, so the lookup finds it.
    return *registeredWorkstation(db, id, userId);
}

// The identity record of a logged-in user: the user, the home account and the representative who
// serves it (for representatives, themselves).
TSonucBilgisi identityOf(sqlite::Database& db, const ConnectionState& state, const std::string& computerId,
                         int version)
{
    // Users of types 1 and 2 are joined to themselves, others to their account's temsilci_id;
    // COALESCE turns a missing account or representative into 0 or empty text.
    sqlite::Statement s(db, R"(
        SELECT k.id, k.adi, k.tip, k.eposta, COALESCE(c.id, 0), COALESCE(c.kod, ''), COALESCE(c.adi, ''),
               COALESCE(t.id, 0), COALESCE(t.tam_adi, ''), COALESCE(t.eposta, ''), COALESCE(t.telefon, '')
        FROM kullanici k
        LEFT JOIN cari c ON c.id = k.cari_id
        LEFT JOIN kullanici t ON t.id = CASE WHEN k.tip IN (1, 2) THEN k.id ELSE c.temsilci_id END
        WHERE k.id = ?1)");
    s.bind(1, state.principal->userId);
    TSonucBilgisi r;
    // A user row that no longer exists yields a default record.
    if (!s.step())
        return r;
    r.setBILGISAYARID(computerId);
    r.setSirano(static_cast<std::int32_t>(s.integer(0)));
    r.setADI(std::string(s.text(1)));
    r.setMusteriTipi(static_cast<std::int32_t>(s.integer(2)));
    r.setKullanicimail(std::string(s.text(3)));
    r.setCARINO(static_cast<std::int32_t>(s.integer(4)));
    r.setcarikod(std::string(s.text(5)));
    r.setCariAdi(std::string(s.text(6)));
    r.setSaticiNo(static_cast<std::int32_t>(s.integer(7)));
    r.setSaticiAdi(std::string(s.text(8)));
    r.setSaticiMail(std::string(s.text(9)));
    r.setSaticiTelefon(std::string(s.text(10)));
    // The password is the typed one kept on the connection, not anything stored.
    r.setSIFRE(state.typedPassword);
    r.setAKTIF(1);
    r.setVarmi(true);
    r.setVersion(version);
    return r;
}

Reply buyukGetir(OpContext& ctx, const Args& args)
{
    const std::string& id = args.text("idsi");
    ConnectionState& state = ctx.connection;
    // A writer lease, because this call may register a workstation and stamps its last-seen time.
    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    const int version = publishedVersion(w.db(), ctx.settings);
    if (state.principal && !id.empty()) {
        auto workstation = registeredWorkstation(w.db(), id, state.principal->userId);
        // Unregistered computers are added only when the setting allows it.
        if (!workstation && ctx.settings.autoRegisterWorkstations)
            workstation = registerWorkstation(w.db(), id, state.principal->userId, ctx.clock.localNow());
        if (workstation) {
            sessions::bindWorkstation(w.db(), state.sessionId, *workstation);
            sqlite::Statement seen(w.db(), "UPDATE is_istasyonu SET son_gorulme = ?2 WHERE id = ?1");
            seen.bindAll(*workstation, ctx.clock.localNow()).run();
            const TSonucBilgisi record = identityOf(w.db(), state, id, version);
            t.commit();
            // The connection learns the workstation only after the commit succeeds.
            state.workstationId = *workstation;
            return recordReply(&record);
        }
    }
    // Without a verified session for a registered workstation: only whether the workstation is known
    // and the current version, so that the login can tell an update or an unknown workstation apart.
    TSonucBilgisi record;
    // Varmi is true when any active user has an approved workstation with this ID, not necessarily
    // the caller.
    record.setVarmi(!id.empty() && w->queryInteger("SELECT 1 FROM is_istasyonu i JOIN kullanici k ON k.id = i.kullanici_id "
                                                   "WHERE i.bilgisayar_id = ?1 AND i.onayli = 1 AND k.aktif = 1 LIMIT 1",
                                                   id));
    record.setVersion(version);
    record.setMusteriTipi(0);
    record.setAKTIF(0);
    // For the user held in inactiveLogin, the name and typed password are sent back when this
    // computer is registered for that user.
    if (state.inactiveLogin && !id.empty() && registeredWorkstation(w.db(), id, state.inactiveLogin->userId)) {
        record.setVarmi(true);
        record.setADI(state.inactiveLogin->userName);
        record.setSIFRE(state.inactiveLogin->typedPassword);
    }
    t.commit();
    return recordReply(&record);
}

Reply cikisGonder(OpContext& ctx, const Args&)
{
    Storage::Lease w = ctx.storage.writer();
    // The session row is closed before the connection forgets its ID, since close needs that ID.
    sessions::close(w.db(), ctx.connection.sessionId, ctx.clock.localNow());
    ctx.connection.forgetSession();
    return valueReply(std::monostate{});
}

} // namespace

void registerSessionOperations(Registry& registry)
{
    registry.add("BuyukGetir", Access::Anyone, buyukGetir);
    registry.add("CikisGonder", Access::Verified, cikisGonder);
    // Answers an empty value and does nothing else.
    registry.add("DSServerModuleCreate", Access::LoggedIn, [](OpContext&, const Args&) {
        return valueReply(std::monostate{});
    });
    registry.add("EchoString", Access::LoggedIn, [](OpContext&, const Args& a) { return valueReply(a.text("Value")); });
    // Reverses by characters, not bytes, so Turkish letters survive.
    registry.add("ReverseString", Access::LoggedIn, [](OpContext&, const Args& a) {
        const std::string& s = a.text("Value");
        std::string out;
        out.reserve(s.size());
        for (std::size_t end = s.size(); end > 0;) {
            std::size_t start = end - 1;
            // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so each code
            // point is copied whole: "aş", bytes 61 C5 9F, gives C5 9F 61.
            while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
                --start;
            out.append(s, start, end - start);
            end = start;
        }
        return valueReply(out);
    });
}

} // namespace zelvan::server
