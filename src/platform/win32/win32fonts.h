#pragma once

#include "platform/backend.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace win32port {

// The fonts that controls and canvases ask for, each made once and kept for
// the backend's life: windows hold on to the fonts they were given.
class Win32Fonts
{
public:
    Win32Fonts() = default;
    ~Win32Fonts();
    Win32Fonts(const Win32Fonts &) = delete;
    Win32Fonts &operator=(const Win32Fonts &) = delete;

    HFONT font(const FontSpec &spec);

private:
    std::vector<std::pair<FontSpec, HFONT>> fonts_;
};

} // namespace win32port
