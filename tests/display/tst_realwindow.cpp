// The window on a real X display with a real window manager: where it goes,
// what it tells the window manager, and the mouse and keyboard coming through
// the X server. Run under scripts/with-display.

#include "pellorytest.h"
#include "realwindow/window.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include <signal.h>

#ifndef PELLORY_SMALL
#error "PELLORY_SMALL must name the program's executable"
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr int WindowManagerPatience = 60000;

// QTRY_VERIFY and QTRY_COMPARE count their timeout in polling steps, which the X
// tools' own run time stretches many times over; these wait on the real clock.
#define WAIT_VERIFY(condition) \
    do { \
        if (!QTest::qWaitFor([&] { return bool(condition); }, Patience)) \
            QVERIFY(condition); \
    } while (false)
#define WAIT_COMPARE(actual, expected) \
    do { \
        if (!QTest::qWaitFor([&] { return (actual) == (expected); }, Patience)) \
            QCOMPARE(actual, expected); \
    } while (false)

// The window's colour, seen once it has been drawn.
constexpr QRgb WindowGreen = qRgb(0x80, 0xff, 0x80);

// Counts the calls of the window's activation handler and passes each on, so that
// a test sees how often the handler ran, not only where the window ended up; and
// notes every position the window is told of from then on.
class ActivationCounter : public QObject
{
public:
    explicit ActivationCounter(TForm *form) : QObject(widget(form)), handler_(form->onActivate())
    {
        form->setOnActivate(TNotifyEvent(this, &ActivationCounter::activated));
        widget(form)->installEventFilter(this);
    }

    int calls = 0;
    QList<QPoint> positionsSince;

    void activated(TObject *sender)
    {
        ++calls;
        handler_(sender);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (calls > 0 && event->type() == QEvent::Move)
            positionsSince << static_cast<QWidget *>(watched)->pos();
        return false;
    }

private:
    TNotifyEvent handler_;
};

// A handler that fails the first time it is called, and counts its calls.
class FailsOnce
{
public:
    int calls = 0;

    TNotifyEvent handler() { return TNotifyEvent(this, &FailsOnce::run); }

    void run(TObject *)
    {
        if (++calls == 1)
            throw std::runtime_error("Something went wrong");
    }
};

// Counts the key presses that reach a window from the X server.
class KeyCounter : public QObject
{
public:
    explicit KeyCounter(QWindow *window) : QObject(window) { window->installEventFilter(this); }

    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

// The program's window on the real clock, shown on the display, with its beeps
// and activations counted.
class RealWindow
{
public:
    RealWindow()
    {
        SetBeepSink([this](unsigned) { ++beeps; });
        form->readDescription();
        activations = new ActivationCounter(form.get());
        form->show();
    }
    ~RealWindow() { SetBeepSink({}); }

    bool settle() { return settled(form.get()); }
    QWidget *window() const { return widget(form.get()); }
    WId id() const { return window()->winId(); }
    QString shown() const { return text(form->txtTime->caption()); }
    bool running() const { return form->tim1second->isEnabled(); }

    std::unique_ptr<TForm9> form = std::make_unique<TForm9>();
    ActivationCounter *activations = nullptr;
    int beeps = 0;
};

QSize sizeHint(const QString &hints, const QString &which)
{
    const QRegularExpression pattern(which + u" size: (\\d+) by (\\d+)"_s);
    const QRegularExpressionMatch match = pattern.match(hints);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

QImage grabClock(WId window)
{
    return XTools::grab(window).copy(ClockArea);
}

} // namespace

class RealWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void movesToTheCornerOnlyOnItsFirstActivation();
    void tellsTheWindowManagerItsFixedSizeButtonsAndCaption();
    void keys_data();
    void keys();
    void ticksOncePerSecondOnTheRealClock();
    void closingDuringACountdownDoesNotBeep();
    void errorBoxKeepsInputAwayAndGivesTheFocusBack();
    void programStartsInTheCornerAndEndsWithExitCodeZero_data();
    void programStartsInTheCornerAndEndsWithExitCodeZero();
};

// The window manager announces itself before it is ready, and a window mapped in
// between may never be shown. A probe, shown again until the window manager takes
// it, makes sure that every test starts with a working window manager.
void RealWindowTest::initTestCase()
{
    // Windows come and go here; closing one must not end the test run.
    QApplication::setQuitOnLastWindowClosed(false);

    QWidget probe;
    probe.setWindowTitle(u"probe"_s);
    for (const QDeadlineTimer deadline(WindowManagerPatience);;) {
        probe.show();
        if (QTest::qWaitForWindowActive(&probe, 3000))
            break;
        QVERIFY2(!deadline.hasExpired(), "the window manager never took a window");
        probe.hide();
    }
}

