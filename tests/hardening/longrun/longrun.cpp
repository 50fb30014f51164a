// Hours of use in a minute: the window with the running man on show counts
// down in a loop on the manual clock, painted every 50 ms as the event loop
// would. Prints the resident memory and the live heap blocks once the first
// countdowns have warmed every cache, and again at the end.
//
//   longrun [MINUTES [MAX_GROWTH]]
//
// MINUTES of clock time (default 120). Heap blocks are counted when
// alloccount.so is preloaded (scripts/longrun does this); given MAX_GROWTH, more
// blocks than that held at the end than at the start is a failure.

#include "pellorytest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThreadPool>

#include <dlfcn.h>

#include <cstdio>

using namespace std::chrono_literals;

namespace {

long residentKilobytes()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// -1 when the counting library is not loaded.
long liveAllocations()
{
    using Counter = long (*)();
    static const auto counter
            = reinterpret_cast<Counter>(dlsym(RTLD_DEFAULT, "pellory_live_allocations"));
    return counter ? counter() : -1;
}

struct Sample
{
    long kilobytes = residentKilobytes();
    long allocations = liveAllocations();

    void print(const char *when) const
    {
        printf("%-44s VmRSS %6ld kB, live heap blocks %s\n", when, kilobytes,
               allocations < 0 ? "not counted (preload alloccount.so)"
                               : qPrintable(QString::number(allocations)));
    }
};

class LongRun
{
public:
    LongRun()
    {
        window_.form->show();
        window_.form->cbMan->setChecked(true);
        QCoreApplication::processEvents();
    }

    // A full countdown, then two seconds at 0:00. Every fifth one is reset half way
    // and started again; every seventh hides the picture for a while.
    bool countdown(int round)
    {
        const int beepsBefore = window_.beeps;
        start();
        if (round % 5 == 4) {
            pass(30s);
            window_.form->Button2->Click();
            pass(2s);
            start();
        }
        if (round % 7 == 6) {
            pass(10s);
            window_.form->cbMan->setChecked(false);
            pass(20s);
            window_.form->cbMan->setChecked(true);
        }
        pass(62s - elapsedSinceStart());
        const bool ok = window_.beeps == beepsBefore + 1 && window_.shown() == "0:00"
                && !window_.running() && TestApplication::instance().boxes.isEmpty();
        if (!ok)
            fprintf(stderr, "round %d: shows %s, %d beeps\n", round, qPrintable(window_.shown()),
                    window_.beeps - beepsBefore);
        return ok;
    }

    qint64 clockMinutes() const { return window_.clock.now().count() / 60'000; }

private:
    void start()
    {
        window_.form->btnStart->Click();
        startedAt_ = window_.clock.now();
    }
    Clock::Duration elapsedSinceStart() const { return window_.clock.now() - startedAt_; }
    void pass(Clock::Duration time)
    {
        for (auto step = 0ms; step < time; step += 50ms) {
            window_.clock.advance(std::min<Clock::Duration>(50ms, time - step));
            QCoreApplication::processEvents();
        }
    }

    WindowFixture window_;
    Clock::Duration startedAt_{0};
};

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    TestApplication app(argc, argv);
    app.Initialize();
    const int minutes = args.size() > 1 ? args[1].toInt() : 120;
    const long maxGrowth = args.size() > 2 ? args[2].toLong() : -1;
    if (minutes <= 0) {
        fprintf(stderr, "usage: longrun [MINUTES [MAX_GROWTH]]\n");
        return 2;
    }

    QElapsedTimer real;
    real.start();
    printf("%d minutes of clock time, painted every 50 ms\n", minutes);
    LongRun run;
    Sample().print("window shown:");
    // The first rounds play every kind of round once, so that every cache is warm.
    int round = 0;
    while (round < 7) {
        if (!run.countdown(round++))
            return 1;
    }
    const Sample start;
    start.print("start (after 7 countdowns):");
    while (run.clockMinutes() < minutes) {
        if (!run.countdown(round++))
            return 1;
    }
    const Sample end;
    end.print(qPrintable(
            QString("end (after %1 countdowns, %2 min):").arg(round).arg(run.clockMinutes())));
    printf("growth: %+ld kB", end.kilobytes - start.kilobytes);
    if (start.allocations >= 0)
        printf(", %+ld heap blocks", end.allocations - start.allocations);
    printf("; %.1f s of real time\n", real.elapsed() / 1000.0);
    // Qt paints some things with the help of pooled threads, which linger for a while;
    // one still running at the exit would look to valgrind like a lost block.
    QThreadPool::globalInstance()->waitForDone();
    if (maxGrowth >= 0 && start.allocations < 0) {
        fprintf(stderr, "FAIL: heap blocks not counted; preload alloccount.so\n");
        return 1;
    }
    if (maxGrowth >= 0 && end.allocations - start.allocations > maxGrowth) {
        fprintf(stderr, "FAIL: the heap grew by more than %ld blocks\n", maxGrowth);
        return 1;
    }
    return 0;
}
