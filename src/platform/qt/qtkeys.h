#pragma once

#include "platform/backend.h"

class QKeyEvent;

namespace qtport {

// A key as the components see it: which of the keys that move the focus or
// press a button it is, and the modifiers held with it.
KeyPress toKeyPress(const QKeyEvent &event);

} // namespace qtport
