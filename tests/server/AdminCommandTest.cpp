#include "remote/RemoteError.h"
#include "server/admin/AdminFiles.h"
#include "server/auth/FileSignature.h"
#include "server/auth/PasswordHash.h"
#include "tests/server/ClosedPort.h"
#include "tests/server/ServerFixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

extern char** environ;

namespace zelvan::testing {
namespace {

namespace fs = std::filesystem;
namespace sqlite = server::sqlite;

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path freshDirectory()
{
    std::random_device random;
    const fs::path dir = fs::temp_directory_path() / ("zelvan-admin-test-" + std::to_string(random()));
    fs::create_directories(dir);
    return dir;
}

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs zelvan-admin as the administrator would, `input` on its standard input.
Result admin(const std::vector<std::string>& args, const std::string& input = "",
             const std::vector<std::string>& extraEnvironment = {})
{
    const fs::path dir = freshDirectory();
    writeText(dir / "in", input);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, (dir / "in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words = {ZELVAN_ADMIN};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = extraEnvironment;
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    Result r;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&files);
    r.out = readText(dir / "out");
    r.err = readText(dir / "err");
    fs::remove_all(dir);
    return r;
}

std::string decodeBase64(std::string_view text)
{
    std::string out(text.size(), '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), "\r\n ",
                          &length, nullptr, sodium_base64_VARIANT_ORIGINAL)
        != 0)
        return "(not base64)";
    out.resize(length);
    return out;
}

// The decoded text of the encoded words of the Subject header, folded lines included.
std::string subjectOf(const std::string& message)
{
    std::string subject;
    std::size_t line = message.find("\r\nSubject: ") + 2;
    for (;;) {
        const std::size_t end = message.find("\r\n", line);
        const std::string_view text = std::string_view(message).substr(line, end - line);
        for (std::size_t at = text.find("=?UTF-8?B?"); at != std::string_view::npos;
             at = text.find("=?UTF-8?B?", at + 1)) {
            const std::size_t close = text.find("?=", at + 10);
            subject += decodeBase64(text.substr(at + 10, close - at - 10));
        }
        if (message.compare(end + 2, 1, " ") != 0)
            return subject;
        line = end + 2;
    }
}

// A relay on a loopback port that speaks just enough SMTP for libcurl and keeps what it is given.
class FakeSmtp {
public:
    enum class Mode { Accept, Busy, Refuse };
    struct Received {
        std::string from, to, data;
    };

    explicit FakeSmtp(Mode mode) : mode_(mode)
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        listen(listener_, 4);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeSmtp()
    {
        stop_ = true;
        thread_.join();
        close(listener_);
    }

    std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
    std::vector<Received> received()
    {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void serve()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            timeval timeout{5, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            talk(fd);
            close(fd);
        }
    }

    static void say(int fd, const std::string& line)
    {
        const std::string text = line + "\r\n";
        [[maybe_unused]] const auto sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    }

    static bool readLine(int fd, std::string& buffer, std::string& line)
    {
        for (;;) {
            const std::size_t end = buffer.find("\r\n");
            if (end != std::string::npos) {
                line = buffer.substr(0, end);
                buffer.erase(0, end + 2);
                return true;
            }
            char chunk[4096];
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void talk(int fd)
    {
        say(fd, "220 fake.example ESMTP");
        std::string buffer, line;
        Received mail;
        while (readLine(fd, buffer, line)) {
            const std::string verb = line.substr(0, 4);
            if (verb == "EHLO" || verb == "HELO") {
                say(fd, "250 fake.example");
            } else if (verb == "MAIL") {
                mail.from = line.substr(10);
                say(fd, "250 OK");
            } else if (verb == "RCPT") {
                mail.to = line.substr(8);
                if (mode_ == Mode::Busy)
                    say(fd, "451 4.3.0 try again later");
                else if (mode_ == Mode::Refuse)
                    say(fd, "550 5.1.1 no such mailbox");
                else
                    say(fd, "250 OK");
            } else if (verb == "DATA") {
                say(fd, "354 end with a dot");
                mail.data.clear();
                while (readLine(fd, buffer, line) && line != ".")
                    mail.data += line + "\r\n";
                {
                    std::lock_guard lock(mutex_);
                    received_.push_back(mail);
                }
                say(fd, "250 OK queued");
            } else if (verb == "QUIT") {
                say(fd, "221 bye");
                return;
            } else if (verb == "RSET" || verb == "NOOP") {
                say(fd, "250 OK");
            } else {
                say(fd, "502 not implemented");
            }
        }
    }

    Mode mode_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Received> received_;
};

// zelvan-admin on a database of its own, made by the storage as the server would make it.
class AdminCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = freshDirectory();
        db = (dir / "zelvan.db").string();
        server::Storage created(db, 1);
    }
    void TearDown() override { fs::remove_all(dir); }

