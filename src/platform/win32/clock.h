#pragma once

#include "platform/clock.h"

#include <windows.h>

// The platform's clock on Windows. The program's message loop waits for the
// earliest alarm as it waits for messages (waitForMessages), which costs the
// system no more than the wait itself, and calls the alarms on the
// user-interface thread. While a message loop of the system's runs instead (an
// error box is up, the window is dragged, a menu is open), a window timer of
// the clock's own message-only window keeps time: every loop hands its
// WM_TIMER messages on. With no alarm pending, nothing waits for one.
class WindowsClock : public SystemClock
{
public:
    WindowsClock();
    ~WindowsClock() override;
    WindowsClock(const WindowsClock &) = delete;
    WindowsClock &operator=(const WindowsClock &) = delete;

    // Waits until a message comes or the earliest alarm falls due, and calls those due.
    void waitForMessages();
    // A loop of the system's starts handing the thread's messages on, or ends; loops nest.
    static void systemLoopStarted();
    static void systemLoopEnded();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    bool hasTimer() const override { return window_ != nullptr; }
    void setTimer(std::optional<TimePoint> earliest) override;
    void setFinerTick(bool finer);
    void timerWentOff();
    void setWindowTimer();

    HWND window_ = nullptr;
    // The time the clock waits for, if any.
    std::optional<TimePoint> wanted_;
    bool finerTick_ = false;
    int systemLoops_ = 0;
    // Whether the window timer runs, and the time it was set for until it goes off.
    bool timerRunning_ = false;
    std::optional<TimePoint> timerSetFor_;
    int firing_ = 0;
};
