#pragma once

#include "bitmap.h"

#include <string_view>

// Limits that keep a hostile file from asking for a huge allocation.
struct PngLimits
{
    static constexpr int MaxSide = 4096;
    static constexpr int MaxChunkBytes = 8 * 1024 * 1024;
};

// Reads a PNG file of any form with libpng. The colours are taken as they are
// stored (no gamma is applied), then multiplied by their alpha. Throws
// EReadError, saying what is wrong, for a file it cannot read.
Bitmap DecodePng(std::string_view data);

// A PNG file's size, read from its header alone; throws EReadError as DecodePng does.
Size PngSize(std::string_view data);
