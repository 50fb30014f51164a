#pragma once

#include "classregistry.h"
#include "clock.h"
#include "components.h"

// A repeating timer on the layer's clock. Enabling starts a fresh full
// period; disabling throws away the part already run.
class TTimer : public TComponent
{
    PUBLISHED_CLASS(TTimer)

public:
    explicit TTimer(TComponent *owner);
    ~TTimer() override;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    const TNotifyEvent &onTimer() const { return onTimer_; }
    void setOnTimer(const TNotifyEvent &handler);

private:
    void updateTimer();
    void fire();

    bool enabled_ = true;
    int interval_ = 1000;
    TNotifyEvent onTimer_;
    std::unique_ptr<Clock::Alarm> alarm_;
};
REGISTER_CLASS(TTimer);
