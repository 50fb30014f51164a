#pragma once

namespace qtport {

// Chooses the display the program's windows go to, before Qt starts: Qt reads
// its platform from the environment and aborts when it cannot open one.
//
// Where an X display and a Wayland display are both on offer (a Wayland desktop
// with XWayland), X11 is taken: there a window can place itself and the window
// manager honours a fixed frame. A choice the user made with QT_QPA_PLATFORM holds.
// Where no display answers at all, this says so on stderr and ends the program
// with exit code 1.
void chooseDisplay(const char *programPath);

} // namespace qtport
