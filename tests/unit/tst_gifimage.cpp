/*
 * Checks how TGIFImage decodes, composes and animates pictures, using small GIF files built in
 * memory. Before each test init() installs a new manual clock, so frames change only when a test
 * advances it. Drawing is part of the timing: a painted picture waits for its next frame, an
 * unseen one stops. The animation tests therefore alternate paint(), a clock step and a check, and
 * leaving out a paint() changes the result. The two tests with broken input expect an EReadError,
 * one on loading and the other when the animation starts.
 */
#include "craftedinputs.h"
#include "gifwriter.h"
#include "manualclock.h"
#include "platform/gifimage.h"
#include "platform/sysutils.h"
#include "qtvalues.h"

#include <QPainter>
#include <QTest>

using namespace std::chrono_literals;

class GifImageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { Clock::install(nullptr); }
    void frameTime_data();
    void frameTime();
    void composesFramesInOrder();
    void disposal_data();
    void disposal();
    void loops_data();
    void loops();
    void runsOnlyWhilePainted();
    void animateFalseShowsTheFirstFrameAlone();
    void interlacedRowsLandInPlace();
    void rejects_data();
    void rejects();
    void laterFramesAreReadWhenFirstAnimated();

private:
    // Draws the picture, as its control does when shown, and returns what was drawn.
    QImage paint(TGIFImage &picture);
    // Owned here, while Clock::install() gets only the bare pointer. cleanup() uninstalls it after
    // each test, so the installed clock is never the one that the next init() destroys by
    // assigning a new one.
    std::unique_ptr<ManualClock> clock_;
};

void GifImageTest::init()
{
    clock_ = std::make_unique<ManualClock>();
    Clock::install(clock_.get());
}

QImage GifImageTest::paint(TGIFImage &picture)
{
    // A fresh image begins with undefined pixels. Filling it with transparent makes the pixels the
    // picture leaves undrawn read as 0, which the disposal test compares against, and makes whole
    // images comparable.
    QImage shown(qsize(picture.size()), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    QtCanvas canvas(painter);
    picture.draw(canvas, {0, 0});
    return shown;
}

void GifImageTest::frameTime_data()
{
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<int>("milliseconds");
    // Each hundredth lasts 12 ms here, after the delay is brought into range: 25 gives 25 * 12 =
    // 300, 2 becomes 3 and gives 36, and 2000 becomes 1000 and gives 12000. Zero is a case of its
    // own: it counts as 10, not as the minimum of 3, and gives 120.
    QTest::newRow("0 counts as 10") << 0 << 120;
    QTest::newRow("2 is raised to 3") << 2 << 36;
    QTest::newRow("3") << 3 << 36;
    QTest::newRow("25") << 25 << 300;
    QTest::newRow("1000") << 1000 << 12000;
    QTest::newRow("2000 is lowered to 1000") << 2000 << 12000;
}

void GifImageTest::frameTime()
{
    QFETCH(int, hundredths);
    QFETCH(int, milliseconds);
    QCOMPARE(TGIFImage::frameTime(hundredths).count(), milliseconds);
}

void GifImageTest::composesFramesInOrder()
{
    TGIFImage picture;
    picture.loadFromData(bytes(writeGif(threeFrames())));
    QCOMPARE(qsize(picture.size()), QSize(4, 4));
    QCOMPARE(picture.frameCount(), 3);
    picture.setAnimate(true);
    // This paint does more than check a pixel: it sets the wait for the next frame going, without
    // which the 300 ms below would change nothing.
    QCOMPARE(paint(picture).pixel(3, 3), colourOf(1));
    clock_->advance(300ms);
    QCOMPARE(picture.currentFrame(), 1);
    const QImage second = paint(picture);
    // The second frame covers the top row only, so (1, 0) takes its colour while (1, 1) still
    // shows the first frame.
    QCOMPARE(second.pixel(1, 0), colourOf(2));
    QCOMPARE(second.pixel(1, 1), colourOf(1));
    clock_->advance(300ms);
    const QImage third = paint(picture);
    // Three layers are visible at once: (0, 0) comes from the third frame, (1, 0) from the second
    // and (2, 2) from the first.
    QCOMPARE(third.pixel(0, 0), colourOf(3));
    QCOMPARE(third.pixel(1, 0), colourOf(2));
    QCOMPARE(third.pixel(2, 2), colourOf(1));
}

// The second frame paints colour 2 on the top row, then goes in the way its disposal says.
void GifImageTest::disposal_data()
{
    QTest::addColumn<int>("disposal");
    QTest::addColumn<unsigned>("topRowAfter");
    QTest::newRow("none") << 0 << colourOf(2);
    QTest::newRow("leave in place") << 1 << colourOf(2);
    QTest::newRow("restore to background") << 2 << 0u;
    QTest::newRow("restore what was before") << 3 << colourOf(1);
}

void GifImageTest::disposal()
{
    QFETCH(int, disposal);
    QFETCH(unsigned, topRowAfter);
    GifSpec spec = threeFrames();
    spec.frames[1].disposal = disposal;
    // The new third frame covers only the corner (3, 3), away from the top row. What (1, 0) shows
    // afterwards is thus the effect of the second frame's disposal alone. The corner itself must
    // keep colour 1.
    spec.frames[2] = {QRect(3, 3, 1, 1), QByteArray(1, 0), 0};
    TGIFImage picture;
    picture.loadFromData(bytes(writeGif(spec)));
    picture.setTransparent(true);
    picture.setAnimate(true);
    paint(picture);
    clock_->advance(300ms);
    const QImage second = paint(picture);
    QRect reported;
    // Set after the second frame is painted, so that the area comes from the step to the third.
    // Each call overwrites the last, so one report has to cover the whole change.
    picture.setOnChange([&reported](const Rect &area) { reported = qrect(area); });
    clock_->advance(300ms);
    const QImage after = paint(picture);
    QCOMPARE(after.pixel(1, 0), topRowAfter);
    QCOMPARE(after.pixel(3, 3), colourOf(1));
    // Only the area reported as changed is repainted: it must hold every pixel that did.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            QVERIFY(second.pixel(x, y) == after.pixel(x, y) || reported.contains(x, y));
    }
}

