#pragma once

#include <QPoint>

class QWidget;

namespace qtport {

// Moves a top-level window so that the outer corner of its frame, title bar and
// border included, lands on corner, in one move.
//
// On X11 the window manager is asked to do it (_NET_MOVERESIZE_WINDOW with
// north-west gravity), in the screen's own pixels. It knows the frame and where
// the window really is, while Qt may not have heard of either yet: just after the
// window is mapped, some managers report the activation before the position.
// Elsewhere, and without such a window manager, Qt moves the window.
void placeFrame(QWidget *window, QPoint corner);

// Learns what moves need of the window manager before any window is shown;
// otherwise the first move does.
void preparePlacement();

} // namespace qtport
