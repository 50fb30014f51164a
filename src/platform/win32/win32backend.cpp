#include "win32backend.h"

#include "win32keys.h"
#include "win32peers.h"
#include "win32unicode.h"
#include "win32window.h"

#include <commctrl.h>
#include <imm.h>

namespace win32port {

// The program takes no typed text, so it has no input method: with one, the
// system gives the thread a window of the input method's and, with it, one of
// COM's, which takes pointers from any program that posts to it.
Win32Backend::Win32Backend() : screen_(CreateCompatibleDC(nullptr))
{
    ImmDisableIME(DWORD(-1));
    Win32ControlPeer::registerWindowClass();
    Win32WindowPeer::registerWindowClass();
    Clock::setPlatformClock(&clock_);
}

Win32Backend::~Win32Backend()
{
    Clock::setPlatformClock(nullptr);
    DeleteDC(screen_);
}

// The buttons, check boxes and static controls of the common controls' version
// 6, which the manifest asks for: drawn with the system's visual themes.
void Win32Backend::setUp()
{
    const INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

std::unique_ptr<WindowPeer> Win32Backend::createWindow(PeerEvents &events)
{
    return std::make_unique<Win32WindowPeer>(events, drawing_);
}

std::unique_ptr<Peer> Win32Backend::createControl(ControlKind kind, Peer &parent,
                                                  PeerEvents &events)
{
    return std::make_unique<Win32ControlPeer>(kind, parent, events, drawing_);
}

std::unique_ptr<ButtonPeer> Win32Backend::createButton(ButtonKind kind, Peer &parent,
                                                       PeerEvents &events)
{
    return std::make_unique<Win32ButtonPeer>(kind, parent, events, drawing_);
}

// The line's height is the font's: ascent and descent, without the spacing between lines.
TextExtent Win32Backend::measureText(const FontSpec &font, std::string_view text)
{
    const std::wstring wide = toUtf16(text);
    const HGDIOBJ previous = SelectObject(screen_, drawing_.fonts.font(font));
    SIZE extent{};
    GetTextExtentPoint32W(screen_, wide.data(), int(wide.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen_, &metrics);
    SelectObject(screen_, previous);
    return {int(extent.cx), int(metrics.tmHeight), int(metrics.tmAscent)};
}

Rgb Win32Backend::systemColor(SystemColor colour)
{
    const int index = [&] {
        switch (colour) {
        case SystemColor::WindowText:
            return COLOR_WINDOWTEXT;
        case SystemColor::ButtonFace:
            return COLOR_BTNFACE;
        case SystemColor::ButtonHighlight:
            return COLOR_BTNHIGHLIGHT;
        case SystemColor::ButtonShadow:
            break;
        }
        return COLOR_BTNSHADOW;
    }();
    const COLORREF chosen = GetSysColor(index);
    return {GetRValue(chosen), GetGValue(chosen), GetBValue(chosen)};
}

int Win32Backend::pixelsPerInch()
{
    return GetDeviceCaps(screen_, LOGPIXELSY);
}

// The executable carries each file as an RCDATA resource named by its path;
// resource names do not heed case.
std::optional<std::string> Win32Backend::resource(std::string_view name)
{
    const HRSRC found = FindResourceW(nullptr, toUtf16(name).c_str(), RT_RCDATA);
    const HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void *data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return std::nullopt;
    return std::string(static_cast<const char *>(data), SizeofResource(nullptr, found));
}

std::string Win32Backend::executablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        // A path cut short fills the buffer.
        if (length < path.size()) {
            path.resize(length);
            return toUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}

// MessageBoxW disables its owner while it is up. A hidden window could own no
// box that the user can find, and gets none.
void Win32Backend::showErrorBox(const std::string &caption, const std::string &text, Peer *owner)
{
    HWND window = owner ? GetAncestor(dynamic_cast<Win32Peer &>(*owner).handle(), GA_ROOT)
                        : GetActiveWindow();
    if (window && !IsWindowVisible(window))
        window = nullptr;
    MessageBoxW(window, toUtf16(text).c_str(), toUtf16(caption).c_str(), MB_OK | MB_ICONERROR);
}

void Win32Backend::beep(const std::string &)
{
    MessageBeep(MB_OK);
}

// A key goes to its form before the focused control gets it, or is translated
// into characters.
int Win32Backend::runEventLoop()
{
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (formTakesKey(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return message.message == WM_QUIT ? int(message.wParam) : 1;
}

} // namespace win32port

std::unique_ptr<Backend> StartBackend(int &, char **)
{
    return std::make_unique<win32port::Win32Backend>();
}
