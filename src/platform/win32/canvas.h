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

inline COLORREF ToColorRef(Rgb colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

// A canvas that paints on a GDI device context. The control's coordinates are
// the context's own: whoever hands it out sets the viewport and the clipping.
class GdiCanvas : public Canvas
{
public:
    GdiCanvas(HDC dc, FontCache &fonts) : dc_(dc), fonts_(fonts) { }

    void fillRect(const Rect &area, Rgb colour) override;
    void textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour) override;
    void draw(int x, int y, const Bitmap &picture) override;

private:
    HDC dc_;
    FontCache &fonts_;
};

// Paint goes to a bitmap off the screen, which is copied to the window in one
// go: the screen never shows an area erased but not yet drawn. Where no bitmap
// can be had, paint goes straight to the window.
class PaintBuffer
{
public:
    // area is in the target's coordinates, and stays so in dc().
    PaintBuffer(HDC target, const RECT &area);
    ~PaintBuffer();
    PaintBuffer(const PaintBuffer &) = delete;
    PaintBuffer &operator=(const PaintBuffer &) = delete;

    HDC dc() const { return bitmap_ ? dc_ : target_; }

private:
    HDC target_;
    RECT area_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_ = nullptr;
};
