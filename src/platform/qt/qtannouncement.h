#pragma once

#include <QWidget>

namespace qtport {

// A node that screen readers speak when it appears, and that nobody sees: how
// a window says something that has no text on the screen, such as a beep.
class QtAnnouncement : public QWidget
{
    Q_OBJECT

public:
    explicit QtAnnouncement(QWidget *window);
};

// The window that speaks for the program: the active one, else the first one
// shown; null while there is none.
QWidget *foremostWindow();

// Says text to screen readers, in the name of the foremost window.
void announceToScreenReaders(const QString &text);

} // namespace qtport
