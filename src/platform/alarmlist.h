#pragma once

#include "clock.h"

#include <map>
#include <optional>

// The alarms pending on a platform's clock: one list, in the order they fall
// due (those due together in the order they were set), behind a single system
// timer set for the earliest, and off while none is pending. The platform's
// clock gives the timer, by the function the list is made with, and calls
// fireDue when the timer goes off.
class AlarmList
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Sets the system's timer for a time on steady_clock, or turns it off.
    using TimerSetter = std::function<void(std::optional<TimePoint> earliest)>;

    explicit AlarmList(TimerSetter setTimer);
    ~AlarmList();
    AlarmList(const AlarmList &) = delete;
    AlarmList &operator=(const AlarmList &) = delete;

    // The time since the list was made.
    Clock::Duration elapsed() const;
    std::unique_ptr<Clock::Alarm> add(Clock::Duration delay, std::function<void()> fire);
    // Calls every alarm that is due, those falling due meanwhile too.
    void fireDue();

private:
    class PendingAlarm;
    using Pending = std::multimap<TimePoint, PendingAlarm *>;

    void cancel(Pending::iterator entry);
    void setTimerForEarliest();

    TimerSetter setTimer_;
    TimePoint started_;
    Pending pending_;
};
