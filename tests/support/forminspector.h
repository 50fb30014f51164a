#pragma once

// What the window's countdown stands at, which the window keeps to itself and
// the tests read.

#include "ufPellory.h"

struct TForm9Inspector
{
    static int mm(const TForm9 &form) { return form.mm; }
    static int ss(const TForm9 &form) { return form.ss; }
};
