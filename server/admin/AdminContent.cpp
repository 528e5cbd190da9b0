/*
 * Checks and stores the content an administrator adds: announcements, documents, the banner,
 * scrolling texts and settings. Each add function validates its input (text lengths, file sizes,
 * leading file bytes) before any insert, then writes one row and returns its rowid. New
 * announcements, documents and texts get the place after the current highest sira. Document
 * contents are inserted as a zeroblob of the right size and then filled through writeBlob.
 * Settings are matched against the fixed Settings table and checked by kind before setSetting
 * stores them.
 */
#include "server/admin/AdminContent.h"

#include "server/admin/Admin.h"
#include "server/admin/AdminFiles.h"
#include "server/core/Clock.h"
#include "server/core/FileNames.h"
#include "server/core/MailText.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

namespace zelvan::server::admin {

namespace {

// Size caps passed to readFile: 524,288 bytes for a picture, 2,097,152 for a banner and
// 268,435,456 for a document.
constexpr std::int64_t MaxPictureBytes = 512 * 1024;
constexpr std::int64_t MaxBannerBytes = 2 * 1024 * 1024;
constexpr std::int64_t MaxDocumentBytes = std::int64_t{256} * 1024 * 1024;

void checkText(const std::string& text, std::size_t most, const std::string& what)
{
    // Length comes from characterCount, not size(). An empty text fails like an over-long one:
    // with most 200, both "" and a 201-character title throw.
    const std::size_t n = characterCount(text);
    if (n == 0 || n > most)
        throw std::runtime_error(what + " must have 1 to " + std::to_string(most) + " characters");
}

bool startsWith(const std::string& bytes, std::string_view magic)
{
    return std::string_view(bytes).substr(0, magic.size()) == magic;
}

std::int64_t nextPlace(sqlite::Database& db, const char* sql)
{
    // Gives the place after the current highest: a MAX of 7 gives 8. When the query yields no
    // value, as for an empty table, value_or makes the first place 1.
    return db.queryInteger(sql).value_or(0) + 1;
}

enum class Kind { Text, Number, Flag, Address };
struct Setting {
    std::string_view key;
    Kind kind;
    int least = 0;
    int most = 0;
};
// The keys of the ayar table (docs/storage.md 3.1).
constexpr Setting Settings[] = {
    {"firma_adi", Kind::Text},
    {"istemci_surumu", Kind::Number, 1, 2147483647},
    {"yeni_gun", Kind::Number, 0, 3650},
    {"sevk_gun", Kind::Number, 0, 3650},
    {"arama_limit", Kind::Number, 1, 100000},
    {"mail_alici", Kind::Address},
    {"istasyon_otomatik_kayit", Kind::Flag},
    {"oturum_bosta_saat", Kind::Number, 1, 24 * 365},
    {"oturum_en_uzun_gun", Kind::Number, 1, 365},
    {"yedek_al", Kind::Flag},
};

// Accepts only a whole decimal int with nothing around it. from_chars must consume every character
// and report no error, so "12a", " 5" and an overflowing value fail. For yeni_gun, "3650" passes
// while "3651" and "-1" do not.
bool inRange(const std::string& value, int least, int most)
{
    int n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    return error == std::errc() && end == value.data() + value.size() && n >= least && n <= most;
}

} // namespace

std::int64_t addAnnouncement(sqlite::Database& db, const AnnouncementInput& a)
{
    checkText(a.title, 200, "the title");
    if (characterCount(a.action) > 200)
        throw std::runtime_error("the action must have at most 200 characters");
    std::string picture;
    if (!a.picturePath.empty()) {
        picture = readFile(a.picturePath, MaxPictureBytes, "the picture");
        if (!startsWith(picture, "\xFF\xD8\xFF"))
            throw std::runtime_error("the picture " + a.picturePath + " is not a JPEG file");
    }
    sqlite::Statement s(db, "INSERT INTO duyuru (sira, baslik, arama, resim, baslangic) VALUES (?1, ?2, ?3, ?4, ?5)");
    s.bind(1, nextPlace(db, "SELECT MAX(sira) FROM duyuru")).bind(2, a.title).bind(3, a.action);
    if (picture.empty())
        s.bindNull(4);
    else
        s.bindBlob(4, picture);
    s.bind(5, localToday()).run();
    return db.lastInsertId();
}

std::int64_t addDocument(sqlite::Database& db, const DocumentInput& d)
{
    checkText(d.description, 200, "the description");
    // Only the last path component is kept and stored as dosya_adi: "/tmp/x/price list.pdf" gives
    // "price list.pdf".
    const std::string name = std::filesystem::path(d.path).filename().string();
    if (!isPlainFileName(name))
        throw std::runtime_error("the file name " + name + " cannot be offered as it is: use at most "
                                 + std::to_string(MaxFileNameCharacters)
                                 + " characters without /, \\, :, <, >, \", |, ?, *, control characters or \"..\", "
                                   "not starting with \".\"");
    const std::string content = readFile(d.path, MaxDocumentBytes, "the document");
    // ?4 is bound once and used twice: zeroblob(?4) reserves a cell of exactly the content size,
    // and boyut records that same size.
    sqlite::Statement s(db, "INSERT INTO belge (sira, aciklama, dosya_adi, icerik, boyut, sha256, hedef, yuklenme) "
                            "VALUES (?1, ?2, ?3, zeroblob(?4), ?4, ?5, ?6, ?7)");
    s.bind(1, nextPlace(db, "SELECT MAX(sira) FROM belge")).bind(2, d.description).bind(3, name);
    s.bind(4, static_cast<std::int64_t>(content.size())).bindBlob(5, sha256(content));
    s.bind(6, d.representativesOnly ? 1 : 0).bind(7, localNow()).run();
    const std::int64_t id = db.lastInsertId();
    // The reserved cell is filled after the insert, since SQLite blob writes cannot change a
    // cell's size. readFile refuses empty files, so the size here is never 0.
    writeBlob(db, "belge", "icerik", id, content);
    return id;
}

std::int64_t setBanner(sqlite::Database& db, const std::string& gifPath)
{
    const std::string gif = readFile(gifPath, MaxBannerBytes, "the banner");
    if (!startsWith(gif, "GIF87a") && !startsWith(gif, "GIF89a"))
        throw std::runtime_error("the banner " + gifPath + " is not a GIF file");
    // Every active row is switched off before the new row goes in with aktif 1, so after both
    // statements the new banner is the active one.
    db.exec("UPDATE banner SET aktif = 0 WHERE aktif = 1");
    sqlite::Statement s(db, "INSERT INTO banner (gif, aktif, yuklenme) VALUES (?1, 1, ?2)");
    s.bindBlob(1, gif).bind(2, localNow()).run();
    return db.lastInsertId();
}

std::int64_t addScrollingText(sqlite::Database& db, const std::string& html)
{
    checkText(html, 4000, "the text");
    sqlite::Statement s(db, "INSERT INTO kayan_yazi (metin, sira, baslangic) VALUES (?1, ?2, ?3)");
    s.bind(1, html).bind(2, nextPlace(db, "SELECT MAX(sira) FROM kayan_yazi")).bind(3, localToday()).run();
    return db.lastInsertId();
}

void changeSetting(sqlite::Database& db, const std::string& key, const std::string& value)
{
    const Setting* setting = nullptr;
    // Linear search over the fixed Settings table; an unknown key throws before any value check.
    for (const Setting& s : Settings)
        if (s.key == key)
            setting = &s;
    if (!setting)
        throw std::runtime_error("there is no setting named " + key);
    bool valid = true;
    switch (setting->kind) {
    case Kind::Text: valid = characterCount(value) >= 1 && characterCount(value) <= 200; break;
    case Kind::Number: valid = inRange(value, setting->least, setting->most); break;
    case Kind::Flag: valid = value == "0" || value == "1"; break;
    case Kind::Address: valid = mailtext::looksLikeAddress(value); break;
    }
    if (!valid)
        throw std::runtime_error("the value " + value + " does not suit the setting " + key);
    setSetting(db, key, value);
}

} // namespace zelvan::server::admin
