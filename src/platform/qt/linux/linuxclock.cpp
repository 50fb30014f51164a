/*
 * Turns a kernel timer's expiry into a readable descriptor that Qt's event loop watches, so due
 * alarms are called from that loop, on its thread.
 */
#include "linuxclock.h"

#include <QSocketNotifier>

#include <cstdint>

#include <sys/timerfd.h>
#include <unistd.h>

namespace qtport {

LinuxClock::LinuxClock() : timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (timer_ < 0)
        return;
    notifier_ = new QSocketNotifier(timer_, QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, [this] {
        std::uint64_t expirations = 0;
        // Reading resets the expiration count; left unread, the descriptor would stay readable and
        // the notifier would activate again and again.
        [[maybe_unused]] const auto read = ::read(timer_, &expirations, sizeof expirations);
        alarms_.fireDue();
    });
}

LinuxClock::~LinuxClock()
{
    // The notifier goes first, so that Qt never watches a closed descriptor.
    delete notifier_;
    if (timer_ >= 0)
        ::close(timer_);
}

// Without a kernel timer there is no timer to give.
std::unique_ptr<Clock::Alarm> LinuxClock::schedule(Duration delay, std::function<void()> fire)
{
    return timer_ >= 0 ? alarms_.add(delay, std::move(fire)) : nullptr;
}

// At the time on the kernel's monotonic clock, the one steady_clock reads.
void LinuxClock::armTimer(std::optional<AlarmList::TimePoint> earliest)
{
    // Left all zero when earliest is empty, which disarms the timer.
    itimerspec when{};
    if (earliest) {
        const auto due = earliest->time_since_epoch();
        // Rounded down to whole seconds: 12.5 s gives tv_sec 12 and tv_nsec 500000000.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(due);
        when.it_value.tv_sec = time_t(seconds.count());
        when.it_value.tv_nsec = long(std::chrono::nanoseconds(due - seconds).count());
        if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
            when.it_value.tv_nsec = 1; // zero would disarm it
    }
    // An absolute time already past expires at once.
    timerfd_settime(timer_, TFD_TIMER_ABSTIME, &when, nullptr);
}

} // namespace qtport