// A handler that raised an error would have shown it in a box.
void RealWindowTest::cleanup()
{
    auto *application = &TestApplication::instance();
    const QStringList boxes = std::exchange(application->boxes, {});
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
}

void RealWindowTest::movesToTheCornerOnlyOnItsFirstActivation()
{
    // Another window of the program's own to switch to and back from.
    QWidget other;
    other.setWindowTitle(u"other"_s);
    other.resize(200, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other, Patience));

    RealWindow window;
    QVERIFY(QTest::qWaitForWindowActive(window.window(), Patience));
    QCOMPARE(window.activations->calls, 1);
    WAIT_COMPARE(window.window()->frameGeometry().topLeft(), QPoint(0, 0));
    WAIT_COMPARE(XTools::frameGeometry(window.id()).topLeft(), QPoint(0, 0));
    // One move, straight to the corner: never seen half way there, at the left edge
    // but not yet at the top, or the other way round.
    for (const QPoint seen : std::as_const(window.activations->positionsSince)) {
        QVERIFY2((seen.x() == 0) == (seen.y() == 0),
                 qPrintable(u"seen at %1, %2"_s.arg(seen.x()).arg(seen.y())));
    }

    XTools::moveWindow(window.id(), QPoint(200, 300));
    WAIT_COMPARE(XTools::clientGeometry(window.id()).topLeft(), QPoint(200, 300));
    const QPoint moved = XTools::frameGeometry(window.id()).topLeft();
    WAIT_COMPARE(window.window()->pos(), moved);

    XTools::activate(other.winId());
    WAIT_VERIFY(other.isActiveWindow());
    XTools::activate(window.id());
    WAIT_VERIFY(window.window()->isActiveWindow());
    XTools::minimize(window.id());
    WAIT_VERIFY(window.window()->isMinimized());
    XTools::activate(window.id());
    WAIT_VERIFY(window.window()->isActiveWindow() && !window.window()->isMinimized());

    QCOMPARE(window.activations->calls, 1);
    QCOMPARE(window.window()->pos(), moved);
    // The window manager may still be animating the restore.
    WAIT_COMPARE(XTools::frameGeometry(window.id()).topLeft(), moved);
}

void RealWindowTest::tellsTheWindowManagerItsFixedSizeButtonsAndCaption()
{
    RealWindow window;
    QVERIFY(window.settle());

    QCOMPARE(XTools::clientGeometry(window.id()).size(), ClientSize);
    const QString hints = XTools::property(window.id(), u"WM_NORMAL_HINTS"_s);
    QCOMPARE(sizeHint(hints, u"minimum"_s), ClientSize);
    QCOMPARE(sizeHint(hints, u"maximum"_s), ClientSize);

    // What the window manager lets the user do follows from the hints.
    const QStringList actions
            = XTools::property(window.id(), u"_NET_WM_ALLOWED_ACTIONS"_s).split(u", "_s);
    const QString listed = actions.join(u' ');
    QVERIFY2(actions.contains(u"_NET_WM_ACTION_MINIMIZE"_s), qPrintable(listed));
    QVERIFY2(actions.contains(u"_NET_WM_ACTION_CLOSE"_s), qPrintable(listed));
    QVERIFY2(actions.filter(QRegularExpression(u"MAXIMIZE|RESIZE"_s)).isEmpty(),
             qPrintable(listed));

    QCOMPARE(XTools::property(window.id(), u"_NET_WM_NAME"_s), u"\"Maldrec教材  Pellory\""_s);
}

// Keys go to whichever window has the focus, as typed on the real keyboard.
void RealWindowTest::keys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("clicked");

    QTest::newRow("Enter right after start-up")
            << QStringList{u"Return"_s} << QStringList{u"Reset"_s};
    QTest::newRow("keypad Enter") << QStringList{u"KP_Enter"_s} << QStringList{u"Reset"_s};
    QTest::newRow("Tab, Enter") << QStringList{u"Tab"_s, u"Return"_s} << QStringList{u"Start"_s};
    QTest::newRow("Escape") << QStringList{u"Escape"_s} << QStringList{};
}

