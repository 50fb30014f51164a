/*
 * Drives the real window with a seeded stream of random clicks, keys, closings and clock jumps,
 * and keeps a small model of what it should show beside it. Each event acts on the window and then
 * tells the model the same thing; after each one the two are compared, and the first difference
 * ends the run with the seed and the latest events. Time is the fixture's manual clock, so model
 * and window read the same instant, and it moves only when an event jumps it.
 */
#include "pellorytest.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>

#include <random>

using namespace std::chrono_literals;

namespace {

// What the window should show, worked out from the events alone.
struct Expected
{
    QString label = QStringLiteral("1:00");
    bool running = false;
    int ss = 0;
    // Clock time in milliseconds of the next tick; it means something only while running is true.
    qint64 nextTick = 0;
    int beeps = 0;
    bool pictureShown = false;
    bool animating = false;

    // The label stays as it is until the first tick writes 0:59. Starting again during a countdown
    // goes back to 60 and puts the next tick a full second from now.
    void start(qint64 now)
    {
        running = true;
        ss = 60;
        nextTick = now + 1000;
        animating = true;
    }
    // The animation is left as it was, so after a reset in mid-countdown the man is still expected
    // to run. The old ss and nextTick do no harm, as start() sets both anew.
    void reset()
    {
        running = false;
        label = QStringLiteral("1:00");
    }
    // Each tick comes a second after the one before, however late the clock is read.
    void passTo(qint64 now)
    {
        // Started at 0 and passed to 2500, this ticks at 1000 and 2000, leaving 0:58 and the next
        // tick at 3000. Testing running each time round stops a long jump at zero, with one beep.
        while (running && nextTick <= now) {
            --ss;
            label = QString::asprintf("0:%02d", ss);
            nextTick += 1000;
            if (ss == 0) {
                running = false;
                animating = false;
                ++beeps;
            }
        }
    }
};

// The same events every run unless another seed is asked for.
quint64 seedFromEnvironment()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("PELLORY_SOAK_SEED").toULongLong(&ok);
    return ok ? seed : 20240601;
}

int eventsFromEnvironment()
{
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("PELLORY_SOAK_EVENTS", &ok);
    // Unset, unreadable, zero or negative values all give the default.
    return ok && events > 0 ? events : 100'000;
}

} // namespace

// Random events on the real window, each checked against what it should have done.
class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void randomEvents();

private:
    QString act();
    void click(TButtonControl *control);
    QString pressKey();
    QString jumpClock();
    QString closeAndReopen();
    QString fault() const;
    bool showAndActivate();

    TGIFImage *picture() const
    {
        return dynamic_cast<TGIFImage *>(window_->form->imgRun->picture()->graphic());
    }
    qint64 now() const { return window_->clock.now().count(); }
    // Both bounds of the distribution are inclusive, so random(3) gives 0, 1 or 2, and below must
    // be at least 1. Every choice draws from generator_; an extra draw anywhere changes all events
    // after it for the same seed.
    int random(int below) { return std::uniform_int_distribution<int>(0, below - 1)(generator_); }

    std::unique_ptr<WindowFixture> window_;
    Expected expected_;
    std::mt19937_64 generator_;
    // Clock jumps still to come in the present calm spell.
    int calm_ = 0;
};

bool SoakTest::showAndActivate()
{
    window_->form->show();
    window_->window()->activateWindow();
    return QTest::qWaitForWindowActive(window_->window());
}

// A button is clicked as a user or a program would: the mouse, the native button, or Click().
void SoakTest::click(TButtonControl *control)
{
    QAbstractButton *native = nativeButton(control);
    switch (random(3)) {
    case 0:
        QTest::mouseClick(native, Qt::LeftButton, {}, native->rect().center());
        break;
    case 1:
        native->click();
        break;
    default:
        // The check box is no TButton, so it gets the native click here.
        if (auto *button = dynamic_cast<TButton *>(control))
            button->Click();
        else
            native->click();
    }
}

// Keys go to the focused control; Enter clicks a focused button and Space
// clicks a button or toggles the check box.
QString SoakTest::pressKey()
{
    static const Qt::Key keys[]
            = {Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Left,  Qt::Key_Right, Qt::Key_Up,
               Qt::Key_Down, Qt::Key_Return,  Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape};
    const Qt::Key key = keys[random(int(std::size(keys)))];
    TForm9 *form = window_->form;
    // Read before the key is sent, because Tab and the arrows may move the focus and the key acts
    // on the control that had it.
    TWinControl *focused = form->activeControl();
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : widget(form);
    QTest::keyClick(target, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);

    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if ((enter || key == Qt::Key_Space) && focused == form->btnStart)
        expected_.start(now());
    else if ((enter || key == Qt::Key_Space) && focused == form->Button2)
        expected_.reset();
    else if ((enter || key == Qt::Key_Space) && focused == form->Button1)
        return closeAndReopen();
    else if (key == Qt::Key_Space && focused == form->cbMan)
        expected_.pictureShown = !expected_.pictureShown;
    return QStringLiteral("key %1 on %2")
            .arg(QKeySequence(key).toString(), focused ? text(focused->name()) : "nothing");
}

