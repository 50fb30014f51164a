// The animated GIF picture on the manual clock: how its frames are timed,
// composed, disposed of and looped, that it runs only while painted, what it
// shows of files that break the format's rules as browsers show them, and the
// files it refuses.

#include "craftedinputs.h"
#include "gifplayback.h"
#include "gifwriter.h"
#include "manualclock.h"
#include "memorycanvas.h"
#include "readerror.h"

#include "platform/gifimage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Pixels = std::vector<Bitmap::Pixel>;

Pixels pixelsOf(const Bitmap &bitmap)
{
    return {bitmap.bits(),
            bitmap.bits() + std::size_t(bitmap.width()) * std::size_t(bitmap.height())};
}

class GifImage : public testing::Test
{
protected:
    GifImage() { Clock::install(&clock); }
    ~GifImage() override { Clock::install(nullptr); }

    // Draws the picture, as its control does when shown, and returns what was drawn.
    static Bitmap paint(TGIFImage &picture)
    {
        MemoryCanvas canvas(picture.size().width, picture.size().height);
        picture.draw(canvas, {0, 0});
        return canvas.bitmap();
    }

    ManualClock clock;
};

} // namespace

TEST(GifFrameTime, IsTheDelayKeptWithinItsLimits)
{
    const struct
    {
        int hundredths;
        long long milliseconds;
    } cases[] = {
            {0, 120}, // 0 counts as 10
            {2, 36}, // raised to 3
            {3, 36},  {25, 300}, {1000, 12000}, {2000, 12000}, // lowered to 1000
    };
    for (const auto &[hundredths, milliseconds] : cases) {
        SCOPED_TRACE(hundredths);
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(
                          TGIFImage::frameTime(hundredths))
                          .count(),
                  milliseconds);
    }
}

TEST_F(GifImage, ComposesFramesInOrder)
{
    TGIFImage picture;
    picture.loadFromData(writeGif(threeFrames()));
    EXPECT_EQ(picture.size(), (Size{4, 4}));
    EXPECT_EQ(picture.frameCount(), 3);
    picture.setAnimate(true);
    EXPECT_EQ(paint(picture).pixel(3, 3), colourOf(1));
    clock.advance(300ms);
    EXPECT_EQ(picture.currentFrame(), 1);
    const Bitmap second = paint(picture);
    EXPECT_EQ(second.pixel(1, 0), colourOf(2));
    EXPECT_EQ(second.pixel(1, 1), colourOf(1));
    clock.advance(300ms);
    const Bitmap third = paint(picture);
    EXPECT_EQ(third.pixel(0, 0), colourOf(3));
    EXPECT_EQ(third.pixel(1, 0), colourOf(2));
    EXPECT_EQ(third.pixel(2, 2), colourOf(1));
}

// Outside the anonymous namespace, as GoogleTest keeps the cases' values in its own classes.
struct Disposal
{
    const char *name;
    int disposal;
    Bitmap::Pixel topRowAfter;
};

void PrintTo(const Disposal &disposal, std::ostream *out)
{
    *out << disposal.name;
}

namespace {

class GifDisposal : public GifImage, public testing::WithParamInterface<Disposal>
{ };

} // namespace

