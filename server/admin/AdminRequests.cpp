/*
 * Lists, approves and rejects the open rows of istek, those with durum 0. approveRequest reads the
 * request row once and, by its tur, either replaces a known user's password hash or creates or
 * confirms a user and registers the request's workstation for it. Approval and rejection both end
 * in close(), which records the decision, the time and the approver and blanks sifre_hash.
 */
#include "server/admin/AdminRequests.h"

#include "server/admin/Admin.h"
#include "server/admin/AdminUsers.h"
#include "server/core/Clock.h"
#include "server/core/MailText.h"

#include <stdexcept>

namespace zelvan::server::admin {

namespace {

enum Decision { Approved = 1, Rejected = 2 }; // istek.durum

void close(sqlite::Database& db, std::int64_t id, Decision decision, const std::string& approver)
{
    // There is no durum condition here, so callers must first confirm that the request is open, as
    // approveRequest and rejectRequest do.
    sqlite::Statement s(db, "UPDATE istek SET durum = ?2, islem_zamani = ?3, islem_yapan = ?4, sifre_hash = '' "
                            "WHERE id = ?1");
    s.bindAll(id, static_cast<int>(decision), localNow(), approver).run();
}

std::string nameOf(sqlite::Database& db, std::int64_t user)
{
    sqlite::Statement s(db, "SELECT adi FROM kullanici WHERE id = ?1");
    s.bind(1, user);
    // Falls back to the numeric id, so a missing user 42 reads as "42" in the result text.
    return s.step() ? std::string(s.text(0)) : std::to_string(user);
}

bool dealerType(int type)
{
    return type == 0 || type == 3 || type == 4;
}

std::int64_t createRequestedUser(sqlite::Database& db, sqlite::Statement& r, const NewUserChoice& choice)
{
    // Columns of r used here: 2 the requested name, 3 the password hash, 4 yetkili, 5 eposta, 6
    // telefon. The name is checked and created in its loginUpperCase form.
    const std::string name = mailtext::loginUpperCase(r.text(2));
    if (!isLoginName(name))
        throw std::runtime_error("the requested name \"" + name + "\" cannot be a login name; create the user with "
                                 "user add and approve nothing");
    if (db.queryInteger("SELECT 1 FROM kullanici WHERE adi = ?1", name))
        throw std::runtime_error("a user named " + name + " exists already");
    if (r.text(3).empty())
        throw std::runtime_error("the request holds no password");
    if (choice.type < 0 || choice.type > 4)
        throw std::runtime_error("user types are 0 to 4");
    if (dealerType(choice.type) && !choice.accountCode)
        throw std::runtime_error("a dealer user needs its home account (--account CODE)");
    UserInput u;
    u.name = name;
    u.fullName = std::string(r.text(4));
    u.passwordHash = std::string(r.text(3));
    u.type = choice.type;
    // Types 1 and 2 may omit the account and get 0. Type 4 always reaches this line with a code,
    // because dealerType demanded one, and that account is then excluded from campaigns.
    u.account = choice.accountCode ? accountByCode(db, *choice.accountCode) : 0;
    const std::string email(r.text(5));
    // An email that does not look like an address is dropped silently instead of refusing the
    // request.
    u.email = mailtext::looksLikeAddress(email) ? email : std::string();
    u.phone = std::string(r.text(6));
    if (choice.type == 4)
        excludeFromCampaigns(db, u.account);
    return createUser(db, u);
}

} // namespace

std::vector<OpenRequest> openRequests(sqlite::Database& db)
{
    sqlite::Statement s(db, "SELECT i.id, i.tur, i.olusturma, i.bilgisayar_id, COALESCE(k.adi, ''), "
                            "i.istenen_kullanici_adi, i.firma_adi, i.eposta FROM istek i "
                            "LEFT JOIN kullanici k ON k.id = i.kullanici_id WHERE i.durum = 0 ORDER BY i.id");
    std::vector<OpenRequest> out;
    while (s.step())
        out.push_back({s.integer(0), static_cast<int>(s.integer(1)), std::string(s.text(2)), std::string(s.text(3)),
                       std::string(s.text(4)), std::string(s.text(5)), std::string(s.text(6)),
                       std::string(s.text(7))});
    return out;
}

std::string approveRequest(sqlite::Database& db, std::int64_t id, const std::optional<NewUserChoice>& choice,
                           const std::string& approver)
{
    sqlite::Statement r(db, "SELECT tur, COALESCE(kullanici_id, 0), istenen_kullanici_adi, sifre_hash, yetkili, "
                            "eposta, telefon, bilgisayar_id FROM istek WHERE id = ?1 AND durum = 0");
    r.bind(1, id);
    if (!r.step())
        throw std::runtime_error("there is no open request " + std::to_string(id));
    const int kind = static_cast<int>(r.integer(0));
    const std::int64_t knownUser = r.integer(1);
    const std::string computerId(r.text(7));
    std::string done;
    // tur 2 is a password change; every other tur takes the user path.
    if (kind == 2) {
        if (r.text(3).empty())
            throw std::runtime_error("the request holds no password");
        setPasswordHash(db, knownUser, std::string(r.text(3)));
        done = "password of " + nameOf(db, knownUser) + " replaced; its open sessions were closed";
    } else {
        std::int64_t user = knownUser;
        // An anonymous request (kullanici_id NULL, read as 0) needs the administrator's choice to
        // create a user; a known user is only confirmed.
        if (user == 0) {
            if (!choice)
                throw std::runtime_error("a new user needs its type (--type N) and, for dealers, its account "
                                         "(--account CODE)");
            user = createRequestedUser(db, r, *choice);
            done = "user " + nameOf(db, user) + " created";
        } else {
            done = "request of " + nameOf(db, user) + " approved";
        }
        if (!computerId.empty()) {
            registerWorkstation(db, computerId, user);
            done += ", workstation " + computerId + " registered";
        }
    }
    // Finishes the SELECT on istek before close() updates the same row. computerId was copied into
    // a string so that it outlives the row.
    r.reset();
    close(db, id, Approved, approver);
    return done;
}

void rejectRequest(sqlite::Database& db, std::int64_t id, const std::string& approver)
{
    // The check is needed because close() updates by id alone and would overwrite an already
    // closed request.
    if (!db.queryInteger("SELECT 1 FROM istek WHERE id = ?1 AND durum = 0", id))
        throw std::runtime_error("there is no open request " + std::to_string(id));
    close(db, id, Rejected, approver);
}

} // namespace zelvan::server::admin
