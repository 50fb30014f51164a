#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// The one source of time for every timer of the layer. The real clock runs on
// the event loop; tests install a ManualClock and move time by hand.
class Clock
{
public:
    using Duration = std::chrono::milliseconds;

    // A pending one-shot call. Destroying it cancels the call.
    class Alarm
    {
    public:
        virtual ~Alarm() = default;
    };

    virtual ~Clock() = default;

    virtual Duration now() const = 0;
    // Calls fire once, delay from now. Returns nullptr when no timer can be had.
    virtual std::unique_ptr<Alarm> schedule(Duration delay, std::function<void()> fire) = 0;

    static Clock &current();
    // nullptr puts the real clock back.
    static void install(Clock *clock);
};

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
