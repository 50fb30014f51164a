/*
 * Moves a window by its frame's corner, on X11 by a message to the window manager and otherwise
 * through QWidget::move(). The request is sent only after the checks in askWindowManager() pass,
 * so the fallback never follows a message. Its true result means the message was sent, not that
 * the window has moved.
 */
#include "placement.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template<class Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// The caller must free xcb replies with free(); a null reply, from a failed request, is held
// without harm.
template<class Reply>
ReplyPointer<Reply> owned(Reply *reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // With true, a name nobody has interned gives XCB_ATOM_NONE instead of creating the atom.
    const auto reply = owned(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, true, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    const auto reply
            = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Whether the running window manager says it takes move requests.
bool managerMoves(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    const auto reply = owned(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, false, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    // An absent property comes back with format 0 and ends here.
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 240 bytes hold 60 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, request) != atoms + count;
}

bool askWindowManager(QWidget *window, QPoint corner)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Only a window on the screen is the window manager's.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection()
        || !window->isVisible())
        return false;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t request = atom(connection, "_NET_MOVERESIZE_WINDOW");
    const xcb_window_t root = rootOf(connection, id);
    if (request == XCB_ATOM_NONE || root == XCB_WINDOW_NONE
        || !managerMoves(connection, root, request))
        return false;

    // X11 counts device pixels: at a ratio of 1.5, (100, 50) becomes (150, 75).
    const QPoint native = corner * window->devicePixelRatioF();
    constexpr uint32_t X = 1 << 8, Y = 1 << 9, FromApplication = 1 << 12;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // Comes to 1 + 256 + 512 + 4096 = 4865. The width and height bits, 10 and 11, stay clear, so
    // the size is kept.
    message.data.data32[0] = XCB_GRAVITY_NORTH_WEST | X | Y | FromApplication;
    message.data.data32[1] = uint32_t(native.x());
    message.data.data32[2] = uint32_t(native.y());
    // Sent to the root window with these masks, the event reaches the manager, which listens there
    // for substructure redirection.
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    // xcb buffers requests; without the flush the message could wait for later traffic.
    xcb_flush(connection);
    return true;
}

} // namespace

void MoveFrameTo(QWidget *window, QPoint corner)
{
    if (!askWindowManager(window, corner))
        window->move(corner);
}
