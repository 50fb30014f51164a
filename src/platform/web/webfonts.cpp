#include "webfonts.h"

#include <algorithm>
#include <cmath>

namespace webport {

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

WebTextMeasurer::WebTextMeasurer()
    : context_(createElement("canvas").call<val>("getContext", std::string("2d")))
{ }

// A line is the font's ascent and descent, as the other platforms measure it.
TextExtent WebTextMeasurer::measure(const FontSpec &font, std::string_view text)
{
    const int pixels = cssPixels(font);
    const Line &line = lineOf(font);
    context_.set("font", cssFont(font, pixels));
    const double width = context_.call<val>("measureText", std::string(text))["width"].as<double>();
    return {int(std::lround(width)), int(std::lround((line.ascent + line.descent) * pixels)),
            int(std::lround(line.ascent * pixels))};
}

// Browsers give a font's ascent and descent in whole pixels, each rounded its
// own way: 10 + 3 in one and 11 + 3 in another for the same font at 11 pixels,
// whose own are 10.21 + 2.59. Measured at a size where a pixel is lost in the
// rounding, they are the font's, whichever browser measures them.
const WebTextMeasurer::Line &WebTextMeasurer::lineOf(const FontSpec &font)
{
    constexpr int LargePixels = 1024;
    auto known = lines_.find(font.name);
    if (known != lines_.end())
        return known->second;
    context_.set("font", cssFont(font, LargePixels));
    const val metrics = context_.call<val>("measureText", std::string("0"));
    return lines_[font.name] = {metrics["fontBoundingBoxAscent"].as<double>() / LargePixels,
                                metrics["fontBoundingBoxDescent"].as<double>() / LargePixels};
}

} // namespace webport
