// The beep on a real sound server, which the test records, beside the program's
// window on a real X display. Run under scripts/with-display and
// tests/display/sound/with-sound-server.sh, which provides the server.

#include "pellorytest.h"
#include "realwindow/window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using SteadyClock = std::chrono::steady_clock;

namespace {

// MessageBeep returns at once, whatever the sound server does.
constexpr qint64 ReturnsWithinMs = 50;

// A sound in a recording: when it began and how long it lasted.
struct Sound
{
    SteadyClock::time_point start;
    double seconds;
};

// What the sound server plays, recorded on a thread of its own while the test
// goes on: reading waits for the server.
class Recording
{
public:
    Recording();
    ~Recording() { stop(); }

    // Once the first sound, or silence, has come in.
    bool waitUntilFlowing();
    // Ends the recording and lists the sounds in it.
    QList<Sound> stop();
    QString error() const { return error_; }

private:
    void record();

    static constexpr int Rate = 44100;
    // Small chunks, each read as soon as the server has it: a sample's time of
    // arrival is the time it was played.
    static constexpr int Chunk = Rate / 100;
    // The null sink's monitor records exact zeros while nothing plays.
    static constexpr int Quiet = 4;
    // A shorter pause is part of the sound.
    static constexpr int Pause = Rate / 20;

    pa_simple *stream_ = nullptr;
    std::thread reader_;
    std::atomic<bool> flowing_ = false;
    std::atomic<bool> stopping_ = false;
    // The reader's until it has ended.
    std::vector<std::int16_t> samples_;
    std::vector<SteadyClock::time_point> arrivals_;
    QString error_;
};

Recording::Recording()
{
    const pa_sample_spec spec{PA_SAMPLE_S16LE, Rate, 1};
    const pa_buffer_attr attributes{.maxlength = UINT32_MAX,
                                    .tlength = UINT32_MAX,
                                    .prebuf = UINT32_MAX,
                                    .minreq = UINT32_MAX,
                                    .fragsize = Chunk * sizeof(std::int16_t)};
    int code = 0;
    stream_ = pa_simple_new(nullptr, "tst_beep", PA_STREAM_RECORD, "rec.monitor", "recording",
                            &spec, nullptr, &attributes, &code);
    if (!stream_) {
        error_ = u"no recording: %1"_s.arg(pa_strerror(code));
        return;
    }
    reader_ = std::thread(&Recording::record, this);
}

void Recording::record()
{
    std::vector<std::int16_t> chunk(Chunk);
    while (!stopping_) {
        int code = 0;
        if (pa_simple_read(stream_, chunk.data(), chunk.size() * sizeof chunk[0], &code) < 0) {
            error_ = u"recording failed: %1"_s.arg(pa_strerror(code));
            return;
        }
        arrivals_.push_back(SteadyClock::now());
        samples_.insert(samples_.end(), chunk.begin(), chunk.end());
        flowing_ = true;
    }
}

bool Recording::waitUntilFlowing()
{
    return stream_ && QTest::qWaitFor([this] { return flowing_.load(); }, Patience);
}

QList<Sound> Recording::stop()
{
    stopping_ = true;
    if (reader_.joinable())
        reader_.join();
    if (stream_)
        pa_simple_free(stream_);
    stream_ = nullptr;

    const auto playedAt = [this](std::size_t sample) {
        const auto early = std::chrono::duration<double>(double(Chunk - sample % Chunk) / Rate);
        return arrivals_[sample / Chunk] - std::chrono::duration_cast<SteadyClock::duration>(early);
    };
    // Loud samples less than a pause apart belong to one sound.
    QList<Sound> sounds;
    std::optional<std::size_t> first;
    std::size_t last = 0;
    const auto endSound = [&] {
        sounds.append({playedAt(*first), double(last - *first + 1) / Rate});
        first.reset();
    };
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        if (std::abs(samples_[i]) <= Quiet)
            continue;
        if (first && i - last > Pause)
            endSound();
        if (!first)
            first = i;
        last = i;
    }
    if (first)
        endSound();
    return sounds;
}

// The streams the sound server has played, each with its properties, as its
// log lists them.
QList<QHash<QString, QString>> playedStreams()
{
    QFile log(qEnvironmentVariable("PELLORY_SOUND_SERVER_LOG"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression property(uR"re(sink-input\.c:\s+(\S+) = "(.*)"$)re"_s);
    QList<QHash<QString, QString>> streams;
    bool listing = false;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        const QRegularExpressionMatch match = property.match(text);
        if (text.contains("sink-input.c: Created input"_L1)) {
            streams.emplaceBack();
            listing = true;
        } else if (listing && match.hasMatch()) {
            streams.last().insert(match.captured(1), match.captured(2));
        } else {
            listing = false;
        }
    }
    // The server may still be writing the last stream's properties.
    if (listing)
        streams.removeLast();
    return streams;
}

qint64 millisecondsToBeep()
{
    QElapsedTimer took;
    took.start();
    MessageBeep(MB_OK);
    return took.elapsed();
}

// The program's window on the real clock, shown and settled where the program
// puts it, so that a click lands where it is aimed.
bool showAndSettle(TForm9 &form)
{
    form.readDescription();
    form.show();
    return settled(&form);
}

// Stops a process for as long as it lives, as if it had hung.
class Stopped
{
public:
    explicit Stopped(pid_t process) : process(process), stopped(::kill(process, SIGSTOP) == 0) { }
    ~Stopped()
    {
        if (stopped)
            ::kill(process, SIGCONT);
    }

    const pid_t process;
    const bool stopped;
};

} // namespace

class BeepTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void isHeardAtOnce();
    void namesTheProgramAndItsWindow();
    void stoppedServerHoldsUpNeitherBeepNorWindow();
};

void BeepTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    QVERIFY2(qEnvironmentVariableIntValue("PELLORY_SOUND_SERVER_PID") > 0,
             "run under tests/display/sound/with-sound-server.sh");
}

void BeepTest::init()
{
    SetBeepSink({});
}

// The first beep also connects to the server, the slowest way to a sound.
void BeepTest::isHeardAtOnce()
{
    Recording recording;
    QVERIFY2(recording.waitUntilFlowing(), qPrintable(recording.error()));

    const SteadyClock::time_point called = SteadyClock::now();
    const qint64 returned = millisecondsToBeep();
    QTest::qWait(1000);
    const QList<Sound> sounds = recording.stop();
    QVERIFY2(recording.error().isEmpty(), qPrintable(recording.error()));

    QCOMPARE(sounds.size(), 1);
    const double latency
            = std::chrono::duration<double, std::milli>(sounds[0].start - called).count();
    qInfo("MessageBeep returned after %lld ms; the sound came %.0f ms after the call and lasted "
          "%.0f ms",
          returned, latency, 1000 * sounds[0].seconds);
    QVERIFY2(returned < ReturnsWithinMs, qPrintable(QString::number(returned)));
    QVERIFY2(latency < 500, qPrintable(QString::number(latency)));
    QVERIFY2(sounds[0].seconds >= 0.1, qPrintable(QString::number(sounds[0].seconds)));
}

// Mixers list the sound under the program's desktop name and icon, beside its window.
void BeepTest::namesTheProgramAndItsWindow()
{
    TForm9 form;
    QVERIFY(showAndSettle(form));
    const qsizetype before = playedStreams().size();
    MessageBeep(MB_OK);
    QVERIFY(QTest::qWaitFor([before] { return playedStreams().size() > before; }, Patience));
    const QHash<QString, QString> stream = playedStreams().last();

    QCOMPARE(stream.value(u"event.id"_s), u"bell-window-system"_s);
    QVERIFY(!stream.value(u"event.description"_s).isEmpty());
    QCOMPARE(stream.value(u"application.name"_s), u"Pellory Small"_s);
    QCOMPARE(stream.value(u"application.id"_s), u"io.github.pellory.PellorySmall"_s);
    QCOMPARE(stream.value(u"application.icon_name"_s), u"io.github.pellory.PellorySmall"_s);
    QCOMPARE(stream.value(u"window.x11.xid"_s), QString::number(widget(&form)->winId()));
    QCOMPARE(stream.value(u"window.x11.display"_s), qEnvironmentVariable("DISPLAY"));
    QCOMPARE(stream.value(u"window.name"_s), widget(&form)->windowTitle());
}

// A sound server that has stopped answering, as a hung one does: each beep
// returns at once, the second without waiting behind the first, and the window
// keeps counting, painting and taking clicks. Once the server runs again it
// plays the first beep, and only that one.
void BeepTest::stoppedServerHoldsUpNeitherBeepNorWindow()
{
    TForm9 form;
    QVERIFY(showAndSettle(form));
    const QImage before = XTools::grab(widget(&form)->winId()).copy(ClockArea);
    const qsizetype played = playedStreams().size();
    {
        const Stopped server(qEnvironmentVariableIntValue("PELLORY_SOUND_SERVER_PID"));
        QVERIFY(server.stopped);
        const qint64 first = millisecondsToBeep();
        const qint64 second = millisecondsToBeep();
        qInfo("with the sound server stopped, MessageBeep returned after %lld ms, then %lld ms",
              first, second);
        QVERIFY2(first < ReturnsWithinMs, qPrintable(QString::number(first)));
        QVERIFY2(second < ReturnsWithinMs, qPrintable(QString::number(second)));

        XTools::click(widget(&form)->winId(), StartButton);
        QVERIFY(QTest::qWaitFor([&form] { return text(form.txtTime->caption()) == "0:59"_L1; },
                                Patience));
        QVERIFY(QTest::qWaitFor(
                [&] { return XTools::grab(widget(&form)->winId()).copy(ClockArea) != before; },
                Patience));
    }
    QVERIFY(QTest::qWaitFor([played] { return playedStreams().size() > played; }, Patience));
    // Time enough for a second stream, had the second beep been queued.
    QTest::qWait(1000);
    QCOMPARE(playedStreams().size(), played + 1);
}

PELLORY_TEST_MAIN(BeepTest)
#include "tst_beep.moc"
