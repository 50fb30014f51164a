#pragma once

// Fonts on the page: as CSS names them, and text as the browser measures it.

#include "webdom.h"

#include <map>
#include <string>
#include <string_view>

namespace webport {

// The font's size in CSS pixels: a negative height is the characters' own,
// which is what CSS's font size means.
int cssPixels(const FontSpec &font);
// The font as CSS names it, at its size or at pixels: the font's own (the
// window's is Tahoma) where the computer has it, then the stand-ins of the
// Linux build (the first of which the page carries), then the system's sans-serif.
std::string cssFont(const FontSpec &font, int pixels);
inline std::string cssFont(const FontSpec &font)
{
    return cssFont(font, cssPixels(font));
}
// Text as a canvas's context measures it, in the fonts CSS finds.
class WebTextMeasurer
{
public:
    WebTextMeasurer();

    TextExtent measure(const FontSpec &font, std::string_view text);

private:
    // A font's ascent and descent for each pixel of its size.
    struct Line
    {
        double ascent;
        double descent;
    };

    const Line &lineOf(const FontSpec &font);

    val context_;
    std::map<std::string, Line> lines_; // by the font's name
};

} // namespace webport
