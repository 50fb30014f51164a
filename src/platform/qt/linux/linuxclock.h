#pragma once

#include "platform/alarmlist.h"

class QSocketNotifier;

namespace qtport {

// The platform's clock on Linux: its alarms' one timer is a kernel timer
// (timerfd), which Qt's event loop watches. Qt's own timers wake up on whole
// milliseconds and often one late; a clock wants better.
class LinuxClock : public Clock
{
public:
    LinuxClock();
    ~LinuxClock() override;
    LinuxClock(const LinuxClock &) = delete;
    LinuxClock &operator=(const LinuxClock &) = delete;

    Duration now() const override { return alarms_.elapsed(); }
    std::unique_ptr<Alarm> schedule(Duration delay, std::function<void()> fire) override;

private:
    void armTimer(std::optional<AlarmList::TimePoint> earliest);

    int timer_;
    QSocketNotifier *notifier_ = nullptr;
    AlarmList alarms_{[this](std::optional<AlarmList::TimePoint> earliest) { armTimer(earliest); }};
};

} // namespace qtport
