#pragma once

class TWinControl;

// Places the visible aligned controls of parent: first those aligned to the
// top, then bottom, left, right, and last the one that takes the rest.
// Does nothing while an AlignmentPause lives.
void AlignControls(TWinControl *parent);

// While a form is read, its controls arrive one by one and their designed
// positions decide the order of alignment; so nothing is aligned until all are in.
class AlignmentPause
{
public:
    AlignmentPause();
    ~AlignmentPause();
    AlignmentPause(const AlignmentPause &) = delete;
    AlignmentPause &operator=(const AlignmentPause &) = delete;
};
