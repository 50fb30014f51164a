#include "clock.h"

#include <algorithm>
#include <stdexcept>

namespace {

Clock *installed = nullptr;
Clock *platformClock = nullptr;

} // namespace

Clock &Clock::current()
{
    if (installed)
        return *installed;
    if (!platformClock)
        throw std::logic_error("No clock: the application has not started");
    return *platformClock;
}

void Clock::install(Clock *clock)
{
    installed = clock;
}

void Clock::setPlatformClock(Clock *clock)
{
    platformClock = clock;
}

// A pending call: in its clock's list until it is called or destroyed.
class SystemClock::PendingAlarm : public Clock::Alarm
{
public:
    PendingAlarm(SystemClock &clock, std::function<void()> fire)
        : clock_(clock), fire_(std::move(fire))
    { }
    ~PendingAlarm() override
    {
        if (pending_)
            clock_.cancel(*pending_);
    }

    SystemClock &clock_;
    std::function<void()> fire_;
    std::optional<Pending::iterator> pending_;
};

SystemClock::SystemClock() : started_(std::chrono::steady_clock::now()) { }

// Alarms that outlive their clock no longer know it.
SystemClock::~SystemClock()
{
    for (const auto &[due, alarm] : pending_)
        alarm->pending_.reset();
}

Clock::Duration SystemClock::now() const
{
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - started_);
}

std::unique_ptr<Clock::Alarm> SystemClock::schedule(Duration delay, std::function<void()> fire)
{
    if (!hasTimer())
        return nullptr;
    auto alarm = std::make_unique<PendingAlarm>(*this, std::move(fire));
    const TimePoint due = std::chrono::steady_clock::now() + std::max(delay, Duration(0));
    alarm->pending_ = pending_.emplace(due, alarm.get());
    if (*alarm->pending_ == pending_.begin())
        setTimerForEarliest();
    return alarm;
}

void SystemClock::cancel(Pending::iterator entry)
{
    const bool wasFirst = entry == pending_.begin();
    pending_.erase(entry);
    if (wasFirst)
        setTimerForEarliest();
}

// A call leaves the list before it runs, and the timer is set for the rest
// first: the call may destroy its own alarm, schedule or cancel others, or run
// a modal loop (an error box) in which the next alarms fire. A timer that went
// off a little early finds nothing due, and is set again.
void SystemClock::fireDue()
{
    while (!pending_.empty() && pending_.begin()->first <= std::chrono::steady_clock::now()) {
        PendingAlarm *alarm = pending_.begin()->second;
        pending_.erase(pending_.begin());
        alarm->pending_.reset();
        setTimerForEarliest();
        const std::function<void()> fire = alarm->fire_;
        fire();
    }
    setTimerForEarliest();
}

void SystemClock::setTimerForEarliest()
{
    setTimer(pending_.empty() ? std::nullopt : std::optional(pending_.begin()->first));
}
