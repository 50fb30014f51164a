#include "alignment.h"

#include "controls.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

using Align = TControl::TAlign;

int suspensions = 0;

// Among controls of one alignment the one nearest its edge goes first.
bool placedBefore(Align align, const Rect &a, const Rect &b)
{
    switch (align) {
    case TControl::alTop:
        return a.top < b.top;
    case TControl::alBottom:
        return a.bottom() > b.bottom();
    case TControl::alLeft:
        return a.left < b.left;
    case TControl::alRight:
        return a.right() > b.right();
    default:
        return false;
    }
}

std::vector<TControl *> controlsAligned(const TWinControl &parent, Align align)
{
    std::vector<TControl *> found;
    for (TControl *control : parent.controls()) {
        if (control->visible() && control->align() == align)
            found.push_back(control);
    }
    std::stable_sort(found.begin(), found.end(), [align](TControl *a, TControl *b) {
        return placedBefore(align, a->boundsRect(), b->boundsRect());
    });
    return found;
}

// What is left to place controls in. Wide enough that however many large
// controls take their share, nothing overflows.
struct Free
{
    long long left, top, right, bottom;

    long long width() const { return right - left; }
    long long height() const { return bottom - top; }
};

// Where too little is left, a control keeps its own size at the near edge.
int fit(long long available, int own)
{
    return available < 0 ? own : int(std::min<long long>(available, INT_MAX));
}

int at(long long position)
{
    return int(std::clamp<long long>(position, INT_MIN, INT_MAX));
}

// Takes the control's place out of the free rectangle.
void place(TControl *control, Free &free)
{
    const int width = control->width();
    const int height = control->height();
    switch (control->align()) {
    case TControl::alTop:
        control->setBounds(at(free.left), at(free.top), fit(free.width(), width), height);
        free.top += height;
        break;
    case TControl::alBottom:
        control->setBounds(at(free.left), at(free.bottom - height), fit(free.width(), width),
                           height);
        free.bottom -= height;
        break;
    case TControl::alLeft:
        control->setBounds(at(free.left), at(free.top), width, fit(free.height(), height));
        free.left += width;
        break;
    case TControl::alRight:
        control->setBounds(at(free.right - width), at(free.top), width, fit(free.height(), height));
        free.right -= width;
        break;
    default:
        control->setBounds(at(free.left), at(free.top), fit(free.width(), width),
                           fit(free.height(), height));
        break;
    }
}

} // namespace

AlignmentSuspension::AlignmentSuspension()
{
    ++suspensions;
}

AlignmentSuspension::~AlignmentSuspension()
{
    --suspensions;
}

// A control placed here that changes size aligns its own children at once;
// the request it makes of this parent meanwhile is passed over.
void AlignControls(TWinControl *parent)
{
    static TWinControl *aligning = nullptr;
    if (suspensions > 0 || aligning == parent)
        return;
    TWinControl *const outer = std::exchange(aligning, parent);
    const Rect client = parent->clientRect();
    Free free{client.left, client.top, client.right(), client.bottom()};
    for (Align align : {TControl::alTop, TControl::alBottom, TControl::alLeft, TControl::alRight,
                        TControl::alClient}) {
        for (TControl *control : controlsAligned(*parent, align))
            place(control, free);
    }
    aligning = outer;
}
