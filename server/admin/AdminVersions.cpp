/*
 * Handles the Ed25519 signing key and publishes signed setup programs as rows of surum. The secret
 * key is kept as one hex line in a file only its owner may read, and reading it checks that the
 * stored public half matches the seed. SignedSetup builds the signed message as
 * setup::signedPrefix(version) followed by the program bytes, so a signature binds the version
 * number. publishVersion refuses a duplicate or lower number and an unverified signature before it
 * inserts and fills the row.
 */
#include "server/admin/AdminVersions.h"

#include "server/admin/AdminFiles.h"
#include "server/auth/FileSignature.h"
#include "server/core/Clock.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zelvan::server::admin {

namespace {

void initSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string fromHex(std::string_view hex, std::size_t bytes, std::string_view what)
{
    std::string out(bytes, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // The length must be exactly two digits per byte, and sodium_hex2bin gets no ignore set. A
    // separator or a stray character stops parsing early, so length or end falls short and the
    // text is refused.
    if (hex.size() != bytes * 2
        || sodium_hex2bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), hex.data(), hex.size(), nullptr,
                          &length, &end)
               != 0
        || length != bytes || end != hex.data() + hex.size())
        throw std::runtime_error(std::string(what) + " must be " + std::to_string(bytes * 2) + " hexadecimal digits");
    return out;
}

// Wipes the key text when it goes out of scope.
struct Wiped {
    std::string text;
    ~Wiped() { sodium_memzero(text.data(), text.size()); }
};

} // namespace

KeyPair generateKeyPair()
{
    initSodium();
    KeyPair k{std::string(setup::PublicKeyBytes, '\0'), std::string(setup::SecretKeyBytes, '\0')};
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(k.publicKey.data()),
                        reinterpret_cast<unsigned char*>(k.secretKey.data()));
    return k;
}

void writeSecretKeyFile(const std::string& path, std::string_view secretKey)
{
    // O_EXCL makes creation fail when the path exists. Mode 0600 gives the owner alone read and
    // write; a umask can only narrow it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create the secret key file " + path + " (an existing file is never replaced)");
    Wiped text{toHex(secretKey) + "\n"};
    // A short write counts as failure, and the file is then removed so that no partial key
    // remains.
    const bool written = ::write(fd, text.text.data(), text.text.size()) == static_cast<ssize_t>(text.text.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        std::filesystem::remove(path);
        throw std::runtime_error("cannot write the secret key file " + path);
    }
}

std::string readSecretKeyFile(const std::string& path)
{
    initSodium();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot read the secret key file " + path);
    // Any group or other permission bit refuses the file: 0640 or 0604 fail, while 0600 and 0400
    // pass.
    if ((info.st_mode & 077) != 0)
        throw std::runtime_error("the secret key file " + path + " may be read by others; allow its owner only "
                                 "(chmod 600)");
    Wiped text{readFile(path, 256, "the secret key file")};
    // Trailing CR and LF are dropped, so the newline that writeSecretKeyFile adds, or a CRLF
    // ending, still parses.
    while (!text.text.empty() && (text.text.back() == '\n' || text.text.back() == '\r'))
        text.text.pop_back();
    std::string key = fromHex(text.text, setup::SecretKeyBytes, "the secret key file");
    // The second half is the public key; a damaged file would otherwise sign with a key nobody checks.
    std::string seed(crypto_sign_SEEDBYTES, '\0');
    crypto_sign_ed25519_sk_to_seed(reinterpret_cast<unsigned char*>(seed.data()),
                                   reinterpret_cast<const unsigned char*>(key.data()));
    std::string publicKey(setup::PublicKeyBytes, '\0');
    std::string again(setup::SecretKeyBytes, '\0');
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                             reinterpret_cast<unsigned char*>(again.data()),
                             reinterpret_cast<const unsigned char*>(seed.data()));
    const bool consistent = again == key;
    sodium_memzero(seed.data(), seed.size());
    sodium_memzero(again.data(), again.size());
    if (!consistent) {
        sodium_memzero(key.data(), key.size());
        throw std::runtime_error("the secret key file " + path + " is damaged");
    }
    return key;
}

std::string publicKeyOf(std::string_view secretKey)
{
    // Takes the last PublicKeyBytes of the libsodium secret key, which ends with the public key. A
    // shorter input makes substr throw std::out_of_range.
    return std::string(secretKey.substr(secretKey.size() - setup::PublicKeyBytes));
}

std::string publicKeyFromHex(std::string_view hex)
{
    return fromHex(hex, setup::PublicKeyBytes, "the public key");
}

std::string readSignatureFile(const std::string& path)
{
    std::string signature = readFile(path, setup::SignatureBytes, "the signature file");
    if (signature.size() != setup::SignatureBytes)
        throw std::runtime_error("the signature file " + path + " does not hold the 64 bytes of a signature");
    return signature;
}

void writeSignatureFile(const std::string& path, std::string_view signature)
{
    // Unlike the key file, an existing signature file is truncated and replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.write(signature.data(), static_cast<std::streamsize>(signature.size())) || !out.flush())
        throw std::runtime_error("cannot write the signature file " + path);
}

SignedSetup::SignedSetup(const std::string& path, std::int32_t version) : version_(version)
{
    if (version <= 0)
        throw std::runtime_error("version numbers start at 1");
    // The prefix goes in first and the program is appended after it, so message_ is exactly the
    // text that is signed and verified.
    message_ = setup::signedPrefix(version);
    appendFile(message_, path, setup::MaxSetupBytes, "the setup program");
}

std::string_view SignedSetup::program() const noexcept
{
    // Recomputes the prefix length for version_ and returns the program part without copying. The
    // view lives only as long as this object.
    return std::string_view(message_).substr(setup::signedPrefix(version_).size());
}

std::string signSetup(const SignedSetup& s, std::string_view secretKey)
{
    return setup::sign(s.message(), secretKey);
}

void publishVersion(sqlite::Database& db, const SignedSetup& s, std::string_view signature, std::string_view publicKey)
{
    const std::string number = std::to_string(s.version());
    if (db.queryInteger("SELECT 1 FROM surum WHERE surum = ?1", s.version()))
        throw std::runtime_error("version " + number + " exists already");
    // Only versions with yayinlandi set and geri_cekildi 0 count. If the newest of these is 7,
    // then 7 or lower fails and 8 passes. An existing version with geri_cekildi set still blocks
    // its own number through the first query.
    if (auto newest = db.queryInteger("SELECT MAX(surum) FROM surum WHERE yayinlandi IS NOT NULL AND geri_cekildi = 0");
        newest && *newest >= s.version())
        throw std::runtime_error("version " + std::to_string(*newest) + " is published already; a new version needs "
                                 "a higher number");
    // Verification runs before any insert, so a bad signature leaves the table unchanged.
    if (!setup::verify(s.message(), signature, publicKey))
        throw std::runtime_error("the signature does not verify with the public key for version " + number
                                 + " of this setup program; nothing was published");
    const std::string_view program = s.program();
    sqlite::Statement insert(db, "INSERT INTO surum (surum, kurulum, boyut, sha256, imza, yayinlandi) "
                                 "VALUES (?1, zeroblob(?2), ?2, ?3, ?4, ?5)");
    insert.bind(1, s.version()).bind(2, static_cast<std::int64_t>(program.size()));
    // sha256 and the stored blob cover the program alone, without the prefix, while the signature
    // covers both.
    insert.bindBlob(3, sha256(program)).bindBlob(4, signature).bind(5, localNow());
    insert.run();
    writeBlob(db, "surum", "kurulum", db.lastInsertId(), program);
}

} // namespace zelvan::server::admin
