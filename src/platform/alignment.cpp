#include "alignment.h"

#include "controls.h"

#include <algorithm>

namespace {

using Align = TControl::TAlign;

int pauses = 0;

// Among controls of one alignment the one nearest its edge goes first.
bool placedBefore(Align align, const QRect &a, const QRect &b)
{
    switch (align) {
    case TControl::alTop:
        return a.top() < b.top();
    case TControl::alBottom:
        return a.bottom() > b.bottom();
    case TControl::alLeft:
        return a.left() < b.left();
    case TControl::alRight:
        return a.right() > b.right();
    default:
        return false;
    }
}

QList<TControl *> controlsAligned(QWidget *parent, Align align)
{
    QList<TControl *> found;
    for (QObject *child : parent->children()) {
        auto *control = qobject_cast<TControl *>(child);
        if (control && !control->isHidden() && control->align() == align)
            found.append(control);
    }
    std::stable_sort(found.begin(), found.end(), [align](TControl *a, TControl *b) {
        return placedBefore(align, a->geometry(), b->geometry());
    });
    return found;
}

// Where too little is left, a control keeps its own size at the near edge.
int fit(int available, int own)
{
    return available < 0 ? own : available;
}

void setBounds(TControl *control, int left, int top, int width, int height)
{
    const QSize before = control->size();
    control->setGeometry(left, top, width, height);
    // A resized container arranges its own children at once, shown or not.
    if (control->size() != before)
        AlignControls(control);
}

// Takes the control's place out of the free rectangle.
void place(TControl *control, QRect &free)
{
    const int width = control->width();
    const int height = control->height();
    switch (control->align()) {
    case TControl::alTop:
        setBounds(control, free.left(), free.top(), fit(free.width(), width), height);
        free.setTop(free.top() + height);
        break;
    case TControl::alBottom:
        setBounds(control, free.left(), free.bottom() + 1 - height, fit(free.width(), width),
                  height);
        free.setBottom(free.bottom() - height);
        break;
    case TControl::alLeft:
        setBounds(control, free.left(), free.top(), width, fit(free.height(), height));
        free.setLeft(free.left() + width);
        break;
    case TControl::alRight:
        setBounds(control, free.right() + 1 - width, free.top(), width, fit(free.height(), height));
        free.setRight(free.right() - width);
        break;
    default:
        setBounds(control, free.left(), free.top(), fit(free.width(), width),
                  fit(free.height(), height));
        break;
    }
}

} // namespace

AlignmentPause::AlignmentPause()
{
    ++pauses;
}

AlignmentPause::~AlignmentPause()
{
    --pauses;
}

void AlignControls(QWidget *parent)
{
    if (pauses > 0)
        return;
    QRect free = parent->rect();
    for (Align align : {TControl::alTop, TControl::alBottom, TControl::alLeft, TControl::alRight,
                        TControl::alClient}) {
        for (TControl *control : controlsAligned(parent, align))
            place(control, free);
    }
}
