#pragma once

#include "win32drawing.h"

#include "platform/backend.h"

#include <windows.h>

namespace win32port {

inline COLORREF toColorRef(Rgb colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

// A canvas that paints on a GDI device context. The control's coordinates are
// the context's own: whoever hands it out sets the viewport and the clipping.
class Win32Canvas : public Canvas
{
public:
    Win32Canvas(HDC dc, Win32Drawing &drawing) : dc_(dc), drawing_(drawing) { }

    void fill(const Rect &area, Rgb colour) override;
    void textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour) override;
    void draw(int x, int y, const Bitmap &picture) override;

private:
    HDC dc_;
    Win32Drawing &drawing_;
};

} // namespace win32port
