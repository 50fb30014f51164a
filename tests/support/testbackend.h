#pragma once

// A backend with no toolkit, on which the components' tests run alike on every
// platform. Its peers keep what the components give them and raise their
// events when a test acts as the user would: a click, a key, an activation, a
// close. Nothing is on a screen: a window's pixels are painted into a bitmap,
// the controls the platform draws itself are plain boxes, and text is measured
// and drawn by a fixed rule (TextRule, memorycanvas.h).
//
// Like a real platform it paints only what was invalidated and can be seen,
// and only when its event loop turns: processEvents() runs the calls posted
// since, then paints.

#include "memorycanvas.h"
#include "platform/backend.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TControl;

namespace testport {

class TestBackend;

// What the tests' backend keeps of a control, whatever its kind, and does as
// its peer. The peer of each kind (TestControlPeer, TestButtonPeer,
// TestWindowPeer) is one of these: a test reads any of them as a TestPeer.
class TestPeer : public virtual Peer
{
public:
    enum class Kind { Window, Container, StaticText, Graphic, PushButton, CheckBox };

    TestPeer(TestBackend &backend, Kind kind, Peer *parent, PeerEvents &events);
    ~TestPeer() override;
    TestPeer(const TestPeer &) = delete;
    TestPeer &operator=(const TestPeer &) = delete;

    // What the component gave it.
    Kind kind() const { return kind_; }
    TestPeer *parent() const { return parent_; }
    const Rect &bounds() const { return bounds_; }
    bool isVisible() const { return visible_; }
    // Visible, and so are the peers it lies in.
    bool showing() const;
    const std::string &text() const { return text_; }
    const FontSpec &font() const { return font_; }
    Rgb fontColour() const { return fontColour_; }
    const std::string &accessibleName() const { return accessibleName_; }
    bool tabStop() const { return tabStop_; }
    bool isChecked() const { return checked_; }
    const FrameStyle &frame() const { return frame_; }
    Point frameTopLeft() const { return frameTopLeft_; }
    // How often a window was moved by the program.
    int moves() const { return moves_; }
    // How often it was given other bounds: a move or a new size each.
    int boundsChanges() const { return boundsChanges_; }
    // How often the component asked for a repaint.
    int invalidations() const { return invalidations_; }
    // Its bounds in its window's client area.
    Rect boundsInWindow() const;
    // The part of it that can be seen: its bounds, cut by those of the peers it lies in.
    Rect visibleInWindow() const;
    // What was painted of it by the event loop since the last call, in its coordinates.
    std::vector<Rect> takePainted() { return std::exchange(painted_, {}); }

    // As the user does it with the mouse: a button or check box takes the
    // focus, a check box changes its state, and the clicked event follows.
    void userClick();

    // Peer.
    void setBounds(const Rect &bounds) override;
    void setVisible(bool visible) override;
    void setText(const std::string &text) override;
    void setFont(const FontSpec &font, Rgb colour) override;
    void setAccessibleName(const std::string &name) override;
    void invalidate(const std::vector<Rect> &areas) override;
    bool hasFocus() const override;
    void takeFocus() override;
    void setTabStop(bool tabStop) override;
    void sendToBack() override;
    void post(std::function<void()> call) override;
    // What a button's and a window's peers are asked, kept here for tests to read.
    void press();
    void setChecked(bool checked);
    void setFrame(const FrameStyle &style);
    void moveFrameTo(Point corner);
    void closeWindow();

private:
    friend class TestBackend;

    TestPeer &window();
    // What the platform paints again of its own accord, as a window's is moved or shown.
    void invalidateArea(const Rect &area);
    // Paints itself, then what lies in it, on a canvas in window coordinates clipped to clip.
    void paintTree(Bitmap &screen, const Rect &clip);
    bool isButton() const { return kind_ == Kind::PushButton || kind_ == Kind::CheckBox; }

    TestBackend &backend_;
    Kind kind_;
    TestPeer *parent_;
    PeerEvents &events_;
    // Lowest first, as painted.
    std::vector<TestPeer *> children_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Rect bounds_;
    bool visible_ = true;
    std::string text_;
    FontSpec font_;
    Rgb fontColour_;
    std::string accessibleName_;
    bool tabStop_ = false;
    bool checked_ = false;
    FrameStyle frame_;
    Point frameTopLeft_;
    int moves_ = 0;
    int invalidations_ = 0;
    int boundsChanges_ = 0;
    // A window's: what waits to be painted, in its coordinates; and what is on its screen.
    std::vector<Rect> invalid_;
    Bitmap screen_;
    std::vector<Rect> painted_;
};

// A panel, a label or a picture.
class TestControlPeer : public TestPeer
{
public:
    using TestPeer::TestPeer;
};

// A push button or a check box, drawn as a plain box.
class TestButtonPeer : public TestPeer, public ButtonPeer
{
public:
    using TestPeer::TestPeer;

