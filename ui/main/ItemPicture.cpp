#include "ui/main/ItemPicture.h"

#include "remote/CallVariants.h"

#include <QByteArray>

namespace zelvan {

namespace {

constexpr std::size_t Chunk = 1024;

struct HideProgress {
    const PictureSteps& steps;
    ~HideProgress() { steps.ProgressGizle(); }
};

} // namespace

void ResimVerx4(const Connection& bag, std::int32_t stokno, const std::atomic<bool>& cancelled,
                const PictureSteps& steps)
{
    callOnClone(bag, 1, [&](TServerMethods1Client& proxy) {
        if (cancelled)
            return;
        std::int64_t boy = 0;
        IncomingStream& stream = proxy.ResimVer5(stokno, boy);
        const HideProgress hide{steps};
        if (boy <= 0 || boy > MaxItemPictureBytes)
            return;
        steps.ProgressGoster(boy);
        QByteArray received;
        char buffer[Chunk];
        for (;;) {
            if (cancelled)
                return;
            const std::size_t got = stream.read(buffer, Chunk);
            if (got > 0) {
                received.append(buffer, static_cast<qsizetype>(got));
                steps.ProgressIlerle(received.size());
            }
            if (got < Chunk)
                break;
        }
        QImage picture;
        if (received.size() == boy && picture.loadFromData(received, "JPEG"))
            steps.showPicture(picture);
    });
}

} // namespace zelvan
