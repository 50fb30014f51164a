#include "webcanvas.h"

#include <emscripten/val.h>

#include <cmath>

namespace webport {

TextMeasurer::TextMeasurer()
    : context_(createElement("canvas").call<val>("getContext", std::string("2d")))
{ }

// A line is the font's ascent and descent, as the other platforms measure it.
TextExtent TextMeasurer::measure(const FontSpec &font, std::string_view text)
{
    context_.set("font", cssFont(font));
    const val metrics = context_.call<val>("measureText", std::string(text));
    const double ascent = metrics["fontBoundingBoxAscent"].as<double>();
    const double descent = metrics["fontBoundingBoxDescent"].as<double>();
    return {int(std::lround(metrics["width"].as<double>())), int(std::lround(ascent + descent)),
            int(std::lround(ascent))};
}

PictureStrip::PictureStrip()
    : canvas_(createElement("canvas")), context_(canvas_.call<val>("getContext", std::string("2d")))
{ }

void PictureStrip::draw(val &target, int x, int y, const Bitmap &picture, const Rect &clip)
{
    const Rect part = clip.intersected({0, 0, picture.width(), picture.height()});
    if (part.isEmpty())
        return;
    if (part.width > size_.width || part.height > size_.height) {
        size_ = {std::max(part.width, size_.width), std::max(part.height, size_.height)};
        canvas_.set("width", size_.width);
        canvas_.set("height", size_.height);
    }
    rgba_.resize(std::size_t(part.width) * std::size_t(part.height) * 4);
    unsigned char *to = rgba_.data();
    for (int row = part.top; row < part.bottom(); ++row) {
        const Bitmap::Pixel *from = picture.row(row) + part.left;
        for (int column = 0; column < part.width; ++column, to += 4) {
            const Bitmap::Pixel pixel = from[column];
            const unsigned alpha = pixel >> 24;
            const auto straight = [alpha](unsigned channel) {
                return alpha ? (channel * 255 + alpha / 2) / alpha : 0u;
            };
            to[0] = static_cast<unsigned char>(straight(pixel >> 16 & 0xFF));
            to[1] = static_cast<unsigned char>(straight(pixel >> 8 & 0xFF));
            to[2] = static_cast<unsigned char>(straight(pixel & 0xFF));
            to[3] = static_cast<unsigned char>(alpha);
        }
    }
    const val pixels
            = val::global("Uint8ClampedArray")
                      .new_(val(emscripten::typed_memory_view(rgba_.size(), rgba_.data())));
    context_.call<void>("putImageData",
                        val::global("ImageData").new_(pixels, part.width, part.height), 0, 0);
    target.call<void>("drawImage", canvas_, 0, 0, part.width, part.height, x + part.left,
                      y + part.top, part.width, part.height);
}

void WebCanvas::fill(const Rect &area, Rgb colour)
{
    context_.set("fillStyle", cssColour(colour));
    context_.call<void>("fillRect", area.left, area.top, area.width, area.height);
}

// The top of the line at y: the text's baseline lies the font's ascent below.
void WebCanvas::textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour)
{
    const TextExtent line = measurer_.measure(font, text);
    context_.set("font", cssFont(font));
    context_.set("fillStyle", cssColour(colour));
    context_.call<void>("fillText", std::string(text), x, y + line.ascent);
}

// Only the part the clip lets through is turned into the browser's form: a
// frame of an animation repaints a small part of a large picture.
void WebCanvas::draw(int x, int y, const Bitmap &picture)
{
    strip_.draw(context_, x, y, picture,
                {clip_.left - x, clip_.top - y, clip_.width, clip_.height});
}

} // namespace webport
