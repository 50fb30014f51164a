#pragma once

#include "platform/backend.h"

struct EmscriptenKeyboardEvent;

namespace webport {

// A key as the components see it.
KeyPress toKeyPress(const EmscriptenKeyboardEvent &event);

} // namespace webport
