#include "webcanvas.h"

#include <emscripten/val.h>

#include <algorithm>
#include <cmath>

namespace webport {

TextMeasurer::TextMeasurer()
    : context_(createElement("canvas").call<val>("getContext", std::string("2d")))
{ }

// A line is the font's ascent and descent, as the other platforms measure it.
TextExtent TextMeasurer::measure(const FontSpec &font, std::string_view text)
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
const TextMeasurer::Line &TextMeasurer::lineOf(const FontSpec &font)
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

namespace {

// As many as an animation of a few dozen frames needs, and no more.
constexpr std::size_t KeptPictures = 32;

// The part's size and pixels mixed into one number, four lanes at a time (a
// multiply-xorshift mix in each, as fast hashes do): a picture drawn again is
// found by it, and a frame of an animation is hashed in well under a millisecond.
std::uint64_t keyOf(const Bitmap &picture, const Rect &part)
{
    std::uint64_t lanes[4] = {std::uint64_t(part.width), std::uint64_t(part.height), 3, 4};
    const auto mix = [](std::uint64_t lane, std::uint64_t value) {
        lane = (lane ^ value) * 0x9E3779B97F4A7C15u;
        return lane ^ lane >> 29;
    };
    for (int row = part.top; row < part.bottom(); ++row) {
        const Bitmap::Pixel *pixels = picture.row(row) + part.left;
        int column = 0;
        for (; column + 4 <= part.width; column += 4) {
            for (int lane = 0; lane < 4; ++lane)
                lanes[lane] = mix(lanes[lane], pixels[column + lane]);
        }
        for (; column < part.width; ++column)
            lanes[0] = mix(lanes[0], pixels[column]);
    }
    return mix(mix(mix(lanes[0], lanes[1]), lanes[2]), lanes[3]);
}

} // namespace

void PictureStrip::draw(val &target, int x, int y, const Bitmap &picture, const Rect &clip)
{
    const Rect part = clip.intersected({0, 0, picture.width(), picture.height()});
    if (part.isEmpty())
        return;
    // Whole, as an animation's frames come round again whatever part of them changed.
    const Rect whole{0, 0, picture.width(), picture.height()};
    const std::uint64_t key = keyOf(picture, whole);
    auto found = std::find_if(kept_.begin(), kept_.end(),
                              [key](const Kept &kept) { return kept.key == key; });
    if (found == kept_.end()) {
        kept_.push_front({key, converted(picture, whole)});
        if (kept_.size() > KeptPictures)
            kept_.pop_back();
    } else if (found != kept_.begin()) {
        std::rotate(kept_.begin(), found, found + 1);
    }
    target.call<void>("drawImage", kept_.front().canvas, part.left, part.top, part.width,
                      part.height, x + part.left, y + part.top, part.width, part.height);
}

// A canvas of the part's size holding its pixels in the browser's form.
val PictureStrip::converted(const Bitmap &picture, const Rect &part)
{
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
    val canvas = createElement("canvas");
    canvas.set("width", part.width);
    canvas.set("height", part.height);
    const val pixels
            = val::global("Uint8ClampedArray")
                      .new_(val(emscripten::typed_memory_view(rgba_.size(), rgba_.data())));
    canvas.call<val>("getContext", std::string("2d"))
            .call<void>("putImageData",
                        val::global("ImageData").new_(pixels, part.width, part.height), 0, 0);
    return canvas;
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
