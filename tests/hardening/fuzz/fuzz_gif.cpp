// The GIF decoder and the composition of every frame, as the window plays them.

#include "fuzzing.h"
#include "platform/gifimage.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

// Paints as a control would: the window shows at most 503 x 236 pixels of the
// picture, so a large picture is clipped rather than copied whole.
void paint(TGIFImage &picture)
{
    QImage shown(picture.size().boundedTo(QSize(512, 256)), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::green);
    QPainter painter(&shown);
    picture.draw(painter, QPoint(0, 0));
}

void checkFrame(const TGIFImage &picture)
{
    if (picture.currentFrame() < 0 || picture.currentFrame() >= picture.frameCount()) {
        fprintf(stderr, "frame %d of %d on show\n", picture.currentFrame(), picture.frameCount());
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startApplication<QGuiApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzing::onManualClock([&](ManualClock &clock) {
        TGIFImage picture;
        picture.loadFromData(fuzzing::bytes(data, size));
        picture.setTransparent(size % 2 == 0);
        paint(picture);
        picture.setAnimate(true);
        // Each painted frame asks for the next; the longest frame time lets any of them pass.
        // Two more steps than frames play the wrap to the first frame as well.
        for (int step = 0; step < picture.frameCount() + 2; ++step) {
            paint(picture);
            checkFrame(picture);
            clock.advance(TGIFImage::frameTime(1000));
        }
        picture.setAnimate(false);
        paint(picture);
        checkFrame(picture);
    });
}
