#include "canberrasound.h"

#include "../qtannouncement.h"

#include <QApplication>
#include <QWidget>

#include <canberra.h>
#include <dlfcn.h>
#include <malloc.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace qtport {

using namespace Qt::StringLiterals;

namespace {

QString applicationName;

// Properties of a sound as libcanberra takes them: plain strings, so that the
// thread that plays the sound touches nothing of Qt's.
using PropertyList = std::vector<std::pair<const char *, std::string>>;

struct BeepProperties
{
    PropertyList application;
    PropertyList event;
};

void add(PropertyList &properties, const char *name, const QString &text)
{
    if (!text.isEmpty())
        properties.emplace_back(name, text.toStdString());
}

// Mixers list the sound under the program's name and icon, and on X11 beside
// its window.
BeepProperties describeBeep(const QString &meaning)
{
    BeepProperties beep;
    const QString desktopId = QGuiApplication::desktopFileName();
    add(beep.application, CA_PROP_APPLICATION_NAME,
        applicationName.isEmpty() ? QGuiApplication::applicationDisplayName() : applicationName);
    add(beep.application, CA_PROP_APPLICATION_ID, desktopId);
    add(beep.application, CA_PROP_APPLICATION_ICON_NAME, desktopId);

    // The sound theme's name for it; libcanberra plays "bell" where a theme has
    // no sound of its own for the window system's bell.
    add(beep.event, CA_PROP_EVENT_ID, u"bell-window-system"_s);
    add(beep.event, CA_PROP_EVENT_DESCRIPTION, meaning);
    if (QGuiApplication::platformName() == "xcb"_L1) {
        if (const QWidget *window = foremostWindow()) {
            add(beep.event, CA_PROP_WINDOW_X11_XID, QString::number(window->winId()));
            // The display Qt opened: no program option names another.
            add(beep.event, CA_PROP_WINDOW_X11_DISPLAY, qEnvironmentVariable("DISPLAY"));
            add(beep.event, CA_PROP_WINDOW_NAME, window->windowTitle());
        }
    }
    return beep;
}

// libcanberra, and the codecs and sound libraries it brings, are loaded with
// the first beep, on the player's thread: a program that never beeps never
// pays for them at start-up.
struct Libcanberra
{
    // Opened once; null if the library or one of its functions is missing.
    static const Libcanberra *load();

    decltype(&ca_context_create) contextCreate;
    decltype(&ca_context_set_driver) setDriver;
    decltype(&ca_context_change_props_full) changeProps;
    decltype(&ca_context_play_full) play;
    decltype(&ca_context_destroy) contextDestroy;
    decltype(&ca_proplist_create) proplistCreate;
    decltype(&ca_proplist_sets) proplistSets;
    decltype(&ca_proplist_destroy) proplistDestroy;
};

template<class Symbol>
bool resolve(void *library, const char *name, Symbol &function)
{
    function = reinterpret_cast<Symbol>(::dlsym(library, name));
    return function != nullptr;
}

const Libcanberra *Libcanberra::load()
{
    // Kept for the life of the process, as the player's context is.
    static Libcanberra functions;
    static const Libcanberra *const loaded = []() -> const Libcanberra * {
        void *library = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            qWarning("No libcanberra (%s); the display's bell rings instead", ::dlerror());
            return nullptr;
        }
        const bool complete = resolve(library, "ca_context_create", functions.contextCreate)
                && resolve(library, "ca_context_set_driver", functions.setDriver)
                && resolve(library, "ca_context_change_props_full", functions.changeProps)
                && resolve(library, "ca_context_play_full", functions.play)
                && resolve(library, "ca_context_destroy", functions.contextDestroy)
                && resolve(library, "ca_proplist_create", functions.proplistCreate)
                && resolve(library, "ca_proplist_sets", functions.proplistSets)
                && resolve(library, "ca_proplist_destroy", functions.proplistDestroy);
        return complete ? &functions : nullptr;
    }();
    return loaded;
}

using OwnedProplist = std::unique_ptr<ca_proplist, decltype(&ca_proplist_destroy)>;

