#pragma once

#include "platform/clock.h"

#include <chrono>
#include <map>

class QSocketNotifier;

// The platform's clock on Linux: one kernel timer (timerfd), which Qt's event
// loop watches, set for the earliest alarm pending. Qt's own timers wake up on
// whole milliseconds and often one late; a clock wants better. Alarms are
// called in the order they fall due, and while none is pending the timer is off.
class LinuxClock : public Clock
{
public:
    LinuxClock();
    ~LinuxClock() override;

    Duration now() const override;
    std::unique_ptr<Alarm> schedule(Duration delay, std::function<void()> fire) override;

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    class KernelAlarm;
    // Alarms in the order they fall due; those due together in the order they were set.
    using Pending = std::multimap<TimePoint, KernelAlarm *>;

    void cancel(Pending::iterator entry);
    void fireDue();
    void arm();

    TimePoint started_;
    int timer_;
    QSocketNotifier *notifier_ = nullptr;
    Pending pending_;
};
