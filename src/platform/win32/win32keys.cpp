#include "win32keys.h"

#include "win32window.h"

namespace win32port {

KeyPress toKeyPress(const MSG &message)
{
    KeyPress key;
    switch (message.wParam) {
    case VK_TAB:
        key.key = KeyPress::Tab;
        break;
    case VK_LEFT:
        key.key = KeyPress::Left;
        break;
    case VK_UP:
        key.key = KeyPress::Up;
        break;
    case VK_RIGHT:
        key.key = KeyPress::Right;
        break;
    case VK_DOWN:
        key.key = KeyPress::Down;
        break;
    case VK_RETURN:
        key.key = KeyPress::Enter;
        break;
    default:
        break;
    }
    // The keys held as this one went down, not as they are now.
    key.shift = GetKeyState(VK_SHIFT) < 0;
    key.control = GetKeyState(VK_CONTROL) < 0;
    key.alt = GetKeyState(VK_MENU) < 0;
    return key;
}

bool formTakesKey(const MSG &message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    Win32WindowPeer *form = root ? Win32WindowPeer::ofForm(root) : nullptr;
    if (!form || !form->takesKey(toKeyPress(message)))
        return false;
    // Once the keyboard has moved the focus, the focused control shows it, as
    // in dialog boxes.
    SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    return true;
}

} // namespace win32port
