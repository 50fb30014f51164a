#pragma once

#include "webfonts.h"

#include "platform/bitmap.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace webport {

// The pictures last drawn, each turned whole into the browser's form (colours
// not multiplied by alpha, red first) on a canvas off the page, from which any
// part of it is drawn over the target, blended by its alpha. Writing pixels
// into a canvas is what costs, and an animation shows the same few frames over
// and over: a picture drawn again is known by its pixels, and drawn from the
// canvas kept for it.
class WebPictureCache
{
public:
    // The part of picture within clip (in picture coordinates), drawn at
    // (x, y) + that part's place.
    void draw(val &target, int x, int y, const Bitmap &picture, const Rect &clip);

private:
    struct Kept
    {
        std::uint64_t key;
        val canvas;
    };

    val converted(const Bitmap &picture);

    std::deque<Kept> kept_; // the latest first
    std::vector<unsigned char> rgba_;
};

// The canvas's helpers, shared by every window: they are kept between paints.
struct WebDrawing
{
    WebTextMeasurer text;
    WebPictureCache pictures;
};

} // namespace webport
