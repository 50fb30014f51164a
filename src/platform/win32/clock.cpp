#include "clock.h"

#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace {

// A timer that keeps to a fraction of a millisecond, where the plain one waits
// for the system's tick, 15.6 ms by default. Windows 10 1803 and later have it,
// and Wine; MinGW's headers do not name it yet.
constexpr DWORD HighResolution = 0x2; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

constexpr wchar_t ClockClass[] = L"PelloryClock";
constexpr UINT Tick = WM_APP;

// The timer's unit: 100 ns.
using Ticks = std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>;

} // namespace

// Whatever cannot be had leaves the clock without timers: schedule() then
// returns none, which the timers' owners report.
WindowsClock::WindowsClock()
{
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, HighResolution, TIMER_ALL_ACCESS);
    highResolution_ = timer_ != nullptr;
    if (!timer_)
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = ClockClass;
    RegisterClassExW(&windowClass); // fails harmlessly where a clock before this one registered it
    window_ = CreateWindowExW(0, ClockClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                              this);

    if (!timer_ || !stop_ || !window_)
        return;
    try {
        waiter_ = std::thread(waitForTimer, timer_, stop_, window_);
    } catch (const std::system_error &) { }
}

WindowsClock::~WindowsClock()
{
    if (waiter_.joinable()) {
        SetEvent(stop_);
        waiter_.join();
    }
    if (finerTick_)
        timeEndPeriod(1);
    if (window_)
        DestroyWindow(window_);
    if (stop_)
        CloseHandle(stop_);
    if (timer_)
        CloseHandle(timer_);
}

// The thread touches nothing but these three handles.
void WindowsClock::waitForTimer(HANDLE timer, HANDLE stop, HWND window)
{
    const HANDLE events[] = {stop, timer};
    while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        PostMessageW(window, Tick, 0, 0);
}

LRESULT CALLBACK WindowsClock::windowProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(creation->lpCreateParams));
    }
    if (message == Tick) {
        if (auto *clock
            = reinterpret_cast<WindowsClock *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            clock->fireDue();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void WindowsClock::setTimer(std::optional<TimePoint> earliest)
{
    // Without the high-resolution timer, the system's tick is made finer, but
    // only while an alarm is pending: a fine tick costs the whole machine power.
    const bool waiting = earliest.has_value();
    if (!highResolution_ && waiting != finerTick_) {
        if (waiting)
            timeBeginPeriod(1);
        else
            timeEndPeriod(1);
        finerTick_ = waiting;
    }
    if (!waiting) {
        CancelWaitableTimer(timer_);
        return;
    }
    // A negative due time is relative to now; a call already due goes at once.
    const Ticks wait = std::chrono::ceil<Ticks>(*earliest - std::chrono::steady_clock::now());
    LARGE_INTEGER due;
    due.QuadPart = -std::max(wait.count(), LONGLONG(1));
    SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
}
