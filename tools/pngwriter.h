#pragma once

// PNG files for the artwork and for the tests. encodePng() writes a picture
// through libpng; the rest writes PNG files chunk by chunk, so that tests can
// make every form of the format and every kind of broken file.

#include <QByteArray>
#include <QImage>

// What a PNG says besides its pixels. Left as it is, nothing: only IHDR, IDAT and
// IEND, and never a time or text chunk that would make a new run differ.
struct PngTags
{
    bool srgbPerceptual = false; // an sRGB chunk of perceptual intent
    quint32 gamma = 0; // a gAMA chunk of this many hundred-thousandths, 0 for none
    quint32 pixelsPerMetre = 0; // a pHYs chunk of square pixels, 0 for none
};

// image as 8-bit RGBA, at the highest compression: pinned rather than libpng's
// default, so that a committed file only changes when its picture does. Empty if
// libpng fails.
QByteArray encodePng(const QImage &image, const PngTags &tags = {});

QByteArray bigEndian(quint32 value);
// A chunk with its length and checksum.
QByteArray chunk(const QByteArray &type, const QByteArray &data);
QByteArray header(quint32 width, quint32 height, int depth = 8, int colourType = 6,
                  int interlace = 0);
QByteArray compressed(const QByteArray &data);

inline const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

// A PNG of the given header and raw rows (each starting with its filter byte).
QByteArray png(const QByteArray &ihdr, const QByteArray &rows, const QByteArray &extra = {});
