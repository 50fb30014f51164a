#include "win32canvas.h"

#include "win32unicode.h"

#include <algorithm>

using win32port::toColorRef;
using win32port::toUtf16;

FontCache::~FontCache()
{
    for (const auto &[spec, font] : fonts_)
        DeleteObject(font);
}

// A negative height is the height of the characters alone, as form
// descriptions write it and as CreateFontW takes it.
HFONT FontCache::font(const FontSpec &spec)
{
    const auto found = std::find_if(fonts_.begin(), fonts_.end(),
                                    [&](const auto &entry) { return entry.first == spec; });
    if (found != fonts_.end())
        return found->second;
    const HFONT font
            = CreateFontW(spec.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, toUtf16(spec.name).c_str());
    if (!font)
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts_.emplace_back(spec, font);
    return font;
}

Offscreen::~Offscreen()
{
    if (previous_)
        SelectObject(dc_, previous_);
    if (bitmap_)
        DeleteObject(bitmap_);
    if (dc_)
        DeleteDC(dc_);
}

HDC Offscreen::prepare(Size needed)
{
    if (!dc_ && !(dc_ = CreateCompatibleDC(nullptr)))
        return nullptr;
    if (needed.width <= size_.width && needed.height <= size_.height)
        return dc_;
    const Size grown{std::max(needed.width, size_.width), std::max(needed.height, size_.height)};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = grown.width;
    info.bmiHeader.biHeight = -grown.height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    const HBITMAP dibSection = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dibSection)
        return nullptr;
    const HGDIOBJ replaced = SelectObject(dc_, dibSection);
    if (bitmap_)
        DeleteObject(bitmap_);
    else
        previous_ = replaced;
    bitmap_ = dibSection, bits_ = bits, size_ = grown;
    return dc_;
}

Bitmap::Pixel *Offscreen::pixels() const
{
    return static_cast<Bitmap::Pixel *>(bits_);
}

void Win32Canvas::fill(const Rect &area, Rgb colour)
{
    const RECT filled{area.left, area.top, area.right(), area.bottom()};
    SetDCBrushColor(dc_, toColorRef(colour));
    FillRect(dc_, &filled, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// The default alignment puts the top of the line at y.
void Win32Canvas::textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour)
{
    const std::wstring wide = toUtf16(text);
    const HGDIOBJ previous = SelectObject(dc_, resources_.fonts.font(font));
    SetTextColor(dc_, toColorRef(colour));
    SetBkMode(dc_, TRANSPARENT);
    TextOutW(dc_, x, y, wide.data(), int(wide.size()));
    SelectObject(dc_, previous);
}

// Only the part of the picture that the clipping lets through is copied into
// the bitmap GDI blends from: a frame of an animation repaints a small area of
// a large picture. The pixels are already in AlphaBlend's form: premultiplied
// 0xAARRGGBB, rows from the top.
void Win32Canvas::draw(int x, int y, const Bitmap &picture)
{
    RECT clip;
    if (picture.isNull() || GetClipBox(dc_, &clip) == ERROR)
        return;
    const int left = std::max(x, int(clip.left));
    const int top = std::max(y, int(clip.top));
    const int width = std::min(x + picture.width(), int(clip.right)) - left;
    const int height = std::min(y + picture.height(), int(clip.bottom)) - top;
    if (width <= 0 || height <= 0)
        return;

    Offscreen &strip = resources_.pictureStrip;
    const HDC source = strip.prepare({width, height});
    if (!source)
        return;
    Bitmap::Pixel *to = strip.pixels();
    for (int row = 0; row < height; ++row) {
        std::copy_n(picture.row(top - y + row) + (left - x), width,
                    to + std::size_t(row) * std::size_t(strip.width()));
    }
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc_, left, top, width, height, source, 0, 0, width, height, blend);
}

PaintBuffer::PaintBuffer(HDC target, const RECT &area, Offscreen &buffer)
    : target_(target), area_(area),
      buffer_(buffer.prepare({area.right - area.left, area.bottom - area.top}))
{
    if (!buffer_)
        return;
    SetViewportOrgEx(buffer_, -area.left, -area.top, nullptr);
    // The bitmap may be larger than the area: what is painted keeps to the area.
    IntersectClipRect(buffer_, area.left, area.top, area.right, area.bottom);
}

PaintBuffer::~PaintBuffer()
{
    if (!buffer_)
        return;
    BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top,
           buffer_, area_.left, area_.top, SRCCOPY);
    SelectClipRgn(buffer_, nullptr);
    SetViewportOrgEx(buffer_, 0, 0, nullptr);
}
