// The program's window on the tests' backend: what its description gives the
// platform, what it paints, its first activation, and the keyboard.

#include "testprogram.h"

#include "platform/pngimage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>

using namespace testport;

namespace {

constexpr Rgb WindowGreen{128, 255, 128};
constexpr Rgb TimeBlue{0, 0, 255};
constexpr Rgb TextBlack{0, 0, 0};

std::string focusedName(const ClockWindow &window)
{
    const TWinControl *focused = window.form->activeControl();
    return focused ? focused->name() : "";
}

// The smallest rectangle round the pixels of one colour within an area of a picture.
Rect inkOf(const Bitmap &shot, Rgb colour, const Rect &within)
{
    Rect ink;
    for (int y = within.top; y < within.bottom(); ++y) {
        for (int x = within.left; x < within.right(); ++x) {
            if (shot.pixel(x, y) == Bitmap::opaque(colour))
                ink = ink.united({x, y, 1, 1});
        }
    }
    return ink;
}

// Notes the name of every control whose click reaches its handler, which then runs as before.
class ClickLog : public TObject
{
public:
    explicit ClickLog(TForm9 &form)
    {
        for (TButtonControl *button : std::initializer_list<TButtonControl *>{
                     form.Button1, form.Button2, form.btnStart, form.cbMan}) {
            handlers_[button] = button->onClick();
            button->setOnClick(TNotifyEvent(this, &ClickLog::clicked));
        }
    }

    std::string names; // separated by commas

private:
    void clicked(TObject *sender)
    {
        auto *button = static_cast<TButtonControl *>(sender);
        names += (names.empty() ? "" : ",") + button->name();
        handlers_.at(button)(sender);
    }

    std::map<TButtonControl *, TNotifyEvent> handlers_;
};

template<class Row>
std::string rowName(const testing::TestParamInfo<Row> &info)
{
    return info.param.name;
}

} // namespace

struct Placed
{
    const char *name;
    Rect bounds;

    friend void PrintTo(const Placed &row, std::ostream *out) { *out << row.name; }
};

class BoundsAfterStartUp : public testing::TestWithParam<Placed>
{ };

// The text of the window's Tahoma is 13 pixels high by the tests' rule, as the
// window was laid out for: nothing is scaled, every control is where it was put.
TEST_P(BoundsAfterStartUp, AreTheDesignedOnesOnTheScreen)
{
    ClockWindow window;
    window.showAndActivate();
    const TControl *control = window.control(GetParam().name);
    EXPECT_EQ(control->boundsRect(), GetParam().bounds);
    EXPECT_EQ(PeerOf(control).bounds(), GetParam().bounds);
    EXPECT_TRUE(PeerOf(control).showing());
}

INSTANTIATE_TEST_SUITE_P(
        TheWindow, BoundsAfterStartUp,
        testing::Values(Placed{"Panel3", {0, 0, 129, 236}}, Placed{"Button2", {0, 0, 129, 48}},
                        Placed{"btnStart", {0, 48, 129, 112}}, Placed{"cbMan", {0, 160, 129, 24}},
                        Placed{"Panel1", {0, 184, 129, 52}}, Placed{"Image1", {2, -4, 105, 105}},
                        Placed{"Button1", {57, 0, 72, 52}}, Placed{"txtTime", {129, 0, 503, 236}}),
        rowName<Placed>);

TEST(TheWindow, GivesThePlatformItsCaptionFrameAndTexts)
{
    ClockWindow window;
    TForm9 *form = window.form;
    EXPECT_EQ(window.window().text(), "Maldrec教材  Pellory");
    const FrameStyle &frame = window.window().frame();
    EXPECT_FALSE(frame.sizeable);
    EXPECT_TRUE(frame.systemMenu);
    EXPECT_TRUE(frame.minimizeButton);
    EXPECT_FALSE(frame.maximizeButton);
    EXPECT_TRUE(frame.placedBySystem);
    EXPECT_EQ(window.window().bounds().size(), (Size{632, 236}));
    EXPECT_EQ(form->clientWidth(), 632);
    EXPECT_EQ(form->clientHeight(), 236);

    EXPECT_EQ(PeerOf(form->btnStart).text(), "Start");
    EXPECT_EQ(PeerOf(form->Button2).text(), "Reset");
    EXPECT_EQ(PeerOf(form->Button1).text(), "Close");
    EXPECT_EQ(PeerOf(form->cbMan).text(), "Running Man");
    EXPECT_EQ(PeerOf(form->txtTime).text(), "1:00");
    EXPECT_FALSE(PeerOf(form->cbMan).isChecked());
    EXPECT_FALSE(form->imgRun->visible());
    EXPECT_FALSE(PeerOf(form->imgRun).isVisible());
    EXPECT_FALSE(form->tim1second->isEnabled());
    EXPECT_EQ(form->tim1second->interval(), 1000);
}

// On a screen of 192 pixels per inch the window's font is twice as high, and so
// is the text measured in it: the window is scaled to twice its size, and every
// control's own font with it, so that it looks the same, only larger.
class ScreenResolution : public testing::TestWithParam<int>
{ };