// The second frame paints colour 2 on the top row, then goes in the way its disposal says.
TEST_P(GifDisposal, LeavesWhatItSaysAndReportsWhatChanged)
{
    GifSpec spec = threeFrames();
    spec.frames[1].disposal = GetParam().disposal;
    spec.frames[2] = {{3, 3, 1, 1}, std::string(1, '\0'), 0};
    TGIFImage picture;
    picture.loadFromData(writeGif(spec));
    picture.setTransparent(true);
    picture.setAnimate(true);
    paint(picture);
    clock.advance(300ms);
    const Bitmap second = paint(picture);
    std::vector<Rect> reported;
    picture.setOnChange([&reported](const std::vector<Rect> &areas) { reported = areas; });
    clock.advance(300ms);
    const Bitmap after = paint(picture);
    EXPECT_EQ(after.pixel(1, 0), GetParam().topRowAfter);
    EXPECT_EQ(after.pixel(3, 3), colourOf(1));
    // Only the area reported as changed is repainted: it must hold every pixel that did.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inReported
                    = std::any_of(reported.begin(), reported.end(), [x, y](const Rect &area) {
                          return area.contains({x, y, 1, 1});
                      });
            EXPECT_TRUE(second.pixel(x, y) == after.pixel(x, y) || inReported) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GifDisposal,
                         testing::Values(Disposal{"None", 0, colourOf(2)},
                                         Disposal{"LeaveInPlace", 1, colourOf(2)},
                                         Disposal{"RestoreToBackground", 2, 0},
                                         Disposal{"RestoreWhatWasBefore", 3, colourOf(1)}),
                         [](const auto &info) { return std::string(info.param.name); });

struct Looping
{
    const char *name;
    int loopCount;
    std::vector<int> frames; // the frame on show at each step of 300 ms
};

void PrintTo(const Looping &looping, std::ostream *out)
{
    *out << looping.name;
}

namespace {

class GifLooping : public GifImage, public testing::WithParamInterface<Looping>
{ };

} // namespace

TEST_P(GifLooping, PlaysAsOftenAsItSays)
{
    TGIFImage picture;
    picture.loadFromData(writeGif(threeFrames(GetParam().loopCount)));
    picture.setAnimate(true);
    std::vector<int> seen;
    for (std::size_t i = 0; i < GetParam().frames.size(); ++i) {
        seen.push_back(picture.currentFrame());
        paint(picture);
        clock.advance(300ms);
    }
    EXPECT_EQ(seen, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Counts, GifLooping,
                         testing::Values(Looping{"ForEver", 0, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0}},
                                         Looping{"Twice", 2, {0, 1, 2, 0, 1, 2, 2, 2, 2, 2}},
                                         Looping{"OnceWithoutALoopingExtension",
                                                 -1,
                                                 {0, 1, 2, 2, 2, 2, 2, 2, 2, 2}}),
                         [](const auto &info) { return std::string(info.param.name); });

// Unseen, the picture takes at most one more step and then waits to be painted.
TEST_F(GifImage, RunsOnlyWhilePainted)
{
    TGIFImage picture;
    picture.loadFromData(writeGif(threeFrames()));
    picture.setAnimate(true);
    clock.advance(10s);
    EXPECT_EQ(picture.currentFrame(), 0);
    paint(picture);
    clock.advance(299ms);
    paint(picture); // a repaint while waiting does not put the change off
    clock.advance(1ms);
    EXPECT_EQ(picture.currentFrame(), 1);
    clock.advance(10s);
    EXPECT_EQ(picture.currentFrame(), 1);
    EXPECT_EQ(clock.pendingAlarms(), 0);
}

TEST_F(GifImage, AnimateFalseShowsTheFirstFrameAlone)
{
    TGIFImage picture;
    picture.loadFromData(writeGif(threeFrames()));
    const Pixels first = pixelsOf(paint(picture));
    picture.setAnimate(true);
    paint(picture);
    clock.advance(300ms);
    EXPECT_NE(pixelsOf(paint(picture)), first);
    picture.setAnimate(false);
    EXPECT_EQ(picture.currentFrame(), 0);
    EXPECT_EQ(pixelsOf(paint(picture)), first);
    EXPECT_EQ(clock.pendingAlarms(), 0);
    picture.setAnimate(true);
    EXPECT_EQ(pixelsOf(paint(picture)), first);
}

TEST_F(GifImage, InterlacedRowsLandInPlace)
{
    // Rows arrive in the order 0, 8, 4, 2, 6, 1, 3, 5, 7; each row's colour is its number.
    TGIFImage picture;
    picture.loadFromData(Crafted::interlacedGif());
    const Bitmap shown = paint(picture);
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(shown.pixel(0, y), colourOf(y)) << "row " << y;
}

