#pragma once
#include "server/net/CallHandler.h"
#include "server/storage/Storage.h"

#include <cstdint>
#include <string>

namespace zelvan::server {

// The stored files that go out as stream results.
enum class StoredFile { Setup, Document };

// A stored file's bytes followed by `tail`, read from the database piece by piece as the front end
// sends them. Each piece is read in its own short read transaction after checking that the row
// still holds the same file (by its SHA-256): a slow download then neither keeps one of the pooled
// connections nor holds a snapshot that stops the write-ahead log from being checkpointed, and the
// largest files are never held in memory.
class BlobSource : public ByteSource {
public:
    BlobSource(Storage& storage, StoredFile file, std::int64_t row, std::string sha256, std::int64_t bytes,
               std::string tail = {});
    std::int64_t size() const override;
    std::size_t read(char* into, std::size_t capacity) override;

private:
    Storage& storage_;
    StoredFile file_;
    std::int64_t row_;
    std::string sha256_;
    std::int64_t bytes_;
    std::string tail_;
    std::int64_t offset_ = 0;
};

} // namespace zelvan::server
