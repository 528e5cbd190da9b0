/*
 * Runs the administration commands. runCommand strips a leading "--db FILE" and matches the
 * remaining words against a fixed command table. It then parses the rest with CommandLine, checks
 * the positional count and the database, builds an Invocation and calls the handler. Usage errors
 * are rethrown with the command's usage line appended. Invocation opens Storage only on first use,
 * and its write wraps one change in a single write transaction. Handlers check their input before
 * that transaction starts and print a one-line result. Passwords and secret keys are wiped with
 * sodium_memzero once used.
 */
#include "server/admin/AdminCommands.h"

#include "server/admin/Admin.h"
#include "server/admin/AdminCommandLine.h"
#include "server/admin/AdminContent.h"
#include "server/admin/AdminFiles.h"
#include "server/admin/AdminRequests.h"
#include "server/admin/AdminUsers.h"
#include "server/admin/AdminVersions.h"
#include "server/auth/PasswordHash.h"
#include "server/core/MailText.h"
#include "server/mail/MailSender.h"
#include "server/storage/Migrations.h"
#include "server/storage/Storage.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <set>

namespace zelvan::server::admin {

namespace {

// Password bounds count characters through characterCount, not bytes.
constexpr std::size_t MinPassword = 4;
constexpr std::size_t MaxPassword = 64;
constexpr std::size_t MaxComputerId = 100;

// One command's arguments and the database, opened when the command first needs it.
class Invocation {
public:
    Invocation(CommandLine parsed, std::string database) : line(std::move(parsed)), database_(std::move(database)) {}

    const CommandLine line;
    // at() throws std::out_of_range past the end, but runCommand has already checked the
    // positional count against the command table, so each handler's indexes are in range.
    const std::string& arg(std::size_t i) const { return line.positional().at(i); }
    const std::string& databasePath() const { return database_; }

    Storage& storage()
    {
        // The database is opened on first use, so commands that never call storage or write work
        // without touching the file.
        if (!storage_) {
            // A mistyped path must not quietly become a new, empty database.
            if (!std::filesystem::exists(database_))
                throw std::runtime_error("the database " + database_ + " does not exist (the server creates it at "
                                         "its first start)");
            storage_ = std::make_unique<Storage>(database_, 1);
        }
        return *storage_;
    }

    // Runs `change` in one write transaction and returns its result.
    template <class F>
    auto write(F&& change)
    {
        // The write lease and the transaction span the whole change; if change throws, commit is
        // never reached and no result is returned.
        Storage::Lease w = storage().writer();
        sqlite::Transaction t(w.db());
        auto result = change(w.db());
        t.commit();
        return result;
    }

private:
    std::string database_;
    std::unique_ptr<Storage> storage_;
};

// Texts that came from outside (requests) shown on a terminal: control characters, C1 ones
// included, could otherwise steer it.
std::string printable(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Any 0xC2 byte followed by a byte below 0xA0 becomes a single '?' and both bytes are
        // consumed; this covers the UTF-8 encodings of U+0080 to U+009F. Other multibyte
        // characters pass through, while C0 controls and DEL become '?'. For example, "a\x1B[2J"
        // gives "a?[2J".
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            out.push_back('?');
            ++i;
        } else {
            out.push_back(c < 0x20 || c == 0x7F ? '?' : text[i]);
        }
    }
    return out;
}

// The password from standard input (never from the command line, where process lists show it),
// without echo on a terminal, upper-cased as the login field types it.
std::string readPassword()
{
    // Echo is turned off only when stdin is a terminal; piped input is read as it is.
    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal) {
        std::cerr << "Password: " << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also drops any input typed before the prompt appeared.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        // Echo is restored right after the read, before the length check can throw.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    // A trailing carriage return from CRLF input is not part of the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // The length is taken from the text as typed. At end of input the line is empty and fails the
    // minimum.
    const std::size_t length = characterCount(line);
    std::string upper = mailtext::loginUpperCase(line);
    // The raw copy is wiped as soon as the upper-cased one exists; on the error path the
    // upper-cased copy is wiped too.
    sodium_memzero(line.data(), line.size());
    if (length < MinPassword || length > MaxPassword) {
        sodium_memzero(upper.data(), upper.size());
        throw std::runtime_error("the password (one line on standard input) must have " + std::to_string(MinPassword)
                                 + " to " + std::to_string(MaxPassword) + " characters");
    }
    return upper;
}

