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
class Win32Peer : public Peer
{
public:
    Win32Peer(PeerKind kind, Win32Peer *parent, PeerEvents &events, DrawingResources &drawing);
    ~Win32Peer() override;
    Win32Peer(const Win32Peer &) = delete;
    Win32Peer &operator=(const Win32Peer &) = delete;

    // The window classes of forms and panels, registered once before the first peer.
    static void registerClasses();
    // A key going down in a form, or in any window in it, goes to the form first;
    // true if the form used it, and the window must not see it.
    static bool formTakesKey(const MSG &message);

    HWND handle() const { return window_; }

    void setBounds(const Rect &bounds) override;
    void setVisible(bool visible) override;
    void setText(const std::string &text) override;
    void setFont(const FontSpec &font, Rgb colour) override;
    void setAccessibleName(const std::string &name) override;
    void invalidate(const std::vector<Rect> &areas) override;
    bool hasFocus() const override;
    void setFocus() override;
    void setTabStop(bool tabStop) override;
    void post(std::function<void()> call) override;

    void click() override;
    bool isChecked() const override;
    void setChecked(bool checked) override;

    void setFrame(const FrameStyle &style) override;
    Point frameTopLeft() const override;
    void moveFrameTo(Point corner) override;
    void close() override;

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
    bool isButton() const { return kind_ == PeerKind::PushButton || kind_ == PeerKind::CheckBox; }
    void paint();
    void paintSurface(HDC dc);
    void updateWindowText();
    void setClientSize(Size client);
    template<class Change>
    void changeRestoredFrame(Change change);

    PeerKind kind_;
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
