#include "beep.h"

#include "backend.h"

namespace {

BeepSink sink;

} // namespace

// What the beep tells the user comes from the build (PELLORY_BEEP_MEANING).
bool Winapi::MessageBeep(BeepType type)
{
    Backend &platform = Backend::current();
    // Said as well as heard, for those who cannot hear it.
    platform.announce(PELLORY_BEEP_MEANING);
    if (sink)
        sink(type);
    else
        platform.beep(PELLORY_BEEP_MEANING);
    return true;
}

void SetBeepSink(BeepSink newSink)
{
    sink = std::move(newSink);
}
