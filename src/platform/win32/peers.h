#pragma once

#include "platform/backend.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>

struct DrawingResources;

// Every control is a window of its own, as screen readers and the system's
// keyboard focus want it. Forms and panels are windows of this program's own
// classes; push buttons and check boxes are the system's BUTTON; labels and
// pictures are the system's STATIC, which screen readers know as text and as
// graphics, but which their components paint. Any window that a component
// paints shows first what its parent shows there (panels and labels are
// transparent where they paint nothing), then what the component paints, all
// off the screen and copied to it in one go.
class Win32Peer
{
public:
    enum class Kind { Window, Container, StaticText, Graphic, PushButton, CheckBox };

    Win32Peer(Kind kind, Peer *parent, PeerEvents &events, DrawingResources &drawing);
    virtual ~Win32Peer();
    Win32Peer(const Win32Peer &) = delete;
    Win32Peer &operator=(const Win32Peer &) = delete;

    // The window classes of forms and panels, registered once before the first peer.
    static void registerClasses();
    // A key going down in a form, or in any window in it, goes to the form first;
    // true if the form used it, and the window must not see it.
    static bool formTakesKey(const MSG &message);

    HWND handle() const { return window_; }

    // As the components ask it of a peer.
    void setBounds(const Rect &bounds);
    void setVisible(bool visible);
    void setText(const std::string &text);
    void setFont(const FontSpec &font, Rgb colour);
    void setAccessibleName(const std::string &name);
    void invalidate(const std::vector<Rect> &areas);
    bool hasFocus() const;
    void takeFocus();
    void setTabStop(bool tabStop);
    void sendToBack();
    void post(std::function<void()> call);

    void press();
    bool isChecked() const;
    void setChecked(bool checked);

    void setFrame(const FrameStyle &style);
    Point frameTopLeft() const;
    void moveFrameTo(Point corner);
    void closeWindow();

private:
    static LRESULT CALLBACK classProc(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;
    static LRESULT CALLBACK controlProc(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) noexcept;
    static BOOL CALLBACK placeControl(HWND control, LPARAM) noexcept;
    static Win32Peer *fromHandle(HWND window);

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> handleFormMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT callDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;
    LRESULT detach(WPARAM wParam, LPARAM lParam);
    void runPostedCall();
    const Win32Peer &form() const;
    void place();

    // Windows of the system's classes, as against this program's own.
    bool isSystemControl() const;
    bool isPaintedByComponent() const;
    bool isButton() const { return kind_ == Kind::PushButton || kind_ == Kind::CheckBox; }
    void paint();
    void paintSurface(HDC dc);
    void updateWindowText();
    void setClientSize(Size client);
    template<class Change>
    void changeRestoredFrame(Change change);

    Kind kind_;
    Win32Peer *parent_;
    PeerEvents &events_;
    DrawingResources &drawing_;
    HWND window_ = nullptr;
    // A system control's own window procedure.
    WNDPROC systemProc_ = nullptr;
    Rect bounds_;
    std::string text_;
    std::string accessibleName_;
    // Calls posted for later turns of the event loop, and whether a message asks for the next.
    std::deque<std::function<void()>> posted_;
    bool runRequested_ = false;
    // Forms alone.
    bool shownBefore_ = false;
    bool settingFrame_ = false;
    HWND lastFocus_ = nullptr;
    bool activateWhenRestored_ = false;
};

// A Win32 peer as the peer of the interface the components ask for.
template<class Interface>
class Win32PeerAs : public Interface, public Win32Peer
{
public:
    using Win32Peer::Win32Peer;

    void setBounds(const Rect &bounds) override { Win32Peer::setBounds(bounds); }
    void setVisible(bool visible) override { Win32Peer::setVisible(visible); }
    void setText(const std::string &text) override { Win32Peer::setText(text); }
    void setFont(const FontSpec &font, Rgb colour) override { Win32Peer::setFont(font, colour); }
    void setAccessibleName(const std::string &name) override { Win32Peer::setAccessibleName(name); }
    void invalidate(const std::vector<Rect> &areas) override { Win32Peer::invalidate(areas); }
    bool hasFocus() const override { return Win32Peer::hasFocus(); }
    void takeFocus() override { Win32Peer::takeFocus(); }
    void setTabStop(bool tabStop) override { Win32Peer::setTabStop(tabStop); }
    void sendToBack() override { Win32Peer::sendToBack(); }
    void post(std::function<void()> call) override { Win32Peer::post(std::move(call)); }
};

class Win32ButtonPeer : public Win32PeerAs<ButtonPeer>
{
public:
    using Win32PeerAs::Win32PeerAs;

    void press() override { Win32Peer::press(); }
    bool isChecked() const override { return Win32Peer::isChecked(); }
    void setChecked(bool checked) override { Win32Peer::setChecked(checked); }
};

class Win32WindowPeer : public Win32PeerAs<WindowPeer>
{
public:
    using Win32PeerAs::Win32PeerAs;

    void setFrame(const FrameStyle &style) override { Win32Peer::setFrame(style); }
    Point frameTopLeft() const override { return Win32Peer::frameTopLeft(); }
    void moveFrameTo(Point corner) override { Win32Peer::moveFrameTo(corner); }
    void closeWindow() override { Win32Peer::closeWindow(); }
};
