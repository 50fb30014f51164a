#pragma once

// A canvas that paints into a bitmap in memory, without any toolkit: for the
// tests and fuzz harnesses that paint on every platform, and for the tests'
// backend, whose windows are bitmaps.

#include "platform/backend.h"

// How text is measured and drawn where no toolkit does it. A font's characters
// are c pixels high (its height, where that is negative, as descriptions write
// it); a line is c * 13 / 11 high, so that the window's Tahoma -11 has the 13
// pixels it was laid out for, with the characters in its middle; every
// character is c * 6 / 11 wide and drawn as a box of the text's colour one
// pixel narrower, but a space, which is left blank.
struct TextRule
{
    static int characterHeight(const FontSpec &font);
    static int advance(const FontSpec &font);
    static TextExtent measure(const FontSpec &font, std::string_view text);
};

class MemoryCanvas : public Canvas
{
public:
    // On a bitmap of its own, transparent to start with.
    MemoryCanvas(int width, int height);
    // On bitmap, with the canvas's (0, 0) at origin and nothing painted
    // outside clip (both in the bitmap's coordinates).
    MemoryCanvas(Bitmap &bitmap, Point origin, const Rect &clip);
    MemoryCanvas(const MemoryCanvas &) = delete;
    MemoryCanvas &operator=(const MemoryCanvas &) = delete;

    const Bitmap &bitmap() const { return *bitmap_; }
    int textsDrawn() const { return texts_; }

    void fill(const Rect &area, Rgb colour) override;
    void textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour) override;
    void draw(int x, int y, const Bitmap &picture) override;

private:
    // An area of the canvas, in the bitmap's coordinates and cut to the clip.
    Rect onBitmap(const Rect &area) const;

    Bitmap own_;
    Bitmap *bitmap_;
    Point origin_;
    Rect clip_;
    int texts_ = 0;
};
