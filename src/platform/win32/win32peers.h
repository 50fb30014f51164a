#pragma once

#include "win32drawing.h"

#include "platform/backend.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace win32port {

// Every control is a window of its own, as screen readers and the system's
// keyboard focus want it. Forms and panels are windows of this program's own
// classes; push buttons and check boxes are the system's BUTTON; labels and
// pictures are the system's STATIC, which screen readers know as text and as
// graphics, but which their components paint. Any window that a component
// paints shows first what its parent shows there (panels and labels are
// transparent where they paint nothing), then what the component paints, all
// off the screen and copied to it in one go.
//
// What stands for each kind of control is decided as the backend makes its
// peer (Win32Backend::createWindow, createControl, createButton): a window
// (win32window.h), a panel, label or picture (Win32ControlPeer), or a button
// (Win32ButtonPeer).
class Win32Peer : public virtual Peer
{
public:
    ~Win32Peer() override;
    Win32Peer(const Win32Peer &) = delete;
    Win32Peer &operator=(const Win32Peer &) = delete;

    // The peer that one of this program's windows was made for.
    static Win32Peer *fromHandle(HWND window);

    HWND handle() const { return window_; }

    // Peer.
    void setBounds(const Rect &bounds) override;
    void setVisible(bool visible) override;
    void setText(const std::string &text) override;
    void setAccessibleName(const std::string &name) override;
    void invalidate(const std::vector<Rect> &areas) override;
    bool hasFocus() const override;
    void takeFocus() override;
    void sendToBack() override;
    void post(std::function<void()> call) override;

    // Moves the window to its bounds, as its form shows for the first time.
    void place();

protected:
    // The peer of each kind makes its window once it is whole (create()), and
    // destroys it while it still is (destroyHandle()): the window's messages
    // are handled by the peer of its kind from its first to its last.
    Win32Peer(Peer *parent, PeerEvents &events, Win32Drawing &drawing);

    // A window class of this program's own, handing its messages to its peers.
    static WNDCLASSEXW ownWindowClass(const wchar_t *name);
    void create(const wchar_t *windowClass, DWORD style);
    void destroyHandle();

    // What this kind of peer makes of a message that every peer leaves alone;
    // none where the window's default procedure has it.
    virtual std::optional<LRESULT> handleOwnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the component paints the window, rather than the system.
    virtual bool isPaintedByComponent() const { return true; }
    // Whether the window is a form that was ever shown: until then, its
    // controls wait to be placed.
    virtual bool shownBefore() const { return false; }
    // What the window's text is, which screen readers call it by.
    virtual const std::string &textForWindow() const { return text_; }

    Win32Peer *parent_;
    PeerEvents &events_;
    Win32Drawing &drawing_;
    HWND window_ = nullptr;
    Rect bounds_;
    std::string text_;
    std::string accessibleName_;

private:
    static LRESULT CALLBACK classProc(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;
    static LRESULT CALLBACK controlProc(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) noexcept;

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT callDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;
    LRESULT detach(WPARAM wParam, LPARAM lParam);
    void runNextPosted();
    const Win32Peer &form() const;
    // Windows of the system's classes, as against this program's own.
    bool isSystemControl() const { return systemProc_ != nullptr; }
    void paint();
    void paintSurface(HDC dc);
    void updateWindowText();

    // A system control's own window procedure.
    WNDPROC systemProc_ = nullptr;
    // Calls posted for later turns of the event loop, and whether a message asks for the next.
    std::deque<std::function<void()>> posted_;
    bool runRequested_ = false;
};

// A panel (a window of this program's own class), a label or a picture (the
// system's STATIC), painted by its component.
class Win32ControlPeer : public Win32Peer
{
public:
    Win32ControlPeer(ControlKind kind, Peer &parent, PeerEvents &events, Win32Drawing &drawing);
    ~Win32ControlPeer() override;

    // The window class of panels, registered once before the first peer.
    static void registerWindowClass();

protected:
    std::optional<LRESULT> handleOwnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    const std::string &textForWindow() const override;

private:
    ControlKind kind_;
};

// The system's own push button or check box, which draws itself.
class Win32ButtonPeer : public Win32Peer, public ButtonPeer
{
public:
    Win32ButtonPeer(ButtonKind kind, Peer &parent, PeerEvents &events, Win32Drawing &drawing);
    ~Win32ButtonPeer() override;

    void setFont(const FontSpec &font, Rgb colour) override;
    void press() override;
    bool isChecked() const override;
    void setChecked(bool checked) override;

protected:
    bool isPaintedByComponent() const override { return false; }

private:
    ButtonKind kind_;
};

} // namespace win32port