    void press() override { TestPeer::press(); }
    bool isChecked() const override { return TestPeer::isChecked(); }
    void setChecked(bool checked) override { TestPeer::setChecked(checked); }
};

// A form's window.
class TestWindowPeer : public TestPeer, public WindowPeer
{
public:
    using TestPeer::TestPeer;

    void setFrame(const FrameStyle &style) override { TestPeer::setFrame(style); }
    Point frameTopLeft() const override { return TestPeer::frameTopLeft(); }
    void moveFrameTo(Point corner) override { TestPeer::moveFrameTo(corner); }
    void closeWindow() override { TestPeer::closeWindow(); }
};

class TestBackend : public Backend
{
public:
    struct ErrorBox
    {
        std::string caption;
        std::string text;
        const Peer *owner;
    };

    explicit TestBackend(std::string executablePath);
    ~TestBackend() override;

    // The running backend: a test's application has made it.
    static TestBackend &current();

    // The screen's pixels per inch, for windows made from now on.
    int screenPixelsPerInch = 96;
    // Where the system puts a new window that its description leaves to it.
    static constexpr Point systemPlace{200, 150};
    // The colours the platform's own controls are drawn in.
    static constexpr Rgb buttonFace{225, 225, 225};
    static constexpr Rgb checkMark{0, 0, 0};

    // What the components asked of the platform.
    std::vector<ErrorBox> errorBoxes;
    std::vector<std::string> beeps; // each one's meaning
    std::vector<std::string> announcements;

    // The user. A window becomes the active one, or another program's window
    // does; a key goes down in the active window ("Tab", "Shift+Tab", "Enter",
    // "Space", "Escape", "Left", "Down", ...); a window is dragged by its title
    // bar, its frame's corner to corner, or closed from it.
    void activate(TestPeer &window);
    void activateAnotherProgram() { active_ = nullptr; }
    void pressKey(std::string_view key);
    void dragByTitleBar(TestPeer &window, Point corner) { window.frameTopLeft_ = corner; }
    void closeFromTitleBar(TestPeer &window);
    TestPeer *activeWindow() const { return active_; }
    TestPeer *focused() const { return focused_; }

    // A turn of the event loop: the posted calls, then painting what was invalidated.
    void processEvents();
    // The window as it is on the screen: what the event loop has painted so far.
    const Bitmap &screen(const TestPeer &window) const { return window.screen_; }
    // The window painted afresh, all of it.
    Bitmap grab(TestPeer &window);

    // Backend.
    std::unique_ptr<WindowPeer> createWindow(PeerEvents &events) override;
    std::unique_ptr<Peer> createControl(ControlKind kind, Peer &parent,
                                        PeerEvents &events) override;
    std::unique_ptr<ButtonPeer> createButton(ButtonKind kind, Peer &parent,
                                             PeerEvents &events) override;
    TextExtent measureText(const FontSpec &font, std::string_view text) override;
    Rgb systemColor(SystemColor colour) override;
    int pixelsPerInch() override { return screenPixelsPerInch; }
    std::optional<std::string> resource(std::string_view name) override;
    std::string executablePath() override { return executablePath_; }
    void showErrorBox(const std::string &caption, const std::string &text, Peer *owner) override;
    void beep(const std::string &meaning) override { beeps.push_back(meaning); }
    void announce(const std::string &text) override { announcements.push_back(text); }
    // Runs what is pending and returns: a test's clock does not move by itself.
    int runEventLoop() override;

private:
    friend class TestPeer;

    struct Posted
    {
        std::weak_ptr<bool> alive;
        std::function<void()> call;
    };

    std::string executablePath_;
    std::vector<TestPeer *> windows_;
    std::vector<Posted> posted_;
    TestPeer *active_ = nullptr;
    TestPeer *focused_ = nullptr;
    bool recordPainting_ = true;
};

// The test platform's peer of a control.
TestPeer &PeerOf(const TControl *control);

} // namespace testport

// How a failing test prints the layer's values.
std::ostream &operator<<(std::ostream &out, const Point &point);
std::ostream &operator<<(std::ostream &out, const Size &size);
std::ostream &operator<<(std::ostream &out, const Rect &rect);
std::ostream &operator<<(std::ostream &out, const Rgb &colour);
std::ostream &operator<<(std::ostream &out, const FontSpec &font);

// The files a test program carries, as the program carries its own (testresources.cmake).
std::optional<std::string_view> TestResource(std::string_view name);
