#pragma once

// A canvas that paints into a bitmap in memory, without any toolkit: for the
// tests and fuzz harnesses that draw pictures on every platform. Text is not
// drawn, only counted.

#include "platform/backend.h"

class MemoryCanvas : public Canvas
{
public:
    MemoryCanvas(int width, int height) : bitmap_(width, height) { }

    const Bitmap &bitmap() const { return bitmap_; }
    int textsDrawn() const { return texts_; }

    void fillRect(const Rect &area, Rgb colour) override;
    void textOut(int, int, std::string_view, const FontSpec &, Rgb) override { ++texts_; }
    void draw(int x, int y, const Bitmap &picture) override;

private:
    // The part of area that lies on the bitmap.
    Rect clipped(const Rect &area) const;

    Bitmap bitmap_;
    int texts_ = 0;
};
