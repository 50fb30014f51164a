#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The one source of time for every timer of the layer. The platform's clock
// runs on its event loop; tests install a clock of their own and move time by
// hand.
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
    // Calls fire once, delay from now, on the event loop's thread. Returns
    // nullptr when no timer can be had.
    virtual std::unique_ptr<Alarm> schedule(Duration delay, std::function<void()> fire) = 0;

    // The installed clock, else the platform's.
    static Clock &current();
    // For tests; nullptr puts the platform's clock back.
    static void install(Clock *clock);
    // The backend gives its clock as it starts, and takes it back as it ends.
    static void setPlatformClock(Clock *clock);
};

// What the platforms' clocks share: alarms wait in one list, in the order they
// fall due (those due together in the order they were set), behind a single
// system timer set for the earliest, and off while none is pending. A
// platform's clock gives that timer and calls fireDue when it goes off.
class SystemClock : public Clock
{
public:
    ~SystemClock() override;

    Duration now() const override;
    std::unique_ptr<Alarm> schedule(Duration delay, std::function<void()> fire) override;

protected:
    using TimePoint = std::chrono::steady_clock::time_point;

    SystemClock();
    // False where the platform had no timer to give: schedule() then gives none.
    virtual bool hasTimer() const = 0;
    // Sets the system's timer for a time on steady_clock, or turns it off.
    virtual void setTimer(std::optional<TimePoint> earliest) = 0;
    // Calls every alarm that is due, those falling due meanwhile too.
    void fireDue();

private:
    class PendingAlarm;
    using Pending = std::multimap<TimePoint, PendingAlarm *>;

    void cancel(Pending::iterator entry);
    void setTimerForEarliest();

    TimePoint started_;
    Pending pending_;
};
