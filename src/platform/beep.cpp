#include "beep.h"

#include "announcement.h"

#include <QApplication>
#include <QWidget>

#include <canberra.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

BeepSink sink;
QString applicationName;
QString beepMeaning;

// Properties of a sound as libcanberra takes them: plain strings, so that the
// thread that plays the sound touches nothing of Qt's.
using Properties = std::vector<std::pair<const char *, std::string>>;

struct Beep
{
    Properties application;
    Properties event;
};

void add(Properties &properties, const char *name, const QString &value)
{
    if (!value.isEmpty())
        properties.emplace_back(name, value.toStdString());
}

// Mixers list the sound under the program's name and icon, and on X11 beside
// its window.
Beep describeBeep()
{
    Beep beep;
    const QString desktopId = QGuiApplication::desktopFileName();
    add(beep.application, CA_PROP_APPLICATION_NAME,
        applicationName.isEmpty() ? QGuiApplication::applicationDisplayName() : applicationName);
    add(beep.application, CA_PROP_APPLICATION_ID, desktopId);
    add(beep.application, CA_PROP_APPLICATION_ICON_NAME, desktopId);

    // The sound theme's name for it; libcanberra plays "bell" where a theme has
    // no sound of its own for the window system's bell.
    add(beep.event, CA_PROP_EVENT_ID, u"bell-window-system"_s);
    add(beep.event, CA_PROP_EVENT_DESCRIPTION, beepMeaning);
    if (QGuiApplication::platformName() == "xcb"_L1) {
        if (const QWidget *window = ForemostWindow()) {
            add(beep.event, CA_PROP_WINDOW_X11_XID, QString::number(window->winId()));
            // The display Qt opened: no program option names another.
            add(beep.event, CA_PROP_WINDOW_X11_DISPLAY, qEnvironmentVariable("DISPLAY"));
            add(beep.event, CA_PROP_WINDOW_NAME, window->windowTitle());
        }
    }
    return beep;
}

using Proplist = std::unique_ptr<ca_proplist, decltype(&ca_proplist_destroy)>;

// Null if libcanberra could not take them.
Proplist toProplist(const Properties &properties)
{
    ca_proplist *made = nullptr;
    if (ca_proplist_create(&made) != CA_SUCCESS)
        return {nullptr, ca_proplist_destroy};
    Proplist proplist(made, ca_proplist_destroy);
    for (const auto &[name, value] : properties) {
        if (ca_proplist_sets(made, name, value.c_str()) != CA_SUCCESS)
            return {nullptr, ca_proplist_destroy};
    }
    return proplist;
}

// The sound server answers in tens of milliseconds, or, when it hangs, after
// half a minute: the window must not wait for it. The sound theme's bell is
// played on a thread of its own, one beep at a time. A hung server could keep
// that thread from ever finishing, so it is never joined; it lives, with its
// context, as long as the process does.
class Player
{
public:
    // Started with the first beep, so that a program that never beeps never
    // touches the sound system. Null if its thread could not be started.
    static Player *instance();
    // False while an earlier beep is still on its way: a second one would only
    // wait behind it.
    bool offer(Beep beep);

private:
    [[noreturn]] void run();
    bool play(const Beep &beep);

    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Beep> next;
    bool busy = false;
    // Once the application is being destroyed, nothing can be handed to it.
    bool applicationGone = false;
    // Only the player's thread uses the context.
    ca_context *context = nullptr;
};

Player *Player::instance()
{
    static Player *const player = [] {
        auto *started = new Player;
        try {
            std::thread(&Player::run, started).detach();
        } catch (const std::system_error &error) {
            qWarning("No thread to play sounds on (%s); the display's bell rings instead",
                     error.what());
            delete started;
            return static_cast<Player *>(nullptr);
        }
        qAddPostRoutine([] {
            std::lock_guard lock(player->mutex);
            player->applicationGone = true;
        });
        return started;
    }();
    return player;
}

bool Player::offer(Beep beep)
{
    std::lock_guard lock(mutex);
    if (busy)
        return false;
    busy = true;
    next = std::move(beep);
    wake.notify_one();
    return true;
}

void Player::run()
{
    for (;;) {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return next.has_value(); });
        const Beep beep = std::move(*next);
        next.reset();
        lock.unlock();
        const bool played = play(beep);
        lock.lock();
        // The display's bell is all the user can still hear; it is rung
        // where Qt runs, on the window's thread.
        if (!played && !applicationGone)
            QMetaObject::invokeMethod(qApp, &QApplication::beep, Qt::QueuedConnection);
        busy = false;
    }
}

// Only the sound server is asked: it mixes the bell with other sounds and
// lists it under the program's name, where a sound card opened directly may
// be held by another program.
bool Player::play(const Beep &beep)
{
    if (!context) {
        ca_context *made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS)
            return false;
        const Proplist application = toProplist(beep.application);
        if (ca_context_set_driver(made, "pulse") != CA_SUCCESS || !application
            || ca_context_change_props_full(made, application.get()) != CA_SUCCESS) {
            ca_context_destroy(made);
            return false;
        }
        context = made;
    }
    const Proplist event = toProplist(beep.event);
    return event && ca_context_play_full(context, 0, event.get(), nullptr, nullptr) == CA_SUCCESS;
}

} // namespace

bool MessageBeep(unsigned type)
{
    // Said as well as heard, for those who cannot hear it.
    if (!beepMeaning.isEmpty())
        AnnounceToScreenReaders(beepMeaning);
    if (sink) {
        sink(type);
        return true;
    }
    Player *player = Player::instance();
    if (!player || !player->offer(describeBeep()))
        QApplication::beep();
    return true;
}

void SetBeepSink(BeepSink newSink)
{
    sink = std::move(newSink);
}

void SetBeepApplicationName(const QString &name)
{
    applicationName = name;
}

void SetBeepMeaning(const QString &meaning)
{
    beepMeaning = meaning;
}
