#include "clock.h"

#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr wchar_t ClockClass[] = L"PelloryClock";
// The clock's one window timer; WM_TIMER of any other id is not the clock's.
constexpr UINT_PTR AlarmTimer = 1;

// The platform's clock, which the system's loops are told of.
WindowsClock *platformClock = nullptr;

// How long a wait for a time to come lasts, at least 0, in whole milliseconds up.
long long millisecondsUntil(std::chrono::steady_clock::time_point time)
{
    const auto wait
            = std::chrono::ceil<std::chrono::milliseconds>(time - std::chrono::steady_clock::now());
    return std::max<long long>(wait.count(), 0);
}

} // namespace

// A clock without its window has no timer: schedule() then returns none, which
// the timers' owners report.
WindowsClock::WindowsClock()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = ClockClass;
    RegisterClassExW(&windowClass); // fails harmlessly where a clock before this one registered it
    window_ = CreateWindowExW(0, ClockClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                              this);
    platformClock = this;
}

WindowsClock::~WindowsClock()
{
    platformClock = nullptr;
    setFinerTick(false);
    if (window_)
        DestroyWindow(window_);
}

void WindowsClock::waitForMessages()
{
    DWORD timeout = INFINITE;
    if (wanted_) {
        const long long wait = millisecondsUntil(*wanted_);
        if (wait == 0) {
            fireDue();
            return;
        }
        timeout = DWORD(std::min<long long>(wait, INFINITE - 1));
    }
    if (MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE)
        == WAIT_TIMEOUT)
        fireDue();
}

void WindowsClock::systemLoopStarted()
{
    if (platformClock && ++platformClock->systemLoops_ == 1)
        platformClock->setWindowTimer();
}

void WindowsClock::systemLoopEnded()
{
    if (platformClock && platformClock->systemLoops_ > 0 && --platformClock->systemLoops_ == 0)
        platformClock->setWindowTimer();
}

LRESULT CALLBACK WindowsClock::windowProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(creation->lpCreateParams));
    }
    auto *clock = reinterpret_cast<WindowsClock *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_TIMER && wParam == AlarmTimer && clock && clock->timerRunning_) {
        clock->timerWentOff();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void WindowsClock::setTimer(std::optional<TimePoint> earliest)
{
    wanted_ = earliest;
    setFinerTick(wanted_.has_value());
    if (firing_ == 0)
        setWindowTimer();
}

// Waits keep to the system's tick, 15.6 ms by default: while an alarm is
// pending, the tick is made finer, as a fine tick costs the whole machine power.
void WindowsClock::setFinerTick(bool finer)
{
    if (finer == finerTick_)
        return;
    if (finer)
        timeBeginPeriod(1);
    else
        timeEndPeriod(1);
    finerTick_ = finer;
}

// The window timer repeats: once it has gone off it is set again, once the
// alarms due are called, for whatever is left, even for the time it was set
// for, which it may have reached a little early. Until then it goes on going
// off at its period, so a call that runs a loop of its own (the error box)
// still has the alarms that fall due meanwhile called.
void WindowsClock::timerWentOff()
{
    timerSetFor_.reset();
    ++firing_;
    fireDue();
    --firing_;
    setWindowTimer();
}

// Each setting of the window timer is a request to the system: it is set only
// while a loop of the system's runs, and not again for the time it is set for.
void WindowsClock::setWindowTimer()
{
    const std::optional<TimePoint> wanted = systemLoops_ > 0 ? wanted_ : std::nullopt;
    if (!wanted) {
        if (std::exchange(timerRunning_, false))
            KillTimer(window_, AlarmTimer);
        timerSetFor_.reset();
        return;
    }
    if (wanted == timerSetFor_)
        return;
    const auto milliseconds = UINT(std::clamp<long long>(millisecondsUntil(*wanted),
                                                         USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
    timerRunning_ = SetTimer(window_, AlarmTimer, milliseconds, nullptr) != 0;
    timerSetFor_ = timerRunning_ ? wanted : std::nullopt;
}
