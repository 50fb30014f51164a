#pragma once

class QObject;

namespace qtport {

// Being told to stop (SIGTERM, SIGINT) is a normal end: the event loop is
// asked to quit, the windows close and the program exits with 0. The signal
// only writes to a socket; the quit happens on the event loop, through a
// notifier owned by parent.

void quitOnSignals(QObject *parent);

} // namespace qtport
