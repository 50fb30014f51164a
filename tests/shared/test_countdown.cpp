// The countdown that Start, Reset and the one-second timer drive, on the manual clock.

#include "testprogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

using namespace std::chrono_literals;

namespace {

// Meant for 0 to 59, the values below a full minute: 5 gives "0:05". The minute is fixed at 0, so
// "1:00" has to be written out by the caller.
std::string timeText(int seconds)
{
    char text[8];
    std::snprintf(text, sizeof text, "0:%02d", seconds);
    return text;
}

} // namespace

TEST(Countdown, ShowsEverySecondAndBeepsOnceAtZero)
{
    ClockWindow window;
    EXPECT_EQ(window.shown(), "1:00");
    window.form->btnStart->Click();
    std::vector<std::string> shown;
    for (int tick = 0; tick < 60; ++tick) {
        // Stopping one millisecond short of each second shows that the label changes on the second
        // and not before. In the first round the list is still empty, so back() may not be called
        // and "1:00" is expected instead.
        window.clock.advance(999ms);
        EXPECT_EQ(window.shown(), tick == 0 ? "1:00" : shown.back());
        EXPECT_EQ(window.beeps(), 0);
        window.clock.advance(1ms);
        shown.push_back(window.shown());
    }
    std::vector<std::string> expected;
    for (int s = 59; s >= 0; --s)
        expected.push_back(timeText(s));
    EXPECT_EQ(shown, expected);
    // Comparing the whole list checks the text and the count together; the ten seconds that follow
    // then show that the stopped timer neither beeps again nor counts below zero.
    EXPECT_EQ(window.backend.beeps, std::vector<std::string>{"Countdown finished"});
    EXPECT_FALSE(window.running());
    window.clock.advance(10s);
    EXPECT_EQ(window.shown(), "0:00");
    EXPECT_EQ(window.beeps(), 1);
}

// Each script is a list of steps: "start" and "reset" click the buttons, "+N"
// lets N milliseconds pass, "=T" expects T on the label, "beeps=N", "mm=N",
// "ss=N" and "idle"/"running" check the rest. After every step the timer may
// only run while 1 <= ss <= 60.
struct Script
{
    const char *name;
    const char *steps;
};

class CountdownScript : public testing::TestWithParam<Script>
{ };

TEST_P(CountdownScript, Runs)
{
    ClockWindow window;
    std::string script = GetParam().steps;
    // The semicolons only group steps for the reader; as spaces they let the stream split "=1:00;"
    // without leaving a mark on the value.
    std::replace(script.begin(), script.end(), ';', ' ');
    std::istringstream steps(script);
    for (std::string step; steps >> step;) {
        SCOPED_TRACE(step);
        // "beeps=1" gives "1" and "+999" gives "999". For a word with neither sign find_first_of
        // returns npos, which plus 1 wraps to 0, so the value is the whole word and goes unused.
        const std::string value = step.substr(step.find_first_of("+=") + 1);
        if (step == "start")
            window.form->btnStart->Click();
        else if (step == "reset")
            window.form->Button2->Click();
        else if (step.starts_with('+'))
            window.clock.advance(std::chrono::milliseconds(std::stoi(value)));
        else if (step.starts_with('='))
            EXPECT_EQ(window.shown(), value);
        else if (step.starts_with("beeps="))
            EXPECT_EQ(window.beeps(), std::stoi(value));
        else if (step.starts_with("mm="))
            EXPECT_EQ(window.mm(), std::stoi(value));
        else if (step.starts_with("ss="))
            EXPECT_EQ(window.ss(), std::stoi(value));
        else if (step == "idle" || step == "running")
            EXPECT_EQ(window.running(), step == "running");
        else
            FAIL() << "unknown step " << step;
        // Checked only while running, since an idle window may hold ss = 0, as it does when just
        // created and after Reset.
        if (window.running()) {
            EXPECT_TRUE(window.ss() >= 1 && window.ss() <= 60) << window.ss();
        }
    }
}

// In SecondStartAfter10500ms ten ticks give 0:50 and half a second is pending. The second start
// drops that half and counts from the top again, but leaves the label alone until its first tick:
// 0:50 still at 999 ms, then 0:59, 0:01 after 58 more seconds, and the only beep one second later.
INSTANTIATE_TEST_SUITE_P(
        Steps, CountdownScript,
        testing::Values(
                Script{"JustCreated", "=1:00; +5000 =1:00 idle; mm=0 ss=0"},
                Script{"SecondStartAfter10500ms",
                       "start; +10500 =0:50; start; +999 =0:50; +1 =0:59; +58000 =0:01 beeps=0;"
                       "+1000 =0:00 beeps=1 idle"},
                Script{"StartAfterAFinishedCountdown",
                       "start; +60000 =0:00 beeps=1; start; +999 =0:00; +1 =0:59 running"},
                Script{"ResetWhileRunning",
                       "start; +5000 =0:55; reset =1:00 idle; mm=1 ss=0; +70000 =1:00 beeps=0"},
                Script{"ResetWhileIdle", "reset =1:00 idle; +5000 =1:00 beeps=0"},
                Script{"StartRightAfterReset", "reset; start; +999 =1:00; +1 =0:59 beeps=0"},
                Script{"StartResetStart", "start; +500; reset; start; +999 =1:00; +1 =0:59"}),
        [](const testing::TestParamInfo<Script> &info) { return info.param.name; });
