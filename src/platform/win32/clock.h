#pragma once

#include "platform/clock.h"

#include <windows.h>

#include <thread>

// The platform's clock on Windows: its timer is a waitable timer. A thread of
// the clock's own waits on it and does nothing but post a message to the
// clock's window, and the alarms' calls run when that message is handled, on
// the user-interface thread. Every message loop hands on posted messages, not
// only the program's own: the clock keeps time while a message box is up, a
// window is dragged or a system menu is open, as the system's own timers do.
// With no alarm pending, the timer is off and the thread sleeps.
class WindowsClock : public SystemClock
{
public:
    WindowsClock();
    ~WindowsClock() override;
    WindowsClock(const WindowsClock &) = delete;
    WindowsClock &operator=(const WindowsClock &) = delete;

private:
    static void waitForTimer(HANDLE timer, HANDLE stop, HWND window);
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    bool hasTimer() const override { return waiter_.joinable(); }
    void setTimer(std::optional<TimePoint> earliest) override;

    HANDLE timer_ = nullptr;
    bool highResolution_ = false;
    bool finerTick_ = false;
    HANDLE stop_ = nullptr;
    HWND window_ = nullptr;
    std::thread waiter_;
};
