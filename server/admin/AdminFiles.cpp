/*
 * Reads size-limited files into memory, streams large byte strings into SQLite blob cells, and
 * hashes and hex-encodes bytes with libsodium. appendFile does the reading, and readFile is just
 * appendFile into an empty string. writeBlob expects a row already inserted with a zeroblob of
 * exactly the length it writes.
 */
#include "server/admin/AdminFiles.h"

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zelvan::server::admin {

void appendFile(std::string& out, const std::string& path, std::int64_t maxBytes, std::string_view what)
{
    std::error_code error;
    // The size is checked before any memory is allocated, so a file over maxBytes is refused
    // without being read. An empty file is refused too.
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        throw std::runtime_error("cannot read " + std::string(what) + " " + path + ": " + error.message());
    if (size == 0)
        throw std::runtime_error(std::string(what) + " " + path + " is empty");
    if (size > static_cast<std::uintmax_t>(maxBytes))
        throw std::runtime_error(std::string(what) + " " + path + " is larger than " + std::to_string(maxBytes)
                                 + " bytes");
    // Bytes land after what out already holds: a 20-byte prefix plus a 1000-byte file leaves out
    // at 1020 bytes.
    const std::size_t start = out.size();
    out.resize(start + size);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(out.data() + start, static_cast<std::streamsize>(size)))
        throw std::runtime_error("cannot read " + std::string(what) + " " + path);
}

std::string readFile(const std::string& path, std::int64_t maxBytes, std::string_view what)
{
    std::string bytes;
    appendFile(bytes, path, maxBytes, what);
    return bytes;
}

void writeBlob(sqlite::Database& db, const char* table, const char* column, std::int64_t row, std::string_view bytes)
{
    constexpr std::size_t Piece = 1024 * 1024;
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(db.handle(), "main", table, column, row, 1, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        db.fail("opening a stored file for writing");
    }
    // Writes in 1 MiB pieces at growing offsets. For 2.5 MiB, two full pieces go to offsets 0 and
    // 1,048,576 and a half piece to 2,097,152.
    for (std::size_t at = 0; at < bytes.size(); at += Piece) {
        const std::size_t n = std::min(Piece, bytes.size() - at);
        if (sqlite3_blob_write(blob, bytes.data() + at, static_cast<int>(n), static_cast<int>(at)) != SQLITE_OK) {
            sqlite3_blob_close(blob);
            db.fail("writing a stored file");
        }
    }
    if (sqlite3_blob_close(blob) != SQLITE_OK)
        db.fail("writing a stored file");
}

std::string sha256(std::string_view bytes)
{
    std::string digest(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return digest;
}

std::string toHex(std::string_view bytes)
{
    // sodium_bin2hex writes a terminating NUL, so the buffer gets one extra byte that pop_back
    // drops; 32 bytes give 64 hex digits.
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    hex.pop_back();
    return hex;
}

} // namespace zelvan::server::admin
