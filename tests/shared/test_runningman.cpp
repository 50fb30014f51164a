// The running man in the window, on the manual clock: when he runs and stands,
// where he stands, what the window shows of him and what each of his frames
// has painted again.

#include "gifwriter.h"
#include "testprogram.h"

#include "platform/gifimage.h"
#include "platform/pngimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace testport;

using namespace std::chrono_literals;

namespace {

constexpr Rgb WindowGreen{128, 255, 128};

class RunningMan : public testing::Test
{
protected:
    RunningMan()
    {
        window.form->show();
        window.backend.processEvents();
    }

    TGIFImage *picture() const
    {
        return dynamic_cast<TGIFImage *>(window.form->imgRun->picture()->graphic());
    }
    int frame() const { return picture()->currentFrame(); }
    void setTicked(bool ticked)
    {
        window.form->cbMan->setChecked(ticked);
        window.backend.processEvents();
    }
    void start()
    {
        window.form->btnStart->Click();
        window.backend.processEvents();
    }
    void pass(std::chrono::milliseconds time) { window.pass(time); }

    ClockWindow window;
};

// The first pixel where two pictures of the same size differ, if any.
std::optional<Point> firstDifference(const Bitmap &a, const Bitmap &b)
{
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return Point{x, y};
        }
    }
    return std::nullopt;
}

bool covers(const std::vector<Rect> &areas, Point p)
{
    return std::any_of(areas.begin(), areas.end(), [p](const Rect &area) {
        return area.contains({p.x, p.y, 1, 1});
    });
}

} // namespace

TEST_F(RunningMan, StandsStillBeforeAnyStart)
{
    ASSERT_TRUE(picture());
    EXPECT_EQ(picture()->frameCount(), 10);
    for (bool ticked : {true, false, true}) {
        setTicked(ticked);
        EXPECT_EQ(PeerOf(window.form->imgRun).showing(), ticked);
        pass(1000ms);
        EXPECT_EQ(frame(), 0);
        EXPECT_FALSE(picture()->animate());
    }
}

TEST_F(RunningMan, RunsAFramePer300msAndWraps)
{
    setTicked(true);
    start();
    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) {
        frames.push_back(frame());
        pass(300ms);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    pass(299ms);
    EXPECT_EQ(frame(), 2);
    pass(1ms);
    EXPECT_EQ(frame(), 3);
}

TEST_F(RunningMan, StartedWhileHiddenRunsFromTheFirstFrameWhenShown)
{
    start();
    pass(10000ms);
    EXPECT_EQ(window.shown(), "0:50");
    setTicked(true);
    EXPECT_EQ(frame(), 0);
    pass(300ms);
    EXPECT_EQ(frame(), 1);
    pass(900ms);
    EXPECT_EQ(frame(), 4);
    EXPECT_EQ(window.shown(), "0:49");
}

TEST_F(RunningMan, HiddenMidRunGoesOnFromWhereHeWas)
{
    setTicked(true);
    start();
    pass(1000ms);
    const int before = frame();
    setTicked(false);
    pass(5000ms);
    setTicked(true);
    EXPECT_TRUE(frame() == before || frame() == before + 1) << frame();
}

TEST_F(RunningMan, ZeroWhileHiddenShowsTheFirstFrameStill)
{
    setTicked(true);
    start();
    pass(1000ms);
    setTicked(false);
    pass(60000ms);
    EXPECT_EQ(window.beeps(), 1);
    setTicked(true);
    EXPECT_EQ(frame(), 0);
    EXPECT_FALSE(picture()->animate());
    pass(1000ms);
    EXPECT_EQ(frame(), 0);
}

TEST_F(RunningMan, ASecondStartAndResetLeaveHimRunning)
{
    setTicked(true);
    start();
    pass(1500ms);
    EXPECT_EQ(frame(), 5);
    start();
    pass(300ms);
    EXPECT_EQ(frame(), 6);
    window.form->Button2->Click();
    pass(300ms);
    EXPECT_EQ(frame(), 7);
    EXPECT_EQ(window.shown(), "1:00");
    pass(65000ms);
    EXPECT_TRUE(picture()->animate());
    EXPECT_EQ(window.beeps(), 0);
}

