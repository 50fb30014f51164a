// What the window gives its platform to tell screen readers: names for what
// shows no text, the time as it changes, the check box's state, and the end
// of the countdown said aloud.

#include "testprogram.h"

#include <gtest/gtest.h>

using namespace testport;

using namespace std::chrono_literals;

// The pictures are named; the other controls' own texts say what they are.
TEST(ScreenReaders, AreGivenNamesForThePictures)
{
    ClockWindow window;
    const struct
    {
        const char *control;
        const char *name;
    } names[] = {{"Image1", "Portrait"},
                 {"imgRun", "Running man"},
                 {"txtTime", ""},
                 {"Button2", ""},
                 {"cbMan", ""}};
    for (const auto &expected : names)
        EXPECT_EQ(PeerOf(window.control(expected.control)).accessibleName(), expected.name)
                << expected.control;
}

// The label's text on the platform is the time it shows, every second of a
// countdown and after Reset.
TEST(ScreenReaders, FollowTheTimeShown)
{
    ClockWindow window;
    window.showAndActivate();
    const TestPeer &label = PeerOf(window.form->txtTime);
    EXPECT_EQ(label.text(), "1:00");
    window.form->btnStart->Click();
    for (int tick = 0; tick < 5; ++tick) {
        window.pass(1s);
        EXPECT_EQ(label.text(), window.shown());
    }
    EXPECT_EQ(label.text(), "0:55");
    window.form->Button2->Click();
    EXPECT_EQ(label.text(), "1:00");
}

// The check box tells its state, and the running man is hidden from the
// platform exactly while he is not shown.
TEST(ScreenReaders, LearnTheCheckBoxStateAndWhetherTheRunningManIsShown)
{
    ClockWindow window;
    window.showAndActivate();
    const TestPeer &box = PeerOf(window.form->cbMan);
    const TestPeer &man = PeerOf(window.form->imgRun);
    for (bool ticked : {true, false}) {
        window.form->cbMan->setChecked(ticked);
        EXPECT_EQ(box.isChecked(), ticked);
        EXPECT_EQ(man.showing(), ticked);
    }
}

// The beep at zero is also said, once, for those who cannot hear it.
TEST(ScreenReaders, AreToldOnceThatTheCountdownFinished)
{
    ClockWindow window;
    window.showAndActivate();
    window.form->btnStart->Click();
    window.pass(59s);
    EXPECT_TRUE(window.backend.announcements.empty());
    window.pass(1s);
    EXPECT_EQ(window.shown(), "0:00");
    EXPECT_EQ(window.backend.announcements, std::vector<std::string>{"Countdown finished"});
    window.pass(10s);
    EXPECT_EQ(window.backend.announcements.size(), 1u);
}
