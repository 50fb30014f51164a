#include "win32clock.h"

#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace win32port {

namespace {

constexpr wchar_t ClockClass[] = L"PelloryClock";
// The clock's one window timer; WM_TIMER of any other id is not the clock's.
constexpr UINT_PTR AlarmTimer = 1;

// A window timer that went off is left running, to be set anew by the alarm
// set next, only where it repeats at LeastPeriodLeftRunning or longer and goes
// off again at least LeastLeadOnAlarm before the earliest alarm: the next frame
// of an animation sets it anew long before that. A timer that would go off in
// a moment, or for the earliest alarm itself, is better set for that alarm at once.
constexpr std::chrono::milliseconds LeastLeadOnAlarm{20};
constexpr std::chrono::milliseconds LeastPeriodLeftRunning{200};

// How long a wait for a time to come lasts, at least 0, in whole milliseconds up.
long long millisecondsUntil(std::chrono::steady_clock::time_point time)
{
    const auto wait
            = std::chrono::ceil<std::chrono::milliseconds>(time - std::chrono::steady_clock::now());
    return std::max<long long>(wait.count(), 0);
}

} // namespace

bool Win32Clock::System::setTimer(HWND window, UINT_PTR id, UINT milliseconds)
{
    return SetTimer(window, id, milliseconds, nullptr) != 0;
}

void Win32Clock::System::killTimer(HWND window, UINT_PTR id)
{
    KillTimer(window, id);
}

// Waits keep to the system's tick, 15.6 ms by default; a finer tick costs the
// whole machine power.
void Win32Clock::System::setFinerTick(bool finer)
{
    if (finer)
        timeBeginPeriod(1);
    else
        timeEndPeriod(1);
}

Win32Clock::System &Win32Clock::System::standard()
{
    static System system;
    return system;
}

// A clock without its window has no timer: schedule() then returns none, which
// the timers' owners report.
Win32Clock::Win32Clock(System &system) : system_(system)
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

Win32Clock::~Win32Clock()
{
    setFinerTick(false);
    if (window_)
        DestroyWindow(window_);
}

LRESULT CALLBACK Win32Clock::windowProc(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(creation->lpCreateParams));
    }
    auto *owner = reinterpret_cast<Win32Clock *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_TIMER && wParam == AlarmTimer && owner && owner->timerRunning_) {
        owner->timerWentOff();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Each setting of the window timer is a request to the system, and so a wait
// for its answer: the timer is set only where it would not go off in time.
// A clock without its window has no timer to give, nor one whose system refused
// the timer: an alarm that no timer runs for would never go off. While alarms
// fire, the timer that went off runs on.
std::unique_ptr<Clock::Alarm> Win32Clock::schedule(Duration delay, std::function<void()> fire)
{
    if (!window_)
        return nullptr;
    auto alarm = alarms_.add(delay, std::move(fire));
    return timerRunning_ ? std::move(alarm) : nullptr;
}

void Win32Clock::armTimer(std::optional<TimePoint> earliest)
{
    wanted_ = earliest;
    if (firing_ > 0)
        return;
    if (!wanted_)
        stopWindowTimer();
    else if (!timerRunning_ || timerSetFor_ != wanted_)
        startWindowTimer(*wanted_);
}

// The tick is made finer while the window timer runs, and only then: once for
// the whole countdown, not again for each alarm that the one before it sets.
void Win32Clock::setFinerTick(bool finer)
{
    if (finer == finerTick_)
        return;
    system_.setFinerTick(finer);
    finerTick_ = finer;
}

// The window timer repeats at its period until it is set anew: a call that runs
// a loop of its own (the error box) still has the alarms that fall due meanwhile
// called. Once the calls are done it is left running where no alarm is left, or
// where it goes off again well before the earliest alarm but not in a moment:
// the call that set it last, an animation's next frame, is likely to set it
// anew before that. Where it then goes off early, with nothing due, it is set
// for the earliest alarm at once, and not left running the next time, which
// would go on waking early at the period the early waking left it with.
void Win32Clock::timerWentOff()
{
    const auto now = std::chrono::steady_clock::now();
    timerSetFor_.reset();
    nextGoingOff_ = now + period_;
    const bool early = std::exchange(wentOffEarly_, false);
    if (!wanted_) {
        stopWindowTimer();
        return;
    }
    if (*wanted_ > now) {
        startWindowTimer(*wanted_);
        wentOffEarly_ = true;
        return;
    }
    ++firing_;
    alarms_.fireDue();
    --firing_;
    const bool leaveRunning = !wanted_
            || (!early && period_ >= LeastPeriodLeftRunning
                && nextGoingOff_ <= *wanted_ - LeastLeadOnAlarm);
    if (!leaveRunning)
        startWindowTimer(*wanted_);
}

void Win32Clock::startWindowTimer(TimePoint due)
{
    period_ = std::chrono::milliseconds(
            std::clamp<long long>(millisecondsUntil(due), USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
    timerRunning_ = system_.setTimer(window_, AlarmTimer, UINT(period_.count()));
    timerSetFor_ = timerRunning_ ? std::optional(due) : std::nullopt;
    nextGoingOff_ = std::chrono::steady_clock::now() + period_;
    setFinerTick(timerRunning_);
}

void Win32Clock::stopWindowTimer()
{
    if (std::exchange(timerRunning_, false))
        system_.killTimer(window_, AlarmTimer);
    timerSetFor_.reset();
    setFinerTick(false);
}

} // namespace win32port
