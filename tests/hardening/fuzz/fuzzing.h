#pragma once

// What the fuzz harnesses share. Each harness defines LLVMFuzzerTestOneInput;
// libFuzzer drives it in the clang build, replay.cpp feeds it a corpus in the
// ordinary build, on every platform. Bad input may only end in the layer's own
// Exception: any other exception escapes the harness and ends the run as a
// finding.

#include "manualclock.h"
#include "platform/sysutils.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class TApplication;
class TForm;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace fuzzing {

inline std::string_view bytes(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// Runs one input; the expected rejection of bad input is no finding.
template<class Run>
int expectOnlyExceptions(Run run)
{
    try {
        run();
    } catch (const Exception &) { }
    return 0;
}

// Runs one input on a manual clock of its own, which the input's test drives;
// no timer it starts outlives it.
template<class Run>
int onManualClock(Run run)
{
    ManualClock clock;
    Clock::install(&clock);
    expectOnlyExceptions([&] { run(clock); });
    Clock::install(nullptr);
    return 0;
}

// The application object of a harness that needs one; released at the end of
// a replay, as the program releases its own.
inline TApplication *&application()
{
    static TApplication *made = nullptr;
    return made;
}

// Has the platform paint the whole window, as it would on the screen
// (paint_qt.cpp, paint_win32.cpp).
void paintWindow(TForm &form);

} // namespace fuzzing