std::string passwordHash()
{
    std::string password = readPassword();
    // Only the hash leaves this function; the plain password is wiped after hashing.
    std::string hash = hashPassword(password);
    sodium_memzero(password.data(), password.size());
    return hash;
}

std::string loginName(const std::string& name)
{
    if (!isLoginName(name))
        throw UsageError("user names have 1 to 30 characters in upper case (as the login field types them), "
                         "without blanks");
    return name;
}

int userAdd(Invocation& c)
{
    UserInput u;
    u.name = loginName(c.arg(0));
    u.type = static_cast<int>(wholeNumber(c.line.required("--type"), "--type", 0, 4));
    u.fullName = c.line.option("--full-name").value_or("");
    u.email = c.line.option("--email").value_or("");
    if (!u.email.empty() && !mailtext::looksLikeAddress(u.email))
        throw UsageError("--email must be a mail address");
    const std::optional<std::string> account = c.line.option("--account");
    // Types 0, 3 and 4 count as dealer users and must name a home account; other types may still
    // give --account.
    const bool dealer = u.type == 0 || u.type == 3 || u.type == 4;
    if (dealer && !account)
        throw UsageError("dealer users (types 0, 3 and 4) need their home account: --account CODE");
    // Options are checked and the password is read before the write transaction starts, so no
    // transaction is open while the prompt waits for input.
    u.passwordHash = passwordHash();
    const std::int64_t id = c.write([&](sqlite::Database& db) {
        // The duplicate check and the insert run in the same transaction.
        if (db.queryInteger("SELECT 1 FROM kullanici WHERE adi = ?1", u.name))
            throw std::runtime_error("a user named " + u.name + " exists already");
        u.account = account ? accountByCode(db, *account) : 0;
        // Type 4 also excludes the home account from campaigns, which the second output line
        // reports.
        if (u.type == 4)
            excludeFromCampaigns(db, u.account);
        return createUser(db, u);
    });
    std::cout << "user " << u.name << " added (number " << id << ")\n";
    if (u.type == 4)
        std::cout << "account " << *account << " gets no campaign prices from now on\n";
    return 0;
}

int userPassword(Invocation& c)
{
    const std::string name = c.arg(0);
    // The new password is read before the transaction opens, as in userAdd.
    const std::string hash = passwordHash();
    c.write([&](sqlite::Database& db) {
        setPasswordHash(db, userByName(db, name), hash);
        return 0;
    });
    std::cout << "password of " << name << " changed; its open sessions were closed\n";
    return 0;
}

int userDisable(Invocation& c)
{
    const std::string name = c.arg(0);
    c.write([&](sqlite::Database& db) {
        disableUser(db, userByName(db, name));
        return 0;
    });
    std::cout << "user " << name << " disabled; its open sessions were closed\n";
    return 0;
}

