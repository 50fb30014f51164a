#pragma once

#include <windows.h>

namespace win32port {

// The show state of the shortcut that started the program: what SW_SHOWDEFAULT
// means, said outright, as Wine 8 takes SW_SHOWDEFAULT for SW_SHOWNORMAL.
int startingShowState();

// A minimised window's placement holds its restored frame in workspace
// coordinates, which start at the corner of the primary screen's work area.
POINT workspaceOrigin();

// The frame a minimised window is restored to, in screen coordinates.
RECT restoredFrame(HWND window);

// A minimised window is not moved or resized on the screen: it keeps the
// change for when it is restored. changeFrame is given the restored frame in
// screen coordinates.
template<class Change>
void changeRestoredFrame(HWND window, Change changeFrame)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(window, &placement);
    const POINT origin = workspaceOrigin();
    OffsetRect(&placement.rcNormalPosition, origin.x, origin.y);
    changeFrame(placement.rcNormalPosition);
    OffsetRect(&placement.rcNormalPosition, -origin.x, -origin.y);
    placement.showCmd = SW_SHOWMINNOACTIVE;
    SetWindowPlacement(window, &placement);
}

} // namespace win32port