TEST_P(ScreenResolution, ScalesTheWindowAndEveryControlsFont)
{
    const int scale = GetParam() / 96;
    ClockWindow window(GetParam());
    window.showAndActivate();
    EXPECT_EQ(window.window().bounds().size(), (Size{632 * scale, 236 * scale}));
    EXPECT_EQ(PeerOf(window.form->btnStart).bounds(),
              (Rect{0, 48 * scale, 129 * scale, 112 * scale}));
    EXPECT_EQ(window.window().font(), (FontSpec{"Tahoma", -11 * scale}));
    EXPECT_EQ(window.window().fontColour(), TextBlack);
    const struct
    {
        const char *control;
        int height;
        Rgb colour;
    } fonts[] = {{"Panel3", -32, TextBlack},   {"Button2", -24, TextBlack},
                 {"btnStart", -24, TextBlack}, {"Button1", -24, TextBlack},
                 {"cbMan", -17, TextBlack},    {"txtTime", -128, TimeBlue}};
    for (const auto &expected : fonts) {
        SCOPED_TRACE(expected.control);
        const TestPeer &peer = PeerOf(window.control(expected.control));
        EXPECT_EQ(peer.font(), (FontSpec{"Tahoma", expected.height * scale}));
        EXPECT_EQ(peer.fontColour(), expected.colour);
    }
    const Rect clock = PeerOf(window.form->txtTime).bounds();
    const Rect ink = inkOf(window.backend.grab(window.window()), TimeBlue, clock);
    EXPECT_EQ(ink.height, 128 * scale);
}

INSTANTIATE_TEST_SUITE_P(TheWindow, ScreenResolution, testing::Values(96, 192),
                         [](const testing::TestParamInfo<int> &info) {
                             return "At" + std::to_string(info.param) + "PixelsPerInch";
                         });

// Light green wherever the window, the label and the panels show, and the time
// in blue, centred in the label both ways.
TEST(TheWindow, PaintsGreenWithTheTimeInBlueInTheMiddle)
{
    ClockWindow window;
    window.showAndActivate();
    const Bitmap shot = window.backend.grab(window.window());
    for (Point p : {Point{631, 0}, Point{631, 235}, Point{140, 10}, Point{129, 235}, Point{0, 184},
                    Point{1, 230}, Point{0, 235}}) {
        EXPECT_EQ(shot.pixel(p.x, p.y), Bitmap::opaque(WindowGreen)) << p;
    }

    const Rect ink = inkOf(shot, TimeBlue, {129, 0, 503, 236});
    const FontSpec digits = window.form->txtTime->font()->spec();
    EXPECT_EQ(ink.height, TextRule::characterHeight(digits));
    EXPECT_EQ(ink.width, 4 * TextRule::advance(digits) - 1);
    EXPECT_LE(std::abs((ink.left + ink.right()) - (129 + 632)), 2) << ink;
    EXPECT_LE(std::abs((ink.top + ink.bottom()) - 236), 2) << ink;
}

// The portrait is opaque, so it shows as it is: its rows 0-3 lie above Panel1,
// and its columns 55-59 under the Close button, which shows its face and its
// text there and nothing of the portrait.
TEST(TheWindow, ShowsThePortraitOneToOneAndPartlyUnderClose)
{
    ClockWindow window;
    window.showAndActivate();
    const Bitmap shot = window.backend.grab(window.window());
    TPngImage portrait;
    portrait.loadFromData(TestResource("res/portrait.png").value());
    ASSERT_EQ(portrait.size(), (Size{60, 65}));
    for (int y = 184; y < 236; ++y) {
        for (int x = 2; x < 57; ++x)
            ASSERT_EQ(shot.pixel(x, y), portrait.image().pixel(x - 2, y - 184 + 4)) << Point{x, y};
    }
    for (int y = 184; y < 236; ++y) {
        for (int x = 57; x < 62; ++x) {
            const Bitmap::Pixel seen = shot.pixel(x, y);
            ASSERT_TRUE(seen == Bitmap::opaque(TestBackend::buttonFace)
                        || seen == Bitmap::opaque(TextBlack))
                    << Point{x, y};
        }
    }
}

// The first activation gives Reset the focus and puts the window in the
// screen's corner, in one move. Coming back from another program is no first
// activation: the window stays where the user put it.
TEST(TheWindow, FirstActivationFocusesResetAndMovesToTheCornerOnce)
{
    ClockWindow window;
    TestPeer &frame = window.window();
    EXPECT_EQ(frame.frameTopLeft(), TestBackend::systemPlace);
    window.showAndActivate();
    EXPECT_EQ(focusedName(window), "Button2");
    EXPECT_EQ(window.backend.focused(), &PeerOf(window.form->Button2));
    EXPECT_EQ(frame.frameTopLeft(), (Point{0, 0}));
    EXPECT_EQ(frame.moves(), 1);
    EXPECT_EQ(window.form->left(), 0);
    EXPECT_EQ(window.form->top(), 0);

    window.backend.dragByTitleBar(frame, {200, 100});
    window.backend.activateAnotherProgram();
    window.backend.activate(frame);
    window.backend.processEvents();
    EXPECT_EQ(frame.frameTopLeft(), (Point{200, 100}));
    EXPECT_EQ(frame.moves(), 1);
    EXPECT_EQ(focusedName(window), "Button2");
}

