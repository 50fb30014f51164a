/*
 * Helpers that make and place the page's elements and write colours as CSS.
 */
#include "webdom.h"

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
    // CSS lengths need their unit: a left of 12 is written as "12px".
    style.set("left", std::to_string(bounds.left) + "px");
    style.set("top", std::to_string(bounds.top) + "px");
    style.set("width", std::to_string(bounds.width) + "px");
    style.set("height", std::to_string(bounds.height) + "px");
}

std::string cssColour(Rgb colour)
{
    // Channels are written in decimal, so 255, 128, 0 gives "rgb(255,128,0)".
    return "rgb(" + std::to_string(colour.red) + "," + std::to_string(colour.green) + ","
            + std::to_string(colour.blue) + ")";
}

} // namespace webport
