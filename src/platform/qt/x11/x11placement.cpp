/*
 * Moves a window by its frame's corner, through the X11 window manager where it offers that and
 * through Qt otherwise. knownWindowManager() finds out once whether _NET_MOVERESIZE_WINDOW is
 * supported and keeps the answer for the whole run. askWindowManager() then sends the request, or
 * returns false so that placeFrame() falls back to QWidget::move().
 */
#include "x11placement.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace qtport {

namespace {

template<class XcbReply>
using ReplyPointer = std::unique_ptr<XcbReply, decltype(&std::free)>;

template<class XcbReply>
ReplyPointer<XcbReply> owned(XcbReply *reply)
{
    // xcb replies are allocated with malloc, so free must release them; a null reply is simply
    // held as null.
    return ReplyPointer<XcbReply>(reply, &std::free);
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // The true asks for existing atoms only: a name nobody has registered gives XCB_ATOM_NONE
    // instead of being created.
    const auto reply = owned(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, true, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Whether the running window manager says it takes move requests.
bool managerMoves(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t supported = internAtom(connection, "_NET_SUPPORTED");
    // The length counts 32-bit units, so at most 1024 atoms are read; one listed beyond them
    // counts as unsupported.
    const auto reply = owned(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, false, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    // A missing property comes back with format 0, not as a null reply.
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 40 bytes make 10 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, request) != atoms + count;
}

// What a move asks of the window manager, learnt once: each question is a
// round trip to the X server, and at the first activation, while the window
// is about to be seen, every one of them would hold the move up.
struct WindowManager
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t moveRequest = XCB_ATOM_NONE;
};

const WindowManager &knownWindowManager()
{
    static const WindowManager manager = [] {
        WindowManager found;
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
            return found;
        xcb_connection_t *connection = x11->connection();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const xcb_atom_t request = internAtom(connection, "_NET_MOVERESIZE_WINDOW");
        // The fields are set together or not at all, so a null connection alone tells callers not
        // to ask.
        if (request != XCB_ATOM_NONE && managerMoves(connection, root, request))
            found = {connection, root, request};
        return found;
    }();
    return manager;
}

bool askWindowManager(QWidget *window, QPoint corner)
{
    const WindowManager &manager = knownWindowManager();
    // Only a window on the screen is the window manager's.
    if (!manager.connection || !window->isVisible())
        return false;
    // Qt's coordinates are scaled to the screen's pixels: at a ratio of 1.5, (100, 40) becomes
    // (150, 60).
    const QPoint native = corner * window->devicePixelRatioF();
    constexpr uint32_t HasX = 1 << 8, HasY = 1 << 9, FromApplication = 1 << 12;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = manager.moveRequest;
    // Width and height are not flagged as present, so the size stays as it is.
    message.data.data32[0] = XCB_GRAVITY_NORTH_WEST | HasX | HasY | FromApplication;
    // A negative coordinate keeps its bits: -8 travels as 0xFFFFFFF8.
    message.data.data32[1] = uint32_t(native.x());
    message.data.data32[2] = uint32_t(native.y());
    // Sent to the root window with these masks, the message reaches the window manager, which
    // listens there.
    xcb_send_event(manager.connection, false, manager.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    // xcb only queues requests; without the flush the move could sit in the buffer.
    xcb_flush(manager.connection);
    // True means asked, not yet moved.
    return true;
}

} // namespace

void preparePlacement()
{
    knownWindowManager();
}

void placeFrame(QWidget *window, QPoint corner)
{
    if (!askWindowManager(window, corner))
        window->move(corner);
}

} // namespace qtport
