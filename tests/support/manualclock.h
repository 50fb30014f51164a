#pragma once

#include "platform/clock.h"

#include <vector>

// Time that moves only when a test moves it, so that a sixty-second countdown
// takes milliseconds and every tick falls exactly where the test expects it.
class ManualClock : public Clock
{
public:
    ManualClock();
    ~ManualClock() override;

    Duration now() const override { return now_; }
    std::unique_ptr<Alarm> schedule(Duration delay, std::function<void()> fire) override;

    // Moves time forward, firing every alarm that falls due, in time order.
    void advance(Duration step);
    // Moves time forward without firing anything, as when the event loop is busy.
    void stall(Duration step) { now_ += step; }
    // Fault injection: while false, schedule() finds no timer to give.
    void setTimersAvailable(bool available) { timersAvailable_ = available; }
    int pendingAlarms() const;

private:
    class ManualAlarm;
    Duration now_{0};
    bool timersAvailable_ = true;
    std::vector<ManualAlarm *> alarms_;
};
