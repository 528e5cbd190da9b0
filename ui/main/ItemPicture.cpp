/*
 * Fetches a part's picture for the item entry dialog over the connection it is given: the server
 * announces the length, the stream is read with progress reported through the steps, and only a
 * complete picture that decodes as JPEG reaches showPicture.
 */
#include "ui/main/ItemPicture.h"

#include "remote/CallVariants.h"
#include "remote/StreamReader.h"

#include <QByteArray>

namespace zelvan {

namespace {

struct HideProgress {
    const PictureSteps& steps;
    ~HideProgress() { steps.ProgressGizle(); }
};

} // namespace

void ResimVerx4(Connection& bag, std::int32_t stokno, const std::atomic<bool>& cancelled, const PictureSteps& steps)
{
    callQuietly(bag, 1, [&](TServerMethods1Client& proxy) {
        if (cancelled)
            return;
        std::int64_t boy = 0;
        IncomingStream& stream = proxy.ResimVer5(stokno, boy);
        // Hides the progress however the lambda leaves once the stream has been asked for.
        const HideProgress hide{steps};
        const StreamResult read = readAnnouncedStream(stream, boy, {MaxItemPictureBytes, steps.ProgressGoster,
                                                                    steps.ProgressIlerle, &cancelled});
        QImage picture;
        if (read.complete() && picture.loadFromData(QByteArray::fromStdString(read.bytes), "JPEG"))
            steps.showPicture(picture);
    });
}

} // namespace zelvan
