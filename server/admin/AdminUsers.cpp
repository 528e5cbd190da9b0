/*
 * Looks up users and accounts by name or code and makes the user changes that approval and
 * administration need. Password changes and deactivation both end in closeSessions, so no session
 * stays open after either.
 */
#include "server/admin/AdminUsers.h"

#include "server/core/Clock.h"
#include "server/core/MailText.h"

#include <stdexcept>

namespace zelvan::server::admin {

namespace {

void closeSessions(sqlite::Database& db, std::int64_t user)
{
    // Only sessions still open (kapandi NULL) get the current time; closed ones keep the time they
    // already have.
    sqlite::Statement s(db, "UPDATE oturum SET kapandi = ?2 WHERE kullanici_id = ?1 AND kapandi IS NULL");
    s.bindAll(user, localNow()).run();
}

} // namespace

bool isLoginName(std::string_view name)
{
    const std::size_t length = characterCount(name);
    // The name must already equal its loginUpperCase form. Bytes up to space and 0x7F are refused,
    // while bytes from 0x80 upward pass.
    if (length < 1 || length > 30 || mailtext::loginUpperCase(name) != name)
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return false;
    return true;
}

std::int64_t userByName(sqlite::Database& db, const std::string& name)
{
    if (auto id = db.queryInteger("SELECT id FROM kullanici WHERE adi = ?1", name))
        return *id;
    throw std::runtime_error("there is no user named " + name);
}

std::int32_t accountByCode(sqlite::Database& db, const std::string& code)
{
    if (auto id = db.queryInteger("SELECT id FROM cari WHERE kod = ?1", code))
        return static_cast<std::int32_t>(*id);
    throw std::runtime_error("there is no account with the code " + code);
}

int userType(sqlite::Database& db, std::int64_t user)
{
    // Returns -1 for a missing user, outside the type range 0 to 4.
    return static_cast<int>(db.queryInteger("SELECT tip FROM kullanici WHERE id = ?1", user).value_or(-1));
}

void setPasswordHash(sqlite::Database& db, std::int64_t user, const std::string& hash)
{
    sqlite::Statement s(db, "UPDATE kullanici SET sifre_hash = ?2, sifre_degisme = ?3 WHERE id = ?1");
    s.bindAll(user, hash, localNow()).run();
    closeSessions(db, user);
}

void disableUser(sqlite::Database& db, std::int64_t user)
{
    sqlite::Statement s(db, "UPDATE kullanici SET aktif = 0 WHERE id = ?1");
    s.bind(1, user).run();
    closeSessions(db, user);
}

void excludeFromCampaigns(sqlite::Database& db, std::int32_t account)
{
    sqlite::Statement s(db, "UPDATE cari SET kampanya_yok = 1 WHERE id = ?1");
    s.bind(1, account).run();
}

} // namespace zelvan::server::admin