    Result run(std::vector<std::string> args, const std::string& input = "")
    {
        args.insert(args.begin(), {"--db", db});
        return admin(args, input);
    }

    std::int64_t number(const std::string& sql)
    {
        sqlite::Database d(db);
        return d.queryInteger(sql).value_or(-1);
    }
    std::string text(const std::string& sql)
    {
        sqlite::Database d(db);
        sqlite::Statement s(d, sql);
        return s.step() ? std::string(s.blob(0)) : std::string("(no row)");
    }
    void exec(const std::string& sql)
    {
        sqlite::Database d(db);
        d.exec(sql);
    }
    fs::path file(const std::string& name, std::string_view bytes)
    {
        writeText(dir / name, bytes);
        return dir / name;
    }

    fs::path dir;
    std::string db;
};

TEST_F(AdminCommand, BadUsageExitsWithTwoAndSaysHow)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string d = db;
    for (const Case& k : {
             Case{{}, "no command given"},
             Case{{"--db", d, "frobnicate"}, "unknown command"},
             Case{{"--db", d, "user", "add", "YENI"}, "--type is required"},
             Case{{"--db", d, "user", "add", "YENI", "--type", "9"}, "--type must be a whole number from 0 to 4"},
             Case{{"--db", d, "user", "add", "YENI", "--type", "0"}, "--account CODE"},
             Case{{"--db", d, "user", "add", "yeni", "--type", "1"}, "upper case"},
             Case{{"--db", d, "user", "add", "YENİ BAYİ", "--type", "1"}, "without blanks"},
             Case{{"--db", d, "user", "add", "YENI", "--type", "1", "--email", "yok"}, "--email"},
             Case{{"user", "disable", "BAYI"}, "--db FILE is required"},
             Case{{"--db", d, "user", "disable"}, "wrong number of arguments"},
             Case{{"--db", d, "user", "disable", "A", "B"}, "wrong number of arguments"},
             Case{{"--db", d, "user", "disable", "A", "--force"}, "unknown option --force"},
             Case{{"--db", d, "user", "add", "A", "--type", "1", "--type", "2"}, "given twice"},
             Case{{"--db", d, "user", "add", "A", "--type"}, "--type needs a value"},
             Case{{"--db", d, "account", "add", "K", "N", "--discount", "on"}, "percentage"},
             Case{{"--db", d, "account", "add", "K", "N", "--discount", "100.5"}, "percentage"},
             Case{{"--db", d, "account", "add", "", "N"}, "account code"},
             Case{{"--db", d, "workstation", "add", std::string(101, 'P'), "BAYI"}, "computer ID"},
             Case{{"--db", d, "version", "publish", "0", "a", "b", "--public-key", "00"}, "version number"},
             Case{{"--db", d, "version", "publish", "16", "a", "b"}, "--public-key is required"},
             Case{{"version", "keygen"}, "--secret-out is required"},
             Case{{"version", "sign", "setup.exe", "x", "--secret-key", "k", "--out", "s"}, "version number"},
             Case{{"--db", d, "migrate"}, "only migrate --check"},
             Case{{"--db", d, "mail", "send"}, "--smtp is required"},
             Case{{"--db", d, "mail", "send", "--smtp", "http://127.0.0.1"}, "smtp://"},
             Case{{"--db", d, "mail", "send", "--smtp", "smtp://ali:parola@127.0.0.1"}, "credentials"},
             Case{{"--db", d, "mail", "send", "--smtp", "smtp://127.0.0.1", "--from", "yok"}, "sender"},
             Case{{"--db", d, "request", "approve", "bir"}, "request number"},
             Case{{"--db", d, "request", "approve", "1", "--account", "K"}, "--account goes with --type"},
         }) {
        std::string shown;
        for (const std::string& a : k.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const Result r = admin(k.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(AdminCommand, FailuresExitWithOne)
{
    file(".gizli.pdf", "%PDF");
    file("resim.png", "\x89PNG\r\n");
    file("banner.jpg", "\xFF\xD8\xFF\xE0");
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string message;
    };
    for (const Case& k : {
             Case{{"user", "disable", "KIMSE"}, "", "there is no user named KIMSE"},
             Case{{"user", "password", "KIMSE"}, "parola1\n", "there is no user named KIMSE"},
             Case{{"user", "add", "YENI", "--type", "0", "--account", "999"}, "parola1\n", "no account with the code"},
             Case{{"user", "add", "YENI", "--type", "1"}, "abc\n", "4 to 64 characters"},
             Case{{"user", "add", "YENI", "--type", "1"}, "", "4 to 64 characters"},
             Case{{"user", "add", "YENI", "--type", "1"}, std::string(65, 'p') + "\n", "4 to 64 characters"},
             Case{{"account", "add", "K1", "Kuzey", "--representative", "KIMSE"}, "", "no user named KIMSE"},
             Case{{"workstation", "add", "PC-1", "KIMSE"}, "", "no user named KIMSE"},
             Case{{"setting", "set", "bilinmeyen", "1"}, "", "no setting named bilinmeyen"},
             Case{{"setting", "set", "yeni_gun", "altmış"}, "", "does not suit"},
             Case{{"setting", "set", "istasyon_otomatik_kayit", "2"}, "", "does not suit"},
             Case{{"setting", "set", "mail_alici", "b2b"}, "", "does not suit"},
             Case{{"document", "add", "Gizli", (dir / ".gizli.pdf").string()}, "", "cannot be offered"},
             Case{{"document", "add", "Yok", (dir / "yok.pdf").string()}, "", "cannot read"},
             Case{{"document", "add", "", (dir / "resim.png").string()}, "", "description"},
             Case{{"announcement", "add", "Kampanya", "--picture", (dir / "resim.png").string()}, "", "not a JPEG"},
             Case{{"banner", "set", (dir / "banner.jpg").string()}, "", "not a GIF"},
             Case{{"text", "add", ""}, "", "1 to 4000 characters"},
             Case{{"request", "approve", "99", "--type", "0", "--account", "K"}, "", "no open request 99"},
             Case{{"request", "reject", "99"}, "", "no open request 99"},
         }) {
        std::string shown;
        for (const std::string& a : k.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const Result r = run(k.args, k.input);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(number("SELECT COUNT(*) FROM kullanici"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM belge"), 0);
    EXPECT_EQ(text("SELECT deger FROM ayar WHERE anahtar = 'yeni_gun'"), "60");

    const std::string missing = (dir / "yok.db").string();
    const Result r = admin({"--db", missing, "request", "list"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("does not exist"), std::string::npos);
    EXPECT_FALSE(fs::exists(missing)) << "a mistyped path is not made into a new database";
}

TEST_F(AdminCommand, MasterDataAndContentAreWritten)
{
    ASSERT_EQ(run({"user", "add", "TEMSILCI", "--type", "1", "--full-name", "Ali Temsilci", "--email",
                   "ali@zelvan.example"},
                  "temsilci1\n")
                  .code,
              0);
    const Result account =
        run({"account", "add", "120.01.0042", "Yıldırım Oto", "--representative", "TEMSILCI", "--discount", "12.5",
             "--no-campaigns"});
    EXPECT_EQ(account.code, 0) << account.err;
    EXPECT_NE(account.out.find("account 120.01.0042 added"), std::string::npos);
    EXPECT_EQ(number("SELECT indirim_oran FROM cari WHERE kod = '120.01.0042'"), 1250);
    EXPECT_EQ(number("SELECT kampanya_yok FROM cari WHERE kod = '120.01.0042'"), 1);
    EXPECT_EQ(number("SELECT t.tip FROM cari c JOIN kullanici t ON t.id = c.temsilci_id"), 1);
    EXPECT_EQ(run({"account", "add", "120.01.0042", "İkinci"}).code, 1) << "codes are unique";

    EXPECT_EQ(run({"account", "add", "120.01.0043", "Kampanyalı Oto"}).code, 0);
    EXPECT_EQ(run({"user", "add", "KAMPANYASIZ", "--type", "4", "--account", "120.01.0043"}, "parola4\n").code, 0);
    EXPECT_EQ(number("SELECT kampanya_yok FROM cari WHERE kod = '120.01.0043'"), 1) << "type 4 gets no campaigns";
    EXPECT_EQ(run({"user", "add", "KAMPANYASIZ", "--type", "0", "--account", "120.01.0043"}, "parola4\n").code, 1)
        << "names are unique";
    EXPECT_EQ(run({"account", "add", "120.01.0044", "Üçüncü", "--representative", "KAMPANYASIZ"}).code, 1)
        << "not a representative";

    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF resim";
    EXPECT_EQ(run({"announcement", "add", "Yeni sezon", "--action", "#KAMPANYA#", "--picture",
                   file("duyuru.jpg", jpeg).string()})
                  .code,
              0);
    EXPECT_EQ(run({"announcement", "add", "Duyuru"}).code, 0);
    EXPECT_EQ(text("SELECT resim FROM duyuru WHERE baslik = 'Yeni sezon'"), jpeg);
    EXPECT_EQ(text("SELECT arama FROM duyuru WHERE baslik = 'Yeni sezon'"), "#KAMPANYA#");
    EXPECT_EQ(number("SELECT sira FROM duyuru WHERE baslik = 'Duyuru'"), 2);

    const std::string pdf = "%PDF-1.4 fiyat listesi";
    const Result document = run({"document", "add", "2026 Fiyat Listesi", file("Fiyat Listesi.pdf", pdf).string()});
    EXPECT_EQ(document.code, 0) << document.err;
    EXPECT_EQ(text("SELECT dosya_adi FROM belge"), "Fiyat Listesi.pdf");
    EXPECT_EQ(text("SELECT icerik FROM belge"), pdf);
    EXPECT_EQ(text("SELECT sha256 FROM belge"), server::admin::sha256(pdf));
    EXPECT_EQ(number("SELECT boyut FROM belge"), static_cast<std::int64_t>(pdf.size()));
    EXPECT_EQ(number("SELECT hedef FROM belge"), 0);
    EXPECT_EQ(run({"document", "add", "Prim", file("prim.pdf", "%PDF").string(), "--representatives-only"}).code, 0);
    EXPECT_EQ(number("SELECT hedef FROM belge WHERE aciklama = 'Prim'"), 1);

    EXPECT_EQ(run({"banner", "set", file("a.gif", "GIF89a-1").string()}).code, 0);
    EXPECT_EQ(run({"banner", "set", file("b.gif", "GIF87a-2").string()}).code, 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM banner WHERE aktif = 1"), 1);
    EXPECT_EQ(text("SELECT gif FROM banner WHERE aktif = 1"), "GIF87a-2");

    EXPECT_EQ(run({"text", "add", "<b>Yeni</b> kampanya"}).code, 0);
    EXPECT_EQ(text("SELECT metin FROM kayan_yazi"), "<b>Yeni</b> kampanya");

    EXPECT_EQ(run({"setting", "set", "arama_limit", "500"}).code, 0);
    EXPECT_EQ(run({"setting", "set", "mail_alici", "siparis@zelvan.example"}).code, 0);
    EXPECT_EQ(text("SELECT deger FROM ayar WHERE anahtar = 'arama_limit'"), "500");
    EXPECT_EQ(text("SELECT deger FROM ayar WHERE anahtar = 'mail_alici'"), "siparis@zelvan.example");
}

TEST_F(AdminCommand, PasswordsComeFromStandardInputAndAreStoredAsHashesOnly)
{
    const Result r = run({"user", "add", "BAYI", "--type", "1"}, "çok-gizli\r\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("gizli"), std::string::npos);
    EXPECT_EQ(r.err.find("gizli"), std::string::npos);
    const std::string hash = text("SELECT sifre_hash FROM kullanici WHERE adi = 'BAYI'");
    EXPECT_TRUE(server::verifyPassword(hash, "ÇOK-GIZLI")) << "upper-cased as the login field types it";
    EXPECT_EQ(run({"user", "password", "BAYI"}, "yeni-parola\n").code, 0);
    EXPECT_TRUE(server::verifyPassword(text("SELECT sifre_hash FROM kullanici WHERE adi = 'BAYI'"), "YENI-PAROLA"));
    EXPECT_NE(text("SELECT sifre_degisme FROM kullanici WHERE adi = 'BAYI'"), "");
}

TEST_F(AdminCommand, MigrationCheckListsWithoutApplying)
{
    const Result current = run({"migrate", "--check"});
    EXPECT_EQ(current.code, 0);
    EXPECT_EQ(current.out, "up to date\n");

    const std::string fresh = (dir / "yeni.db").string();
    const Result pending = admin({"--db", fresh, "migrate", "--check"});
    EXPECT_EQ(pending.code, 0);
    EXPECT_EQ(pending.out, "pending: 1 initial schema\n");
    EXPECT_FALSE(fs::exists(fresh));

    exec("UPDATE sema_surumu SET sha256 = 'degisti'");
    const Result changed = run({"migrate", "--check"});
    EXPECT_EQ(changed.code, 1);
    EXPECT_NE(changed.err.find("differs"), std::string::npos);
    exec("INSERT INTO sema_surumu VALUES (999, 'gelecek', 'x', '2030-01-01T00:00:00.000')");
    EXPECT_EQ(run({"migrate", "--check"}).code, 1);
}

TEST_F(AdminCommand, VersionsArePublishedOnlyWithAVerifyingSignature)
{
    const fs::path secret = dir / "imza.key";
    const Result keygen = admin({"version", "keygen", "--secret-out", secret.string()});
    ASSERT_EQ(keygen.code, 0) << keygen.err;
    ASSERT_EQ(keygen.out.size(), 65u);
    const std::string publicKey = keygen.out.substr(0, 64);
    EXPECT_EQ(fs::status(secret).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readText(secret).size(), 129u);
    EXPECT_EQ(admin({"version", "keygen", "--secret-out", secret.string()}).code, 1) << "never replaced";
    const fs::path otherSecret = dir / "baska.key";
    const std::string otherKey = admin({"version", "keygen", "--secret-out", otherSecret.string()}).out.substr(0, 64);

    const std::string program = "MZ" + std::string(100000, 'k');
    const fs::path setupFile = file("zelvan-setup-16.exe", program);
    auto sign = [&](const fs::path& setupPath, const std::string& version, const fs::path& key) {
        const fs::path out =
            dir / (setupPath.filename().string() + "-" + version + "-" + key.stem().string() + ".sig");
        const Result r = admin(
            {"version", "sign", setupPath.string(), version, "--secret-key", key.string(), "--out", out.string()});
        EXPECT_EQ(r.code, 0) << r.err;
        return out;
    };
    const fs::path signature16 = sign(setupFile, "16", secret);
    EXPECT_EQ(fs::file_size(signature16), 64u);
    const fs::path signature17 = sign(setupFile, "17", secret);
    std::string tampered = program;
    tampered[5000] = 'X';
    const fs::path tamperedFile = file("zelvan-setup-17.exe", tampered);

    struct Case {
        const char* name;
        std::string version;
        fs::path setup, signature;
        std::string key;
        int code;
    };
    for (const Case& k : {
             Case{"another public key", "16", setupFile, signature16, otherKey, 1},
             Case{"signed for another version", "18", setupFile, signature17, publicKey, 1},
             Case{"setup changed after signing", "17", tamperedFile, signature17, publicKey, 1},
             Case{"signed with another key", "16", setupFile, sign(setupFile, "16", otherSecret), publicKey, 1},
             Case{"a signature of the wrong size", "16", setupFile, file("kisa.sig", "1234"), publicKey, 1},
             Case{"a malformed public key", "16", setupFile, signature16, "xyz", 1},
             Case{"right", "16", setupFile, signature16, publicKey, 0},
             Case{"the same number again", "16", setupFile, signature16, publicKey, 1},
             Case{"an older number", "15", setupFile, sign(setupFile, "15", secret), publicKey, 1},
             Case{"the next one", "17", setupFile, signature17, publicKey, 0},
         }) {
        SCOPED_TRACE(k.name);
        const std::int64_t before = number("SELECT COUNT(*) FROM surum");
        const Result r = run({"version", "publish", k.version, k.setup.string(), k.signature.string(), "--public-key",
                              k.key});
        EXPECT_EQ(r.code, k.code) << r.err;
        EXPECT_EQ(number("SELECT COUNT(*) FROM surum"), before + (k.code == 0 ? 1 : 0));
    }
    EXPECT_EQ(text("SELECT kurulum FROM surum WHERE surum = 16"), program);
    EXPECT_EQ(text("SELECT imza FROM surum WHERE surum = 16"), readText(signature16));
    EXPECT_EQ(number("SELECT COUNT(*) FROM surum WHERE yayinlandi IS NOT NULL"), 2);

    chmod(secret.c_str(), 0640);
    const Result readable = admin({"version", "sign", setupFile.string(), "18", "--secret-key", secret.string(),
                                   "--out", (dir / "x.sig").string()});
    EXPECT_EQ(readable.code, 1);
    EXPECT_NE(readable.err.find("chmod 600"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "x.sig"));
}

TEST_F(AdminCommand, MailSenderDeliversWaitingRowsAndRecordsTheOutcome)
{
    const std::string longSubject = "Sipariş hakkında uzun bir konu: İstanbul şubesi, ğüşıöç ĞÜŞİÖÇ, 2026";
    exec("INSERT INTO mail_kutusu (olusturma, tur, kime, cevap_adresi, konu, govde, uzak_adres) VALUES "
         "('2026-01-05T10:00:00.000', 'SIFRE_DEGISTIRME', 'b2b@zelvan.example', 'ali@ornek.example', "
         "'Şifre Değiştirme İsteği', 'İstek No: 1\n.\nŞifre: talep kaydında şifrelenmiş olarak saklanmıştır.\n', "
         "'10.0.0.1'), "
         "('2026-01-05T10:01:00.000', 'GENEL', 'b2b@zelvan.example', '', '" + longSubject + "', 'Merhaba\n', "
         "'10.0.0.2')");
    exec("INSERT INTO mail_kutusu (olusturma, tur, kime, konu, govde, uzak_adres, durum) VALUES "
         "('2026-01-04T10:00:00.000', 'GENEL', 'b2b@zelvan.example', 'Eski', 'gönderildi', '10.0.0.3', 1)");
    FakeSmtp relay(FakeSmtp::Mode::Accept);
    const Result r = run({"mail", "send", "--smtp", relay.url(), "--from", "gonderen@zelvan.example"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "sent 2, failed 0 (tried again next time), given up 0\n");
    const auto got = relay.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].from, "<gonderen@zelvan.example>");
    EXPECT_EQ(got[0].to, "<b2b@zelvan.example>");
    const std::string& data = got[0].data;
    EXPECT_NE(data.find("From: <gonderen@zelvan.example>\r\n"), std::string::npos);
    EXPECT_NE(data.find("To: <b2b@zelvan.example>\r\n"), std::string::npos);
    EXPECT_NE(data.find("Reply-To: <ali@ornek.example>\r\n"), std::string::npos);
    EXPECT_NE(data.find("Content-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
    EXPECT_EQ(got[1].data.find("Reply-To:"), std::string::npos);
    EXPECT_EQ(subjectOf(got[1].data), longSubject) << "folded over several encoded words";
    // The subject as encoded words, the body in base64 after the blank line.
    EXPECT_EQ(subjectOf(data), "Şifre Değiştirme İsteği");
    const std::string body = decodeBase64(std::string_view(data).substr(data.find("\r\n\r\n") + 4));
    EXPECT_EQ(body, "İstek No: 1\r\n.\r\nŞifre: talep kaydında şifrelenmiş olarak saklanmıştır.\r\n");

    EXPECT_EQ(number("SELECT COUNT(*) FROM mail_kutusu WHERE durum = 1 AND deneme = 1 AND gonderilme IS NOT NULL"),
              2);
    EXPECT_EQ(number("SELECT deneme FROM mail_kutusu WHERE konu = 'Eski'"), 0) << "sent rows stay as they are";
    EXPECT_EQ(run({"mail", "send", "--smtp", relay.url()}).out,
              "sent 0, failed 0 (tried again next time), given up 0\n");
    EXPECT_EQ(relay.received().size(), 2u);
}

TEST_F(AdminCommand, MailSenderRetriesAndGivesUp)
{
    struct Case {
        const char* name;
        FakeSmtp::Mode mode;
        bool listening;
        std::string recipient;
        int attemptsBefore;
        int state; // after the run
        std::string error;
    };
    for (const Case& k : {
             Case{"busy relay", FakeSmtp::Mode::Busy, true, "b2b@zelvan.example", 0, 0, "451"},
             Case{"busy relay, last attempt", FakeSmtp::Mode::Busy, true, "b2b@zelvan.example", 4, 2, "451"},
             Case{"refused for good", FakeSmtp::Mode::Refuse, true, "b2b@zelvan.example", 0, 2, "550"},
             Case{"nobody listening", FakeSmtp::Mode::Accept, false, "b2b@zelvan.example", 0, 0, "onnect"},
             Case{"no recipient address", FakeSmtp::Mode::Accept, true, "b2b", 0, 2, "recipient"},
         }) {
        SCOPED_TRACE(k.name);
        exec("DELETE FROM mail_kutusu");
        exec("INSERT INTO mail_kutusu (olusturma, tur, kime, konu, govde, uzak_adres, deneme) VALUES "
             "('2026-01-05T10:00:00.000', 'GENEL', '" + k.recipient + "', 'Konu', 'Gövde', '10.0.0.1', "
             + std::to_string(k.attemptsBefore) + ")");
        FakeSmtp relay(k.mode);
        const std::string url = k.listening ? relay.url() : "smtp://127.0.0.1:" + std::to_string(closedPort());
        const Result r = run({"mail", "send", "--smtp", url, "--from", "gonderen@zelvan.example"});
        EXPECT_EQ(r.code, 1) << r.out << r.err;
        EXPECT_EQ(number("SELECT durum FROM mail_kutusu"), k.state);
        EXPECT_EQ(number("SELECT deneme FROM mail_kutusu"), k.attemptsBefore + 1);
        EXPECT_NE(text("SELECT son_hata FROM mail_kutusu").find(k.error), std::string::npos)
            << text("SELECT son_hata FROM mail_kutusu");
        EXPECT_TRUE(relay.received().empty());
    }
}

TEST_F(AdminCommand, MailSenderUsesTheMailboxSettingAsSender)
{
    exec("UPDATE ayar SET deger = 'b2b-kutu@zelvan.example' WHERE anahtar = 'mail_alici'");
    exec("INSERT INTO mail_kutusu (olusturma, tur, kime, konu, govde, uzak_adres) VALUES "
         "('2026-01-05T10:00:00.000', 'GENEL', 'b2b-kutu@zelvan.example', 'Konu', 'Gövde', '10.0.0.1')");
    FakeSmtp relay(FakeSmtp::Mode::Accept);
    EXPECT_EQ(run({"mail", "send", "--smtp", relay.url()}).code, 0);
    ASSERT_EQ(relay.received().size(), 1u);
    EXPECT_EQ(relay.received()[0].from, "<b2b-kutu@zelvan.example>");
}

// zelvan-admin on the database of a running server, whose operations show the effect.
class AdminCommandOnServer : public ServerFixture {
protected:
    Result run(std::vector<std::string> args, const std::string& input = "")
    {
        args.insert(args.begin(), {"--db", storage().path()});
        return admin(args, input);
    }

    // Logs in and binds the workstation; "" when refused, else the name the server answers.
    // The name of the active user the login lets in, or empty.
    std::string loginAs(const std::string& user, const std::string& password, const std::string& computer)
    {
        auto c = settings();
        c->setLogin(user, password);
        c->Open();
        TServerMethods1Client proxy(*c);
        const TSonucBilgisi* r = proxy.BuyukGetir(computer);
        return r && r->AKTIF() == 1 ? r->ADI() : "";
    }

    std::int64_t number(const std::string& sql)
    {
        server::Storage::Lease r = storage().reader();
        return r->queryInteger(sql).value_or(-1);
    }
};

TEST_F(AdminCommandOnServer, AddedUserLogsInOnItsWorkstation)
{
    const Result add = run({"user", "add", "YENI", "--type", "0", "--account", "120.01.0001", "--full-name",
                            "Yeni Bayi", "--email", "yeni@ornek.example"},
                           "yeni-Şifre1\n");
    ASSERT_EQ(add.code, 0) << add.err;
    EXPECT_EQ(loginAs("YENI", "YENI-ŞIFRE1", "PC-YENI"), "") << "no workstation yet";
    ASSERT_EQ(run({"workstation", "add", "PC-YENI", "YENI"}).code, 0);
    EXPECT_EQ(loginAs("YENI", "YENI-ŞIFRE1", "PC-YENI"), "YENI");
    EXPECT_EQ(loginAs("YENI", "yeni-Şifre1", "PC-YENI"), "") << "the login field sends upper case";

    auto c = login("BAYI");
    ASSERT_EQ(run({"user", "password", "BAYI"}, "baska-parola\n").code, 0);
    EXPECT_EQ(loginAs("BAYI", "BAYI123", "PC-BAYI"), "");
    EXPECT_EQ(loginAs("BAYI", "BASKA-PAROLA", "PC-BAYI"), "BAYI");
    auto again = c->Clone();
    EXPECT_THROW(again->Open(), RemoteError) << "the sessions of the old password are closed";

    ASSERT_EQ(run({"user", "disable", "BAYI"}).code, 0);
    EXPECT_EQ(loginAs("BAYI", "BASKA-PAROLA", "PC-BAYI"), "");
}

TEST_F(AdminCommandOnServer, ApprovedRequestsTakeEffect)
{
    // A new user asks from an unknown workstation.
    {
        auto c = anonymous();
        TServerMethods1Client proxy(*c);
        proxy.MailGonserCari("PC-KARA", "B2B Yeni Kullanıcı İstek", "Karadeniz Oto\x1B[2J", "Sanayi", "", "Atakum",
                             "Samsun", "0362", "", "Atakum", "1", "Mehmet", "karadeniz", "gizli-şifre9",
                             "mehmet@karadeniz.example", "");
    }
    const Result list = run({"request", "list"});
    ASSERT_EQ(list.code, 0);
    EXPECT_NE(list.out.find("\tnew-user\t"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\tPC-KARA\tkaradeniz\tKaradeniz Oto?[2J\t"), std::string::npos) << "no terminal control";
    EXPECT_EQ(list.out.find("argon2"), std::string::npos);
    const std::int64_t newUser = number("SELECT id FROM istek");
    const Result missingType = run({"request", "approve", std::to_string(newUser)});
    EXPECT_EQ(missingType.code, 1);
    EXPECT_NE(missingType.err.find("--type"), std::string::npos);
    const Result approved = run({"request", "approve", std::to_string(newUser), "--type", "0", "--account",
                                 "120.01.0003"});
    ASSERT_EQ(approved.code, 0) << approved.err;
    EXPECT_EQ(loginAs("KARADENIZ", "GIZLI-ŞIFRE9", "PC-KARA"), "KARADENIZ");
    EXPECT_EQ(number("SELECT COUNT(*) FROM istek WHERE durum = 1 AND sifre_hash = '' AND islem_zamani IS NOT NULL"), 1);
    EXPECT_EQ(run({"request", "approve", std::to_string(newUser), "--type", "0", "--account", "120.01.0003"}).code, 1)
        << "only open requests";

    // A known user asks for a new workstation.
    {
        auto c = settings();
        c->setLogin("BAYI", "BAYI123");
        c->Open();
        TServerMethods1Client proxy(*c);
        proxy.MailGonserCari("PC-EV", "B2B Yeni Kullanıcı İstek", "Yıldırım Oto", "Ostim", "", "Yenimahalle",
                             "Ankara", "0312", "", "Ostim", "1", "Ayşe", "BAYI", "bayi1234", "ayse@ornek.example", "");
    }
    EXPECT_EQ(loginAs("BAYI", "BAYI123", "PC-EV"), "");
    const std::int64_t workstation = number("SELECT MAX(id) FROM istek");
    ASSERT_EQ(run({"request", "approve", std::to_string(workstation)}).code, 0);
    EXPECT_EQ(loginAs("BAYI", "BAYI123", "PC-EV"), "BAYI");

    // A logged-in user asks for another password.
    {
        auto c = login("PERSONEL");
        TServerMethods1Client proxy(*c);
        proxy.MailGonserCari("PC-PERSONEL", "Şifre Değiştirme İsteği", "Yıldırım Oto", "Ostim", "", "Yenimahalle",
                             "Ankara", "0312", "", "Ostim", "1", "Ayşe", "PERSONEL", "yeni-parola",
                             "ayse@ornek.example", "");
    }
    const std::int64_t change = number("SELECT MAX(id) FROM istek");
    EXPECT_EQ(loginAs("PERSONEL", "YENI-PAROLA", "PC-PERSONEL"), "") << "not before approval";
    ASSERT_EQ(run({"request", "approve", std::to_string(change)}).code, 0);
    EXPECT_EQ(loginAs("PERSONEL", "YENI-PAROLA", "PC-PERSONEL"), "PERSONEL");

    // A rejected request changes nothing and keeps no hash.
    {
        auto c = anonymous();
        TServerMethods1Client proxy(*c);
        proxy.MailGonserCari("PC-RED", "B2B Yeni Kullanıcı İstek", "Red Oto", "A", "", "B", "C", "D", "", "E", "F",
                             "G", "REDDEDILEN", "parola12", "red@ornek.example", "");
    }
    const std::int64_t rejected = number("SELECT MAX(id) FROM istek");
    ASSERT_EQ(run({"request", "reject", std::to_string(rejected)}).code, 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM istek WHERE durum = 2 AND sifre_hash = ''"), 1);
    EXPECT_EQ(number("SELECT COUNT(*) FROM kullanici WHERE adi = 'REDDEDILEN'"), 0);
    EXPECT_EQ(run({"request", "list"}).out, "no open requests\n");
}

TEST_F(AdminCommandOnServer, PublishedVersionAndDocumentsAreServed)
{
    const fs::path dir = fs::path(storage().path()).parent_path();
    const fs::path secret = dir / "imza.key";
    const std::string publicKeyHex = admin({"version", "keygen", "--secret-out", secret.string()}).out.substr(0, 64);
    const std::string program = "MZ kurulum programı";
    writeText(dir / "setup.exe", program);
    ASSERT_EQ(admin({"version", "sign", (dir / "setup.exe").string(), "16", "--secret-key", secret.string(), "--out",
                     (dir / "setup.sig").string()})
                  .code,
              0);
    const Result published = run({"version", "publish", "16", (dir / "setup.exe").string(),
                                  (dir / "setup.sig").string(), "--public-key", publicKeyHex});
    ASSERT_EQ(published.code, 0) << published.err;

    auto a = anonymous();
    TServerMethods1Client proxy(*a);
    std::int64_t size = 0;
    IncomingStream& stream = proxy.DosyaIndir(size);
    std::string package;
    char buffer[4096];
    while (const std::size_t n = stream.read(buffer, sizeof buffer))
        package.append(buffer, n);
    ASSERT_EQ(package.size(), program.size() + server::setup::TrailerBytes);
    EXPECT_EQ(package.substr(0, program.size()), program);
    std::string publicKey(32, '\0');
    sodium_hex2bin(reinterpret_cast<unsigned char*>(publicKey.data()), 32, publicKeyHex.data(), 64, nullptr, nullptr,
                   nullptr);
    EXPECT_TRUE(server::setup::verify(server::setup::signedPrefix(16) + program,
                                      std::string_view(package).substr(program.size(), 64), publicKey));
    EXPECT_EQ(package.substr(package.size() - 12), std::string("\0\0\0\x10ZLVSIG01", 12));

    writeText(dir / "İade Formu.pdf", "%PDF iade");
    ASSERT_EQ(run({"document", "add", "İade Formu", (dir / "İade Formu.pdf").string()}).code, 0);
    auto c = login("BAYI");
    TServerMethods1Client files(*c);
    LocalTable& list = files.DosyaListesi();
    ASSERT_EQ(list.rowCount(), 1u);
    EXPECT_EQ(list.text(0, 1), "İade Formu");
    EXPECT_EQ(list.text(0, 2), "İade Formu.pdf");
}

} // namespace
} // namespace zelvan::testing
