#pragma once

#include "geometry.h"

#include <cstdint>
#include <vector>

// A colour as the screen shows it.
struct Rgb
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb &) const = default;
};

// A picture in memory: 32 bits a pixel, row after row from the top, each pixel
// 0xAARRGGBB with its colour already multiplied by its alpha. That is the form
// both Qt (QImage::Format_ARGB32_Premultiplied) and Windows (AlphaBlend) blend
// from without converting it.
class Bitmap
{
public:
    using Pixel = std::uint32_t;

    Bitmap() = default;
    // Wholly transparent. Throws EOutOfResources when the memory cannot be had.
    Bitmap(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {width_, height_}; }
    bool isNull() const { return pixels_.empty(); }

    Pixel *row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const Pixel *row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    Pixel pixel(int x, int y) const { return row(y)[x]; }
    const Pixel *bits() const { return pixels_.data(); }

    void fill(Pixel pixel);
    void fill(const Rect &area, Pixel pixel);

    static Pixel opaque(Rgb colour)
    {
        return 0xFF000000u | Pixel(colour.red) << 16 | Pixel(colour.green) << 8 | colour.blue;
    }
    // A colour with alpha, premultiplied, rounding as blending does.
    static Pixel premultiplied(Rgb colour, std::uint8_t alpha);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};
