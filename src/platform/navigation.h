#pragma once

// Moving the focus about a window with the keyboard, as dialog boxes do: Tab
// and Shift+Tab through the controls that are tab stops, in tab order; the
// arrow keys among the focused control's siblings; Enter presses the focused
// button.

class QKeyEvent;
class QWidget;
class TWinControl;

// The window's control that has the focus, if any.
TWinControl *FocusedControl(const QWidget *window);

// Moves the focus to the next control after current in container, forward or
// back, wrapping round; from the first (or last) where current is none. With
// checkTabStop, only tab stops are taken, from anywhere inside container;
// without, only container's own children.
void SelectNext(QWidget *container, TWinControl *current, bool forward, bool checkTabStop);

// Handles a key pressed anywhere in window; returns whether it was a
// navigation key, and so is used up.
bool DialogKey(QWidget *window, const QKeyEvent &key);
