#pragma once

#include "platform/backend.h"

#include <windows.h>

#include <utility>
#include <vector>

// The fonts that controls and canvases ask for, each made once and kept for
// the backend's life: windows hold on to the fonts they were given.
class FontCache
{
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache &) = delete;
    FontCache &operator=(const FontCache &) = delete;

    HFONT font(const FontSpec &spec);

private:
    std::vector<std::pair<FontSpec, HFONT>> fonts_;
};

// A memory DC with a top-down 32-bit DIB section in it, kept and grown as it is
// needed: made afresh for each paint, each would cost the system a round of
// work and the process a mapping of memory.
class Offscreen
{
public:
    Offscreen() = default;
    ~Offscreen();
    Offscreen(const Offscreen &) = delete;
    Offscreen &operator=(const Offscreen &) = delete;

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

// What painting on Windows keeps from one paint to the next: the fonts, the
// bitmap paint goes to before the screen, and the one pictures are blended from.
struct DrawingResources
{
    FontCache fonts;
    Offscreen paintBitmap;
    Offscreen pictureStrip;
};

namespace win32port {

inline COLORREF toColorRef(Rgb colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

} // namespace win32port

// A canvas that paints on a GDI device context. The control's coordinates are
// the context's own: whoever hands it out sets the viewport and the clipping.
class Win32Canvas : public Canvas
{
public:
    Win32Canvas(HDC dc, DrawingResources &resources) : dc_(dc), resources_(resources) { }

    void fill(const Rect &area, Rgb colour) override;
    void textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour) override;
    void draw(int x, int y, const Bitmap &picture) override;

private:
    HDC dc_;
    DrawingResources &resources_;
};

// Paint goes to a bitmap off the screen, which is copied to the window in one
// go: the screen never shows an area erased but not yet drawn. Where no bitmap
// can be had, paint goes straight to the window.
class PaintBuffer
{
public:
    // area is in the target's coordinates, and stays so in dc().
    PaintBuffer(HDC target, const RECT &area, Offscreen &buffer);
    ~PaintBuffer();
    PaintBuffer(const PaintBuffer &) = delete;
    PaintBuffer &operator=(const PaintBuffer &) = delete;

    HDC dc() const { return buffer_ ? buffer_ : target_; }

private:
    HDC target_;
    RECT area_;
    HDC buffer_;
};
