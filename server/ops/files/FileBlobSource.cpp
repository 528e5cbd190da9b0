/*
 * Serves a stored file's blob followed by an in-memory tail as one byte stream, one piece per read
 * call. The tail is copied straight from memory. Each blob piece takes a reader lease and a read
 * transaction of its own, checks that the row's digest and blob size still match what the
 * constructor was given, then copies from the current offset. That offset is the only state
 * carried between calls.
 */
#include "server/ops/files/FileBlobSource.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zelvan::server {

namespace {

struct Place {
    const char* table;
    const char* column;
    const char* identity; // the row's digest, to notice a replaced row
};

// Setup files come from surum.kurulum; every other StoredFile value falls to belge.icerik.
const Place& placeOf(StoredFile file)
{
    static const Place setup{"surum", "kurulum", "SELECT sha256 FROM surum WHERE id = ?1"};
    static const Place document{"belge", "icerik", "SELECT sha256 FROM belge WHERE id = ?1"};
    return file == StoredFile::Setup ? setup : document;
}

// Closes the blob handle on every way out.
struct BlobHandle {
    sqlite3_blob* blob = nullptr;
    // sqlite3_blob_close on a null handle does nothing, so a failed open leaves nothing to
    // release.
    ~BlobHandle() { sqlite3_blob_close(blob); }
};

} // namespace

BlobSource::BlobSource(Storage& storage, StoredFile file, std::int64_t row, std::string sha256, std::int64_t bytes,
                       std::string tail)
    : storage_(storage), file_(file), row_(row), sha256_(std::move(sha256)), bytes_(bytes), tail_(std::move(tail))
{
}

std::int64_t BlobSource::size() const
{
    // The length given to the client includes the tail: 10 stored bytes and a 4-byte tail give 14.
    return bytes_ + static_cast<std::int64_t>(tail_.size());
}

std::size_t BlobSource::read(char* into, std::size_t capacity)
{
    // Once the blob part is used up, reads come from the tail at offset_ − bytes_. Past the tail's
    // end n is 0, which ends the stream.
    if (offset_ >= bytes_) {
        const auto at = static_cast<std::size_t>(offset_ - bytes_);
        const std::size_t n = std::min(capacity, tail_.size() - std::min(at, tail_.size()));
        std::memcpy(into, tail_.data() + at, n);
        offset_ += static_cast<std::int64_t>(n);
        return n;
    }
    const Place& place = placeOf(file_);
    Storage::Lease r = storage_.reader();
    sqlite::ReadTransaction snapshot(r.db());
    sqlite::Statement identity(r.db(), place.identity);
    identity.bind(1, row_);
    // A missing row or a different digest means the file was replaced or removed after the
    // download began; sending more pieces would mix two files.
    if (!identity.step() || identity.blob(0) != sha256_)
        throw std::runtime_error(std::string("the ") + place.table + " row " + std::to_string(row_)
                                 + " changed during its download");
    BlobHandle handle;
    // Opened read-only (flag 0), with row_ passed as the rowid.
    if (sqlite3_blob_open(r->handle(), "main", place.table, place.column, row_, 0, &handle.blob) != SQLITE_OK)
        r->fail("opening a stored file");
    if (sqlite3_blob_bytes(handle.blob) != bytes_)
        throw std::runtime_error(std::string("the ") + place.table + " row " + std::to_string(row_)
                                 + " holds another size than recorded");
    // A piece never crosses into the tail: with 10 stored bytes, a 4-byte tail and capacity 8, the
    // calls return 8, 2, 4 and then 0.
    const auto n = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(capacity), bytes_ - offset_));
    if (sqlite3_blob_read(handle.blob, into, n, static_cast<int>(offset_)) != SQLITE_OK)
        r->fail("reading a stored file");
    offset_ += n;
    return static_cast<std::size_t>(n);
}

} // namespace zelvan::server
