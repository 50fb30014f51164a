#include "pellorytest.h"
#include "platform/pngimage.h"
#include "qtvalues.h"

#include <QTest>

using namespace std::chrono_literals;

// The running man in the window, on the manual clock.
class RunningManTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { window_.reset(); }
    void stillBeforeAnyStart();
    void runsAFramePer300msAndWraps();
    void startWhileHiddenRunsFromTheFirstFrameWhenShown();
    void hiddenMidRunGoesOnFromWhereItWas();
    void zeroWhileHiddenShowsTheFirstFrameStill();
    void secondStartAndResetLeaveHimRunning();
    void tickedLayoutPutsTheTimeRightOfTheWindowAndBack();
    void windowShowsTheComposedFrame();
    void eachFrameRepaintsWhatChangedAndNoMore();
    void aPictureOfAnotherClassIsAnError();

private:
    // Lets time pass in steps, painting what changed after each, as the event loop would.
    void pass(std::chrono::milliseconds time);
    void setTicked(bool ticked);
    void start()
    {
        window_->form->btnStart->Click();
        QCoreApplication::processEvents();
    }
    int frame() const { return picture()->currentFrame(); }
    TGIFImage *picture() const
    {
        return dynamic_cast<TGIFImage *>(window_->form->imgRun->picture()->graphic());
    }

    std::unique_ptr<WindowFixture> window_;
};

void RunningManTest::init()
{
    window_ = std::make_unique<WindowFixture>();
    window_->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_->window()));
}

void RunningManTest::pass(std::chrono::milliseconds time)
{
    for (auto step = 0ms; step < time; step += 50ms) {
        window_->clock.advance(std::min(50ms, time - step));
        QCoreApplication::processEvents();
    }
}

void RunningManTest::setTicked(bool ticked)
{
    window_->form->cbMan->setChecked(ticked);
    QCoreApplication::processEvents();
}

void RunningManTest::stillBeforeAnyStart()
{
    QVERIFY(picture());
    QCOMPARE(picture()->frameCount(), 10);
    for (bool ticked : {true, false, true}) {
        setTicked(ticked);
        QCOMPARE(widget(window_->form->imgRun)->isVisible(), ticked);
        pass(1000ms);
        QCOMPARE(frame(), 0);
        QVERIFY(!picture()->animate());
    }
}