void RealWindowTest::keys()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, clicked);
    RealWindow window;
    QVERIFY(window.settle());
    QList<std::pair<QString, std::shared_ptr<QSignalSpy>>> spies;
    for (TButton *button : {window.form->Button1, window.form->Button2, window.form->btnStart}) {
        spies.append(
                {text(button->caption()),
                 std::make_shared<QSignalSpy>(nativeButton(button), &QAbstractButton::clicked)});
    }
    const KeyCounter received(window.window()->windowHandle());

    for (const QString &key : keys)
        XTools::key(key);
    WAIT_COMPARE(received.presses, keys.size());

    QStringList actuallyClicked;
    for (const auto &[caption, spy] : spies) {
        for (qsizetype click = 0; click < spy->count(); ++click)
            actuallyClicked << caption;
    }
    QCOMPARE(actuallyClicked, clicked);
    QCOMPARE(window.running(), clicked.contains(u"Start"_s));
    QVERIFY(window.window()->isVisible());
}

void RealWindowTest::ticksOncePerSecondOnTheRealClock()
{
    RealWindow window;
    QVERIFY(window.settle());
    QElapsedTimer sinceStart;
    QObject::connect(nativeButton(window.form->btnStart), &QAbstractButton::clicked,
                     [&sinceStart] { sinceStart.start(); });

    XTools::click(window.id(), StartButton);
    WAIT_VERIFY(sinceStart.isValid());
    QCOMPARE(window.shown(), u"1:00"_s);
    WAIT_COMPARE(window.shown(), u"0:59"_s);
    const qint64 firstTick = sinceStart.elapsed();
    WAIT_COMPARE(window.shown(), u"0:58"_s);
    const qint64 secondTick = sinceStart.elapsed();

    // Loose bounds: other tests may keep the machine busy.
    const QString times = u"ticks at %1 ms and %2 ms"_s.arg(firstTick).arg(secondTick);
    QVERIFY2(firstTick >= 800 && firstTick <= 1500, qPrintable(times));
    QVERIFY2(secondTick - firstTick >= 800 && secondTick - firstTick <= 1500, qPrintable(times));
    QVERIFY(window.running());
    QCOMPARE(window.beeps, 0);
}

void RealWindowTest::closingDuringACountdownDoesNotBeep()
{
    RealWindow window;
    QVERIFY(window.settle());
    XTools::click(window.id(), StartButton);
    WAIT_VERIFY(window.running());

    XTools::key(u"alt+F4"_s);
    WAIT_VERIFY(!window.window()->isVisible());
    QCOMPARE(window.beeps, 0);
}

// The box that shows a handler's error is modal: while it is up, the window takes
// no click, and it keeps its look; after OK, the focus is where it was.
void RealWindowTest::errorBoxKeepsInputAwayAndGivesTheFocusBack()
{
    auto *application = &TestApplication::instance();
    application->showBoxes = true;
    RealWindow window;
    QVERIFY(window.settle());
    FailsOnce failing;
    window.form->btnStart->setOnClick(failing.handler());
    QSignalSpy resetClicks(nativeButton(window.form->Button2), &QAbstractButton::clicked);
    QImage leftColumnBefore;
    WAIT_VERIFY(!(leftColumnBefore = XTools::grab(window.id()).copy(LeftColumn)).isNull());

    // The box runs its own event loop: what happens while it is up is looked at from there.
    QPointer<QMessageBox> box;
    QImage leftColumnDuring;
    bool controlsEnabled = false;
    bool boxAsShown = false;
    QTimer whileUp;
    bool boxActive = false;
    bool okClosedIt = false;
    const QDeadlineTimer giveUp(Patience);
    QObject::connect(&whileUp, &QTimer::timeout, [&] {
        box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !whileUp.isActive())
            return;
        boxActive = box->isActiveWindow();
        if (!boxActive && !giveUp.hasExpired())
            return;
        whileUp.stop();
        if (boxActive) {
            boxAsShown = box->icon() == QMessageBox::Critical
                    && box->standardButtons() == QMessageBox::Ok
                    && box->windowModality() == Qt::ApplicationModal;
            const auto controls = window.window()->findChildren<QWidget *>();
            controlsEnabled = std::all_of(controls.begin(), controls.end(),
                                          [](QWidget *control) { return control->isEnabled(); });
            leftColumnDuring = XTools::grab(window.id()).copy(LeftColumn);
            XTools::click(window.id(), ResetButton);
            QTest::qWait(500);
            XTools::key(u"Return"_s);
            okClosedIt = QTest::qWaitFor([&] { return !box || !box->isVisible(); }, Patience);
        }
        // Whatever happened, the test must not stay in the box's event loop.
        if (box && box->isVisible())
            box->done(QMessageBox::Ok);
    });
    whileUp.start(50);

    XTools::key(u"Tab"_s);
    XTools::key(u"Return"_s);
    WAIT_COMPARE(failing.calls, 1);
    WAIT_VERIFY(!box && !whileUp.isActive());
    QCOMPARE(application->boxes, QStringList{u"Something went wrong."_s});
    application->boxes.clear();
    application->showBoxes = false;

    QVERIFY2(boxActive, "the box never became the active window");
    QVERIFY2(okClosedIt, "Return did not press OK");
    QVERIFY2(boxAsShown, "a modal box with the error icon and OK");
    QVERIFY(controlsEnabled);
    QCOMPARE(leftColumnDuring, leftColumnBefore);
    QCOMPARE(resetClicks.count(), 0);
    WAIT_VERIFY(window.window()->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), nativeButton(window.form->btnStart));
    XTools::key(u"Return"_s);
    WAIT_COMPARE(failing.calls, 2);
    QCOMPARE(resetClicks.count(), 0);
}

