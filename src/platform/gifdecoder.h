#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>

#include <vector>

// A frame as the file stores it, before it is composed over the ones before.
struct GifFrame
{
    QRect rect;
    // Colour indices, transparent where the frame leaves what is below; null
    // where they were not read.
    QImage pixels;
    int disposal = 0;
    int delay = 0; // hundredths of a second
};

struct GifPicture
{
    QSize screen;
    QColor background;
    std::vector<GifFrame> frames;
    int loopCount = -1; // passes to play; 0 for ever; -1 without a looping extension
};

// Limits that keep a hostile file from asking for a huge allocation.
struct GifLimits
{
    static constexpr int MaxSide = 4096;
    static constexpr int MaxFrames = 1000;
    static constexpr qint64 MaxPixels = qint64(MaxSide) * MaxSide * 4;
    static constexpr qsizetype MaxInputBytes = 32 * 1024 * 1024;
};

enum class GifPixels { FirstFrame, LaterFrames };

// Reads a GIF file, checking every frame against the picture and the limits
// before any of its pixels is read. The pixels are read for the first frame
// only, or for the frames after it; the compressed rows of the others are only
// walked over, so faults in them show when they are read. Throws EReadError,
// saying what is wrong, for a file it cannot read.
GifPicture DecodeGif(const QByteArray &data, GifPixels pixels);
