#include "webdrawing.h"

#include <algorithm>

namespace webport {

namespace {

// As many as an animation of a few dozen frames needs, and no more.
constexpr std::size_t KeptPictures = 32;

// The picture's size and pixels mixed into one number, four lanes at a time (a
// multiply-xorshift mix in each, as fast hashes do): a picture drawn again is
// found by it, and a frame of an animation is hashed in well under a millisecond.
std::uint64_t keyOf(const Bitmap &picture)
{
    const int width = picture.width();
    std::uint64_t lanes[4] = {std::uint64_t(width), std::uint64_t(picture.height()), 3, 4};
    const auto mix = [](std::uint64_t lane, std::uint64_t value) {
        lane = (lane ^ value) * 0x9E3779B97F4A7C15u;
        return lane ^ lane >> 29;
    };
    for (int row = 0; row < picture.height(); ++row) {
        const Bitmap::Pixel *pixels = picture.row(row);
        int column = 0;
        for (; column + 4 <= width; column += 4) {
            for (int lane = 0; lane < 4; ++lane)
                lanes[lane] = mix(lanes[lane], pixels[column + lane]);
        }
        for (; column < width; ++column)
            lanes[0] = mix(lanes[0], pixels[column]);
    }
    return mix(mix(mix(lanes[0], lanes[1]), lanes[2]), lanes[3]);
}

} // namespace

void WebPictureCache::draw(val &target, int x, int y, const Bitmap &picture, const Rect &clip)
{
    const Rect part = clip.intersected({0, 0, picture.width(), picture.height()});
    if (part.isEmpty())
        return;
    // Whole, as an animation's frames come round again whatever part of them changed.
    const std::uint64_t key = keyOf(picture);
    auto found = std::find_if(kept_.begin(), kept_.end(),
                              [key](const Kept &kept) { return kept.key == key; });
    if (found == kept_.end()) {
        kept_.push_front({key, converted(picture)});
        if (kept_.size() > KeptPictures)
            kept_.pop_back();
    } else if (found != kept_.begin()) {
        std::rotate(kept_.begin(), found, found + 1);
    }
    target.call<void>("drawImage", kept_.front().canvas, part.left, part.top, part.width,
                      part.height, x + part.left, y + part.top, part.width, part.height);
}

// A canvas of the picture's size holding its pixels in the browser's form.
val WebPictureCache::converted(const Bitmap &picture)
{
    const int width = picture.width(), height = picture.height();
    rgba_.resize(std::size_t(width) * std::size_t(height) * 4);
    unsigned char *to = rgba_.data();
    for (int row = 0; row < height; ++row) {
        const Bitmap::Pixel *from = picture.row(row);
        for (int column = 0; column < width; ++column, to += 4) {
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
    canvas.set("width", width);
    canvas.set("height", height);
    const val pixels
            = val::global("Uint8ClampedArray")
                      .new_(val(emscripten::typed_memory_view(rgba_.size(), rgba_.data())));
    canvas.call<val>("getContext", std::string("2d"))
            .call<void>("putImageData", val::global("ImageData").new_(pixels, width, height), 0, 0);
    return canvas;
}

} // namespace webport
