#pragma once

#include "platform/alarmlist.h"

namespace webport {

// The platform's clock in the browser: its alarms' one timer is a timeout of
// the browser's event loop (emscripten_set_timeout), on the page's own clock.
// Once the program has ended, it sets no timer again: nothing runs after it.
class WebClock : public Clock
{
public:
    WebClock() = default;
    ~WebClock() override;
    WebClock(const WebClock &) = delete;
    WebClock &operator=(const WebClock &) = delete;

    Duration now() const override { return alarms_.elapsed(); }
    std::unique_ptr<Alarm> schedule(Duration delay, std::function<void()> fire) override;
    void stop();

private:
    static void wentOff(void *clock);
    void setTimeout(std::optional<AlarmList::TimePoint> earliest);

    long timeout_ = 0;
    bool stopped_ = false;
    AlarmList alarms_{
            [this](std::optional<AlarmList::TimePoint> earliest) { setTimeout(earliest); }};
};

} // namespace webport