int accountAdd(Invocation& c)
{
    AccountInput a;
    a.kod = c.arg(0);
    a.adi = c.arg(1);
    const std::size_t codeLength = characterCount(a.kod);
    const std::size_t nameLength = characterCount(a.adi);
    // Both limits count characters, not bytes.
    if (codeLength < 1 || codeLength > 30 || nameLength < 1 || nameLength > 100)
        throw UsageError("an account code has 1 to 30 characters, a name 1 to 100");
    // Without --discount, the discount stays 0.
    if (auto discount = c.line.option("--discount"))
        a.discount = percentHundredths(*discount, "--discount");
    a.noCampaigns = c.line.flag("--no-campaigns");
    const std::optional<std::string> representative = c.line.option("--representative");
    const std::int32_t id = c.write([&](sqlite::Database& db) {
        if (db.queryInteger("SELECT 1 FROM cari WHERE kod = ?1", a.kod))
            throw std::runtime_error("an account with the code " + a.kod + " exists already");
        // The representative must resolve to an existing user of type 1 or 2. This is checked in
        // the same transaction as the insert.
        if (representative) {
            a.representative = userByName(db, *representative);
            const int type = userType(db, a.representative);
            if (type != 1 && type != 2)
                throw std::runtime_error(*representative + " is not a sales representative (type 1 or 2)");
        }
        return createAccount(db, a);
    });
    std::cout << "account " << a.kod << " added (number " << id << ")\n";
    return 0;
}

int workstationAdd(Invocation& c)
{
    const std::string& computerId = c.arg(0);
    const std::string& name = c.arg(1);
    // Any ID that mailtext::oneLine would change is rejected; the message describes these as
    // control characters.
    if (computerId.empty() || characterCount(computerId) > MaxComputerId
        || mailtext::oneLine(computerId) != computerId)
        throw UsageError("a computer ID has 1 to 100 characters without control characters");
    const std::int64_t id = c.write(
        [&](sqlite::Database& db) { return registerWorkstation(db, computerId, userByName(db, name)); });
    std::cout << "workstation " << computerId << " registered for " << name << " (number " << id << ")\n";
    return 0;
}

std::int32_t versionNumber(const std::string& text)
{
    // The range 1..2147483647 keeps the cast to int32 lossless and excludes 0 and negatives.
    return static_cast<std::int32_t>(wholeNumber(text, "the version number", 1, 2147483647));
}

int versionPublish(Invocation& c)
{
    // The version number, public key, setup file and signature file are all read and checked
    // before the transaction. The printed hash is of the setup's program bytes.
    const std::int32_t version = versionNumber(c.arg(0));
    const std::string publicKey = publicKeyFromHex(c.line.required("--public-key"));
    const SignedSetup setup(c.arg(1), version);
    const std::string signature = readSignatureFile(c.arg(2));
    c.write([&](sqlite::Database& db) {
        publishVersion(db, setup, signature, publicKey);
        return 0;
    });
    std::cout << "version " << version << " published: " << setup.program().size() << " bytes, SHA-256 "
              << toHex(sha256(setup.program())) << "\n";
    return 0;
}

int versionKeygen(Invocation& c)
{
    // This command needs no database: its table entry says so, and it never calls storage.
    const std::string path = c.line.required("--secret-out");
    KeyPair keys = generateKeyPair();
    writeSecretKeyFile(path, keys.secretKey);
    // The secret key is kept only in the file. The in-memory copy is wiped before the public key
    // is printed as hex on standard output.
    sodium_memzero(keys.secretKey.data(), keys.secretKey.size());
    std::cout << toHex(keys.publicKey) << "\n";
    return 0;
}

int versionSign(Invocation& c)
{
    // The arguments here are SETUPFILE then NUMBER, the reverse of version publish.
    const std::int32_t version = versionNumber(c.arg(1));
    const std::string keyPath = c.line.required("--secret-key");
    const std::string out = c.line.required("--out");
    const SignedSetup setup(c.arg(0), version);
    std::string secretKey = readSecretKeyFile(keyPath);
    const std::string signature = signSetup(setup, secretKey);
    // The public key is derived before the secret is wiped and is printed so it can be compared
    // with the --public-key given to version publish.
    const std::string publicKey = publicKeyOf(secretKey);
    sodium_memzero(secretKey.data(), secretKey.size());
    writeSignatureFile(out, signature);
    std::cout << "signature of version " << version << " written to " << out << " (public key " << toHex(publicKey)
              << ")\n";
    return 0;
}