void GifImageTest::loops_data()
{
    QTest::addColumn<int>("loopCount");
    QTest::addColumn<QList<int>>("frames");
    // Ten samples are taken, one per 300 ms. With a count of 2 the three frames play twice, six
    // samples in all, and the last frame then stays.
    QTest::newRow("for ever") << 0 << QList<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
    QTest::newRow("twice") << 2 << QList<int>{0, 1, 2, 0, 1, 2, 2, 2, 2, 2};
    QTest::newRow("no looping extension: once") << -1 << QList<int>{0, 1, 2, 2, 2, 2, 2, 2, 2, 2};
}

void GifImageTest::loops()
{
    QFETCH(int, loopCount);
    QFETCH(QList<int>, frames);
    TGIFImage picture;
    picture.loadFromData(bytes(writeGif(threeFrames(loopCount))));
    picture.setAnimate(true);
    QList<int> seen;
    for (int i = 0; i < frames.size(); ++i) {
        // The frame is noted before painting, so the first sample is frame 0. The paint then lets
        // the following 300 ms bring one step.
        seen << picture.currentFrame();
        paint(picture);
        clock_->advance(300ms);
    }
    QCOMPARE(seen, frames);
}

// Unseen, the picture takes at most one more step and then waits to be painted.
void GifImageTest::runsOnlyWhilePainted()
{
    TGIFImage picture;
    picture.loadFromData(bytes(writeGif(threeFrames())));
    picture.setAnimate(true);
    // Animation is on but nothing has been painted yet, so even ten seconds leave the first frame
    // in place.
    clock_->advance(10s);
    QCOMPARE(picture.currentFrame(), 0);
    paint(picture);
    clock_->advance(299ms);
    paint(picture); // a repaint while waiting does not put the change off
    clock_->advance(1ms);
    QCOMPARE(picture.currentFrame(), 1);
    // Frame 1 was reached but not painted, so no further step is waiting and no alarm is left on
    // the clock.
    clock_->advance(10s);
    QCOMPARE(picture.currentFrame(), 1);
    QCOMPARE(clock_->pendingAlarms(), 0);
}