// Keys pressed one after the other from start-up, the focus they leave and the
// clicks they make. Keypad Enter is the platform's Enter too: the same key here.
struct KeyRow
{
    const char *name;
    const char *keys;
    const char *focused;
    const char *clicked;

    friend void PrintTo(const KeyRow &row, std::ostream *out) { *out << row.name; }
};

class Keys : public testing::TestWithParam<KeyRow>
{ };

TEST_P(Keys, MoveTheFocusAndPressButtons)
{
    ClockWindow window;
    window.showAndActivate();
    ClickLog clicks(*window.form);
    std::istringstream pressed(GetParam().keys);
    for (std::string key; pressed >> key;)
        window.backend.pressKey(key);
    EXPECT_EQ(focusedName(window), GetParam().focused);
    EXPECT_EQ(clicks.names, GetParam().clicked);
    EXPECT_EQ(window.form->cbMan->isChecked(), clicks.names == "cbMan");
    EXPECT_EQ(window.running(), clicks.names == "btnStart");
}

INSTANTIATE_TEST_SUITE_P(
        TheWindow, Keys,
        testing::Values(KeyRow{"EnterClicksResetAtOnce", "Enter", "Button2", "Button2"},
                        KeyRow{"TabThenEnterClicksStart", "Tab Enter", "btnStart", "btnStart"},
                        KeyRow{"SpaceClicksTheFocusedButton", "Space", "Button2", "Button2"},
                        KeyRow{"EscapeDoesNothing", "Escape", "Button2", ""},
                        KeyRow{"TabStopsInOrder", "Tab Tab Tab", "Button1", ""},
                        KeyRow{"TabWraps", "Tab Tab Tab Tab", "Button2", ""},
                        KeyRow{"ShiftTabGoesBack", "Shift+Tab", "Button1", ""},
                        KeyRow{"ShiftEnterClicksNothing", "Shift+Enter", "Button2", ""},
                        KeyRow{"CtrlEnterClicksNothing", "Tab Ctrl+Enter", "btnStart", ""},
                        KeyRow{"AltEnterClicksNothing", "Alt+Enter", "Button2", ""},
                        KeyRow{"EnterOnTheCheckBoxDoesNothing", "Tab Tab Enter", "cbMan", ""},
                        KeyRow{"SpaceTogglesTheCheckBox", "Tab Tab Space", "cbMan", "cbMan"}),
        rowName<KeyRow>);

// The arrow keys move the focus among the focused control's siblings, tab stop
// or not, and wrap round; they press nothing.
struct ArrowRow
{
    const char *name;
    const char *from;
    const char *key;
    const char *to;

    friend void PrintTo(const ArrowRow &row, std::ostream *out) { *out << row.name; }
};

class Arrows : public testing::TestWithParam<ArrowRow>
{ };

TEST_P(Arrows, StayInTheirPanel)
{
    ClockWindow window;
    window.showAndActivate();
    PeerOf(window.control(GetParam().from)).takeFocus();
    window.backend.pressKey(GetParam().key);
    EXPECT_EQ(focusedName(window), GetParam().to);
    EXPECT_EQ(window.beeps(), 0);
    EXPECT_FALSE(window.running());
    EXPECT_FALSE(window.form->cbMan->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
        TheWindow, Arrows,
        testing::Values(ArrowRow{"DownFromReset", "Button2", "Down", "btnStart"},
                        ArrowRow{"RightFromTheCheckBoxReachesPanel1", "cbMan", "Right", "Panel1"},
                        ArrowRow{"DownFromPanel1Wraps", "Panel1", "Down", "Button2"},
                        ArrowRow{"LeftFromPanel1ReachesTheCheckBox", "Panel1", "Left", "cbMan"},
                        ArrowRow{"UpFromResetWraps", "Button2", "Up", "Panel1"},
                        ArrowRow{"LeftFromStart", "btnStart", "Left", "Button2"},
                        ArrowRow{"CloseIsAloneInPanel1", "Button1", "Down", "Button1"}),
        rowName<ArrowRow>);

// Closed during a countdown, by its Close button or from its title bar.
class Closing : public testing::TestWithParam<bool>
{ };

TEST_P(Closing, HidesTheWindowWithoutABeep)
{
    const bool byCloseButton = GetParam();
    ClockWindow window;
    window.showAndActivate();
    window.form->btnStart->Click();
    if (byCloseButton)
        PeerOf(window.form->Button1).userClick();
    else
        window.backend.closeFromTitleBar(window.window());
    EXPECT_FALSE(window.form->visible());
    EXPECT_FALSE(window.window().isVisible());
    EXPECT_EQ(window.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(TheWindow, Closing, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? "ByTheCloseButton" : "FromTheTitleBar";
                         });
