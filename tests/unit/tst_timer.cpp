/*
 * Checks when TTimer fires, by noting the clock's time at each event and comparing the list with
 * exact milliseconds. init() installs a manual clock before any timer is made, and time passes
 * only through advance() or stall(). The last test uses a whole window with its own clock instead,
 * to show what a failing timer does to the countdown.
 */
#include "pellorytest.h"
#include "platform/sysutils.h"

#include <QTest>

using namespace std::chrono_literals;

// A timer whose events land in a list, as handlers of a form would.
class Ticks : public TObject
{
public:
    // The timer is not enabled here: a new one already runs with a period of 1000 ms, so tests
    // that need another start disable it first.
    Ticks(Clock &clock) : clock_(clock) { timer.setOnTimer(TNotifyEvent(this, &Ticks::onTimer)); }

    TTimer timer{nullptr};
    QList<qint64> at;
    // Runs inside the event, after its time is noted. This lets a test act in the middle of a
    // tick.
    std::function<void()> during;

    void onTimer(TObject *sender)
    {
        // A failed QCOMPARE returns from the handler, so an event with the wrong sender is not
        // added to the list either.
        QCOMPARE(sender, &timer);
        at << clock_.now().count();
        if (during)
            during();
    }

private:
    Clock &clock_;
};

class TimerTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        manualClock_ = std::make_unique<ManualClock>();
        Clock::install(manualClock_.get());
    }
    void cleanup() { Clock::install(nullptr); }
    void repeatsAtItsInterval();
    void enablingStartsAFreshPeriod();
    void disablingDropsThePeriodRun();
    void settingTheSameValueChangesNothing();
    void lateEventsAreNotCaughtUp();
    void noTimerToBeHad();
    void noTimerDuringATickStopsTheCountdown();

private:
    std::unique_ptr<ManualClock> manualClock_;
    ManualClock &clock() { return *manualClock_; }
};

void TimerTest::repeatsAtItsInterval()
{
    Ticks ticks(clock());
    ticks.timer.setEnabled(false);
    ticks.timer.setInterval(250);
    ticks.timer.setEnabled(true);
    clock().advance(1000ms);
    QCOMPARE(ticks.at, (QList<qint64>{250, 500, 750, 1000}));
}

void TimerTest::enablingStartsAFreshPeriod()
{
    Ticks ticks(clock());
    ticks.timer.setEnabled(false);
    clock().advance(700ms);
    ticks.timer.setEnabled(true);
    clock().advance(2000ms);
    // Enabled at 700 ms, the timer counts a full 1000 ms from there: 1700, then 2700.
    QCOMPARE(ticks.at, (QList<qint64>{1700, 2700}));
}

void TimerTest::disablingDropsThePeriodRun()
{
    Ticks ticks(clock());
    clock().advance(900ms);
    ticks.timer.setEnabled(false);
    ticks.timer.setEnabled(true);
    // The clock reaches 900 + 999 = 1899 ms. Had the first 900 ms been kept, an event would have
    // come at 1000.
    clock().advance(999ms);
    QVERIFY(ticks.at.isEmpty());
    clock().advance(1ms);
    QCOMPARE(ticks.at, QList<qint64>{1900});
    ticks.timer.setEnabled(false);
    clock().advance(5000ms);
    QCOMPARE(ticks.at.size(), 1);
    QCOMPARE(clock().pendingAlarms(), 0);
}

void TimerTest::settingTheSameValueChangesNothing()
{
    Ticks ticks(clock());
    clock().advance(600ms);
    // A restart at 600 ms would put the event off to 1600. It must still come at 1000.
    ticks.timer.setEnabled(true);
    ticks.timer.setInterval(1000);
    clock().advance(400ms);
    QCOMPARE(ticks.at, QList<qint64>{1000});
}

// A handler that takes long delays the next event; no burst makes up for it.
void TimerTest::lateEventsAreNotCaughtUp()
{
    Ticks ticks(clock());
    ticks.during = [this] {
        if (clock().now() == 1000ms)
            clock().stall(2500ms);
    };
    clock().advance(6000ms);
    // The stall moves the clock from 1000 to 3500 ms. The event due at 2000 comes once, at 3500,
    // and the next periods count from there: 4500 and 5500.
    QCOMPARE(ticks.at, (QList<qint64>{1000, 3500, 4500, 5500}));
}

void TimerTest::noTimerToBeHad()
{
    Ticks ticks(clock());
    ticks.timer.setEnabled(false);
    clock().setTimersAvailable(false);
    try {
        ticks.timer.setEnabled(true);
        QFAIL("enabling without a timer must fail");
    } catch (const EOutOfResources &error) {
        QCOMPARE(text(error.Message()), "Not enough timers available");
    }
    // The timer still reports itself enabled after the failure, yet nothing runs: timers becoming
    // available again does not start it.
    QVERIFY(ticks.timer.isEnabled());
    clock().setTimersAvailable(true);
    clock().advance(10s);
    QVERIFY(ticks.at.isEmpty());
}

// The last step of a tick fails: the error box says so, and the countdown
// stands still until Start or Reset.
void TimerTest::noTimerDuringATickStopsTheCountdown()
{
    WindowFixture window;
    auto *app = &TestApplication::instance();
    app->boxes.clear();
    window.form->btnStart->Click();
    window.clock.advance(1s);
    window.clock.setTimersAvailable(false);
    window.clock.advance(1s);
    QCOMPARE(window.shown(), "0:58");
    QCOMPARE(app->boxes, QStringList{"Not enough timers available."});
    QVERIFY(window.running());
    window.clock.setTimersAvailable(true);
    window.clock.advance(10s);
    QCOMPARE(window.shown(), "0:58");
    // Start counts from 1:00 again, not from 0:58, so one second later the window shows 0:59.
    window.form->btnStart->Click();
    window.clock.advance(1s);
    QCOMPARE(window.shown(), "0:59");
    QCOMPARE(window.beeps, 0);
}

PELLORY_TEST_MAIN(TimerTest)
#include "tst_timer.moc"
