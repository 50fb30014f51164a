#pragma once

#include "platform/backend.h"

#include <windows.h>

namespace win32port {

// A key going down, as the components see it, with the keys held as it went down.
KeyPress toKeyPress(const MSG &message);

// A key going down in a form, or in any window in it, goes to the form first;
// true if the form used it, and the window must not see it.
bool formTakesKey(const MSG &message);

} // namespace win32port
