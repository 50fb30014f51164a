// The Win32 clock against the system's side of it: the window timer that it asks for, and
// the finer tick that it holds while that timer runs. The system here is the real one, but
// for what a test makes it refuse, and it counts what is asked of it. The clock's alarms go
// off as the message loop here hands on its WM_TIMER.

#include "platform/sysutils.h"
#include "platform/timer.h"
#include "platform/win32/win32clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;
using win32port::Win32Clock;

namespace {

class CountingSystem : public Win32Clock::System
{
public:
    bool setTimer(HWND window, UINT_PTR id, UINT milliseconds) override
    {
        ++timersAskedFor;
        return givesTimers && System::setTimer(window, id, milliseconds);
    }
    void setFinerTick(bool finer) override
    {
        (finer ? finerTicks : coarserTicks) += 1;
        System::setFinerTick(finer);
    }

    bool givesTimers = true;
    int timersAskedFor = 0;
    int finerTicks = 0;
    int coarserTicks = 0;
};

// Hands on this thread's messages until done() holds, for at most the time given.
bool runMessagesUntil(const std::function<bool()> &done, std::chrono::milliseconds most = 5s)
{
    const auto end = std::chrono::steady_clock::now() + most;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return true;
}

// A TTimer of 20 ms on the clock, not yet enabled, that counts its events. Each event sets
// the next one's alarm, as the countdown's and the running man's timers do.
class Ticking : public TObject
{
public:
    explicit Ticking(Win32Clock &clock)
    {
        Clock::install(&clock);
        timer.setEnabled(false);
        timer.setInterval(20);
        timer.setOnTimer(TNotifyEvent(this, &Ticking::tick));
    }
    ~Ticking() override { Clock::install(nullptr); }

    TTimer timer{nullptr};
    int ticks = 0;

private:
    void tick(TObject *) { ++ticks; }
};

} // namespace

// Each event sets the next one's alarm, and the tick is made finer once for them all; it is
// made coarser again once the timer has stopped.
TEST(Win32Clock, FinerTickOnceWhileTheTimerRuns)
{
    CountingSystem system;
    Win32Clock clock(system);
    {
        Ticking ticking(clock);
        ticking.timer.setEnabled(true);
        ASSERT_TRUE(runMessagesUntil([&] { return ticking.ticks >= 5; }));
        EXPECT_EQ(system.finerTicks, 1);
        EXPECT_EQ(system.coarserTicks, 0);
        ticking.timer.setEnabled(false);
    }
    ASSERT_TRUE(runMessagesUntil([&] { return system.coarserTicks == 1; }));
    EXPECT_EQ(system.finerTicks, 1);
}

// Where the system gives no timer, enabling says so, and no event ever comes, nor from a
// timer that the system gives later; nor is the tick made finer for it.
TEST(Win32Clock, NoTimerToBeHad)
{
    CountingSystem system;
    system.givesTimers = false;
    Win32Clock clock(system);
    Ticking ticking(clock);
    try {
        ticking.timer.setEnabled(true);
        FAIL() << "enabling without a timer must fail";
    } catch (const EOutOfResources &error) {
        EXPECT_EQ(error.Message(), "Not enough timers available");
    }
    EXPECT_GE(system.timersAskedFor, 1);
    EXPECT_EQ(system.finerTicks, 0);
    system.givesTimers = true;
    EXPECT_TRUE(ticking.timer.isEnabled());
    EXPECT_FALSE(runMessagesUntil([&] { return ticking.ticks > 0; }, 500ms));
}
