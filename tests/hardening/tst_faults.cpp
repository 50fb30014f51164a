#include "pellorytest.h"

#include "platform/timer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

using namespace std::chrono_literals;

// Faults around the program: no sound, no spare processor time.
// Each test is named on the command line by its CTest entry, which sets up the fault.
class FaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void beepReturnsAtOnce();
    void realTimeTicksAboutASecondApart();
    void realTimeCountdownUnderLoad();
};

// Run with no sound server to reach and on whichever platform the entry chose:
// the beep falls back to the display's bell, or to nothing, and returns at once.
void FaultsTest::beepReturnsAtOnce()
{
    SetBeepSink({});
    for (int beep = 0; beep < 3; ++beep) {
        QElapsedTimer took;
        took.start();
        QVERIFY(MessageBeep(MB_OK));
        const qint64 milliseconds = took.elapsed();
        qInfo("beep %d on %s: %lld ms", beep + 1, qPrintable(QGuiApplication::platformName()),
              milliseconds);
        QVERIFY2(milliseconds < 50, qPrintable(QString::number(milliseconds)));
    }
    QVERIFY(TestApplication::instance().boxes.isEmpty());
}

namespace {

// Notes when its timer's events come, on the real clock.
struct Ticks : TObject
{
    Ticks() { timer.setOnTimer(TNotifyEvent(this, &Ticks::onTimer)); }
    void onTimer(TObject *) { at << elapsed.elapsed(); }

    TTimer timer{nullptr};
    QElapsedTimer elapsed;
    QList<qint64> at;
};

} // namespace

// The platform's own clock, which the other tests replace by a manual one.
void FaultsTest::realTimeTicksAboutASecondApart()
{
    Clock::install(nullptr);
    Ticks ticks;
    ticks.elapsed.start();
    QTRY_COMPARE_WITH_TIMEOUT(ticks.at.size(), 2, 5000);
    ticks.timer.setEnabled(false);
    const QList<qint64> at = ticks.at;
    QVERIFY2(at[0] >= 1000 && at[0] < 1500, qPrintable(QString::number(at[0])));
    QVERIFY2(at[1] - at[0] >= 950 && at[1] - at[0] < 1500, qPrintable(QString::number(at[1])));
}

namespace {

// Keeps every core busy while it lives.
class BusyLoops
{
public:
    explicit BusyLoops(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto &loop = loops_.emplace_back(std::make_unique<QProcess>());
            loop->start("sh", {"-c", "while :; do :; done"});
            loop->waitForStarted();
        }
    }
    ~BusyLoops()
    {
        for (auto &loop : loops_) {
            loop->kill();
            loop->waitForFinished();
        }
    }
    bool allRunning() const
    {
        return std::all_of(loops_.begin(), loops_.end(),
                           [](auto &loop) { return loop->state() == QProcess::Running; });
    }

private:
    std::vector<std::unique_ptr<QProcess>> loops_;
};

} // namespace

// The real clock, on a machine whose cores are all taken: a minute's countdown
// still shows every second once, in order, and beeps once.
void FaultsTest::realTimeCountdownUnderLoad()
{
    BusyLoops load(2);
    QVERIFY(load.allRunning());
    Clock::install(nullptr);
    int beeps = 0;
    SetBeepSink([&beeps](unsigned) { ++beeps; });
    TForm9 form;
    form.readDescription();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(widget(&form)));

    QStringList shown;
    QList<qint64> at;
    QElapsedTimer clock;
    form.btnStart->Click();
    clock.start();
    // Each value stays a second; looking every few milliseconds sees every one.
    while (beeps == 0 && clock.elapsed() < 75'000) {
        QTest::qWait(5);
        if (text(form.txtTime->caption()) != (shown.isEmpty() ? "1:00" : shown.last())) {
            shown << text(form.txtTime->caption());
            at << clock.elapsed();
        }
    }
    QTest::qWait(1500);
    SetBeepSink({});

    QStringList expected;
    for (int s = 59; s >= 0; --s)
        expected << QString::asprintf("0:%02d", s);
    QCOMPARE(shown, expected);
    QCOMPARE(beeps, 1);
    QCOMPARE(text(form.txtTime->caption()), "0:00");
    QVERIFY(!form.tim1second->isEnabled());
    QVERIFY(load.allRunning());
    qint64 latest = 0;
    for (int i = 0; i < at.size(); ++i)
        latest = std::max(latest, at[i] - 1000 * (i + 1));
    qInfo("0:00 after %lld ms; the latest value came %lld ms after its second", at.last(), latest);
}

PELLORY_TEST_MAIN(FaultsTest)
#include "tst_faults.moc"
