// Where the program's start-up goes: starts as the program does and notes the
// time after each step, up to the end of the window's first paint. Launch it as
//
//     BENCH_EXEC_NS=$(date +%s%N) exec bench_startup_phases
//
// on a display, to include the time from the exec to main(): loading and
// linking the libraries.

#include "platform/application.h"
#include "platform/gifimage.h"
#include "platform/pngimage.h"
#include "platform/qt/qtbackend.h"
#include "ufPellory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

double realMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

class FirstPaint : public QObject
{
public:
    double paintedAt = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window's repaint ends when the notify of its update request returns,
        // so the end is taken on the next turn of the event loop.
        if (event->type() == QEvent::UpdateRequest && paintedAt < 0)
            QTimer::singleShot(0, this, [this] {
                if (paintedAt < 0) {
                    paintedAt = realMs();
                    QCoreApplication::quit();
                }
            });
        return QObject::eventFilter(watched, event);
    }
};

// Decoding a picture once more, after start-up, shows its share of reading the description.
template<class Picture>
double decodeMs(const char *resource)
{
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    QElapsedTimer timer;
    timer.start();
    Picture picture;
    picture.loadFromData(std::string_view(data.constData(), std::size_t(data.size())));
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    const double entered = realMs();
    const char *execNs = std::getenv("BENCH_EXEC_NS");
    const double execed = execNs ? std::atof(execNs) / 1e6 : entered;

    TApplication application(argc, argv);
    const double constructed = realMs();
    application.Initialize();
    const double initialized = realMs();
    application.CreateForm(Form9);
    const double created = realMs();
    FirstPaint watch;
    qtport::widgetOf(Form9->peer())->installEventFilter(&watch);
    application.Run();

    std::printf("start-up phases, ms: exec to main %.1f; application object %.1f; Initialize %.1f; "
                "reading the window's description %.1f; showing it to the end of its first paint "
                "%.1f; in all %.1f\n",
                entered - execed, constructed - entered, initialized - constructed,
                created - initialized, watch.paintedAt - created, watch.paintedAt - execed);
    const double man = decodeMs<TGIFImage>(":/res/running_man.gif");
    const double portrait = decodeMs<TPngImage>(":/res/portrait.png");
    std::printf("of the description: decoding the running man %.1f ms, the portrait %.1f ms\n", man,
                portrait);
    // For scripts/bench.
    std::printf("figures: exec_to_main=%.1f application=%.1f initialize=%.1f description=%.1f "
                "first_paint=%.1f total=%.1f running_man=%.1f portrait=%.1f\n",
                entered - execed, constructed - entered, initialized - constructed,
                created - initialized, watch.paintedAt - created, watch.paintedAt - execed, man,
                portrait);
    return 0;
}
