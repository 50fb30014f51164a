/*
 * Calls event handlers and passes the std::exception errors they raise to one program-wide sink,
 * which starts empty and which each SetHandlerErrorSink call replaces.
 */
#include "events.h"

namespace {

HandlerErrorSink &errorSink()
{
    static HandlerErrorSink sink;
    return sink;
}

} // namespace

void SetHandlerErrorSink(HandlerErrorSink sink)
{
    errorSink() = std::move(sink);
}

void Dispatch(const TNotifyEvent &handler, TObject *sender)
{
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (const std::exception &error) {
        if (!errorSink())
            throw;
        errorSink()(error);
    }
}
