#pragma once

namespace qtport {

// Describes the window to screen readers as they expect it: a window named
// by its caption, panels as panes, static text named by its text and offering
// it as text, pictures named by their accessible name, and each button and
// check box one node. Every control reports the part of it that is seen. A
// beep's announcement is a notification. Call once, before the first window
// is built.

void installAccessibleControls();

} // namespace qtport
