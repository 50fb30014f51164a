#include "win32fonts.h"

#include "win32unicode.h"

#include <algorithm>

namespace win32port {

Win32Fonts::~Win32Fonts()
{
    for (const auto &[spec, font] : fonts_)
        DeleteObject(font);
}

// A negative height is the height of the characters alone, as form
// descriptions write it and as CreateFontW takes it.
HFONT Win32Fonts::font(const FontSpec &spec)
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

} // namespace win32port
