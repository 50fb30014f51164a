#pragma once

// Writes small GIF files byte by byte, so that tests can make well-formed
// pictures and every kind of broken one.

#include <QByteArray>
#include <QList>
#include <QRect>

struct GifFrameSpec
{
    QRect rect;
    QByteArray indices; // one byte a pixel, row by row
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
    QList<GifFrameSpec> frames;
};

QByteArray writeGif(const GifSpec &spec);

// A 4 x 4 picture of three frames: a full one of colour 1, then colour 2 on
// the top row, then colour 3 on the left column (transparent elsewhere).
inline GifSpec threeFrames(int loopCount = 0)
{
    GifSpec spec;
    spec.loopCount = loopCount;
    spec.frames = {{QRect(0, 0, 4, 4), QByteArray(16, 1)},
                   {QRect(0, 0, 4, 1), QByteArray(4, 2)},
                   {QRect(0, 0, 1, 4), QByteArray(4, 3)}};
    return spec;
}

inline GifSpec oneFrame(const GifFrameSpec &frame)
{
    GifSpec spec;
    spec.frames = {frame};
    return spec;
}

// The colour of table entry i in the pictures above.
inline unsigned colourOf(int i)
{
    return 0xFF000000u | unsigned(i * 40) << 16 | unsigned(255 - i * 30) << 8 | unsigned(i * 7);
}