// Only the first frame is read with the picture: a fault further on shows when
// the animation starts, which then raises the error and leaves the picture still.
TEST_F(GifImage, LaterFramesAreReadWhenFirstAnimated)
{
    GifSpec spec = threeFrames();
    spec.globalColours = 2;
    spec.frames[0].indices.assign(spec.frames[0].indices.size(), '\1');
    spec.frames[2].codeSize = 2;
    spec.frames[2].indices[1] = 3;
    TGIFImage picture;
    picture.loadFromData(writeGif(spec));
    EXPECT_EQ(picture.frameCount(), 3);
    const Bitmap still = paint(picture);
    EXPECT_EQ(still.pixel(3, 3), colourOf(1));
    const std::string message = readError([&picture] { picture.setAnimate(true); });
    EXPECT_TRUE(message.starts_with("Cannot read the GIF picture: ")) << message;
    EXPECT_NE(message.find("not in the table"), std::string::npos) << message;
    EXPECT_FALSE(picture.animate());
    EXPECT_EQ(pixelsOf(paint(picture)), pixelsOf(still));
    EXPECT_EQ(clock.pendingAlarms(), 0);
}

namespace {

// Made once and reached by index: one of them is 32 MiB, which GoogleTest would copy for
// every case, and CTest runs every case in a process of its own.
const std::vector<BadInput> &badGifs()
{
    static const std::vector<BadInput> inputs = Crafted::badGifs();
    return inputs;
}

class GifRejects : public GifImage, public testing::WithParamInterface<std::size_t>
{
protected:
    static const BadInput &input() { return badGifs()[GetParam()]; }
};

} // namespace

TEST_P(GifRejects, WithAnErrorSayingWhy)
{
    TGIFImage picture;
    const std::string message = readError([&] { picture.loadFromData(input().bytes); });
    EXPECT_TRUE(message.starts_with("Cannot read the GIF picture: ")) << message;
    EXPECT_NE(message.find(input().message), std::string::npos) << message;
    EXPECT_EQ(picture.frameCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Crafted, GifRejects, testing::Range<std::size_t>(0, badGifs().size()),
                         [](const auto &info) { return caseName(badGifs()[info.param]); });

namespace {

const std::vector<OddInput> &oddGifs()
{
    static const std::vector<OddInput> inputs = Crafted::oddGifs();
    return inputs;
}

// A picture as OddInput::frames writes it.
Bitmap drawnAs(const std::string &rows)
{
    const auto width = int(rows.find(' ') == std::string::npos ? rows.size() : rows.find(' '));
    const auto height = int(std::count(rows.begin(), rows.end(), ' ')) + 1;
    Bitmap picture(width, height);
    int x = 0, y = 0;
    for (const char c : rows) {
        if (c == ' ') {
            x = 0, ++y;
            continue;
        }
        picture.row(y)[x++] = c == '.' ? 0 : c == 'k' ? Bitmap::opaque({}) : colourOf(c - '0');
    }
    return picture;
}

class GifShows : public GifImage, public testing::WithParamInterface<std::size_t>
{
protected:
    static const OddInput &input() { return oddGifs()[GetParam()]; }
};

} // namespace

TEST_P(GifShows, WhatBrowsersShow)
{
    TGIFImage picture;
    picture.loadFromData(input().bytes);
    const std::vector<Bitmap> shown = playThrough(picture, clock);
    if (input().intact.empty()) {
        std::vector<Bitmap> expected;
        for (const std::string &rows : input().frames)
            expected.push_back(drawnAs(rows));
        EXPECT_TRUE(sameFrames(shown, expected));
    } else {
        TGIFImage intact;
        intact.loadFromData(input().intact);
        EXPECT_TRUE(isCutShortOf(shown, playThrough(intact, clock)));
    }
}

INSTANTIATE_TEST_SUITE_P(Crafted, GifShows, testing::Range<std::size_t>(0, oddGifs().size()),
                         [](const auto &info) { return caseName(oddGifs()[info.param]); });
