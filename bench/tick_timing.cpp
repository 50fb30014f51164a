// Times a full countdown on the real clock, from outside the countdown's logic:
// each time is taken when the label paints a new text.

#include "platform/application.h"
#include "platform/beep.h"
#include "platform/qt/qtbackend.h"
#include "ufPellory.h"

#include <QApplication>

#include <QElapsedTimer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Records the caption each time the label is painted with a new one. It filters the events of the
// label's native widget, so a change counts when it reaches the screen, not when the caption is
// set.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(TLabel *label) : label_(label)
    {
        qtport::widgetOf(label->peer())->installEventFilter(this);
    }

    QElapsedTimer clock;
    std::vector<std::pair<double, QString>> changes; // milliseconds since the click

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QString caption = QString::fromStdString(label_->caption());
        // Paints before the clock starts are ignored, and a repaint with the caption last recorded
        // adds no entry.
        if (event->type() == QEvent::Paint && clock.isValid()
            && (changes.empty() || changes.back().second != caption))
            changes.emplace_back(clock.nsecsElapsed() / 1e6, caption);
        return false;
    }

private:
    TLabel *label_;
};

} // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    app.Initialize();
    int beeps = 0;
    // The sink stands in for the real beep. Quitting 200 ms later gives a paint of the last text
    // time to arrive and be recorded.
    SetBeepSink([&](unsigned) {
        ++beeps;
        QTimer::singleShot(200, qApp, &QCoreApplication::quit);
    });
    app.CreateForm(Form9);
    PaintWatch watch(Form9->txtTime);
    // Runs inside the event loop, after the window is shown. The clock starts before the click, so
    // the click's own handling counts in the first interval.
    QTimer::singleShot(500, qApp, [&] {
        watch.clock.start();
        Form9->btnStart->Click();
    });
    app.Run();

    std::vector<double> lateness;
    double previous = 0;
    bool inOrder = watch.changes.size() == 60;
    int caughtUp = 0;
    QSet<QString> shown;
    for (size_t i = 0; i < watch.changes.size(); ++i) {
        // Each gap is measured from the previous paint, so one late tick doesn't add to all that
        // follow: paints at 1003 and 2001 ms give 3 and -2.
        lateness.push_back(watch.changes[i].first - previous - 1000.0);
        // A timer that makes up for a late tick shows the next one early.
        if (watch.changes[i].first - previous < 950.0)
            ++caughtUp;
        previous = watch.changes[i].first;
        shown.insert(watch.changes[i].second);
        // Entry 0 must read 0:59 and entry 59 must read 0:00.
        inOrder = inOrder && watch.changes[i].second == QString::asprintf("0:%02d", 59 - int(i));
    }
    int lost = 0;
    // Counts values never painted, whatever the order of the others.
    for (int s = 59; s >= 0; --s)
        lost += !shown.contains(QString::asprintf("0:%02d", s));
    std::sort(lateness.begin(), lateness.end());
    const double total = watch.changes.empty() ? 0 : watch.changes.back().first / 1000.0;
    std::printf("countdown: %.3f s from the click to 0:00 (target <= 60.1 s); %zu values shown%s; "
                "%d beep(s)\n",
                total, watch.changes.size(),
                inOrder ? ", all in order" : ", NOT 0:59...0:00 in order", beeps);
    if (!lateness.empty())
        std::printf("tick lateness: median %.2f ms, max %.2f ms (target about 1 ms)\n",
                    lateness[lateness.size() / 2], lateness.back());
    // For scripts/bench.
    std::printf("figures: total_s=%.3f values=%zu in_order=%d lost=%d caught_up=%d "
                "median_late_ms=%.2f max_late_ms=%.2f beeps=%d\n",
                total, watch.changes.size(), inOrder ? 1 : 0, lost, caughtUp,
                lateness.empty() ? 0.0 : lateness[lateness.size() / 2],
                lateness.empty() ? 0.0 : lateness.back(), beeps);
    // Only order and the single beep decide the exit code; timings are just reported.
    return inOrder && beeps == 1 ? 0 : 1;
}
