#pragma once

// GIF files for the artwork and for the tests, all compressed by giflib's encoder.
//
// GifAnimation writes a well-formed animation through giflib alone. writeGif()
// lays out everything around the compressed pixels byte by byte instead, so
// that tests can make well-formed pictures and every kind of broken one.
//
// Bytes are held in std::string, and nothing here needs a toolkit, so that the
// tests of every platform can write their pictures with it.

#include "platform/geometry.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct ColorMapObject;
struct GifFileType;

// giflib refused; the message says what was being written and why.
struct GifWriteError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A picture of palette indices, one byte a pixel, row after row from the top.
struct IndexedPicture
{
    Size size;
    std::string indices;
};

// A colour as 0xAARRGGBB; a GIF keeps its red, green and blue alone.
using GifColour = std::uint32_t;

// A GIF89a animation on one palette of 256 colours, each frame drawn over the
// ones before and left in place.
class GifAnimation
{
public:
    // background is the index players clear the screen to.
    GifAnimation(Size screen, const std::vector<GifColour> &palette, int background);
    ~GifAnimation();
    GifAnimation(const GifAnimation &) = delete;
    GifAnimation &operator=(const GifAnimation &) = delete;

    void loopForever();
    // frame is placed at position; its pixels of index transparent leave the screen
    // as it was. Each frame also carries the palette as its own table.
    void addFrame(const IndexedPicture &frame, Point position, int delay, int transparent);
    std::string finish();

private:
    void check(int result, const char *what);

    std::string bytes_;
    GifFileType *gif_ = nullptr;
    ColorMapObject *colours_ = nullptr;
};

// The compressed pixels of a frame as giflib writes them, in sub-blocks and ending
// with the empty one, without the code size before them. giflib compresses with 2 to
// 8 bits, so a code size outside those is written with the nearest of them.
std::string compressedPixels(const std::string &indices, int codeSize);

struct GifFrameSpec
{
    Rect rect;
    std::string indices; // one byte a pixel, row by row
    int transparent = -1;
    int delay = 25;
    int disposal = 1;
    bool interlaced = false;
    int localColours = 0; // entries of a local colour table, 0 for none
    int codeSize = -1; // -1 chooses one that fits the table
};

struct GifSpec
{
    int width = 4;
    int height = 4;
    int globalColours = 4; // 0 for no global table
    int background = 0;
    int loopCount = 0; // -1 for no looping extension
    int loopBlockLength = 3;
    std::vector<GifFrameSpec> frames;
};

std::string writeGif(const GifSpec &spec);

// A 4 x 4 picture of three frames: a full one of colour 1, then colour 2 on
// the top row, then colour 3 on the left column (transparent elsewhere).
inline GifSpec threeFrames(int loopCount = 0)
{
    GifSpec spec;
    spec.loopCount = loopCount;
    spec.frames = {{{0, 0, 4, 4}, std::string(16, '\1')},
                   {{0, 0, 4, 1}, std::string(4, '\2')},
                   {{0, 0, 1, 4}, std::string(4, '\3')}};
    return spec;
}

inline GifSpec oneFrame(const GifFrameSpec &frame)
{
    GifSpec spec;
    spec.frames = {frame};
    return spec;
}

// The colour of table entry i in the pictures above.
inline GifColour colourOf(int i)
{
    return 0xFF000000u | unsigned(i * 40) << 16 | unsigned(255 - i * 30) << 8 | unsigned(i * 7);
}
