#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>

using TObject = QObject;

// An event property's value: a handler of the form, bound by its name when
// the form description is read. Handlers take the control that raised the event.
class TNotifyEvent
{
public:
    TNotifyEvent() = default;
    TNotifyEvent(QObject *receiver, const QMetaMethod &handler)
        : receiver_(receiver), handler_(handler)
    { }

    explicit operator bool() const { return !receiver_.isNull(); }
    // Errors raised by the handler reach the caller; Dispatch hands them on.
    void operator()(TObject *sender) const
    {
        handler_.invoke(receiver_.data(), Qt::DirectConnection, Q_ARG(TObject *, sender));
    }

private:
    QPointer<QObject> receiver_;
    QMetaMethod handler_;
};
Q_DECLARE_METATYPE(TNotifyEvent)

// Where errors raised by handlers go: the application object installs the
// error box here. With no sink installed they reach the caller of Dispatch.
using HandlerErrorSink = std::function<void(const std::exception &error)>;
void SetHandlerErrorSink(HandlerErrorSink sink);

// Every handler call goes through here: the handler, if one is bound, is
// called, and an error it raises goes to the sink.
void Dispatch(const TNotifyEvent &handler, TObject *sender);