void GifImageTest::animateFalseShowsTheFirstFrameAlone()
{
    TGIFImage picture;
    picture.loadFromData(bytes(writeGif(threeFrames())));
    const QImage first = paint(picture);
    picture.setAnimate(true);
    paint(picture);
    clock_->advance(300ms);
    QVERIFY(paint(picture) != first);
    picture.setAnimate(false);
    // Switching off goes back to frame 0 at once, without a clock step, and drops the alarm set by
    // the last paint.
    QCOMPARE(picture.currentFrame(), 0);
    QCOMPARE(paint(picture), first);
    QCOMPARE(clock_->pendingAlarms(), 0);
    picture.setAnimate(true);
    QCOMPARE(paint(picture), first);
}

void GifImageTest::interlacedRowsLandInPlace()
{
    // Rows arrive in the order 0, 8, 4, 2, 6, 1, 3, 5, 7; each row's colour is its number.
    TGIFImage picture;
    // If the rows were stored as they arrive, row 1 would show colour 8, the second row in the
    // file.
    picture.loadFromData(bytes(Crafted::interlacedGif()));
    const QImage shown = paint(picture);
    for (int y = 0; y < 9; ++y)
        QCOMPARE(shown.pixel(0, y), colourOf(y));
}

void GifImageTest::rejects_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why");
    for (const BadInput &bad : Crafted::badGifs())
        QTest::newRow(qPrintable(bad.name)) << bad.bytes << bad.message;
}

void GifImageTest::rejects()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    TGIFImage picture;
    try {
        picture.loadFromData(bytes(file));
        QFAIL("the file was accepted");
    } catch (const EReadError &error) {
        const QString message = QString::fromStdString(error.Message());
        QVERIFY2(message.startsWith("Cannot read the GIF picture: "), qPrintable(message));
        QVERIFY2(message.contains(why), qPrintable(message));
    }
    // A failed load must leave the picture empty, with no frames counted from the part read before
    // the fault.
    QCOMPARE(picture.frameCount(), 0);
}

// Only the first frame is read with the picture: a fault further on shows when
// the animation starts, which then raises the error and leaves the picture still.
void GifImageTest::laterFramesAreReadWhenFirstAnimated()
{
    GifSpec spec = threeFrames();
    // The table has two entries, so only indices 0 and 1 are valid. The first frame is filled with
    // 1 to stay readable. A code size of 2 can carry values up to 3, so index 3 in the third frame
    // can be written to the file but has no colour.
    spec.globalColours = 2;
    spec.frames[0].indices.fill(1);
    spec.frames[2].codeSize = 2;
    spec.frames[2].indices[1] = 3;
    TGIFImage picture;
    picture.loadFromData(bytes(writeGif(spec)));
    // All three frames are counted on loading, although the third cannot be decoded.
    QCOMPARE(picture.frameCount(), 3);
    const QImage still = paint(picture);
    QCOMPARE(still.pixel(3, 3), colourOf(1));
    try {
        picture.setAnimate(true);
        QFAIL("the broken third frame was accepted");
    } catch (const EReadError &error) {
        const QString message = QString::fromStdString(error.Message());
        QVERIFY2(message.startsWith("Cannot read the GIF picture: ")
                         && message.contains("not in the table"),
                 qPrintable(message));
    }
    QVERIFY(!picture.animate());
    QCOMPARE(paint(picture), still);
    QCOMPARE(clock_->pendingAlarms(), 0);
}

// Drawing goes to a QImage, so a core application without a window system is enough.
QTEST_GUILESS_MAIN(GifImageTest)
#include "tst_gifimage.moc"
