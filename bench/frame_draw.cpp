// Times one frame of the running man: composing the next frame and drawing it
// as the window does, on a manual clock so that only the work is measured.

#include "manualclock.h"
#include "platform/gifimage.h"
#include "platform/qt/qtcanvas.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    ManualClock clock;
    Clock::install(&clock);
    QFile file(":/res/running_man.gif");
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    TGIFImage picture;
    const QByteArray data = file.readAll();
    picture.loadFromData(std::string_view(data.constData(), std::size_t(data.size())));
    picture.setAnimate(true);

    // The window's surface, as an image of the same format.
    QImage surface(632, 236, QImage::Format_RGB32);
    std::vector<double> micros;
    QElapsedTimer timer;
    for (int i = 0; i < 2000; ++i) {
        timer.start();
        clock.advance(TGIFImage::frameTime(25)); // composes the next frame
        QPainter painter(&surface);
        painter.setClipRect(129, 0, 503, 236);
        qtport::QtCanvas canvas(painter);
        picture.draw(canvas, {129, 0});
        painter.end();
        micros.push_back(timer.nsecsElapsed() / 1e3);
    }
    std::sort(micros.begin(), micros.end());
    std::printf("frame draw: median %.0f us, 95th percentile %.0f us over %zu frames (target "
                "median under 1000 us)\n",
                micros[micros.size() / 2], micros[micros.size() * 95 / 100], micros.size());
    std::printf("figures: median_us=%.1f p95_us=%.1f\n", micros[micros.size() / 2],
                micros[micros.size() * 95 / 100]);
    return 0;
}
