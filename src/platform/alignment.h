#pragma once

class TWinControl;

// Places the visible aligned controls of parent: first those aligned to the
// top, then bottom, left, right, and last the one that takes the rest.
// Does nothing while an AlignmentSuspension lives.
void AlignControls(TWinControl *parent);

// While one lives no control is aligned, and its end aligns none. While a form
// is read, its controls arrive one by one and their designed positions decide
// the order of alignment; so the form aligns them once all are in.
class AlignmentSuspension
{
public:
    AlignmentSuspension();
    ~AlignmentSuspension();
    AlignmentSuspension(const AlignmentSuspension &) = delete;
    AlignmentSuspension &operator=(const AlignmentSuspension &) = delete;
};
