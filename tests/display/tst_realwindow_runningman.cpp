// The running man as the X server shows him: the window on a real display,
// the countdown and the frames on the manual clock. Run under scripts/with-display.

#include "pellorytest.h"
#include "realwindow/window.h"

#include <QTest>

using namespace std::chrono_literals;

class RealWindowRunningManTest : public QObject
{
    Q_OBJECT

private slots:
    void runsOnScreenAndStopsOnTheFirstFrame();

private:
    // Lets manual time pass in small steps, with the event loop painting in between.
    void pass(WindowFixture &window, std::chrono::milliseconds time);
    QImage pictureOnScreen(WId id);
};

void RealWindowRunningManTest::pass(WindowFixture &window, std::chrono::milliseconds time)
{
    for (auto step = 0ms; step < time; step += 50ms) {
        window.clock.advance(std::min(50ms, time - step));
        QTest::qWait(5);
    }
}

QImage RealWindowRunningManTest::pictureOnScreen(WId id)
{
    QTest::qWait(50); // let the X server take the last paint
    return XTools::grab(id).copy(ClockArea).convertToFormat(QImage::Format_RGB32);
}

void RealWindowRunningManTest::runsOnScreenAndStopsOnTheFirstFrame()
{
    WindowFixture window;
    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.window(), 15000));
    const WId id = window.window()->winId();
    const QImage time = pictureOnScreen(id);

    XTools::click(id, CheckBox);
    QVERIFY(QTest::qWaitFor([&] { return window.form->cbMan->isChecked(); }, 15000));
    const QImage standing = pictureOnScreen(id);
    QVERIFY(standing != time);

    XTools::click(id, StartButton);
    QVERIFY(QTest::qWaitFor([&] { return window.running(); }, 15000));
    QList<QImage> frames;
    for (int i = 0; i < 5; ++i) {
        pass(window, 300ms);
        const QImage shot = pictureOnScreen(id);
        if (!frames.contains(shot))
            frames << shot;
    }
    QVERIFY2(frames.size() >= 4, qPrintable(QString::number(frames.size())));

    pass(window, 60s);
    QCOMPARE(window.beeps, 1);
    QCOMPARE(pictureOnScreen(id), standing);
}

PELLORY_TEST_MAIN(RealWindowRunningManTest)
#include "tst_realwindow_runningman.moc"
