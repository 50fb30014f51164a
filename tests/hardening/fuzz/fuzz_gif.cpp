// The GIF decoder and the composition of every frame, as the window plays them.

#include "fuzzing.h"
#include "memorycanvas.h"
#include "platform/gifimage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

void paint(TGIFImage &picture)
{
    MemoryCanvas shown(std::min(picture.size().width, 512), std::min(picture.size().height, 256));
    shown.fill({0, 0, 512, 256}, {0, 255, 0});
    picture.draw(shown, {0, 0});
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
