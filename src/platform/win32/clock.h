#pragma once

#include "platform/clock.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <thread>
#include <utility>

// The platform's clock on Windows. Pending alarms are kept here, in order; one
// waitable timer is set for the earliest. A thread of the clock's own waits on
// the timer and does nothing but post a message to the clock's window, and the
// alarm's call runs when that message is handled, on the user-interface thread.
// Every message loop hands on posted messages, not only the program's own: the
// clock keeps time while a message box is up, a window is dragged or a system
// menu is open, as the system's own timers do. With no alarm pending, the timer
// is off and the thread sleeps.
class WindowsClock : public Clock
{
public:
    WindowsClock();
    ~WindowsClock() override;
    WindowsClock(const WindowsClock &) = delete;
    WindowsClock &operator=(const WindowsClock &) = delete;

    Duration now() const override;
    std::unique_ptr<Alarm> schedule(Duration delay, std::function<void()> fire) override;

private:
    using Time = std::chrono::steady_clock::time_point;
    // When a call is due; of calls due at the same time, the one scheduled first goes first.
    using Key = std::pair<Time, std::uint64_t>;
    class PendingAlarm;

    static void waitForTimer(HANDLE timer, HANDLE stop, HWND window);
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    void fireDue();
    void cancel(const Key &key);
    void setTimer();

    Time start_;
    std::map<Key, std::function<void()>> pending_;
    std::uint64_t scheduled_ = 0;
    HANDLE timer_ = nullptr;
    bool highResolution_ = false;
    bool finerTick_ = false;
    HANDLE stop_ = nullptr;
    HWND window_ = nullptr;
    std::thread waiter_;
};