int announcementAdd(Invocation& c)
{
    // A missing --action or --picture becomes an empty string.
    AnnouncementInput a{c.arg(0), c.line.option("--action").value_or(""), c.line.option("--picture").value_or("")};
    const std::int64_t id = c.write([&](sqlite::Database& db) { return addAnnouncement(db, a); });
    std::cout << "announcement " << id << " added\n";
    return 0;
}

int documentAdd(Invocation& c)
{
    DocumentInput d{c.arg(0), c.arg(1), c.line.flag("--representatives-only")};
    const std::int64_t id = c.write([&](sqlite::Database& db) { return addDocument(db, d); });
    std::cout << "document " << id << " added\n";
    return 0;
}

int bannerSet(Invocation& c)
{
    const std::int64_t id = c.write([&](sqlite::Database& db) { return setBanner(db, c.arg(0)); });
    std::cout << "banner " << id << " is the active banner\n";
    return 0;
}

int textAdd(Invocation& c)
{
    const std::int64_t id = c.write([&](sqlite::Database& db) { return addScrollingText(db, c.arg(0)); });
    std::cout << "scrolling text " << id << " added\n";
    return 0;
}

int settingSet(Invocation& c)
{
    c.write([&](sqlite::Database& db) {
        changeSetting(db, c.arg(0), c.arg(1));
        return 0;
    });
    std::cout << c.arg(0) << " = " << c.arg(1) << " (the server reads settings when it starts)\n";
    return 0;
}

int requestList(Invocation& c)
{
    // A read lease with no transaction is enough for listing.
    Storage::Lease r = c.storage().reader();
    const std::vector<OpenRequest> open = openRequests(r.db());
    if (open.empty()) {
        std::cout << "no open requests\n";
        return 0;
    }
    std::cout << "number\tkind\tcreated\tcomputer\tuser\tcompany\tmail\n";
    for (const OpenRequest& q : open) {
        // Kind 2 is a password request. Otherwise, a request without a known user is a new-user
        // request, and one with a known user is a workstation request.
        const char* kind = q.kind == 2 ? "password" : q.knownUser.empty() ? "new-user" : "workstation";
        // Texts taken from requests go through printable; the number and creation time are printed
        // as stored.
        std::cout << q.id << '\t' << kind << '\t' << q.created << '\t' << printable(q.computerId) << '\t'
                  << printable(q.knownUser.empty() ? q.requestedName : q.knownUser) << '\t' << printable(q.company)
                  << '\t' << printable(q.email) << '\n';
    }
    return 0;
}

std::string approver()
{
    const char* user = std::getenv("USER");
    // With USER=ops, the approver is "zelvan-admin ops"; without USER it is "zelvan-admin".
    return std::string("zelvan-admin") + (user ? std::string(" ") + user : std::string());
}

int requestApprove(Invocation& c)
{
    const std::int64_t id = wholeNumber(c.arg(0), "the request number", 1, std::numeric_limits<std::int64_t>::max());
    std::optional<NewUserChoice> choice;
    // --type and --account describe the new user. --account alone is refused, and without --type
    // no choice is passed on.
    if (auto type = c.line.option("--type"))
        choice = NewUserChoice{static_cast<int>(wholeNumber(*type, "--type", 0, 4)), c.line.option("--account")};
    else if (c.line.option("--account"))
        throw UsageError("--account goes with --type");
    // The text returned by approveRequest goes through printable before it is shown.
    const std::string done = c.write([&](sqlite::Database& db) { return approveRequest(db, id, choice, approver()); });
    std::cout << "request " << id << " approved: " << printable(done) << "\n";
    return 0;
}

int requestReject(Invocation& c)
{
    const std::int64_t id = wholeNumber(c.arg(0), "the request number", 1, std::numeric_limits<std::int64_t>::max());
    c.write([&](sqlite::Database& db) {
        rejectRequest(db, id, approver());
        return 0;
    });
    std::cout << "request " << id << " rejected\n";
    return 0;
}

