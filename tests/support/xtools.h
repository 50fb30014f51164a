#pragma once

// The X tools a user's desktop offers, run against real windows: they see
// what the X server and the window manager see, not what Qt believes.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWindow>

namespace XTools {

// What the tool printed; empty if it failed or hung, with a warning unless it
// ended with quietExitCode.
QString run(const QString &tool, const QStringList &arguments, int quietExitCode = 0);

// The client area, in screen coordinates.
QRect clientGeometry(WId window);
// The window manager's frame around the client, in screen coordinates.
QRect frameGeometry(WId window);
// A property's value as xprop prints it, without its name and type.
QString property(WId window, const QString &name);
WId activeWindow();
// The mapped top-level window of a process, or 0 while there is none.
WId windowOfProcess(qint64 pid);
// The window's content as the X server holds it.
QImage grab(WId window);

// Input goes through the X server as if from the real mouse and keyboard.
void click(WId window, QPoint clientPosition);
void key(const QString &keys);
void moveWindow(WId window, QPoint clientPosition);
void activate(WId window);
void minimize(WId window);

} // namespace XTools
