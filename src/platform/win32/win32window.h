#pragma once

#include "win32peers.h"

namespace win32port {

// A form's window, of this program's own class, in the system's frame. It
// keeps its focused control while it is inactive, is first shown as the
// shortcut that started the program asks, keeps what is asked of it while
// minimised for when it is restored, and ends the event loop as the
// program's last window closes, or the program as the session ends.
class Win32WindowPeer : public Win32Peer, public WindowPeer
{
public:
    Win32WindowPeer(PeerEvents &events, Win32Drawing &drawing);
    ~Win32WindowPeer() override;

    // The window class of forms, registered once before the first peer.
    static void registerWindowClass();
    // The peer of a form's window; none for any other window.
    static Win32WindowPeer *ofForm(HWND window);

    void setBounds(const Rect &bounds) override;
    void setVisible(bool visible) override;
    void setFrame(const FrameStyle &style) override;
    Point frameTopLeft() const override;
    void moveFrameTo(Point corner) override;
    void closeWindow() override;

    // A key went down in the window or in a control in it; true if the form used it.
    bool takesKey(const KeyPress &key) { return events_.keyPressed(key); }

protected:
    std::optional<LRESULT> handleOwnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool shownBefore() const override { return shownBefore_; }

private:
    void setClientSize(Size client);

    bool shownBefore_ = false;
    bool settingFrame_ = false;
    HWND lastFocus_ = nullptr;
    bool activateWhenRestored_ = false;
};

} // namespace win32port
