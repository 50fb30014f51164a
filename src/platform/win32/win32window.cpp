#include "win32window.h"

#include "win32placement.h"

#include <utility>

namespace win32port {

namespace {

constexpr wchar_t FormClassName[] = L"PelloryForm";

ATOM formClassAtom = 0;

bool isForm(HWND window)
{
    return formClassAtom && GetClassLongPtrW(window, GCW_ATOM) == formClassAtom;
}

BOOL CALLBACK findShownForm(HWND window, LPARAM found)
{
    if (!isForm(window) || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<bool *>(found) = true;
    return FALSE;
}

bool anyFormShown()
{
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), findShownForm, LPARAM(&found));
    return found;
}

BOOL CALLBACK placeControl(HWND control, LPARAM) noexcept
{
    if (Win32Peer *placed = Win32Peer::fromHandle(control))
        placed->place();
    return TRUE;
}

// The program's icon (MAINICON) at the size the system metrics name.
HICON programIcon(int widthMetric, int heightMetric)
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                         GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_SHARED));
}

} // namespace

void Win32WindowPeer::registerWindowClass()
{
    WNDCLASSEXW windowClass = ownWindowClass(FormClassName);
    // The title bar's and the taskbar's icon, and Alt+Tab's.
    windowClass.hIcon = programIcon(SM_CXICON, SM_CYICON);
    windowClass.hIconSm = programIcon(SM_CXSMICON, SM_CYSMICON);
    formClassAtom = RegisterClassExW(&windowClass);
    // Registered already by a backend before this one.
    if (!formClassAtom)
        formClassAtom = ATOM(GetClassInfoExW(windowClass.hInstance, FormClassName, &windowClass));
}

Win32WindowPeer *Win32WindowPeer::ofForm(HWND window)
{
    return isForm(window) ? static_cast<Win32WindowPeer *>(fromHandle(window)) : nullptr;
}

// The frame is the system's own as the window is made: no resize to tell of.
Win32WindowPeer::Win32WindowPeer(PeerEvents &events, Win32Drawing &drawing)
    : Win32Peer(nullptr, events, drawing), settingFrame_(true)
{
    create(FormClassName, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
    settingFrame_ = false;
}

Win32WindowPeer::~Win32WindowPeer()
{
    destroyHandle();
}

std::optional<LRESULT> Win32WindowPeer::handleOwnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // Only dialog boxes have the system keep their focused control while
        // they are inactive: a form keeps it itself.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focus = GetFocus(); focus && IsChild(window_, focus))
                lastFocus_ = focus;
            activateWhenRestored_ = false;
            return 0;
        }
        // A window made active while minimised (as a shortcut may start it) is
        // activated for its form when it is restored: only then is it seen.
        if (HIWORD(wParam)) {
            activateWhenRestored_ = true;
            return 0;
        }
        if (const HWND focus = GetFocus(); focus != window_ && !IsChild(window_, focus))
            SetFocus(window_);
        events_.activated();
        return 0;
    case WM_SETFOCUS: {
        // The focus goes on to the control that had it: the one it has just
        // left (restoring a window focuses the window), or the one that had it
        // when the window was last left.
        const auto left = reinterpret_cast<HWND>(wParam);
        const HWND control = left && IsChild(window_, left) ? left : lastFocus_;
        if (control && IsChild(window_, control) && IsWindowVisible(control)
            && IsWindowEnabled(control))
            SetFocus(control);
        return 0;
    }
    case WM_SIZE:
        if (wParam != SIZE_RESTORED && wParam != SIZE_MAXIMIZED)
            return 0;
        if (std::exchange(activateWhenRestored_, false) && GetActiveWindow() == window_)
            events_.activated();
        if (!settingFrame_)
            events_.resized({LOWORD(lParam), HIWORD(lParam)});
        return 0;
    case WM_CLOSE:
        // The title bar's close button, Alt+F4, Close on the system menu and
        // close() all come here.
        ShowWindow(window_, SW_HIDE);
        events_.closed();
        if (!anyFormShown())
            PostQuitMessage(0);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The session is ending and there is nothing to save: the program ends
        // at once, before the system ends it.
        if (wParam)
            ExitProcess(0);
        return 0;
    default:
        return std::nullopt;
    }
}

// The bounds of a window give its client area alone.
void Win32WindowPeer::setBounds(const Rect &bounds)
{
    bounds_ = bounds;
    setClientSize(bounds.size());
}

// The frame around the client area is the system's, for the window's styles.
void Win32WindowPeer::setClientSize(Size client)
{
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const bool settingFrame = std::exchange(settingFrame_, true);
    if (IsIconic(window_)) {
        changeRestoredFrame(window_, [&](RECT &restored) {
            restored.right = restored.left + width;
            restored.bottom = restored.top + height;
        });
    } else {
        SetWindowPos(window_, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    settingFrame_ = settingFrame;
}

// A form is first shown as the shortcut that started the program asks:
// normal, minimised or maximised. Its controls are placed only then.
void Win32WindowPeer::setVisible(bool visible)
{
    const bool shown = GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE;
    if (shown == visible)
        return;
    const bool first = visible && !std::exchange(shownBefore_, true);
    if (first)
        EnumChildWindows(window_, placeControl, 0);
    ShowWindow(window_, first ? startingShowState() : visible ? SW_SHOW : SW_HIDE);
}

void Win32WindowPeer::setFrame(const FrameStyle &style)
{
    constexpr LONG_PTR frameStyles
            = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    LONG_PTR chosen = WS_CAPTION;
    if (style.systemMenu)
        chosen |= WS_SYSMENU;
    if (style.minimizeButton)
        chosen |= WS_MINIMIZEBOX;
    if (style.maximizeButton)
        chosen |= WS_MAXIMIZEBOX;
    if (style.sizeable)
        chosen |= WS_THICKFRAME;
    const bool settingFrame = std::exchange(settingFrame_, true);
    SetWindowLongPtrW(window_, GWL_STYLE,
                      (GetWindowLongPtrW(window_, GWL_STYLE) & ~frameStyles) | chosen);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    settingFrame_ = settingFrame;
    // The client area keeps its size in the new frame.
    setClientSize(bounds_.size());
}

Point Win32WindowPeer::frameTopLeft() const
{
    if (IsIconic(window_)) {
        const RECT restored = restoredFrame(window_);
        return {int(restored.left), int(restored.top)};
    }
    RECT frame{};
    GetWindowRect(window_, &frame);
    return {int(frame.left), int(frame.top)};
}

void Win32WindowPeer::moveFrameTo(Point corner)
{
    if (IsIconic(window_)) {
        changeRestoredFrame(window_, [&](RECT &frame) {
            OffsetRect(&frame, corner.x - frame.left, corner.y - frame.top);
        });
        return;
    }
    SetWindowPos(window_, nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32WindowPeer::closeWindow()
{
    SendMessageW(window_, WM_CLOSE, 0, 0);
}

} // namespace win32port
