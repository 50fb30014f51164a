#pragma once

#include <exception>
#include <functional>

class TObject;

// An event property's value: a handler of the form, bound by its name when
// the form description is read. Handlers take the object that raised the event.
class TNotifyEvent
{
public:
    TNotifyEvent() = default;
    template<class Receiver>
    TNotifyEvent(Receiver *receiver, void (Receiver::*handler)(TObject *))
        : call_([receiver, handler](TObject *sender) { (receiver->*handler)(sender); })
    { }

    explicit operator bool() const { return bool(call_); }
    // Errors raised by the handler reach the caller; Dispatch hands them on.
    void operator()(TObject *sender) const { call_(sender); }

private:
    std::function<void(TObject *)> call_;
};

// Where errors raised by handlers go: the application object installs the
// error box here. With no sink installed they reach the caller of Dispatch.
using HandlerErrorSink = std::function<void(const std::exception &error)>;
void SetHandlerErrorSink(HandlerErrorSink sink);

// Every handler call goes through here: the handler, if one is bound, is
// called, and an error it raises goes to the sink.
void Dispatch(const TNotifyEvent &handler, TObject *sender);
