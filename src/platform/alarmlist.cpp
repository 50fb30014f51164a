#include "alarmlist.h"

#include <algorithm>

// A pending call: in its list until it is called or destroyed.
class AlarmList::PendingAlarm : public Clock::Alarm
{
public:
    PendingAlarm(AlarmList &list, std::function<void()> fire) : list_(list), fire_(std::move(fire))
    { }
    ~PendingAlarm() override
    {
        if (pending_)
            list_.cancel(*pending_);
    }

    AlarmList &list_;
    std::function<void()> fire_;
    std::optional<Pending::iterator> pending_;
};

AlarmList::AlarmList(TimerSetter setTimer)
    : setTimer_(std::move(setTimer)), started_(std::chrono::steady_clock::now())
{ }

// Alarms that outlive their list no longer know it.
AlarmList::~AlarmList()
{
    for (const auto &[due, alarm] : pending_)
        alarm->pending_.reset();
}

Clock::Duration AlarmList::elapsed() const
{
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::steady_clock::now() - started_);
}

std::unique_ptr<Clock::Alarm> AlarmList::add(Clock::Duration delay, std::function<void()> fire)
{
    auto alarm = std::make_unique<PendingAlarm>(*this, std::move(fire));
    const TimePoint due = std::chrono::steady_clock::now() + std::max(delay, Clock::Duration(0));
    alarm->pending_ = pending_.emplace(due, alarm.get());
    if (*alarm->pending_ == pending_.begin())
        setTimerForEarliest();
    return alarm;
}

void AlarmList::cancel(Pending::iterator entry)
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
void AlarmList::fireDue()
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

void AlarmList::setTimerForEarliest()
{
    setTimer_(pending_.empty() ? std::nullopt : std::optional(pending_.begin()->first));
}
