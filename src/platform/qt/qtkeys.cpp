/*
 * Maps a Qt key event to a KeyPress: a switch picks the key, then the modifiers held with it are
 * added.
 */
#include "qtkeys.h"

#include <QKeyEvent>

namespace qtport {

KeyPress toKeyPress(const QKeyEvent &event)
{
    KeyPress press;
    switch (event.key()) {
    case Qt::Key_Tab:
        press.key = KeyPress::Tab;
        break;
    case Qt::Key_Backtab: // Shift+Tab, as Qt names it
        press.key = KeyPress::Tab;
        press.shift = true;
        break;
    case Qt::Key_Left:
        press.key = KeyPress::Left;
        break;
    case Qt::Key_Up:
        press.key = KeyPress::Up;
        break;
    case Qt::Key_Right:
        press.key = KeyPress::Right;
        break;
    case Qt::Key_Down:
        press.key = KeyPress::Down;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press.key = KeyPress::Enter;
        break;
    // Other keys leave press.key as KeyPress starts it, and still get their modifiers below.
    default:
        break;
    }
    // Or-ed, so the shift set for Key_Backtab stays even if the event carries no ShiftModifier.
    press.shift = press.shift || event.modifiers() & Qt::ShiftModifier;
    press.control = event.modifiers() & Qt::ControlModifier;
    press.alt = event.modifiers() & Qt::AltModifier;
    return press;
}

} // namespace qtport
