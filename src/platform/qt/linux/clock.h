#pragma once

#include "platform/clock.h"

class QSocketNotifier;

// The platform's clock on Linux: its timer is a kernel timer (timerfd), which
// Qt's event loop watches. Qt's own timers wake up on whole milliseconds and
// often one late; a clock wants better.
class LinuxClock : public SystemClock
{
public:
    LinuxClock();
    ~LinuxClock() override;

private:
    bool hasTimer() const override { return timer_ >= 0; }
    void setTimer(std::optional<TimePoint> earliest) override;

    int timer_;
    QSocketNotifier *notifier_ = nullptr;
};