// Painting is what moves the running man on, as the event loop would after each jump.
QString SoakTest::jumpClock()
{
    // From 0 to 2000 ms, so one jump crosses no tick, one or two.
    const int milliseconds = random(2001);
    window_->clock.advance(std::chrono::milliseconds(milliseconds));
    QCoreApplication::processEvents();
    expected_.passTo(now());
    return QStringLiteral("+%1 ms").arg(milliseconds);
}

// Close hides the window; the countdown goes on, and the window comes back.
QString SoakTest::closeAndReopen()
{
    if (window_->window()->isVisible() || window_->form->visible())
        return QStringLiteral("Close left the window on screen");
    if (!showAndActivate())
        return QStringLiteral("the window did not come back");
    return QStringLiteral("Close");
}

// Busy spells of clicks and keys, and now and then a calm one of clock jumps
// alone, long enough for a countdown to reach zero.
QString SoakTest::act()
{
    if (calm_ > 0) {
        --calm_;
        return jumpClock();
    }
    // Jumps average a second, so a running countdown needs a spell of about 60 of them; in busy
    // spells a new Start usually comes long before zero.
    if (random(100) == 0) {
        calm_ = random(150);
        return jumpClock();
    }
    TForm9 *form = window_->form;
    switch (random(10)) {
    case 0:
    case 1:
        click(form->btnStart);
        expected_.start(now());
        return QStringLiteral("Start");
    case 2:
        click(form->Button2);
        expected_.reset();
        return QStringLiteral("Reset");
    case 3:
        // Close comes about once in 200 busy events; the other draws of this case jump the clock.
        if (random(20) == 0) {
            click(form->Button1);
            return closeAndReopen();
        }
        return jumpClock();
    case 4:
        // The box is changed by a click or from the program, and the picture must follow either
        // way.
        if (random(2) == 0)
            click(form->cbMan);
        else
            form->cbMan->setChecked(!form->cbMan->isChecked());
        expected_.pictureShown = !expected_.pictureShown;
        return QStringLiteral("check box");
    case 5:
    case 6:
        return pressKey();
    default:
        return jumpClock();
    }
}

// Empty while the window agrees with what was expected.
QString SoakTest::fault() const
{
    TForm9 *form = window_->form;
    const int ss = window_->ss();
    // A running timer never rests at 0, since the tick that reaches it also stops the countdown.
    if (window_->running() && (ss < 1 || ss > 60))
        return QStringLiteral("timer running with ss = %1").arg(ss);
    if (window_->running() != expected_.running)
        return QStringLiteral("timer running: %1").arg(window_->running());
    if (window_->shown() != expected_.label)
        return QStringLiteral("shows %1, expected %2").arg(window_->shown(), expected_.label);
    if (window_->beeps != expected_.beeps)
        return QStringLiteral("%1 beeps, expected %2").arg(window_->beeps).arg(expected_.beeps);
    // The native widget counts as visible only if its window is too, so this relies on a closed
    // window having been shown again before the check.
    const bool pictureShown = widget(form->imgRun)->isVisible();
    if (form->cbMan->isChecked() != expected_.pictureShown
        || form->imgRun->visible() != expected_.pictureShown
        || pictureShown != expected_.pictureShown)
        return QStringLiteral("picture shown: %1").arg(pictureShown);
    // Comes before the other picture checks, which use the pointer unchecked; the cast gives null
    // for any other kind of graphic.
    if (!picture() || picture()->frameCount() != 10)
        return QStringLiteral("the running man is gone");
    if (picture()->animate() != expected_.animating)
        return QStringLiteral("running man animating: %1").arg(picture()->animate());
    const int frame = picture()->currentFrame();
    // At rest the man must stand on the first frame, both before the first Start and after a
    // countdown has reached zero.
    if (frame < 0 || frame >= 10 || (!expected_.animating && frame != 0))
        return QStringLiteral("running man on frame %1").arg(frame);
    const auto &boxes = TestApplication::instance().boxes;
    if (!boxes.isEmpty())
        return QStringLiteral("error box: ") + boxes.join(" / ");
    return {};
}

void SoakTest::randomEvents()
{
    const quint64 seed = seedFromEnvironment();
    const int events = eventsFromEnvironment();
    qInfo("seed %llu (set PELLORY_SOAK_SEED to replay), %d events", seed, events);
    generator_.seed(seed);
    window_ = std::make_unique<WindowFixture>();
    QVERIFY(showAndActivate());

    QStringList recent;
    QElapsedTimer elapsed;
    elapsed.start();
    for (int event = 0; event < events; ++event) {
        recent << act();
        if (recent.size() > 20)
            recent.removeFirst();
        // QFAIL returns from this function, so the run stops at the first disagreement, before
        // later events can bury its cause.
        if (const QString wrong = fault(); !wrong.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("event %1 (seed %2, at %3 ms): %4\nlast events: %5")
                                     .arg(event)
                                     .arg(seed)
                                     .arg(now())
                                     .arg(wrong, recent.join(", "))));
        }
    }
    const double seconds = elapsed.elapsed() / 1000.0;
    qInfo("%d events in %.1f s: %.0f events/s; %lld s of clock time, %d countdowns finished",
          events, seconds, events / seconds, now() / 1000, expected_.beeps);
    // Without a finished countdown the stop, the beep and the rewind at zero went untested, so a
    // run with very few events can fail here.
    QVERIFY2(expected_.beeps > 0, "no countdown ran to zero");
    window_.reset();
}

PELLORY_TEST_MAIN(SoakTest)
#include "tst_soak.moc"
