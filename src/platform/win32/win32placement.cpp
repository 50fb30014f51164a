/*
 * Reads the program's starting show state, and shifts a window's stored frame by the work area's
 * corner into screen coordinates.
 */
#include "win32placement.h"

namespace win32port {

int startingShowState()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    return startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWDEFAULT;
}

POINT workspaceOrigin()
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return {work.left, work.top};
}

RECT restoredFrame(HWND window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(window, &placement);
    const POINT origin = workspaceOrigin();
    // With the work area starting at (0, 40), a stored top of 100 becomes 140.
    OffsetRect(&placement.rcNormalPosition, origin.x, origin.y);
    return placement.rcNormalPosition;
}

} // namespace win32port
