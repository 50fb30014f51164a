#include "clock.h"

#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr wchar_t ClockClass[] = L"PelloryClock";
// The clock's one timer; WM_TIMER of any other id is not the clock's.
constexpr UINT_PTR AlarmTimer = 1;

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
}

WindowsClock::~WindowsClock()
{
    if (finerTick_)
        timeEndPeriod(1);
    if (window_)
        DestroyWindow(window_);
}

LRESULT CALLBACK WindowsClock::windowProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(creation->lpCreateParams));
    }
    auto *clock = reinterpret_cast<WindowsClock *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_TIMER && wParam == AlarmTimer && clock && clock->timerSet_) {
        clock->fireDue();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Window timers keep to the system's tick, 15.6 ms by default: while an alarm
// is pending, the tick is made finer, as a fine tick costs the whole machine
// power. A timer that comes a little early finds nothing due and is set again.
void WindowsClock::setTimer(std::optional<TimePoint> earliest)
{
    const bool waiting = earliest.has_value();
    if (waiting != finerTick_) {
        if (waiting)
            timeBeginPeriod(1);
        else
            timeEndPeriod(1);
        finerTick_ = waiting;
    }
    if (!waiting) {
        if (std::exchange(timerSet_, false))
            KillTimer(window_, AlarmTimer);
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
            *earliest - std::chrono::steady_clock::now());
    const auto milliseconds
            = UINT(std::clamp<long long>(wait.count(), USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
    timerSet_ = SetTimer(window_, AlarmTimer, milliseconds, nullptr) != 0;
}
