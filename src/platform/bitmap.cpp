/*
 * Allocates pictures as one block of premultiplied pixels, fills them whole or by rectangle, and
 * turns a colour with alpha into such a pixel.
 */
#include "bitmap.h"

#include "sysutils.h"

#include <algorithm>
#include <new>

Bitmap::Bitmap(int width, int height) : width_(width), height_(height)
{
    try {
        pixels_.assign(std::size_t(width) * std::size_t(height), 0);
    } catch (const std::bad_alloc &) {
        throw EOutOfResources("Not enough memory for the picture");
    }
}

void Bitmap::fill(Pixel pixel)
{
    std::fill(pixels_.begin(), pixels_.end(), pixel);
}

void Bitmap::fill(const Rect &area, Pixel pixel)
{
    // Nothing is clipped here, so area must lie within the picture; an empty one writes nothing.
    for (int y = area.top; y < area.bottom(); ++y)
        std::fill(row(y) + area.left, row(y) + area.right(), pixel);
}

Bitmap::Pixel Bitmap::premultiplied(Rgb colour, std::uint8_t alpha)
{
    // Adding 127 rounds to the nearest value: channel 101 at alpha 128 gives 13055 / 255 = 51,
    // where plain division would give 50.
    const auto times
            = [alpha](std::uint8_t channel) { return Pixel((channel * alpha + 127) / 255); };
    return Pixel(alpha) << 24 | times(colour.red) << 16 | times(colour.green) << 8
            | times(colour.blue);
}
