#pragma once

// What the fuzz harnesses share. Each harness defines LLVMFuzzerTestOneInput;
// libFuzzer drives it in the clang build, replay.cpp feeds it a corpus in the
// ordinary build. Bad input may only end in the layer's own Exception: any
// other exception escapes the harness and ends the run as a finding.

#include "manualclock.h"
#include "platform/sysutils.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace fuzzing {

// Makes the one application object of the run, on the offscreen platform,
// without handing it the fuzzer's own options.
template<class Application>
void startApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Hostile input makes Qt warn a lot; printing it would only slow the run.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtFatalMsg) {
            fprintf(stderr, "Qt fatal: %s\n", qPrintable(text));
            abort();
        }
    });
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new Application(argc, argv);
}

inline QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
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

} // namespace fuzzing
