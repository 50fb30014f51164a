#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QPointer>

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
    // Errors raised by the handler reach the caller: see TApplication::Dispatch.
    void operator()(TObject *sender) const
    {
        handler_.invoke(receiver_.data(), Qt::DirectConnection, Q_ARG(TObject *, sender));
    }

private:
    QPointer<QObject> receiver_;
    QMetaMethod handler_;
};
Q_DECLARE_METATYPE(TNotifyEvent)
