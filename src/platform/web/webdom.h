#pragma once

// The page as the web backend reaches it from C++: elements made, placed and
// styled through embind's val.

#include "platform/backend.h"

#include <emscripten/val.h>

#include <string>

namespace webport {

using emscripten::val;

inline val document()
{
    return val::global("document");
}

// A new element of the tag, of the class given (if any), not yet in the page.
val createElement(const std::string &tag, const std::string &className = {});
// Places an element at bounds within its parent's, in CSS pixels.
void placeElement(const val &element, const Rect &bounds);
std::string cssColour(Rgb colour);

} // namespace webport
