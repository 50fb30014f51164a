/*
 * Settles Qt's platform before Qt starts by asking whether the X11 and Wayland displays answer. A
 * platform list already in QT_QPA_PLATFORM is checked but left as it is; otherwise the first
 * display to answer, X11 before Wayland, is written there. If nothing answers, the process ends.
 */
#include "qtdisplay.h"

#include "x11/x11display.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qtport {

namespace {

// A Wayland compositor listens on the socket that WAYLAND_DISPLAY names,
// inside XDG_RUNTIME_DIR unless the name is a full path.
bool waylandDisplayAnswers()
{
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    const QByteArray path = name.startsWith('/') ? name : qgetenv("XDG_RUNTIME_DIR") + '/' + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, which the zeroed address supplies: Linux
    // has 108 bytes here, so 107 is the longest path accepted.
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answers
            = ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

// Platforms other than these two (offscreen, vnc, eglfs, ...) are Qt's own business.
bool opens(const QByteArray &platform)
{
    if (platform == "xcb")
        return x11DisplayAnswers();
    // A prefix test, so that variants such as wayland-egl are probed too.
    if (platform.startsWith("wayland"))
        return waylandDisplayAnswers();
    return true;
}

QByteArray described(const char *variable)
{
    const QByteArray setting = qgetenv(variable);
    if (setting.isEmpty())
        return QByteArray(variable) + " is not set";
    return QByteArray(variable) + '=' + setting + " does not answer";
}

[[noreturn]] void noDisplay(const char *programPath)
{
    const char *slash = std::strrchr(programPath, '/');
    std::fprintf(stderr,
                 "%s: no display could be opened: %s, %s.\n"
                 "It needs a desktop session: an X11 display named by DISPLAY or a Wayland "
                 "display named by WAYLAND_DISPLAY.\n",
                 slash ? slash + 1 : programPath, described("DISPLAY").constData(),
                 described("WAYLAND_DISPLAY").constData());
    // Nothing of Qt exists yet, so there is nothing to take down.
    std::exit(EXIT_FAILURE);
}

} // namespace

void chooseDisplay(const char *programPath)
{
    QByteArrayList chosen = qgetenv("QT_QPA_PLATFORM").split(';');
    // Splitting an unset variable gives one empty entry; with the empty ones gone, that or a lone
    // ";" counts as no choice.
    chosen.removeAll(QByteArray());
    if (!chosen.isEmpty()) {
        // One entry that opens is enough, since Qt tries them in order: with "wayland;xcb" and no
        // compositor, xcb can still serve.
        if (std::none_of(chosen.cbegin(), chosen.cend(), opens))
            noDisplay(programPath);
        return;
    }
    if (x11DisplayAnswers())
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (waylandDisplayAnswers())
        qputenv("QT_QPA_PLATFORM", "wayland");
    else
        noDisplay(programPath);
}

} // namespace qtport
