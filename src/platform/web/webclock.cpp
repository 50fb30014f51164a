#include "webclock.h"

#include <emscripten/eventloop.h>

#include <chrono>

namespace webport {

WebClock::~WebClock()
{
    stop();
}

std::unique_ptr<Clock::Alarm> WebClock::schedule(Duration delay, std::function<void()> fire)
{
    return alarms_.add(delay, std::move(fire));
}

void WebClock::stop()
{
    stopped_ = true;
    setTimeout(std::nullopt);
}

void WebClock::wentOff(void *clock)
{
    auto &self = *static_cast<WebClock *>(clock);
    self.timeout_ = 0;
    self.alarms_.fireDue();
}

// The browser's timeouts run on whole milliseconds; one that comes a little
// early finds nothing due, and is set again.
void WebClock::setTimeout(std::optional<AlarmList::TimePoint> earliest)
{
    if (timeout_)
        emscripten_clear_timeout(timeout_);
    timeout_ = 0;
    if (!earliest || stopped_)
        return;
    const auto wait = std::chrono::duration<double, std::milli>(*earliest
                                                                - std::chrono::steady_clock::now());
    timeout_ = emscripten_set_timeout(wentOff, std::max(wait.count(), 0.0), this);
}

} // namespace webport
