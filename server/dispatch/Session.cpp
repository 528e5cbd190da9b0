/*
 * Reads and writes the session rows behind a connection. create stores a new session under its
 * token digest, find looks one up by token at a handshake, standing rechecks it at later calls,
 * and touch, bindWorkstation and close update it. find and standing share one SQL fragment, so
 * both apply the same rules for an open session. Both also report when the last use needs marking,
 * so that the caller can call touch. loadPrincipal builds a user's principal independently of any
 * session.
 */
#include "server/dispatch/Session.h"

#include "server/auth/SessionToken.h"

namespace zelvan::server {

namespace sessions {

std::optional<Principal> loadPrincipal(sqlite::Database& db, std::int64_t userId)
{
    // The user must be active, and unless its type is 1 or 2 its linked cari row must be active
    // too; a user with no cari_id gets account 0.
    sqlite::Statement s(db, "SELECT k.id, k.adi, k.tip, COALESCE(k.cari_id, 0) FROM kullanici k "
                            "LEFT JOIN cari c ON c.id = k.cari_id "
                            "WHERE k.id = ?1 AND k.aktif = 1 AND (k.tip IN (1, 2) OR c.aktif = 1)");
    s.bind(1, userId);
    if (!s.step())
        return std::nullopt;
    Principal p;
    p.userId = s.integer(0);
    p.userName = std::string(s.text(1));
    p.userType = static_cast<int>(s.integer(2));
    p.account = static_cast<std::int32_t>(s.integer(3));
    if (p.userType == 1) {
        // For type 1 the served accounts come from both sources, and UNION drops any duplicates.
        sqlite::Statement served(db, "SELECT id FROM cari WHERE temsilci_id = ?1 "
                                     "UNION SELECT cari_id FROM temsilci_cari WHERE kullanici_id = ?1");
        served.bind(1, userId);
        while (served.step())
            p.served.push_back(static_cast<std::int32_t>(served.integer(0)));
    }
    return p;
}

std::int64_t create(sqlite::Database& db, std::int64_t userId, const std::string& token, const std::string& peer,
                    const std::string& client, int maxDays, const std::string& now)
{
    // ?3 sets both creation and last use, and bitis is now moved forward by the ?4 modifier;
    // maxDays 7 binds "+7 days".
    sqlite::Statement s(db, "INSERT INTO oturum (token_hash, kullanici_id, olusturma, son_kullanim, bitis, "
                            "uzak_adres, istemci) VALUES (?1, ?2, ?3, ?3, "
                            "strftime('%Y-%m-%dT%H:%M:%f', ?3, ?4), ?5, ?6)");
    s.bindBlob(1, tokenDigest(token));
    s.bind(2, userId);
    s.bind(3, now);
    s.bind(4, "+" + std::to_string(maxDays) + " days");
    s.bind(5, peer);
    s.bind(6, client);
    s.run();
    return db.lastInsertId();
}

namespace {

// A session `o` that is open at ?2 with the idle time ?3, its user active; and whether its last use is
// older than a minute (marked then, not at every call, so that a busy session costs no write per call).
constexpr std::string_view OpenSession =
    " FROM oturum o JOIN kullanici k ON k.id = o.kullanici_id WHERE o.kapandi IS NULL AND o.bitis > ?2 "
    "AND o.son_kullanim > strftime('%Y-%m-%dT%H:%M:%f', ?2, ?3) AND k.aktif = 1 AND ";
// Selected as a 0 or 1 column ahead of the fragment, so each caller reads it by position; times
// compare as text, which works because both sides share the fixed-width format.
constexpr std::string_view LastUseStale = "o.son_kullanim < strftime('%Y-%m-%dT%H:%M:%f', ?2, '-60 seconds')";

std::string idleTime(int idleHours)
{
    // 12 gives "-12 hours", the modifier that the fragment applies to ?2 to get the idle cutoff.
    return "-" + std::to_string(idleHours) + " hours";
}

} // namespace

std::optional<Found> find(sqlite::Database& db, const std::string& token, int idleHours, const std::string& now)
{
    // The stale flag is the fourth selected column, hence integer(3); the fragment ends in AND, so
    // the token match completes the WHERE clause.
    sqlite::Statement s(db, "SELECT o.id, o.kullanici_id, COALESCE(o.is_istasyonu_id, 0), " + std::string(LastUseStale)
                                + std::string(OpenSession) + "o.token_hash = ?1");
    s.bindBlob(1, tokenDigest(token));
    s.bind(2, now);
    s.bind(3, idleTime(idleHours));
    if (!s.step())
        return std::nullopt;
    return Found{s.integer(0), s.integer(1), s.integer(2), s.integer(3) != 0};
}

Standing standing(sqlite::Database& db, std::int64_t sessionId, int idleHours, const std::string& now)
{
    sqlite::Statement s(db, "SELECT " + std::string(LastUseStale) + std::string(OpenSession) + "o.id = ?1");
    s.bind(1, sessionId);
    s.bind(2, now);
    s.bind(3, idleTime(idleHours));
    if (!s.step())
        return Standing::Ended;
    // No row means at least one of the fragment's conditions failed; which one is not told apart.
    return s.integer(0) != 0 ? Standing::OpenStale : Standing::Open;
}

void touch(sqlite::Database& db, std::int64_t sessionId, const std::string& now)
{
    sqlite::Statement s(db, "UPDATE oturum SET son_kullanim = ?2 WHERE id = ?1");
    s.bindAll(sessionId, now).run();
}

void bindWorkstation(sqlite::Database& db, std::int64_t sessionId, std::int64_t workstationId)
{
    sqlite::Statement s(db, "UPDATE oturum SET is_istasyonu_id = ?2 WHERE id = ?1");
    s.bindAll(sessionId, workstationId).run();
}

void close(sqlite::Database& db, std::int64_t sessionId, const std::string& now)
{
    // The kapandi IS NULL guard keeps the first close time when a session is closed twice.
    sqlite::Statement s(db, "UPDATE oturum SET kapandi = ?2 WHERE id = ?1 AND kapandi IS NULL");
    s.bindAll(sessionId, now).run();
}

} // namespace sessions

} // namespace zelvan::server
