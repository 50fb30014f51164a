#pragma once

#include "platform/clock.h"

#include <QElapsedTimer>

// The platform's clock on Linux: each alarm is a kernel timer (timerfd) that
// Qt's event loop watches. Qt's own timers wake up on whole milliseconds and
// often one late; a clock wants better.
class LinuxClock : public Clock
{
public:
    LinuxClock();

    Duration now() const override;
    std::unique_ptr<Alarm> schedule(Duration delay, std::function<void()> fire) override;

private:
    QElapsedTimer elapsed_;
};
