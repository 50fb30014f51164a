#pragma once

#include "bitmap.h"
#include "geometry.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A frame as the file stores it, before it is composed over the ones before.
// Only the runs of its opaque pixels are kept: most frames of an animation
// change a small part of their rectangle and leave the rest as it was.
struct GifFrame
{
    // A row's run of opaque pixels, in the frame's coordinates; it may take in
    // a few transparent ones between them.
    struct Run
    {
        std::uint16_t x;
        std::uint16_t y;
        std::uint16_t length;
    };

    // The part of the frame's rectangle that lies within the picture; a frame
    // may reach past its edges, or lie wholly beyond them.
    Rect rect;
    // The runs, and the colour indices of their pixels one run after another;
    // both empty where the pixels were not read.
    std::vector<Run> runs;
    std::vector<std::uint8_t> indices;
    // The frame's colours as pixels; the transparent colour is the one that is 0.
    std::vector<Bitmap::Pixel> colours;
    int disposal = 0;
    int delay = 0; // hundredths of a second
};

struct GifPicture
{
    Size screen;
    Rgb background;
    std::vector<GifFrame> frames;
    int loopCount = -1; // passes to play; 0 for ever; -1 without a looping extension
};

// Limits that keep a hostile file from asking for a huge allocation.
struct GifLimits
{
    static constexpr int MaxSide = 4096;
    static constexpr int MaxFrames = 1000;
    static constexpr long long MaxPixels = (long long)MaxSide * MaxSide * 4;
    static constexpr std::size_t MaxInputBytes = 32 * 1024 * 1024;
};

enum class GifPixels { FirstFrame, LaterFrames };

// Reads a GIF file, checking every frame against the limits before any of its
// pixels is read. The pixels are read for the first frame only, or for the
// frames after it; the compressed rows of the others are only walked over, so
// faults in them show when they are read. A file that ends too soon keeps what
// arrived of it: its frames, the last of them with the rows read before the
// end and the rest transparent. Throws EReadError, saying what is wrong, for a
// file it cannot read, or one that ends before any of its pixels.
GifPicture DecodeGif(std::string_view data, GifPixels pixels);
