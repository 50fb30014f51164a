#include "clock.h"

#include <QSocketNotifier>

#include <algorithm>

#include <sys/timerfd.h>
#include <unistd.h>

namespace {

class KernelAlarm : public Clock::Alarm
{
public:
    KernelAlarm(Clock::Duration delay, std::function<void()> fire)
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
    ~KernelAlarm() override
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

} // namespace

LinuxClock::LinuxClock()
{
    elapsed_.start();
}

Clock::Duration LinuxClock::now() const
{
    return Duration(elapsed_.elapsed());
}

std::unique_ptr<Clock::Alarm> LinuxClock::schedule(Duration delay, std::function<void()> fire)
{
    auto alarm = std::make_unique<KernelAlarm>(delay, std::move(fire));
    if (!alarm->isActive())
        return nullptr;
    return alarm;
}