// Ticked, the picture stands left of the time and pushes it past the window's
// edge. No room is left for the label: it keeps its own width at the left edge
// of what is left, until the next change of the time sizes it to its text.
// Unticked, the time is back in its place and the hidden picture keeps its bounds.
TEST_F(RunningMan, TickedPutsTheTimeRightOfTheWindowAndUntickedBack)
{
    TForm9 *form = window.form;
    setTicked(true);
    EXPECT_EQ(form->Panel3->boundsRect(), (Rect{0, 0, 129, 236}));
    EXPECT_EQ(form->imgRun->boundsRect(), (Rect{129, 0, 512, 236}));
    EXPECT_EQ(form->txtTime->boundsRect(), (Rect{641, 0, 503, 236}));
    EXPECT_EQ(PeerOf(form->txtTime).bounds(), (Rect{641, 0, 503, 236}));
    EXPECT_TRUE(PeerOf(form->txtTime).visibleInWindow().isEmpty());
    const FontSpec digits = form->txtTime->font()->spec();
    form->btnStart->Click();
    pass(1000ms);
    EXPECT_EQ(form->txtTime->boundsRect(),
              (Rect{641, 0, TextRule::measure(digits, "0:59").width, 236}));
    pass(2000ms);
    EXPECT_EQ(form->txtTime->left(), 641);
    EXPECT_EQ(form->txtTime->width(), TextRule::measure(digits, "0:57").width);
    setTicked(false);
    EXPECT_EQ(form->txtTime->boundsRect(), (Rect{129, 0, 503, 236}));
    EXPECT_EQ(PeerOf(form->txtTime).bounds(), (Rect{129, 0, 503, 236}));
    EXPECT_EQ(form->imgRun->boundsRect(), (Rect{129, 0, 512, 236}));
    EXPECT_EQ(window.shown(), "0:57");
}

// What the window shows of the picture is the composed frame, columns 0-502 and
// rows 0-235, its transparent pixels letting the window's green through.
TEST_F(RunningMan, TheWindowShowsTheComposedFrame)
{
    setTicked(true);
    start();
    pass(1200ms);
    ASSERT_EQ(frame(), 4);
    const Bitmap shot = window.backend.grab(window.window());
    const Bitmap &composed = picture()->image();
    for (int y = 0; y < 236; ++y) {
        for (int x = 0; x < 503; ++x) {
            const Bitmap::Pixel drawn = composed.pixel(x, y);
            const Bitmap::Pixel expected = drawn >> 24 ? drawn : Bitmap::opaque(WindowGreen);
            ASSERT_EQ(shot.pixel(129 + x, y), expected) << Point{x, y};
        }
    }
}

// After each frame what the event loop has painted is what the whole window
// painted afresh shows: the frame repainted every pixel it changed. For some
// frames it is less than all the picture shows; and the picture, whose size
// stays the same, moves no control.
TEST_F(RunningMan, EachFrameRepaintsWhatChangedAndNoMore)
{
    setTicked(true);
    start();
    TestPeer &image = PeerOf(window.form->imgRun);
    const Rect visible = image.visibleInWindow();
    ASSERT_EQ(visible, (Rect{129, 0, 503, 236}));
    const int boundsChanges = image.boundsChanges();
    image.takePainted();
    int partial = 0;
    for (int step = 1; step <= 10; ++step) {
        SCOPED_TRACE(step);
        const Bitmap before = picture()->image();
        pass(300ms);
        const std::vector<Rect> painted = image.takePainted();
        const std::optional<Point> stale = firstDifference(window.backend.screen(window.window()),
                                                           window.backend.grab(window.window()));
        EXPECT_FALSE(stale) << *stale;
        const Bitmap &after = picture()->image();
        for (int y = 0; y < visible.height; ++y) {
            for (int x = 0; x < visible.width; ++x) {
                const bool changed = before.pixel(x, y) != after.pixel(x, y);
                ASSERT_TRUE(!changed || covers(painted, {x, y})) << Point{x, y};
            }
        }
        long long area = 0;
        for (const Rect &rect : painted)
            area += (long long)rect.width * rect.height;
        if (area < (long long)visible.width * visible.height)
            ++partial;
    }
    EXPECT_GT(partial, 0);
    EXPECT_EQ(image.boundsChanges(), boundsChanges);
}

