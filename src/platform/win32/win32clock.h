#pragma once

#include "platform/alarmlist.h"

#include <windows.h>

namespace win32port {

// The platform's clock on Windows: its timer is a window timer (SetTimer) of a
// message-only window of the clock's own, so the alarms' calls run on the
// user-interface thread as its WM_TIMER messages are handled. Every message
// loop hands those on, not only the program's own: the clock keeps time while
// a message box is up, a window is dragged or a system menu is open. With no
// alarm pending, the timer is off.
class Win32Clock : public Clock
{
public:
    // What the clock asks of the system: its window timer, and a finer tick while the timer
    // runs. A test gives one of its own, that refuses a timer or counts the requests.
    class System
    {
    public:
        virtual ~System() = default;
        // False where the system has no timer to give.
        virtual bool setTimer(HWND window, UINT_PTR id, UINT milliseconds);
        virtual void killTimer(HWND window, UINT_PTR id);
        virtual void setFinerTick(bool finer);
        static System &standard();
    };

    explicit Win32Clock(System &system = System::standard());
    ~Win32Clock() override;
    Win32Clock(const Win32Clock &) = delete;
    Win32Clock &operator=(const Win32Clock &) = delete;

    Duration now() const override { return alarms_.elapsed(); }
    std::unique_ptr<Alarm> schedule(Duration delay, std::function<void()> fire) override;

private:
    using TimePoint = AlarmList::TimePoint;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    void armTimer(std::optional<TimePoint> earliest);
    void setFinerTick(bool finer);
    void timerWentOff();
    void startWindowTimer(TimePoint due);
    void stopWindowTimer();

    System &system_;
    HWND window_ = nullptr;
    // The time the clock wants its timer for, if any.
    std::optional<TimePoint> wanted_;
    bool finerTick_ = false;
    // The window timer: whether it runs, how often it goes off, when it goes
    // off next, and the time it was set for until it goes off.
    bool timerRunning_ = false;
    std::chrono::milliseconds period_{0};
    TimePoint nextGoingOff_;
    std::optional<TimePoint> timerSetFor_;
    bool wentOffEarly_ = false;
    int firing_ = 0;
    AlarmList alarms_{[this](std::optional<TimePoint> earliest) { armTimer(earliest); }};
};

} // namespace win32port
