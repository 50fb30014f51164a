#include "beep.h"

#include <QApplication>

#include <canberra.h>

namespace {

BeepSink sink;

// The sound theme's bell where a sound server answers; the context is made
// on the first beep, so a program that never beeps never touches the sound system.
// Only the sound server is asked: straight to the sound card, a busy device
// could keep the beep from returning at once.
bool playThemeBell()
{
    static ca_context *context = [] {
        ca_context *made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS)
            return static_cast<ca_context *>(nullptr);
        ca_context_set_driver(made, "pulse");
        return made;
    }();
    return context
            && ca_context_play(context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                               "Countdown finished", nullptr)
            == CA_SUCCESS;
}

} // namespace

bool MessageBeep(unsigned type)
{
    if (sink) {
        sink(type);
        return true;
    }
    if (!playThemeBell())
        QApplication::beep();
    return true;
}

void SetBeepSink(BeepSink newSink)
{
    sink = std::move(newSink);
}
