// The layer's timer on the manual clock, and what the countdown makes of a timer
// the system cannot give.

#include "testprogram.h"

#include "platform/sysutils.h"
#include "platform/timer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A timer whose events land in a list, as a form's handlers would have them.
class Ticks : public TObject
{
public:
    explicit Ticks(Clock &clock) : clock_(clock)
    {
        timer.setOnTimer(TNotifyEvent(this, &Ticks::onTimer));
    }

    TTimer timer{nullptr};
    std::vector<long long> at;
    std::function<void()> during;

private:
    void onTimer(TObject *sender)
    {
        EXPECT_EQ(sender, &timer);
        at.push_back(clock_.now().count());
        if (during)
            during();
    }

    Clock &clock_;
};

class Timer : public testing::Test
{
protected:
    Timer() { Clock::install(&clock); }
    ~Timer() override { Clock::install(nullptr); }

    ManualClock clock;
};

using Times = std::vector<long long>;

} // namespace

TEST_F(Timer, RepeatsAtItsInterval)
{
    Ticks ticks(clock);
    ticks.timer.setEnabled(false);
    ticks.timer.setInterval(250);
    ticks.timer.setEnabled(true);
    clock.advance(1000ms);
    EXPECT_EQ(ticks.at, (Times{250, 500, 750, 1000}));
}

TEST_F(Timer, EnablingStartsAFreshPeriod)
{
    Ticks ticks(clock);
    ticks.timer.setEnabled(false);
    clock.advance(700ms);
    ticks.timer.setEnabled(true);
    clock.advance(2000ms);
    EXPECT_EQ(ticks.at, (Times{1700, 2700}));
}

TEST_F(Timer, DisablingDropsThePeriodRun)
{
    Ticks ticks(clock);
    clock.advance(900ms);
    ticks.timer.setEnabled(false);
    ticks.timer.setEnabled(true);
    clock.advance(999ms);
    EXPECT_TRUE(ticks.at.empty());
    clock.advance(1ms);
    EXPECT_EQ(ticks.at, Times{1900});
    ticks.timer.setEnabled(false);
    clock.advance(5000ms);
    EXPECT_EQ(ticks.at.size(), 1u);
    EXPECT_EQ(clock.pendingAlarms(), 0);
}

TEST_F(Timer, SettingTheSameValueChangesNothing)
{
    Ticks ticks(clock);
    clock.advance(600ms);
    ticks.timer.setEnabled(true);
    ticks.timer.setInterval(1000);
    clock.advance(400ms);
    EXPECT_EQ(ticks.at, Times{1000});
}

// A handler that takes long delays the next event; no burst makes up for it.
TEST_F(Timer, LateEventsAreNotCaughtUp)
{
    Ticks ticks(clock);
    ticks.during = [this] {
        if (clock.now() == 1000ms)
            clock.stall(2500ms);
    };
    clock.advance(6000ms);
    EXPECT_EQ(ticks.at, (Times{1000, 3500, 4500, 5500}));
}

TEST_F(Timer, NoTimerToBeHad)
{
    Ticks ticks(clock);
    ticks.timer.setEnabled(false);
    clock.setTimersAvailable(false);
    try {
        ticks.timer.setEnabled(true);
        FAIL() << "enabling without a timer must fail";
    } catch (const EOutOfResources &error) {
        EXPECT_EQ(error.Message(), "Not enough timers available");
    }
    EXPECT_TRUE(ticks.timer.isEnabled());
    clock.setTimersAvailable(true);
    clock.advance(10s);
    EXPECT_TRUE(ticks.at.empty());
}

// The last step of a tick fails: the error box says so, and the countdown
// stands still until Start or Reset.
TEST(TimerInTheWindow, NoTimerDuringATickStopsTheCountdown)
{
    ClockWindow window;
    window.form->btnStart->Click();
    window.clock.advance(1s);
    window.clock.setTimersAvailable(false);
    window.clock.advance(1s);
    EXPECT_EQ(window.shown(), "0:58");
    ASSERT_EQ(window.backend.errorBoxes.size(), 1u);
    EXPECT_EQ(window.backend.errorBoxes[0].text, "Not enough timers available.");
    EXPECT_TRUE(window.running());
    window.clock.setTimersAvailable(true);
    window.clock.advance(10s);
    EXPECT_EQ(window.shown(), "0:58");
    window.form->btnStart->Click();
    window.clock.advance(1s);
    EXPECT_EQ(window.shown(), "0:59");
    EXPECT_EQ(window.beeps(), 0);
}
