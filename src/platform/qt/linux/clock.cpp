#include "clock.h"

#include <QSocketNotifier>

#include <cstdint>
#include <optional>

#include <sys/timerfd.h>
#include <unistd.h>

// A pending call: in the clock's list until it is called or destroyed.
class LinuxClock::KernelAlarm : public Clock::Alarm
{
public:
    KernelAlarm(LinuxClock &clock, std::function<void()> fire)
        : clock_(clock), fire_(std::move(fire))
    { }
    ~KernelAlarm() override
    {
        if (pending_)
            clock_.cancel(*pending_);
    }

    LinuxClock &clock_;
    std::function<void()> fire_;
    std::optional<Pending::iterator> pending_;
};

LinuxClock::LinuxClock()
    : started_(std::chrono::steady_clock::now()),
      timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (timer_ < 0)
        return;
    notifier_ = new QSocketNotifier(timer_, QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, [this] { fireDue(); });
}

LinuxClock::~LinuxClock()
{
    for (const auto &[due, alarm] : pending_)
        alarm->pending_.reset();
    delete notifier_;
    if (timer_ >= 0)
        ::close(timer_);
}

Clock::Duration LinuxClock::now() const
{
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - started_);
}

std::unique_ptr<Clock::Alarm> LinuxClock::schedule(Duration delay, std::function<void()> fire)
{
    if (timer_ < 0)
        return nullptr;
    auto alarm = std::make_unique<KernelAlarm>(*this, std::move(fire));
    const TimePoint due = std::chrono::steady_clock::now() + std::max(delay, Duration(0));
    alarm->pending_ = pending_.emplace(due, alarm.get());
    if (*alarm->pending_ == pending_.begin())
        arm();
    return alarm;
}

void LinuxClock::cancel(Pending::iterator entry)
{
    const bool wasFirst = entry == pending_.begin();
    pending_.erase(entry);
    if (wasFirst)
        arm();
}

// Each alarm leaves the list before it is called, so that its call may
// destroy it or set others; those that fall due meanwhile are called too.
void LinuxClock::fireDue()
{
    std::uint64_t expirations = 0;
    [[maybe_unused]] const auto read = ::read(timer_, &expirations, sizeof expirations);
    while (!pending_.empty() && pending_.begin()->first <= std::chrono::steady_clock::now()) {
        KernelAlarm *alarm = pending_.begin()->second;
        pending_.erase(pending_.begin());
        alarm->pending_.reset();
        const std::function<void()> fire = alarm->fire_;
        fire();
    }
    arm();
}

// Set for the earliest alarm pending, at its time on the kernel's monotonic
// clock, the one steady_clock reads; off while there is none.
void LinuxClock::arm()
{
    itimerspec when{};
    if (!pending_.empty()) {
        const auto due = pending_.begin()->first.time_since_epoch();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(due);
        when.it_value.tv_sec = time_t(seconds.count());
        when.it_value.tv_nsec = long(std::chrono::nanoseconds(due - seconds).count());
        if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
            when.it_value.tv_nsec = 1; // zero would disarm it
    }
    timerfd_settime(timer_, TFD_TIMER_ABSTIME, &when, nullptr);
}
