#include "win32canvas.h"

#include "win32unicode.h"

#include <algorithm>

namespace win32port {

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
    const HGDIOBJ previous = SelectObject(dc_, drawing_.fonts.font(font));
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

    Win32Offscreen &strip = drawing_.pictureStrip;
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

} // namespace win32port