// Credentials come from the environment, never from the command line.
int mailSend(Invocation& c)
{
    mail::SmtpSettings smtp;
    smtp.url = c.line.required("--smtp");
    smtp.from = c.line.option("--from").value_or("");
    if (const char* user = std::getenv("ZELVAN_SMTP_USER"))
        smtp.user = user;
    if (const char* password = std::getenv("ZELVAN_SMTP_PASSWORD"))
        smtp.password = password;
    // Without --from, the sender comes from the mail_alici setting, with "" as the fallback.
    if (smtp.from.empty())
        smtp.from = c.storage().setting("mail_alici", "");
    try {
        // A settings problem reported as invalid_argument becomes a UsageError, so the command's
        // usage is shown with it.
        mail::check(smtp);
    } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());
    }
    const mail::Outcome o = mail::sendWaiting(c.storage(), smtp);
    std::cout << "sent " << o.sent << ", failed " << o.failed << " (tried again next time), given up " << o.givenUp
              << "\n";
    // The exit code is 1 whenever any message failed or was given up, and 0 only when none did.
    return o.failed + o.givenUp == 0 ? 0 : 1;
}

// Reads the applied migrations without changing the file (Storage would apply the missing ones).
int migrateCheck(Invocation& c)
{
    if (!c.line.flag("--check"))
        throw UsageError("only migrate --check is offered: the server applies migrations when it starts");
    std::set<int> applied;
    // Without the file nothing is opened, so the check never creates a database, and every
    // migration is reported as pending.
    if (std::filesystem::exists(c.databasePath())) {
        sqlite::Database db(c.databasePath());
        // A database without the sema_surumu table has no migrations applied.
        if (db.queryInteger("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sema_surumu'")) {
            sqlite::Statement s(db, "SELECT surum, sha256 FROM sema_surumu ORDER BY surum");
            while (s.step()) {
                const int number = static_cast<int>(s.integer(0));
                const Migration* known = nullptr;
                // Each version recorded in the file must be known to this build, and its SQL's
                // SHA-256 must equal the stored hash. Either mismatch aborts the check.
                for (const Migration& m : migrations())
                    if (m.number == number)
                        known = &m;
                if (!known)
                    throw std::runtime_error("the database holds migration " + std::to_string(number)
                                             + ", which this build does not know: it is newer than the server");
                if (toHex(sha256(known->sql)) != s.text(1))
                    throw std::runtime_error("migration " + std::to_string(number)
                                             + " of the database differs from the one in this build");
                applied.insert(number);
            }
        }
    }
    // Pending migrations still give exit code 0; only a failed check throws.
    int pending = 0;
    for (const Migration& m : migrations())
        if (!applied.count(m.number)) {
            std::cout << "pending: " << m.number << " " << m.description << "\n";
            ++pending;
        }
    if (pending == 0)
        std::cout << "up to date\n";
    return 0;
}

struct Command {
    // Leading words matched exactly against the start of the arguments, such as {"user", "add"}.
    std::vector<std::string_view> words;
    std::string_view arguments; // for the usage text
    // The exact number of positional words required.
    std::size_t positionals;
    // Names of options that take a value, and names of bare flags, passed on to CommandLine.
    std::vector<std::string_view> values;
    std::vector<std::string_view> flags;
    // When true, --db FILE is required and is shown in the usage line.
    bool database;
    int (*run)(Invocation&);
};

