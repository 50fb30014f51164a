#pragma once

#include <chrono>
#include <functional>
#include <memory>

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
