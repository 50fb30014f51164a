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
// The font's size in CSS pixels: a negative height is the characters' own,
// which is what CSS's font size means.
int cssPixels(const FontSpec &font);
// The font as CSS names it, at its size or at pixels: Tahoma where the computer
// has it, then the stand-ins of the Linux build (the first of which the page
// carries), then the system's sans-serif.
std::string cssFont(const FontSpec &font, int pixels);
inline std::string cssFont(const FontSpec &font)
{
    return cssFont(font, cssPixels(font));
}
std::string cssColour(Rgb colour);

} // namespace webport