void RunningManTest::runsAFramePer300msAndWraps()
{
    setTicked(true);
    start();
    QList<int> frames;
    for (int i = 0; i < 12; ++i) {
        frames << frame();
        pass(300ms);
    }
    QCOMPARE(frames, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    pass(299ms);
    QCOMPARE(frame(), 2);
    pass(1ms);
    QCOMPARE(frame(), 3);
}

void RunningManTest::startWhileHiddenRunsFromTheFirstFrameWhenShown()
{
    start();
    pass(10000ms);
    QCOMPARE(window_->shown(), "0:50");
    setTicked(true);
    QCOMPARE(frame(), 0);
    pass(300ms);
    QCOMPARE(frame(), 1);
    pass(900ms);
    QCOMPARE(frame(), 4);
    QCOMPARE(window_->shown(), "0:49");
}

void RunningManTest::hiddenMidRunGoesOnFromWhereItWas()
{
    setTicked(true);
    start();
    pass(1000ms);
    const int before = frame();
    setTicked(false);
    pass(5000ms);
    setTicked(true);
    QVERIFY2(frame() == before || frame() == before + 1, qPrintable(QString::number(frame())));
}

void RunningManTest::zeroWhileHiddenShowsTheFirstFrameStill()
{
    setTicked(true);
    start();
    pass(1000ms);
    setTicked(false);
    pass(60000ms);
    QCOMPARE(window_->beeps, 1);
    setTicked(true);
    QCOMPARE(frame(), 0);
    QVERIFY(!picture()->animate());
    pass(1000ms);
    QCOMPARE(frame(), 0);
}

void RunningManTest::secondStartAndResetLeaveHimRunning()
{
    setTicked(true);
    start();
    pass(1500ms);
    QCOMPARE(frame(), 5);
    start();
    pass(300ms);
    QCOMPARE(frame(), 6);
    window_->form->Button2->Click();
    pass(300ms);
    QCOMPARE(frame(), 7);
    QCOMPARE(window_->shown(), "1:00");
    pass(65000ms);
    QVERIFY(picture()->animate());
    QCOMPARE(window_->beeps, 0);
}

// Ticked, the picture stands left of the time and pushes it past the window's edge.
// No room is left for the label: it keeps its own width at the left edge of what
// is left, until the next change of the time sizes it to its text. Unticked, the
// time is back in its place and the hidden picture keeps its bounds.
void RunningManTest::tickedLayoutPutsTheTimeRightOfTheWindowAndBack()
{
    TForm9 *form = window_->form;
    setTicked(true);
    QCOMPARE(geometry(form->Panel3), QRect(0, 0, 129, 236));
    QCOMPARE(geometry(form->imgRun), QRect(129, 0, 512, 236));
    QCOMPARE(geometry(form->txtTime), QRect(641, 0, 503, 236));
    QCOMPARE(widget(form->txtTime)->geometry(), QRect(641, 0, 503, 236));
    form->btnStart->Click();
    const QFontMetrics metrics(ToQFont(form->txtTime->font()->spec()));
    pass(1000ms);
    QCOMPARE(geometry(form->txtTime), QRect(641, 0, metrics.horizontalAdvance("0:59"), 236));
    pass(2000ms);
    QCOMPARE(form->txtTime->left(), 641);
    QCOMPARE(form->txtTime->width(), metrics.horizontalAdvance("0:57"));
    setTicked(false);
    QCOMPARE(geometry(form->txtTime), QRect(129, 0, 503, 236));
    QCOMPARE(geometry(form->imgRun), QRect(129, 0, 512, 236));
    QCOMPARE(window_->shown(), "0:57");
}

// What the window shows of the picture is the composed frame: columns 0-502, rows 0-235.
void RunningManTest::windowShowsTheComposedFrame()
{
    setTicked(true);
    start();
    pass(1200ms);
    QCOMPARE(frame(), 4);
    const QImage shot = window_->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage composed = qimage(picture()->image()).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.copy(129, 0, 503, 236), composed.copy(0, 0, 503, 236));
}

namespace {

// Notes what a control repaints, and whether it moves or changes size.
class RepaintWatch : public QObject
{
public:
    explicit RepaintWatch(QWidget *control) { control->installEventFilter(this); }

    QRegion painted;
    int geometryChanges = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        else if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            ++geometryChanges;
        return false;
    }
};

// Every pixel that differs, row by row.
QRegion differences(const QImage &before, const QImage &after)
{
    QRegion changed;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            int end = x;
            while (end < after.width() && before.pixel(end, y) != after.pixel(end, y))
                ++end;
            if (end > x)
                changed += QRect(x, y, end - x, 1);
            x = end;
        }
    }
    return changed;
}

} // namespace

// A new frame repaints the part of the picture it changed, which is less than all of it
// for some frames; and the picture's size, which stays the same, lays nothing out again.
void RunningManTest::eachFrameRepaintsWhatChangedAndNoMore()
{
    setTicked(true);
    start();
    QWidget *image = widget(window_->form->imgRun);
    const QRegion visible = image->visibleRegion();
    RepaintWatch watch(image);
    int partial = 0;
    for (int step = 1; step <= 10; ++step) {
        const QImage before = qimage(picture()->image());
        watch.painted = QRegion();
        pass(300ms);
        const QRegion changed = visible & differences(before, qimage(picture()->image()));
        QVERIFY2((changed - watch.painted).isEmpty(), qPrintable(QString::number(frame())));
        if (!(visible - watch.painted).isEmpty())
            ++partial;
    }
    QVERIFY(partial > 0);
    QCOMPARE(watch.geometryChanges, 0);
}

void RunningManTest::aPictureOfAnotherClassIsAnError()
{
    auto *app = &TestApplication::instance();
    app->boxes.clear();
    window_->form->imgRun->picture()->setGraphic(std::make_unique<TPngImage>());
    start();
    QCOMPARE(app->boxes, QStringList{"Invalid class typecast."});
    QVERIFY(!window_->running());
}

PELLORY_TEST_MAIN(RunningManTest)
#include "tst_runningman.moc"
