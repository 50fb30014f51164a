/*
 * Plays an animated GIF through on a clock moved by hand, keeping one bitmap a frame, and compares
 * such lists of frames. The comparisons return GoogleTest results whose text names the first
 * frame, pixel or row that is wrong, so that a test can assert on them directly. The check of a
 * cut-off picture builds on the plain one: frames before the last must match exactly, and the last
 * is examined row by row.
 */
#include "gifplayback.h"

#include "memorycanvas.h"

#include <algorithm>
#include <sstream>

namespace {

// The length comes from a alone, so b needs a row y at least as wide.
bool sameRow(const Bitmap &a, const Bitmap &b, int y)
{
    return std::equal(a.row(y), a.row(y) + a.width(), b.row(y));
}

// Where two bitmaps of one size first differ, as "(x, y): 0x... for 0x...".
std::string firstDifference(const Bitmap &shown, const Bitmap &expected)
{
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                std::ostringstream out;
                out << "(" << x << ", " << y << "): " << std::hex << "0x" << shown.pixel(x, y)
                    << " for 0x" << expected.pixel(x, y);
                return out.str();
            }
        }
    }
    return {};
}

} // namespace

std::vector<Bitmap> playThrough(TGIFImage &picture, ManualClock &clock)
{
    picture.setAnimate(true);
    MemoryCanvas canvas(picture.size().width, picture.size().height);
    std::vector<Bitmap> frames;
    for (int frame = 0; frame < picture.frameCount(); ++frame) {
        // A mismatch is reported without leaving the loop, so the list still gets frameCount()
        // entries.
        EXPECT_EQ(picture.currentFrame(), frame);
        frames.push_back(picture.image());
        // Painting is what moves the animation on.
        picture.draw(canvas, {0, 0});
        // A ManualClock stands still until it is moved, so an alarm for the next frame can fire
        // only here.
        clock.advance(TGIFImage::frameTime(1000));
    }
    picture.setAnimate(false);
    return frames;
}

testing::AssertionResult sameFrames(const std::vector<Bitmap> &shown,
                                    const std::vector<Bitmap> &expected)
{
    if (shown.size() != expected.size())
        return testing::AssertionFailure()
                << shown.size() << " frames shown, " << expected.size() << " expected";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Size size = shown[i].size();
        // Sizes come first: firstDifference walks shown's dimensions and reads the same places in
        // expected.
        if (size != expected[i].size())
            return testing::AssertionFailure()
                    << "frame " << i << " is " << size.width << " x " << size.height << ", not "
                    << expected[i].width() << " x " << expected[i].height();
        if (const std::string where = firstDifference(shown[i], expected[i]); !where.empty())
            return testing::AssertionFailure() << "frame " << i << " differs at " << where;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult isCutShortOf(const std::vector<Bitmap> &shown,
                                      const std::vector<Bitmap> &intact)
{
    // With no frame shown, the subtraction below would wrap round; with too many, intact[last]
    // would lie past the end.
    if (shown.empty() || shown.size() > intact.size())
        return testing::AssertionFailure()
                << shown.size() << " frames shown of the intact picture's " << intact.size();
    const std::size_t last = shown.size() - 1;
    const std::vector<Bitmap> before(shown.begin(), shown.begin() + std::ptrdiff_t(last));
    if (testing::AssertionResult same
        = sameFrames(before, {intact.begin(), intact.begin() + std::ptrdiff_t(last)});
        !same)
        return same;
    const Bitmap &cut = shown[last];
    const Bitmap &whole = intact[last];
    // What the last frame was painted over: its predecessor, or a fresh bitmap for frame 0.
    const Bitmap below = last > 0 ? intact[last - 1] : Bitmap(whole.width(), whole.height());
    if (cut.size() != whole.size())
        return testing::AssertionFailure() << "the last frame's size is not the picture's";
    int y = 0;
    while (y < cut.height() && sameRow(cut, whole, y))
        ++y;
    // Of 9 rows, if 0 to 3 match whole and 4 to 8 match below, arrived is 4 and y ends at 9. If
    // row 6 matched neither, y would stop there and the check fail.
    const int arrived = y;
    while (y < cut.height() && sameRow(cut, below, y))
        ++y;
    if (y < cut.height())
        return testing::AssertionFailure()
                << "row " << y << " of frame " << last << " is neither its own nor what lay below";
    if (arrived == 0)
        return testing::AssertionFailure() << "no row of frame " << last << " arrived";
    return testing::AssertionSuccess() << arrived << " rows of frame " << last << " arrived";
}
