#pragma once

#include "clock.h"
#include "events.h"

// A repeating timer on the layer's clock. Enabling starts a fresh full
// period; disabling throws away the part already run.
class TTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int Interval READ interval WRITE setInterval)
    Q_PROPERTY(TNotifyEvent OnTimer READ onTimer WRITE setOnTimer)

public:
    Q_INVOKABLE explicit TTimer(QObject *owner = nullptr);
    ~TTimer() override;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    TNotifyEvent onTimer() const { return onTimer_; }
    void setOnTimer(const TNotifyEvent &handler);

private:
    void updateTimer();
    void fire();

    bool enabled_ = true;
    int interval_ = 1000;
    TNotifyEvent onTimer_;
    std::unique_ptr<Clock::Alarm> alarm_;
};
