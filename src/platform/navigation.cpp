/*
 * Turns key presses into focus moves or a button click. The tree of controls is flattened afresh
 * for each search into one list in tab order, so no state is kept between keys and changes to the
 * controls count at once. A key first finds the focused control in that list, then walks the list
 * from there until a control accepts the focus.
 */
#include "navigation.h"

#include "buttons.h"

#include <algorithm>

namespace {

// The controls inside container in tab order, each followed by those inside it.
std::vector<TWinControl *> tabOrderList(const TWinControl &container)
{
    std::vector<TWinControl *> children;
    for (TControl *child : container.controls()) {
        if (auto *control = dynamic_cast<TWinControl *>(child))
            children.push_back(control);
    }
    // Stable, so children with equal tab orders keep the order in which container lists them.
    std::stable_sort(children.begin(), children.end(),
                     [](auto *a, auto *b) { return a->tabOrder() < b->tabOrder(); });
    std::vector<TWinControl *> list;
    for (TWinControl *control : children) {
        list.push_back(control);
        const std::vector<TWinControl *> inner = tabOrderList(*control);
        list.insert(list.end(), inner.begin(), inner.end());
    }
    return list;
}

} // namespace

TWinControl *FocusedControl(const TWinControl &window)
{
    for (TWinControl *control : tabOrderList(window)) {
        if (control->focused())
            return control;
    }
    // Also the result when window itself has the focus, since the list leaves out the container it
    // is made from.
    return nullptr;
}

void SelectNext(TWinControl &container, TWinControl *current, bool forward, bool checkTabStop)
{
    const std::vector<TWinControl *> list = tabOrderList(container);
    const auto count = std::ptrdiff_t(list.size());
    const auto found = std::find(list.begin(), list.end(), current);
    const std::ptrdiff_t start = found == list.end() ? -1 : found - list.begin();
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        // With 5 controls and current at 1, going back tries 0, 4, 3, 2, then 1 itself: adding
        // count before the remainder keeps the index from going negative. Without a current one,
        // it runs 0 to 4, or 4 to 0. An empty list never gets here, so count is not 0.
        const std::ptrdiff_t index = start < 0 ? (forward ? step - 1 : count - step)
                                               : (start + (forward ? step : count - step)) % count;
        TWinControl *candidate = list[std::size_t(index)];
        // The arrow keys keep to the container's own children and ignore tab stops.
        const bool eligible
                = checkTabStop ? candidate->tabStop() : candidate->parent() == &container;
        if (eligible && candidate->canFocus()) {
            candidate->SetFocus();
            return;
        }
    }
}

bool DialogKey(TWinControl &window, const KeyPress &key)
{
    if (key.control || key.alt)
        return false;
    TWinControl *active = FocusedControl(window);
    switch (key.key) {
    case KeyPress::Tab:
        SelectNext(window, active, !key.shift, true);
        return true;
    case KeyPress::Left:
    case KeyPress::Up:
    case KeyPress::Right:
    case KeyPress::Down:
        if (active && active->parent())
            SelectNext(*active->parent(), active,
                       key.key == KeyPress::Right || key.key == KeyPress::Down, false);
        // Arrow keys are used up even when no control has the focus.
        return true;
    case KeyPress::Enter:
        // The cast gives null for a null active too, so Enter without a focused button is left to
        // the caller, as is Shift+Enter.
        if (auto *button = dynamic_cast<TButton *>(active); button && !key.shift) {
            button->Click();
            return true;
        }
        return false;
    default:
        return false;
    }
}