// Null if libcanberra could not take them.
OwnedProplist toProplist(const Libcanberra &canberra, const PropertyList &properties)
{
    ca_proplist *made = nullptr;
    if (canberra.proplistCreate(&made) != CA_SUCCESS)
        return {nullptr, canberra.proplistDestroy};
    OwnedProplist proplist(made, canberra.proplistDestroy);
    for (const auto &[name, text] : properties) {
        if (canberra.proplistSets(made, name, text.c_str()) != CA_SUCCESS)
            return {nullptr, canberra.proplistDestroy};
    }
    return proplist;
}

// The sound server answers in tens of milliseconds, or, when it hangs, after
// half a minute: the window must not wait for it. The sound theme's bell is
// played on a thread of its own, one beep at a time. A hung server could keep
// that thread from ever finishing, so it is never joined; it lives, with its
// context, as long as the process does.
class BeepPlayer
{
public:
    // Started with the first beep, so that a program that never beeps never
    // touches the sound system. Null if its thread could not be started.
    static BeepPlayer *instance();
    // False while an earlier beep is still on its way: a second one would only
    // wait behind it.
    bool offer(BeepProperties beep);

private:
    [[noreturn]] void playOnRequest();
    bool play(const BeepProperties &beep);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<BeepProperties> next_;
    bool busy_ = false;
    // Once the application is being destroyed, nothing can be handed to it.
    bool applicationGone_ = false;
    // Only the player's thread uses the context.
    ca_context *context_ = nullptr;
};

BeepPlayer *BeepPlayer::instance()
{
    static BeepPlayer *const player = [] {
        auto *started = new BeepPlayer;
        try {
            std::thread(&BeepPlayer::playOnRequest, started).detach();
        } catch (const std::system_error &error) {
            qWarning("No thread to play sounds on (%s); the display's bell rings instead",
                     error.what());
            delete started;
            return static_cast<BeepPlayer *>(nullptr);
        }
        qAddPostRoutine([] {
            std::lock_guard lock(player->mutex_);
            player->applicationGone_ = true;
        });
        return started;
    }();
    return player;
}

bool BeepPlayer::offer(BeepProperties beep)
{
    std::lock_guard lock(mutex_);
    if (busy_)
        return false;
    busy_ = true;
    next_ = std::move(beep);
    wake_.notify_one();
    return true;
}

void BeepPlayer::playOnRequest()
{
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return next_.has_value(); });
        const BeepProperties beep = std::move(*next_);
        next_.reset();
        lock.unlock();
        const bool played = play(beep);
        // The sound libraries free most of what a beep took, on this thread's
        // heap of its own, whose pages glibc would keep for the next beep: a
        // minute away at the soonest.
        malloc_trim(0);
        lock.lock();
        // The display's bell is all the user can still hear; it is rung
        // where Qt runs, on the window's thread.
        if (!played && !applicationGone_)
            QMetaObject::invokeMethod(qApp, &QApplication::beep, Qt::QueuedConnection);
        busy_ = false;
    }
}

// Only the sound server is asked: it mixes the bell with other sounds and
// lists it under the program's name, where a sound card opened directly may
// be held by another program.
bool BeepPlayer::play(const BeepProperties &beep)
{
    const Libcanberra *canberra = Libcanberra::load();
    if (!canberra)
        return false;
    if (!context_) {
        ca_context *made = nullptr;
        if (canberra->contextCreate(&made) != CA_SUCCESS)
            return false;
        const OwnedProplist application = toProplist(*canberra, beep.application);
        if (canberra->setDriver(made, "pulse") != CA_SUCCESS || !application
            || canberra->changeProps(made, application.get()) != CA_SUCCESS) {
            canberra->contextDestroy(made);
            return false;
        }
        context_ = made;
    }
    const OwnedProplist event = toProplist(*canberra, beep.event);
    return event && canberra->play(context_, 0, event.get(), nullptr, nullptr) == CA_SUCCESS;
}

} // namespace

void playBeep(const QString &meaning)
{
    BeepPlayer *player = BeepPlayer::instance();
    if (!player || !player->offer(describeBeep(meaning)))
        QApplication::beep();
}

void setSoundApplicationName(const QString &name)
{
    applicationName = name;
}

} // namespace qtport
