// Times a full countdown on the real clock, from outside the countdown's logic:
// each time is taken when the label paints a new text.

#include "platform/application.h"
#include "platform/beep.h"
#include "ufPellory.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class PaintWatch : public QObject
{
public:
    explicit PaintWatch(TLabel *label) : label_(label) { label->installEventFilter(this); }

    QElapsedTimer clock;
    std::vector<std::pair<double, QString>> changes; // milliseconds since the click

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && clock.isValid()
            && (changes.empty() || changes.back().second != label_->caption()))
            changes.emplace_back(clock.nsecsElapsed() / 1e6, label_->caption());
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
    SetBeepSink([&](unsigned) {
        ++beeps;
        QTimer::singleShot(200, &app, &QCoreApplication::quit);
    });
    app.CreateForm(Form9);
    PaintWatch watch(Form9->txtTime);
    QTimer::singleShot(500, &app, [&] {
        watch.clock.start();
        Form9->btnStart->Click();
    });
    app.Run();

    std::vector<double> lateness;
    double previous = 0;
    bool inOrder = watch.changes.size() == 60;
    for (size_t i = 0; i < watch.changes.size(); ++i) {
        lateness.push_back(watch.changes[i].first - previous - 1000.0);
        previous = watch.changes[i].first;
        inOrder = inOrder && watch.changes[i].second == QString::asprintf("0:%02d", 59 - int(i));
    }
    std::sort(lateness.begin(), lateness.end());
    const double total = watch.changes.empty() ? 0 : watch.changes.back().first / 1000.0;
    std::printf("countdown: %.3f s from the click to 0:00 (target <= 60.1 s); %zu values shown%s; "
                "%d beep(s)\n",
                total, watch.changes.size(),
                inOrder ? ", all in order" : ", NOT 0:59...0:00 in order", beeps);
    if (!lateness.empty())
        std::printf("tick lateness: median %.2f ms, max %.2f ms (target about 1 ms)\n",
                    lateness[lateness.size() / 2], lateness.back());
    return inOrder && beeps == 1 ? 0 : 1;
}
