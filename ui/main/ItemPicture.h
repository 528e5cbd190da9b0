#pragma once
#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>

namespace zelvan {

class Connection;

// An announced length above this is not read: no item picture comes near it.
inline constexpr std::int64_t MaxItemPictureBytes = std::int64_t{16} * 1024 * 1024;

// What the picture task hands to the dialog, each called on the worker thread.
struct PictureSteps {
    std::function<void(std::int64_t maximum)> ProgressGoster;
    std::function<void(std::int64_t position)> ProgressIlerle;
    std::function<void(const QImage& picture)> showPicture;
    std::function<void()> ProgressGizle;
};

// The picture task of the item entry dialog, run on a worker with its own clone `bag`, checked with
// the connection message on: asks for the part's picture, reads it in 1024-byte chunks with progress
// and hands it over decoded when all announced bytes came. `cancelled` is looked at before every read;
// once set, the task closes its connection and stops. Errors after the check are swallowed.
void ResimVerx4(Connection& bag, std::int32_t stokno, const std::atomic<bool>& cancelled, const PictureSteps& steps);

} // namespace zelvan
