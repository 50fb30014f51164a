#include "timer.h"

#include "sysutils.h"

const TClass &TTimer::staticClass()
{
    static const TClass info("TTimer", &TComponent::staticClass(), Creator<TTimer>(),
                             {BooleanProperty("Enabled", &TTimer::setEnabled),
                              IntegerProperty("Interval", &TTimer::setInterval, {0, INT_MAX}),
                              EventProperty("OnTimer", &TTimer::setOnTimer)});
    return info;
}

TTimer::TTimer(TComponent *owner) : TComponent(owner) { }

TTimer::~TTimer() = default;

void TTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    updateTimer();
}

void TTimer::setInterval(int milliseconds)
{
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    updateTimer();
}

void TTimer::setOnTimer(const TNotifyEvent &handler)
{
    onTimer_ = handler;
    updateTimer();
}

// Any change starts over: the old period is dropped before a new one is asked for,
// so a failure leaves the timer reading as enabled but silent.
void TTimer::updateTimer()
{
    alarm_.reset();
    if (!enabled_ || interval_ <= 0 || !onTimer_)
        return;
    alarm_ = Clock::current().schedule(Clock::Duration(interval_), [this] { fire(); });
    if (!alarm_)
        throw EOutOfResources("Not enough timers available");
}

// The next period starts when this one is delivered, so a late event is
// never followed by a burst of catch-up events.
void TTimer::fire()
{
    alarm_ = Clock::current().schedule(Clock::Duration(interval_), [this] { fire(); });
    Dispatch(onTimer_, this);
}
