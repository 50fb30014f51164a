#include "x11display.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <sys/socket.h>

namespace qtport {

bool x11DisplayAnswers()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return answers;
}

// Qt draws a window into memory it shares with a local X server, and before
// each paint waits for the server to have read the last one: a round trip, and
// two more wake-ups for every frame of an animation. Small windows are better
// off sending their pixels over the connection.
void tuneDisplay()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

// A picture the size of a window is up to half a megabyte of pixels, and the
// socket to the X server holds less than half of that by default: the program
// would wait for the server to read each picture before it could send the rest.
// A larger buffer, as far as the system allows (net.core.wmem_max), lets a
// picture go at once.
void tuneDisplayConnection()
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

} // namespace qtport
