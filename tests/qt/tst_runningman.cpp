// What only Qt shows of the running man: his widget and the label's where
// their controls are, and each frame painted by Qt as it was composed and only
// where it changed. When he runs and stands, and where, is tested on the tests'
// backend, tests/shared/test_runningman.cpp.

#include "pellorytest.h"
#include "qtvalues.h"

#include <QTest>

using namespace std::chrono_literals;

class RunningManTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { window_.reset(); }
    void widgetsFollowTheTickedLayout();
    void framesArePaintedAsComposedAndOnlyWhereTheyChange();

private:
    // Lets time pass in steps, painting what changed after each, as the event loop would.
    void pass(std::chrono::milliseconds time);
    void setTicked(bool ticked)
    {
        window_->form->cbMan->setChecked(ticked);
        QCoreApplication::processEvents();
    }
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

void RunningManTest::widgetsFollowTheTickedLayout()
{
    TForm9 *form = window_->form;
    for (bool ticked : {true, false}) {
        setTicked(ticked);
        QCOMPARE(widget(form->imgRun)->isVisible(), ticked);
        QCOMPARE(widget(form->imgRun)->geometry(), QRect(129, 0, 512, 236));
        QCOMPARE(widget(form->txtTime)->geometry(), geometry(form->txtTime));
    }
    setTicked(true);
    form->btnStart->Click();
    pass(1000ms);
    const QFontMetrics metrics(qtport::toQFont(form->txtTime->font()->spec()));
    QCOMPARE(widget(form->txtTime)->geometry(),
             QRect(641, 0, metrics.horizontalAdvance("0:59"), 236));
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

// Qt repaints the part of the picture a frame changed, which for some frames is
// less than all of it, and the window then shows the composed frame: columns
// 0-502, rows 0-235.
void RunningManTest::framesArePaintedAsComposedAndOnlyWhereTheyChange()
{
    setTicked(true);
    window_->form->btnStart->Click();
    QCoreApplication::processEvents();
    QWidget *image = widget(window_->form->imgRun);
    const QRegion visible = image->visibleRegion();
    RepaintWatch watch(image);
    int partial = 0;
    for (int step = 1; step <= 10; ++step) {
        const QImage before = qimage(picture()->image());
        watch.painted = QRegion();
        pass(300ms);
        const QRegion changed = visible & differences(before, qimage(picture()->image()));
        QVERIFY2((changed - watch.painted).isEmpty(), qPrintable(QString::number(step)));
        if (!(visible - watch.painted).isEmpty())
            ++partial;
    }
    QVERIFY(partial > 0);
    QCOMPARE(watch.geometryChanges, 0);

    const QImage shot = window_->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage composed = qimage(picture()->image()).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.copy(129, 0, 503, 236), composed.copy(0, 0, 503, 236));
}

PELLORY_TEST_MAIN(RunningManTest)
#include "tst_runningman.moc"
