#include "manualclock.h"

#include <algorithm>

class ManualClock::ManualAlarm : public Clock::Alarm
{
public:
    ManualAlarm(ManualClock *clock, Duration due, std::function<void()> fire)
        : clock(clock), due(due), fire(std::move(fire))
    { }
    ~ManualAlarm() override
    {
        if (clock)
            std::erase(clock->alarms_, this);
    }

    ManualClock *clock;
    Duration due;
    std::function<void()> fire;
};

ManualClock::ManualClock() = default;

ManualClock::~ManualClock()
{
    for (ManualAlarm *alarm : alarms_)
        alarm->clock = nullptr;
}

std::unique_ptr<Clock::Alarm> ManualClock::schedule(Duration delay, std::function<void()> fire)
{
    if (!timersAvailable_)
        return nullptr;
    auto alarm = std::make_unique<ManualAlarm>(this, now_ + delay, std::move(fire));
    alarms_.push_back(alarm.get());
    return alarm;
}

void ManualClock::advance(Duration step)
{
    const Duration target = now_ + step;
    for (;;) {
        // Alarms are kept in the order they were set, so the first of the
        // earliest is the one set first: equal times fire in that order.
        auto next = std::min_element(alarms_.begin(), alarms_.end(),
                                     [](auto *a, auto *b) { return a->due < b->due; });
        if (next == alarms_.end() || (*next)->due > target)
            break;
        ManualAlarm *alarm = *next;
        alarms_.erase(next);
        alarm->clock = nullptr;
        now_ = std::max(now_, alarm->due);
        // The callback may destroy its own alarm, so it runs from a copy.
        auto fire = alarm->fire;
        fire();
    }
    now_ = std::max(now_, target);
}

int ManualClock::pendingAlarms() const
{
    return int(alarms_.size());
}
