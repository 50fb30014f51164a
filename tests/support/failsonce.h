#pragma once

#include "platform/events.h"
#include "platform/sysutils.h"

// Stands in for a handler: fails the first time, then hands on to the real one.
// The programs that check the error box put it in place of Start's and Running
// Man's handlers.
struct FailsOnce
{
    TNotifyEvent original;
    int calls = 0;

    void click(TObject *sender)
    {
        if (calls++ == 0)
            throw Exception("Something went wrong");
        original(sender);
    }
};
