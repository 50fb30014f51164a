#include "display.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QGuiApplication>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool xDisplayAnswers()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return answers;
}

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
        return xDisplayAnswers();
    if (platform.startsWith("wayland"))
        return waylandDisplayAnswers();
    return true;
}

QByteArray described(const char *variable)
{
    const QByteArray value = qgetenv(variable);
    if (value.isEmpty())
        return QByteArray(variable) + " is not set";
    return QByteArray(variable) + '=' + value + " does not answer";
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

void ChooseDisplay(const char *programPath)
{
    QByteArrayList chosen = qgetenv("QT_QPA_PLATFORM").split(';');
    chosen.removeAll(QByteArray());
    if (!chosen.isEmpty()) {
        if (std::none_of(chosen.cbegin(), chosen.cend(), opens))
            noDisplay(programPath);
        return;
    }
    if (xDisplayAnswers())
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (waylandDisplayAnswers())
        qputenv("QT_QPA_PLATFORM", "wayland");
    else
        noDisplay(programPath);
}

// Qt draws a window into memory it shares with a local X server, and before
// each paint waits for the server to have read the last one: a round trip, and
// two more wake-ups for every frame of an animation. Small windows are better
// off sending their pixels over the connection.
void TuneDisplay()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

// A picture the size of a window is up to half a megabyte of pixels, and the
// socket to the X server holds less than half of that by default: the program
// would wait for the server to read each picture before it could send the rest.
// A larger buffer, as far as the system allows (net.core.wmem_max), lets a
// picture go at once.
void TuneDisplayConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    const int bytes = 2 * 1024 * 1024;
    ::setsockopt(xcb_get_file_descriptor(x11->connection()), SOL_SOCKET, SO_SNDBUF, &bytes,
                 sizeof bytes);
}
