// Times the running man in the real window on the real clock, from outside the
// animation's logic: a frame counts as shown when the picture paints a frame
// other than the one it painted last. Also takes how long the window spends on
// each repaint and on waking to compose the next frame, and how long after that
// wake-up the new frame is painted. Run it on a display (scripts/with-display);
// the offscreen platform would leave out the X server.

#include "platform/application.h"
#include "platform/beep.h"
#include "platform/qt/qtbackend.h"
#include "platform/sysutils.h"
#include "ufPellory.h"

#include <QApplication>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

QElapsedTimer sinceClick;

double elapsedMs()
{
    return sinceClick.isValid() ? sinceClick.nsecsElapsed() / 1e6 : -1;
}

// Times every repaint of the window and every socket wake-up: the frame clock
// is a kernel timer that the event loop watches through a socket notifier.
// Installed on the application, it sees each such event first, hands it to its
// receiver itself, and so knows when the receiver is done with it.
class EventTimer : public QObject
{
public:
    EventTimer() { qApp->installEventFilter(this); }

    std::vector<double> repaintMicros;
    std::vector<double> wakeMicros;
    double lastWakeEnd = -1; // milliseconds since the click
    bool timing = false;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!timing || (event->type() != QEvent::UpdateRequest && event->type() != QEvent::SockAct))
            return false;
        QElapsedTimer timer;
        timer.start();
        receiver->event(event);
        if (event->type() == QEvent::UpdateRequest) {
            repaintMicros.push_back(timer.nsecsElapsed() / 1e3);
        } else {
            wakeMicros.push_back(timer.nsecsElapsed() / 1e3);
            lastWakeEnd = elapsedMs();
        }
        return true;
    }
};

class FrameWatch : public QObject
{
public:
    FrameWatch(TImage *image, const EventTimer &app) : image_(image), app_(app)
    {
        qtport::widgetOf(image->peer())->installEventFilter(this);
    }

    std::vector<double> frameChanges; // milliseconds since the click
    std::vector<double> wakeToPaint; // from the end of the last timer wake-up

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !sinceClick.isValid())
            return false;
        const int frame = checkedCast<TGIFImage>(image_->picture()->graphic())->currentFrame();
        if (frame != lastFrame_) {
            frameChanges.push_back(elapsedMs());
            if (app_.lastWakeEnd >= 0)
                wakeToPaint.push_back(frameChanges.back() - app_.lastWakeEnd);
            lastFrame_ = frame;
        }
        return false;
    }

private:
    TImage *image_;
    const EventTimer &app_;
    int lastFrame_ = 0;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

} // namespace

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    application.Initialize();
    EventTimer app;
    double beepAt = -1;
    SetBeepSink([&](unsigned) {
        beepAt = elapsedMs();
        QTimer::singleShot(200, qApp, &QCoreApplication::quit);
    });
    application.CreateForm(Form9);
    FrameWatch watch(Form9->imgRun, app);
    QTimer::singleShot(1000, qApp, [&] { Form9->cbMan->setChecked(true); });
    QTimer::singleShot(2000, qApp, [&] {
        app.timing = true;
        sinceClick.start();
        Form9->btnStart->Click();
    });
    application.Run();

    // At zero the picture goes back to its first frame; that is not a frame of the run.
    std::vector<double> changes;
    for (double at : watch.frameChanges)
        if (beepAt < 0 || at < beepAt)
            changes.push_back(at);
    std::vector<double> periods, deviations;
    for (size_t i = 1; i < changes.size(); ++i) {
        periods.push_back(changes[i] - changes[i - 1]);
        deviations.push_back(std::abs(periods.back() - 300.0));
    }
    const double firstFrame = changes.empty() ? 0 : changes.front();
    std::printf("frame pacing: %zu periods, median %.2f ms, |period - 300 ms| median %.2f ms, "
                "95th percentile %.2f ms, max %.2f ms; first change %.1f ms after the click\n",
                periods.size(), percentile(periods, 0.5), percentile(deviations, 0.5),
                percentile(deviations, 0.95), percentile(deviations, 1.0), firstFrame);
    if (periods.size() >= 2) {
        // Each period's excess over 300 ms accumulates: the man falls behind by this much a minute.
        const double drift = (changes.back() - changes.front()) / double(periods.size()) - 300.0;
        std::printf("mean period %.3f ms (%+.3f ms a frame)\n", 300.0 + drift, drift);
    }

    std::printf("window repaint: median %.0f us, 95th percentile %.0f us over %zu repaints; "
                "wake-up to compose a frame: median %.0f us; from its end to the new frame's "
                "paint: median %.2f ms\n",
                percentile(app.repaintMicros, 0.5), percentile(app.repaintMicros, 0.95),
                app.repaintMicros.size(), percentile(app.wakeMicros, 0.5),
                percentile(watch.wakeToPaint, 0.5));
    // For scripts/bench.
    std::printf("figures: periods=%zu median_period_ms=%.2f median_dev_ms=%.2f p95_dev_ms=%.2f "
                "max_dev_ms=%.2f repaint_median_us=%.1f repaint_p95_us=%.1f wake_median_us=%.1f "
                "wake_to_paint_ms=%.2f\n",
                periods.size(), percentile(periods, 0.5), percentile(deviations, 0.5),
                percentile(deviations, 0.95), percentile(deviations, 1.0),
                percentile(app.repaintMicros, 0.5), percentile(app.repaintMicros, 0.95),
                percentile(app.wakeMicros, 0.5), percentile(watch.wakeToPaint, 0.5));
    return beepAt >= 0 && periods.size() >= 100 ? 0 : 1;
}
