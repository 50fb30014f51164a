#include "clock.h"

#include <QElapsedTimer>
#include <QSocketNotifier>

#include <algorithm>

#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// Qt's timers wake up on whole milliseconds and often one late; a clock wants
// better, so each alarm is a kernel timer that the event loop watches.
class RealAlarm : public Clock::Alarm
{
public:
    RealAlarm(Clock::Duration delay, std::function<void()> fire)
        : timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
    {
        if (timer_ < 0)
            return;
        const auto nanoseconds = std::chrono::nanoseconds(std::max(delay, Clock::Duration(0)));
        itimerspec when{};
        when.it_value.tv_sec = time_t(nanoseconds.count() / 1'000'000'000);
        when.it_value.tv_nsec = long(nanoseconds.count() % 1'000'000'000);
        if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
            when.it_value.tv_nsec = 1; // zero would disarm it
        timerfd_settime(timer_, 0, &when, nullptr);
        notifier_ = new QSocketNotifier(timer_, QSocketNotifier::Read);
        QObject::connect(notifier_, &QSocketNotifier::activated, [this, fire = std::move(fire)] {
            notifier_->setEnabled(false);
            firing_ = true;
            fire(); // may destroy this alarm
        });
    }
    // An alarm destroyed by its own call must not delete the notifier that is still calling.
    ~RealAlarm() override
    {
        if (firing_)
            notifier_->deleteLater();
        else
            delete notifier_;
        if (timer_ >= 0)
            ::close(timer_);
    }

    bool isActive() const { return notifier_ != nullptr; }

private:
    int timer_;
    QSocketNotifier *notifier_ = nullptr;
    bool firing_ = false;
};

class RealClock : public Clock
{
public:
    RealClock() { elapsed_.start(); }

    Duration now() const override { return Duration(elapsed_.elapsed()); }

    std::unique_ptr<Alarm> schedule(Duration delay, std::function<void()> fire) override
    {
        auto alarm = std::make_unique<RealAlarm>(delay, std::move(fire));
        if (!alarm->isActive())
            return nullptr;
        return alarm;
    }

private:
    QElapsedTimer elapsed_;
};

Clock *installed = nullptr;

} // namespace

Clock &Clock::current()
{
    static RealClock realClock;
    return installed ? *installed : realClock;
}

void Clock::install(Clock *clock)
{
    installed = clock;
}