void RealWindowTest::programStartsInTheCornerAndEndsWithExitCodeZero_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("xftDpi");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("counting");
    QTest::addColumn<QString>("end");

    QTest::newRow("Close clicked") << u"1"_s << 0 << QStringList() << false << u"Close"_s;
    QTest::newRow("Alt+F4 during a countdown")
            << u"1"_s << 0 << QStringList() << true << u"alt+F4"_s;
    QTest::newRow("SIGTERM during a countdown")
            << u"1"_s << 0 << QStringList() << true << u"SIGTERM"_s;
    QTest::newRow("SIGINT during a countdown")
            << u"1"_s << 0 << QStringList() << true << u"SIGINT"_s;
    // The program takes no arguments, not even Qt's own.
    QTest::newRow("Qt's options on the command line")
            << u"1"_s << 0 << QStringList{u"-reverse"_s, u"-qwindowtitle"_s, u"Other"_s} << false
            << u"Close"_s;
    QTest::newRow("scale 1.5") << u"1.5"_s << 0 << QStringList() << false << u"SIGTERM"_s;
    QTest::newRow("scale 2") << u"2"_s << 0 << QStringList() << false << u"SIGTERM"_s;
    // A desktop set to twice the usual resolution, as HiDPI settings do.
    QTest::newRow("Xft.dpi 192") << u"1"_s << 192 << QStringList() << false << u"SIGTERM"_s;
}

void RealWindowTest::programStartsInTheCornerAndEndsWithExitCodeZero()
{
    QFETCH(QString, scale);
    QFETCH(int, xftDpi);
    QFETCH(QStringList, arguments);
    QFETCH(bool, counting);
    QFETCH(QString, end);
    // The desktop's resources, as xrdb would leave them on the root window.
    const auto resources = u"RESOURCE_MANAGER"_s;
    if (xftDpi) {
        XTools::run(u"xprop"_s,
                    {u"-root"_s, u"-f"_s, resources, u"8s"_s, u"-set"_s, resources,
                     u"Xft.dpi:\t%1\n"_s.arg(xftDpi)});
    }
    const auto noResources = qScopeGuard([&] {
        if (xftDpi)
            XTools::run(u"xprop"_s, {u"-root"_s, u"-remove"_s, resources});
    });
    const double scaled = scale.toDouble() * (xftDpi ? xftDpi / 96.0 : 1.0);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_SCALE_FACTOR"_s, scale);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(PELLORY_SMALL), arguments);
    QVERIFY2(program.waitForStarted(Patience), qPrintable(program.errorString()));

    WId window = 0;
    WAIT_VERIFY((window = XTools::windowOfProcess(program.processId())));
    // The program moves its window once it is active; a click must wait for that.
    WAIT_COMPARE(XTools::activeWindow(), window);
    WAIT_COMPARE(XTools::frameGeometry(window).topLeft(), QPoint(0, 0));
    QCOMPARE(XTools::clientGeometry(window).size(), ClientSize * scaled);
    QCOMPARE(XTools::property(window, u"_NET_WM_NAME"_s), u"\"Maldrec教材  Pellory\""_s);

    if (counting) {
        // The window's green in the clock's corner tells that the window has been drawn.
        QImage before;
        WAIT_VERIFY((before = grabClock(window)).pixel(0, 0) == WindowGreen);
        XTools::click(window, StartButton);
        QImage after;
        WAIT_VERIFY(!(after = grabClock(window)).isNull() && after != before);
    }

    if (end == u"SIGTERM")
        program.terminate();
    else if (end == u"SIGINT")
        ::kill(pid_t(program.processId()), SIGINT);
    else if (end == u"Close")
        XTools::click(window, CloseButton);
    else
        XTools::key(end);
    // A signal is a request to end now, as at shutdown or Ctrl+C: 10 s at most.
    QVERIFY(program.waitForFinished(end.startsWith(u"SIG") ? 10000 : Patience));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

PELLORY_TEST_MAIN(RealWindowTest)
#include "tst_realwindow.moc"
