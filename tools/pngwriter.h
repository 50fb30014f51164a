#pragma once

// PNG files for the artwork and for the tests. encodePng() writes a picture
// through libpng; the rest writes PNG files chunk by chunk, so that tests can
// make every form of the format and every kind of broken file.
//
// Bytes are held in std::string, and nothing here needs a toolkit, so that the
// tests of every platform can write their pictures with it.

#include "platform/geometry.h"

#include <cstdint>
#include <string>

// A picture of 8-bit red, green, blue and alpha, four bytes a pixel in that order,
// row after row from the top; the colours are not multiplied by the alpha.
struct RgbaPicture
{
    Size size;
    std::string bytes;
};

// What a PNG says besides its pixels. Left as it is, nothing: only IHDR, IDAT and
// IEND, and never a time or text chunk that would make a new run differ.
struct PngTags
{
    bool srgbPerceptual = false; // an sRGB chunk of perceptual intent
    std::uint32_t gamma = 0; // a gAMA chunk of this many hundred-thousandths, 0 for none
    std::uint32_t pixelsPerMetre = 0; // a pHYs chunk of square pixels, 0 for none
};

// picture at the highest compression: pinned rather than libpng's default, so that
// a committed file only changes when its picture does. Empty if libpng fails or
// the bytes do not fill the picture's size.
std::string encodePng(const RgbaPicture &picture, const PngTags &tags = {});

std::string bigEndian(std::uint32_t value);
// A chunk with its length and checksum.
std::string chunk(const std::string &type, const std::string &data);
std::string header(std::uint32_t width, std::uint32_t height, int depth = 8, int colourType = 6,
                   int interlace = 0);
// data as zlib compresses it; throws std::runtime_error if zlib cannot.
std::string compressed(const std::string &data);

inline const std::string pngSignature("\x89PNG\r\n\x1a\n", 8);

// A PNG of the given header and raw rows (each starting with its filter byte).
std::string png(const std::string &ihdr, const std::string &rows, const std::string &extra = {});