// Each request of the platform costs it work: a frame asks for one repaint of
// the picture, whatever it changed; a second asks for one of the time, and
// none while the running man hides it; and the time, sized to its text and
// aligned back, is never moved on the screen.
TEST_F(RunningMan, AFrameOrASecondAsksForOneRepaintAndNoMove)
{
    const TestPeer &image = PeerOf(window.form->imgRun);
    const TestPeer &time = PeerOf(window.form->txtTime);
    start();
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "running man shown" : "time shown");
        setTicked(ticked);
        pass(1000ms);
        const int imageRequests = image.invalidations(), timeRequests = time.invalidations();
        const int timeMoves = time.boundsChanges();
        pass(1000ms);
        EXPECT_EQ(image.invalidations() - imageRequests, ticked ? 3 : 0);
        EXPECT_EQ(time.invalidations() - timeRequests, ticked ? 0 : 1);
        EXPECT_EQ(time.boundsChanges(), timeMoves);
    }
}

TEST_F(RunningMan, APictureOfAnotherClassIsAnError)
{
    window.form->imgRun->picture()->setGraphic(std::make_unique<TPngImage>());
    start();
    ASSERT_EQ(window.backend.errorBoxes.size(), 1u);
    EXPECT_EQ(window.backend.errorBoxes[0].text, "Invalid class typecast.");
    EXPECT_FALSE(window.running());
}

// A picture of three frames in place of the running man, 510 x 240, of which
// the window shows columns 0 to 502 and rows 0 to 235: the first fills it, the
// second changes what the case says, the third the top-left pixel.
struct HiddenChange
{
    const char *name;
    Rect rect;
    char colour;

    friend void PrintTo(const HiddenChange &change, std::ostream *out) { *out << change.name; }
};

class FrameOutOfSight : public RunningMan, public testing::WithParamInterface<HiddenChange>
{ };

// However little of a frame is seen, the next comes one frame time later.
TEST_P(FrameOutOfSight, StillMovesTheAnimationOn)
{
    GifSpec spec;
    spec.width = 510;
    spec.height = 240;
    const HiddenChange &change = GetParam();
    spec.frames
            = {{{0, 0, 510, 240}, std::string(510 * 240, '\1')},
               {change.rect,
                std::string(std::size_t(change.rect.width * change.rect.height), change.colour)},
               {{0, 0, 1, 1}, std::string(1, '\3')}};
    auto crafted = std::make_unique<TGIFImage>();
    crafted->loadFromData(writeGif(spec));
    window.form->imgRun->picture()->setGraphic(std::move(crafted));
    setTicked(true);
    start();
    std::vector<int> frames;
    for (int step = 0; step < 7; ++step) {
        frames.push_back(frame());
        pass(300ms);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

INSTANTIATE_TEST_SUITE_P(RunningMan, FrameOutOfSight,
                         testing::Values(HiddenChange{"BelowTheWindow", {0, 238, 4, 1}, '\2'},
                                         HiddenChange{"RightOfTheWindow", {505, 10, 2, 2}, '\2'},
                                         HiddenChange{"NoneOutOfSight", {505, 238, 1, 1}, '\1'},
                                         HiddenChange{"NoneInSight", {0, 0, 1, 1}, '\1'}),
                         [](const testing::TestParamInfo<HiddenChange> &info) {
                             return info.param.name;
                         });
