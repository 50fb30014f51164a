#include "navigation.h"

#include "controls.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace {

// The controls inside container in tab order, each followed by those inside it.
QList<TWinControl *> tabOrderList(QWidget *container)
{
    QList<TWinControl *> children;
    for (QObject *child : container->children()) {
        if (auto *control = qobject_cast<TWinControl *>(child))
            children.append(control);
    }
    std::stable_sort(children.begin(), children.end(),
                     [](auto *a, auto *b) { return a->tabOrder() < b->tabOrder(); });
    QList<TWinControl *> list;
    for (TWinControl *control : children)
        list << control << tabOrderList(control);
    return list;
}

} // namespace

TWinControl *FocusedControl(const QWidget *window)
{
    for (QWidget *widget = QApplication::focusWidget(); widget && widget != window;
         widget = widget->parentWidget()) {
        if (auto *control = qobject_cast<TWinControl *>(widget))
            return control->window() == window ? control : nullptr;
    }
    return nullptr;
}

void SelectNext(QWidget *container, TWinControl *current, bool forward, bool checkTabStop)
{
    const QList<TWinControl *> list = tabOrderList(container);
    const qsizetype count = list.size();
    const qsizetype start = list.indexOf(current);
    for (qsizetype step = 1; step <= count; ++step) {
        const qsizetype index = start < 0 ? (forward ? step - 1 : count - step)
                                          : (start + (forward ? step : count - step)) % count;
        TWinControl *candidate = list[index];
        // The arrow keys keep to the container's own children and ignore tab stops.
        const bool eligible
                = checkTabStop ? candidate->tabStop() : candidate->parentWidget() == container;
        if (eligible && candidate->canFocus()) {
            candidate->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool DialogKey(QWidget *window, const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    TWinControl *active = FocusedControl(window);
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        SelectNext(window, active,
                   key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier), true);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (active)
            SelectNext(active->parentWidget(), active,
                       key.key() == Qt::Key_Right || key.key() == Qt::Key_Down, false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<TButton *>(active);
            button && !(key.modifiers() & Qt::ShiftModifier)) {
            button->Click();
            return true;
        }
        return false;
    default:
        return false;
    }
}
