#pragma once

namespace qtport {

// Whether DISPLAY names an X server that takes a connection.
bool x11DisplayAnswers();

// Tunes how Qt talks to an X server; before Qt starts.
void tuneDisplay();

// Tunes the connection to the X server once Qt has opened it.
void tuneDisplayConnection();

} // namespace qtport
