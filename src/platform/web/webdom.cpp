#include "webdom.h"

#include <algorithm>
#include <cstdlib>

namespace webport {

val createElement(const std::string &tag, const std::string &className)
{
    val element = document().call<val>("createElement", tag);
    if (!className.empty())
        element.set("className", className);
    return element;
}

void placeElement(const val &element, const Rect &bounds)
{
    val style = element["style"];
    style.set("left", std::to_string(bounds.left) + "px");
    style.set("top", std::to_string(bounds.top) + "px");
    style.set("width", std::to_string(bounds.width) + "px");
    style.set("height", std::to_string(bounds.height) + "px");
}

// A positive height is the line's, of which the characters take 11 parts in 13.
int cssPixels(const FontSpec &font)
{
    return std::max(font.height < 0 ? -font.height : font.height * 11 / 13, 1);
}

std::string cssFont(const FontSpec &font, int pixels)
{
    return std::to_string(pixels) + "px \"" + font.name
            + "\", \"DejaVu Sans Condensed\", \"DejaVu Sans\", \"WenQuanYi Micro Hei\", sans-serif";
}

std::string cssColour(Rgb colour)
{
    return "rgb(" + std::to_string(colour.red) + "," + std::to_string(colour.green) + ","
            + std::to_string(colour.blue) + ")";
}

} // namespace webport