const std::vector<Command>& commands()
{
    // Built once, on the first call. runCommand takes the first entry whose words prefix the
    // arguments. No entry's words are a prefix of another's, so the order does not change which
    // command runs.
    static const std::vector<Command> list = {
        {{"user", "add"}, "NAME --type N [--account CODE] [--full-name TEXT] [--email ADDR]  (password on stdin)", 1,
         {"--type", "--account", "--full-name", "--email"}, {}, true, userAdd},
        {{"user", "password"}, "NAME  (password on stdin)", 1, {}, {}, true, userPassword},
        {{"user", "disable"}, "NAME", 1, {}, {}, true, userDisable},
        {{"account", "add"}, "CODE NAME [--representative USER] [--discount PCT] [--no-campaigns]", 2,
         {"--representative", "--discount"}, {"--no-campaigns"}, true, accountAdd},
        {{"workstation", "add"}, "COMPUTERID USER", 2, {}, {}, true, workstationAdd},
        {{"version", "publish"}, "NUMBER SETUPFILE SIGNATUREFILE --public-key HEX", 3, {"--public-key"}, {}, true,
         versionPublish},
        {{"version", "keygen"}, "--secret-out FILE", 0, {"--secret-out"}, {}, false, versionKeygen},
        {{"version", "sign"}, "SETUPFILE NUMBER --secret-key FILE --out SIGNATUREFILE", 2, {"--secret-key", "--out"},
         {}, false, versionSign},
        {{"announcement", "add"}, "TITLE [--action TEXT] [--picture JPEG]", 1, {"--action", "--picture"}, {}, true,
         announcementAdd},
        {{"document", "add"}, "DESCRIPTION FILE [--representatives-only]", 2, {}, {"--representatives-only"}, true,
         documentAdd},
        {{"banner", "set"}, "GIF", 1, {}, {}, true, bannerSet},
        {{"text", "add"}, "HTML", 1, {}, {}, true, textAdd},
        {{"setting", "set"}, "KEY VALUE", 2, {}, {}, true, settingSet},
        {{"request", "list"}, "", 0, {}, {}, true, requestList},
        {{"request", "approve"}, "N [--type T [--account CODE]]", 1, {"--type", "--account"}, {}, true,
         requestApprove},
        {{"request", "reject"}, "N", 1, {}, {}, true, requestReject},
        {{"mail", "send"}, "--smtp URL [--from ADDR]  (login from ZELVAN_SMTP_USER, ZELVAN_SMTP_PASSWORD)", 0,
         {"--smtp", "--from"}, {}, true, mailSend},
        {{"migrate"}, "--check", 0, {}, {"--check"}, true, migrateCheck},
    };
    return list;
}

std::string usageOf(const Command& c)
{
    // For user disable this gives "zelvan-admin --db FILE user disable NAME".
    std::string line = "zelvan-admin";
    if (c.database)
        line += " --db FILE";
    for (const std::string_view w : c.words)
        line.append(" ").append(w);
    if (!c.arguments.empty())
        line.append(" ").append(c.arguments);
    return line;
}

} // namespace

std::string usage()
{
    std::string text = "usage:\n";
    for (const Command& c : commands())
        text += "  " + usageOf(c) + "\n";
    return text;
}

int runCommand(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = arguments;
    std::string database;
    // --db is recognised only as the first two words. Placed later, it reaches CommandLine and
    // fails as an unknown option.
    if (words.size() >= 2 && words[0] == "--db") {
        database = words[1];
        words.erase(words.begin(), words.begin() + 2);
    }
    for (const Command& c : commands()) {
        if (words.size() < c.words.size() || !std::equal(c.words.begin(), c.words.end(), words.begin()))
            continue;
        try {
            // Only the words after the command's own words are parsed as its arguments.
            CommandLine line(std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(c.words.size()),
                                                      words.end()),
                             c.values, c.flags);
            if (line.positional().size() != c.positionals)
                throw UsageError("wrong number of arguments");
            // The database check comes after parsing, so option mistakes are reported first.
            if (c.database && database.empty())
                throw UsageError("--db FILE is required");
            Invocation invocation(std::move(line), database);
            // The handler runs inside the try, so UsageErrors it throws also get the usage line;
            // other exceptions pass through unchanged.
            return c.run(invocation);
        } catch (const UsageError& e) {
            throw UsageError(std::string(e.what()) + "\nusage: " + usageOf(c));
        }
    }
    // "no command given" appears when nothing, or only --db FILE, was given.
    throw UsageError(words.empty() ? "no command given" : "unknown command");
}

} // namespace zelvan::server::admin
