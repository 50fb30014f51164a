/*
 * Runs the countdown on a clock that the test moves by hand, so a minute passes at once and to the
 * exact millisecond. One test follows a whole countdown second by second; the other plays short
 * scripts of clicks, waits and expectations. Both look at the label, the beeps and the timer
 * through a WindowFixture made afresh for each run.
 */
#include "pellorytest.h"

#include <QTest>

using namespace std::chrono_literals;

class CountdownTest : public QObject
{
    Q_OBJECT

private slots:
    void fullCountdownShowsEverySecondAndBeepsOnceAtZero();
    void script_data();
    void script();
};

void CountdownTest::fullCountdownShowsEverySecondAndBeepsOnceAtZero()
{
    WindowFixture window;
    QCOMPARE(window.shown(), "1:00");
    window.form->btnStart->Click();
    QStringList shown;
    for (int tick = 0; tick < 60; ++tick) {
        window.clock.advance(999ms);
        // Just before the second is full, the label must still show the last value, which is 1:00
        // in the first round.
        QCOMPARE(window.shown(), tick == 0 ? "1:00" : shown.last());
        QCOMPARE(window.beeps, 0);
        window.clock.advance(1ms);
        shown << window.shown();
    }
    QStringList expected;
    for (int s = 59; s >= 0; --s)
        expected << QString::asprintf("0:%02d", s);
    QCOMPARE(shown, expected);
    QCOMPARE(window.beeps, 1);
    QVERIFY(!window.running());
    // Ten more seconds show that the timer has really stopped: no further beep and no change to
    // the label.
    window.clock.advance(10s);
    QCOMPARE(window.shown(), "0:00");
    QCOMPARE(window.beeps, 1);
}

// Each script is a list of steps: "start" and "reset" click the buttons,
// "+N" lets N milliseconds pass, "=T" expects T on the label, "beeps=N" and
// "idle"/"running" check the rest. After every step the timer may only run
// while 1 <= ss <= 60.
void CountdownTest::script_data()
{
    QTest::addColumn<QString>("steps");
    QTest::newRow("just created") << "=1:00; +5000 =1:00 idle; mm=0 ss=0";
    // The second start drops the half second already gone and leaves 0:50 on the label until a
    // full second has passed, then goes on from 0:59. After 58 more seconds it shows 0:01.
    QTest::newRow("second start after 10.5 s")
            << "start; +10500 =0:50; start; +999 =0:50; +1 =0:59; +58000 =0:01 beeps=0;"
               "+1000 =0:00 beeps=1 idle";
    QTest::newRow("start after a finished countdown")
            << "start; +60000 =0:00 beeps=1; start; +999 =0:00; +1 =0:59 running";
    QTest::newRow("reset while running")
            << "start; +5000 =0:55; reset =1:00 idle; mm=1 ss=0; +70000 =1:00 beeps=0";
    QTest::newRow("reset while idle") << "reset =1:00 idle; +5000 =1:00 beeps=0";
    QTest::newRow("start right after reset") << "reset; start; +999 =1:00; +1 =0:59 beeps=0";
    QTest::newRow("start, reset, start") << "start; +500; reset; start; +999 =1:00; +1 =0:59";
}

void CountdownTest::script()
{
    QFETCH(QString, steps);
    WindowFixture window;
    // Semicolons and spaces separate steps alike, so the semicolons only group them for the
    // reader.
    for (const QString &step : steps.split(QRegularExpression("[;\\s]+"), Qt::SkipEmptyParts)) {
        if (step == "start")
            window.form->btnStart->Click();
        else if (step == "reset")
            window.form->Button2->Click();
        else if (step.startsWith('+'))
            window.clock.advance(std::chrono::milliseconds(step.mid(1).toInt()));
        else if (step.startsWith('='))
            QCOMPARE(window.shown(), step.mid(1));
        else if (step.startsWith("beeps="))
            QCOMPARE(window.beeps, step.mid(6).toInt());
        else if (step.startsWith("mm="))
            QCOMPARE(window.mm(), step.mid(3).toInt());
        else if (step.startsWith("ss="))
            QCOMPARE(window.ss(), step.mid(3).toInt());
        else if (step == "idle" || step == "running")
            QCOMPARE(window.running(), step == "running");
        else
            QFAIL(qPrintable("unknown step " + step));
        // Applies only while the timer runs, since ss is 0 before the first start and after a
        // reset.
        if (window.running())
            QVERIFY2(window.ss() >= 1 && window.ss() <= 60, qPrintable(step));
    }
}

PELLORY_TEST_MAIN(CountdownTest)
#include "tst_countdown.moc"
