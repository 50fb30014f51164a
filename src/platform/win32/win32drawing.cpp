#include "win32drawing.h"

#include <algorithm>

namespace win32port {

Win32Offscreen::~Win32Offscreen()
{
    if (previous_)
        SelectObject(dc_, previous_);
    if (bitmap_)
        DeleteObject(bitmap_);
    if (dc_)
        DeleteDC(dc_);
}

HDC Win32Offscreen::prepare(Size needed)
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

Bitmap::Pixel *Win32Offscreen::pixels() const
{
    return static_cast<Bitmap::Pixel *>(bits_);
}

Win32PaintBuffer::Win32PaintBuffer(HDC target, const RECT &area, Win32Offscreen &buffer)
    : target_(target), area_(area),
      buffer_(buffer.prepare({area.right - area.left, area.bottom - area.top}))
{
    if (!buffer_)
        return;
    SetViewportOrgEx(buffer_, -area.left, -area.top, nullptr);
    // The bitmap may be larger than the area: what is painted keeps to the area.
    IntersectClipRect(buffer_, area.left, area.top, area.right, area.bottom);
}

Win32PaintBuffer::~Win32PaintBuffer()
{
    if (!buffer_)
        return;
    BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top,
           buffer_, area_.left, area_.top, SRCCOPY);
    SelectClipRgn(buffer_, nullptr);
    SetViewportOrgEx(buffer_, 0, 0, nullptr);
}

} // namespace win32port
