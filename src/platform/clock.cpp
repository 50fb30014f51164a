/*
 * Two plain pointers, never deleted here, decide which clock each lookup returns.
 */
#include "clock.h"

#include <stdexcept>

namespace {

Clock *installed = nullptr;
Clock *platformClock = nullptr;

} // namespace

Clock &Clock::current()
{
    if (installed)
        return *installed;
    // Also reached after the platform's clock is set back to null.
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
