#pragma once

#include "win32fonts.h"

#include "platform/bitmap.h"
#include "platform/geometry.h"

#include <windows.h>

namespace win32port {

// A memory DC with a top-down 32-bit DIB section in it, kept and grown as it is
// needed: made afresh for each paint, each would cost the system a round of
// work and the process a mapping of memory.
class Win32Offscreen
{
public:
    Win32Offscreen() = default;
    ~Win32Offscreen();
    Win32Offscreen(const Win32Offscreen &) = delete;
    Win32Offscreen &operator=(const Win32Offscreen &) = delete;

    // The DC, its bitmap at least as large as needed; nullptr where none can be had.
    HDC prepare(Size needed);
    // Its pixels, rows of width() pixels from the top, once nothing is left to draw there.
    Bitmap::Pixel *pixels() const;
    int width() const { return size_.width; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    void *bits_ = nullptr;
    Size size_;
};

// Paint goes to a bitmap off the screen, which is copied to the window in one
// go: the screen never shows an area erased but not yet drawn. Where no bitmap
// can be had, paint goes straight to the window.
class Win32PaintBuffer
{
public:
    // area is in the target's coordinates, and stays so in dc().
    Win32PaintBuffer(HDC target, const RECT &area, Win32Offscreen &buffer);
    ~Win32PaintBuffer();
    Win32PaintBuffer(const Win32PaintBuffer &) = delete;
    Win32PaintBuffer &operator=(const Win32PaintBuffer &) = delete;

    HDC dc() const { return buffer_ ? buffer_ : target_; }

private:
    HDC target_;
    RECT area_;
    HDC buffer_;
};

// What painting on Windows keeps from one paint to the next: the fonts, the
// bitmap paint goes to before the screen, and the one pictures are blended from.
struct Win32Drawing
{
    Win32Fonts fonts;
    Win32Offscreen paintBitmap;
    Win32Offscreen pictureStrip;
};

} // namespace win32port
