// Painting a window for the form harness, with the Win32 backend. The harness never shows
// the window, and the system paints no hidden window: so each of its windows, the form and
// every control that would be seen in it, is asked to print its client area into one
// bitmap, where it stands in the form, through the same painting as on the screen.

#include "fuzzing.h"
#include "platform/forms.h"
#include "platform/win32/win32peers.h"

#include <windows.h>

#include <vector>

namespace {

// Seen when the form is: it and every window between it and the form are visible.
bool seenInForm(HWND window, HWND form)
{
    for (; window && window != form; window = GetParent(window)) {
        if (!(GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE))
            return false;
    }
    return window == form;
}

BOOL CALLBACK collect(HWND child, LPARAM list)
{
    reinterpret_cast<std::vector<HWND> *>(list)->push_back(child);
    return TRUE;
}

} // namespace

void fuzzing::paintWindow(TForm &form)
{
    const HWND window = dynamic_cast<win32port::Win32Peer &>(*form.peer()).handle();
    std::vector<HWND> parts{window};
    EnumChildWindows(window, collect, LPARAM(&parts));

    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP shown = CreateCompatibleBitmap(screen, 640, 256);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ previous = SelectObject(dc, shown);
    for (HWND part : parts) {
        if (!seenInForm(part, window))
            continue;
        POINT origin{0, 0};
        MapWindowPoints(part, window, &origin, 1);
        SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
        SendMessageW(part, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT | PRF_ERASEBKGND);
    }
    SelectObject(dc, previous);
    DeleteObject(shown);
    DeleteDC(dc);
}
