#pragma once

// Moving the focus about a window with the keyboard, as dialog boxes do: Tab
// and Shift+Tab through the controls that are tab stops, in tab order; the
// arrow keys among the focused control's siblings; Enter presses the focused
// button.

struct KeyPress;
class TWinControl;

// The window's control that has the focus, if any.
TWinControl *FocusedControl(const TWinControl &window);

// Moves the focus to the next control after current in container, forward or
// back, wrapping round; from the first (or last) where current is none. With
// checkTabStop, only tab stops are taken, from anywhere inside container;
// without, only container's own children.
void SelectNext(TWinControl &container, TWinControl *current, bool forward, bool checkTabStop);

// Handles a key pressed anywhere in window; returns whether it was a
// navigation key, and so is used up.
bool DialogKey(TWinControl &window, const KeyPress &key);
