/*
 * Handles the two mail operations by validating the form arguments, applying rate limits counted
 * from stored rows, and writing an outgoing mail into mail_kutusu inside one write transaction.
 * MailGonserCari dispatches on its title: the new-user and password-change titles also store an
 * istek row holding the password hash and link the mail to it, while any other title becomes a
 * plain request mail. MailGonserCariNormal stores a general mail with the message lines. Body
 * builds the mail text as labelled lines, and the shared MailsPerUser limit caps the mails of both
 * operations per user.
 */
#include "server/ops/mail/MailOperations.h"

#include "remote/RemoteError.h"
#include "server/auth/PasswordHash.h"
#include "server/core/MailText.h"
#include "server/dispatch/Replies.h"

#include <initializer_list>
#include <optional>

namespace zelvan::server {

namespace {

using namespace mailtext;

// mailGonserCari compares the baslik argument to these two titles exactly; any other text takes
// the general path.
constexpr std::string_view NewUserTitle = "B2B Yeni Kullanıcı İstek";
constexpr std::string_view PasswordChangeTitle = "Şifre Değiştirme İsteği";
constexpr std::string_view PasswordSentence =
    "Şifre: talep kaydında şifrelenmiş olarak saklanmıştır, mailde gönderilmez.";
constexpr std::string_view KnownUserSentence = "Şifre: kayıtlı kullanıcının şifresi geçerlidir, talep edilmez.";

// The text arguments of both mail operations: the name in the operation table (also for the error
// texts) and the label in the mail body.
struct Field {
    std::string_view name;
    std::string_view label;
};
constexpr Field Idsi{"idsi", "Bilgisayar ID"};
constexpr Field Baslik{"baslik", "Başlık"};
constexpr Field FirmaAdi{"firmaadi", "Firma Adı"};
constexpr Field Adres1{"adres1", "Adres 1"};
constexpr Field Adres2{"adres2", "Adres 2"};
constexpr Field Ilce{"ilce", "İlçe"};
constexpr Field Sehir{"sehir", "Şehir"};
constexpr Field Telefon{"telefon", "Telefon"};
constexpr Field Fax{"fax", "Fax"};
constexpr Field Vd{"vd", "Vergi Dairesi"};
constexpr Field Vn{"vn", "Vergi No"};
constexpr Field Yetkili{"yetkili", "Yetkili"};
constexpr Field KullaniciAdi{"kullaniciadi", "Kullanıcı Adı"};
constexpr Field Sifre{"sifre", "Şifre"};
constexpr Field Mail{"mail", "Mail"};
constexpr Field KargoAmbar{"kargoambar", "Kargo/Ambar"};
constexpr Field Konu{"konu", "Mesaj"};

// Fields checked by checkRequired; a value made only of spaces, tabs or line breaks counts as
// missing.
constexpr Field RequestRequired[] = {FirmaAdi, Adres1, Ilce, Sehir, Telefon, Yetkili, KullaniciAdi, Sifre, Mail};
constexpr Field NormalRequired[] = {Baslik, Konu};
// The form fields a body lists (`sifre` never).
constexpr Field RequestBody[] = {FirmaAdi, Adres1, Adres2, Ilce, Sehir, Telefon, Fax, Vd, Vn, Yetkili, KullaniciAdi,
                               Mail, KargoAmbar};
// The same list as RequestBody without KargoAmbar.
constexpr Field NormalBody[] = {FirmaAdi, Adres1, Adres2, Ilce, Sehir, Telefon, Fax, Vd, Vn, Yetkili, KullaniciAdi,
                                Mail};

// Inclusive bounds applied to the characterCount of sifre: 4 and 64 pass, 3 and 65 fail.
constexpr std::size_t MinPassword = 4;
constexpr std::size_t MaxPassword = 64;

// Rate limits: rows of the last hours counted over the tables' indexes.
struct Limit {
    const char* count; // ?1 the key, ?2 the window as a date modifier, ?3 now
    const char* window;
    std::int64_t most;
};
// Each count matches the tur value its operation stores: istek tur 1 for new users, tur 2 for
// password changes, and the mailbox kinds passed to storeMail.
constexpr Limit NewUserPerComputer{"SELECT COUNT(*) FROM istek WHERE bilgisayar_id = ?1 AND olusturma > "
                                   "strftime('%Y-%m-%dT%H:%M:%f', ?3, ?2) AND tur = 1",
                                   "-24 hours", 3};
constexpr Limit NewUserPerAddress{"SELECT COUNT(*) FROM mail_kutusu WHERE uzak_adres = ?1 AND olusturma > "
                                  "strftime('%Y-%m-%dT%H:%M:%f', ?3, ?2) AND tur = 'YENI_KULLANICI'",
                                  "-24 hours", 10};
constexpr Limit PasswordChangesPerUser{"SELECT COUNT(*) FROM istek WHERE kullanici_id = ?1 AND olusturma > "
                                       "strftime('%Y-%m-%dT%H:%M:%f', ?3, ?2) AND tur = 2",
                                       "-24 hours", 3};
// General mails of both operations share one budget, so the free-titled requests cannot flood the
// mailbox either.
constexpr Limit MailsPerUser{"SELECT COUNT(*) FROM mail_kutusu WHERE kullanici_id = ?1 AND olusturma > "
                             "strftime('%Y-%m-%dT%H:%M:%f', ?3, ?2) AND tur IN ('ISTEK', 'GENEL')",
                             "-1 hours", 20};

template <class Key>
void enforce(sqlite::Database& db, const Clock& clock, const Limit& limit, const Key& key)
{
    // strftime shifts now back by the window in the same text format as olusturma, so the string
    // comparison keeps only newer rows; a missing count reads as 0, and with most 3 the call that
    // finds 3 rows is refused.
    if (db.queryInteger(limit.count, key, limit.window, clock.localNow()).value_or(0) >= limit.most)
        accessDenied("Çok fazla istek gönderildi. Lütfen daha sonra tekrar deneyin.");
}

bool blank(std::string_view text)
{
    // Also true for an empty view, since find_first_not_of then returns npos.
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

template <std::size_t N>
void checkRequired(const Args& args, const Field (&required)[N])
{
    for (const Field& f : required)
        if (blank(args.text(f.name)))
            invalidValue(std::string("Eksik bilgi: ").append(f.name));
}

// Plain text, one "Label: value" line per field.
class Body {
public:
    void line(std::string_view label, std::string_view value)
    {
        text_.append(label).append(": ").append(oneLine(value)).push_back('\n');
    }
    void sentence(std::string_view text) { text_.append(text).push_back('\n'); }
    template <std::size_t N>
    void fields(const Args& args, const Field (&which)[N])
    {
        for (const Field& f : which)
            line(f.label, args.text(f.name));
    }
    // An empty computer ID still gets its line, shown as (boş).
    void computer(std::string_view id) { line(Idsi.label, id.empty() ? "(boş)" : id); }
    // The sender as the session knows it.
    void sender(sqlite::Database& db, const Principal& p)
    {
        line("Kullanıcı", p.userName);
        sqlite::Statement s(db, "SELECT kod, adi FROM cari WHERE id = ?1");
        s.bind(1, p.account);
        // A zero account is never looked up, and an unmatched account yields empty code and name
        // lines, so the body always has both lines.
        const bool found = p.account != 0 && s.step();
        line("Cari Kodu", found ? s.text(0) : "");
        line("Cari Adı", found ? s.text(1) : "");
    }
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

struct OutgoingMail {
    std::string_view kind; // mail_kutusu.tur
    std::string subject;
    std::string body;
    const Principal* sender = nullptr; // nullptr for anonymous requests
};

std::int64_t storeMail(sqlite::Database& db, const OpContext& ctx, const Args& args, const OutgoingMail& m)
{
    const std::string& replyTo = args.text(Mail.name);
    sqlite::Statement s(db, "INSERT INTO mail_kutusu (olusturma, tur, kime, cevap_adresi, konu, govde, kullanici_id, "
                            "cari_id, bilgisayar_id, uzak_adres) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    // Every mail goes to the configured recipient, stamped with the clock's local now, the value
    // the limit queries compare against.
    s.bind(1, ctx.clock.localNow()).bind(2, m.kind).bind(3, ctx.settings.mailRecipient);
    // A reply address that does not look like a mail address is stored as an empty string rather
    // than the raw text.
    s.bind(4, looksLikeAddress(replyTo) ? replyTo : std::string());
    s.bind(5, oneLine(m.subject)).bind(6, m.body);
    if (m.sender)
        s.bind(7, m.sender->userId);
    else
        s.bindNull(7);
    // cari_id stays NULL for anonymous senders and for sessions whose account is 0.
    if (m.sender && m.sender->account != 0)
        s.bind(8, m.sender->account);
    else
        s.bindNull(8);
    s.bind(9, args.text(Idsi.name)).bind(10, ctx.connection.peer);
    s.run();
    // The new mail's row ID, which the request paths pass to linkMail.
    return db.lastInsertId();
}

// A request row; its number goes into the mail, which is linked back once stored.
std::int64_t storeRequest(sqlite::Database& db, const OpContext& ctx, const Args& args, int kind,
                          const Principal* user, const std::string& passwordHash)
{
    sqlite::Statement s(db, R"(
        INSERT INTO istek (tur, olusturma, bilgisayar_id, uzak_adres, kullanici_id, firma_adi, adres1, adres2, ilce,
                           sehir, telefon, fax, vergi_dairesi, vergi_no, yetkili, kargo_ambar,
                           istenen_kullanici_adi, eposta, sifre_hash)
        VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19))");
    s.bind(1, kind).bind(2, ctx.clock.localNow()).bind(3, args.text(Idsi.name)).bind(4, ctx.connection.peer);
    if (user)
        s.bind(5, user->userId);
    else
        s.bindNull(5);
    // Columns 6 to 18 are bound in the order of this list, which must follow the column list of
    // the INSERT; its 13 fields end at 18, leaving 19 for the hash.
    int column = 6;
    for (const Field& f : {FirmaAdi, Adres1, Adres2, Ilce, Sehir, Telefon, Fax, Vd, Vn, Yetkili, KargoAmbar,
                           KullaniciAdi, Mail})
        s.bind(column++, args.text(f.name));
    s.bind(19, passwordHash);
    s.run();
    return db.lastInsertId();
}

void linkMail(sqlite::Database& db, std::int64_t request, std::int64_t mail)
{
    sqlite::Statement s(db, "UPDATE istek SET mail_id = ?2 WHERE id = ?1");
    // The request is stored first so its number can appear in the body, then its mail_id is set
    // once the mail row exists.
    s.bindAll(request, mail).run();
}

[[noreturn]] void sessionRequired()
{
    throw RemoteError("ESessionRequired", "Oturum açılmamış. Lütfen giriş yapınız.");
}

// New-user request: anonymous, or from a verified session of a known user on a new workstation.
Reply newUserRequest(OpContext& ctx, const Args& args)
{
    const std::optional<Principal>& known = ctx.connection.principal;
    const std::string& computerId = args.text(Idsi.name);
    const std::string& peer = ctx.connection.peer;
    // The computer limit is skipped when no ID was sent; the address limit always applies.
    auto checkLimits = [&](sqlite::Database& db) {
        if (!computerId.empty())
            enforce(db, ctx.clock, NewUserPerComputer, computerId);
        enforce(db, ctx.clock, NewUserPerAddress, peer);
    };
    {
        // Before the costly hashing, so that a flood is refused cheaply.
        Storage::Lease r = ctx.storage.reader();
        checkLimits(r.db());
    }
    // A known user keeps the registered password, so no hash is made and an empty one is stored.
    const std::string hash = known ? std::string() : hashPassword(loginUpperCase(args.text(Sifre.name)));

    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    // Checked again under the write lock, as requests stored after the first read still count.
    checkLimits(w.db());
    const Principal* user = known ? &*known : nullptr;
    // Kind 1 is what NewUserPerComputer counts.
    const std::int64_t request = storeRequest(w.db(), ctx, args, 1, user, hash);
    Body body;
    body.line("İstek No", std::to_string(request));
    body.computer(computerId);
    if (user)
        body.line("Kayıtlı Kullanıcı", user->userName);
    body.fields(args, RequestBody);
    body.sentence(user ? KnownUserSentence : PasswordSentence);
    linkMail(w.db(), request,
             storeMail(w.db(), ctx, args, {"YENI_KULLANICI", std::string(NewUserTitle), body.text(), user}));
    // The commit makes the request, the mail and the link appear together; a refusal before it
    // leaves none of them.
    t.commit();
    return valueReply(std::int32_t{1});
}

Reply passwordChangeRequest(OpContext& ctx, const Args& args)
{
    const Principal& p = ctx.principal();
    {
        Storage::Lease r = ctx.storage.reader();
        // Same early check before hashing as in newUserRequest, repeated inside the write
        // transaction.
        enforce(r.db(), ctx.clock, PasswordChangesPerUser, p.userId);
    }
    const std::string hash = hashPassword(loginUpperCase(args.text(Sifre.name)));

    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    enforce(w.db(), ctx.clock, PasswordChangesPerUser, p.userId);
    const std::int64_t request = storeRequest(w.db(), ctx, args, 2, &p, hash);
    Body body;
    body.line("İstek No", std::to_string(request));
    body.sender(w.db(), p);
    body.computer(args.text(Idsi.name));
    body.fields(args, RequestBody);
    body.sentence(PasswordSentence);
    linkMail(w.db(), request,
             storeMail(w.db(), ctx, args, {"SIFRE_DEGISTIRME", std::string(PasswordChangeTitle), body.text(), &p}));
    t.commit();
    return valueReply(std::int32_t{1});
}

// Any other title: a request mail with the fields; the password is dropped.
Reply generalRequest(OpContext& ctx, const Args& args)
{
    const Principal& p = ctx.principal();
    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    // No istek row and no hash here; only the shared mail budget applies.
    enforce(w.db(), ctx.clock, MailsPerUser, p.userId);
    Body body;
    body.sender(w.db(), p);
    body.computer(args.text(Idsi.name));
    body.fields(args, RequestBody);
    storeMail(w.db(), ctx, args, {"ISTEK", args.text(Baslik.name), body.text(), &p});
    t.commit();
    return valueReply(std::int32_t{1});
}

// The only operation besides the login whose need of a session depends on an argument: the
// new-user request comes from workstations the server does not know yet.
Reply mailGonserCari(OpContext& ctx, const Args& args)
{
    const std::string& title = args.text(Baslik.name);
    const bool newUser = title == NewUserTitle;
    // Only the exact new-user title may arrive without a session; every other title is refused
    // before any check or storage.
    if (!newUser && !ctx.connection.loggedIn())
        sessionRequired();
    // All titles require the full request form, including sifre, even on the general path where
    // the password is dropped.
    checkRequired(args, RequestRequired);
    if (!hasMailForm(args.text(Mail.name)))
        invalidValue("Geçersiz mail adresi.");
    const std::size_t password = characterCount(args.text(Sifre.name));
    if (password < MinPassword || password > MaxPassword)
        invalidArgument("sifre");
    if (newUser)
        return newUserRequest(ctx, args);
    if (title == PasswordChangeTitle)
        return passwordChangeRequest(ctx, args);
    return generalRequest(ctx, args);
}

Reply mailGonserCariNormal(OpContext& ctx, const Args& args)
{
    const Principal& p = ctx.principal();
    // `sifre` is not read at all: the client leaves it empty and no password belongs in a mail.
    checkRequired(args, NormalRequired);

    Storage::Lease w = ctx.storage.writer();
    sqlite::Transaction t(w.db());
    enforce(w.db(), ctx.clock, MailsPerUser, p.userId);
    Body body;
    body.sender(w.db(), p);
    body.fields(args, NormalBody);
    body.sentence("");
    // Each line commaTextLines gives from the message becomes its own body line, after an empty
    // separator line.
    for (const std::string& line : commaTextLines(args.text(Konu.name)))
        body.sentence(oneLine(line));
    storeMail(w.db(), ctx, args, {"GENEL", args.text(Baslik.name), body.text(), &p});
    t.commit();
    return valueReply(std::int32_t{1});
}

} // namespace

void registerMailOperations(Registry& registry)
{
    // MailGonserCari is open to anyone because it enforces the session itself for every title
    // except the new-user one.
    registry.add("MailGonserCari", Access::Anyone, mailGonserCari);
    registry.add("MailGonserCariNormal", Access::LoggedIn, mailGonserCariNormal);
}

} // namespace zelvan::server
