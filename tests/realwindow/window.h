#pragma once

// What the tests of the window on a real display share: where its controls lie
// in the client area, as the user sees them, and how to wait for it to settle.

#include "platform/forms.h"
#include "xtools.h"

#include <QRect>
#include <QTest>

// Generous: on a loaded machine the window manager and a starting program can be slow.
constexpr int Patience = 15000;

constexpr QSize ClientSize(632, 236);
constexpr QPoint ResetButton(64, 24);
constexpr QPoint StartButton(64, 104);
constexpr QPoint CloseButton(93, 210);
constexpr QRect ClockArea(129, 0, 503, 236);
constexpr QRect LeftColumn(0, 0, 129, 236);

// Active, and shown by the X server where the program put it: a click aimed
// before the activation handler's move has landed would miss.
inline bool settled(TForm *form)
{
    return QTest::qWaitForWindowActive(form, Patience)
            && QTest::qWaitFor(
                    [form] {
                        return XTools::frameGeometry(form->winId()).topLeft() == form->pos();
                    },
                    Patience);
}
