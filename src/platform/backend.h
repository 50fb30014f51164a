#pragma once

// The backend interface: what the components ask of the platform they run on,
// and the events the platform hands back to them. A backend (qt/, win32/, web/)
// implements it; nothing above this file sees a toolkit's type.
//
//   components      TForm, TButton, TLabel, ...: state, rules and painting
//        |  Backend:    make peers, measure text, resources, box, beep, loop
//        |  Peer:       bounds, text, font, focus, repaints
//        |  ButtonPeer: ... and presses, checks      (TButton, TCheckBox)
//        |  WindowPeer: ... and its frame and place  (TForm)
//        v  Canvas:     fill, text, pictures
//   a backend       Qt 6 Widgets on Linux, Win32 on Windows, the page in a browser
//        |  PeerEvents: paint, clicked, activated, key, closed, resized
//        ^
//
// Every control has a peer, its counterpart on the platform: a native window,
// a native button, or a share of its parent's window that the control paints
// itself. Which of these a kind of control gets is the backend's choice.

#include "bitmap.h"
#include "clock.h"
#include "geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A font as the platform should find it: its name, and its height in pixels,
// negative for the height of the characters alone (as form descriptions write it).
struct FontSpec
{
    std::string name;
    int height = 0;

    bool operator==(const FontSpec &) const = default;
};

// What one line of text takes up in a font.
struct TextExtent
{
    int width = 0;
    int height = 0; // the line's: ascent and descent
    int ascent = 0;
};

// Colours the system chooses, not the form.
enum class SystemColor { WindowText, ButtonFace, ButtonHighlight, ButtonShadow };

// A key pressed in a window, as far as moving the focus and pressing buttons
// with the keyboard care.
struct KeyPress
{
    enum Key { Tab, Left, Up, Right, Down, Enter, Other };

    Key key = Other;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// Where a control paints, for the length of one paint. Coordinates are the
// control's own; the platform clips to what needs painting.
class Canvas
{
public:
    virtual void fill(const Rect &area, Rgb colour) = 0;
    // One line of text in the font's colour, the top-left corner of its line at (x, y).
    virtual void textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour) = 0;
    // A picture at its natural size, blended by its alpha over what lies below.
    virtual void draw(int x, int y, const Bitmap &picture) = 0;

protected:
    ~Canvas() = default;
};

// The controls whose peers are painted by their components, as against the
// platform's own buttons.
enum class ControlKind {
    Container, // holds other controls
    StaticText, // screen readers read its text
    Graphic, // a picture
};

// The platform's own buttons.
enum class ButtonKind { PushButton, CheckBox };

// How a window's frame looks and where it first goes.
struct FrameStyle
{
    bool sizeable = true;
    bool systemMenu = true;
    bool minimizeButton = true;
    bool maximizeButton = true;
    // Left to the system to place. Every window is made where the system
    // would put it, and moved as its Left and Top are set; only Qt forgets
    // such a move, made before the window is first shown, where this is set.
    bool placedBySystem = false;
};

// What a peer tells its control: the platform's events, handed up.
class PeerEvents
{
public:
    // Paint the control; controls that the platform draws itself have nothing to do.
    virtual void paint(Canvas &) { }
    // A push button was pressed, or the user changed a check box.
    virtual void clicked() { }
    // A window became the active one.
    virtual void activated() { }
    // A key went down anywhere in a window; true if it has been used.
    virtual bool keyPressed(const KeyPress &) { return false; }
    // A window was closed, by the program or the user.
    virtual void closed() { }
    // The user gave a window another client size.
    virtual void resized(Size) { }

protected:
    ~PeerEvents() = default;
};

// A control's counterpart on the platform: a control painted by its component.
// The platform's own buttons and the windows have more to them (ButtonPeer,
// WindowPeer). A backend's peer of each kind derives from its own peer class,
// which does what every peer does, and from the interface of its kind: Peer is
// a virtual base, so that the backend's one class serves every interface.
//
// A call with a body has a right answer in doing nothing, as on a platform
// where nothing stands for what it sets; a backend overrides it where it does.
class Peer
{
public:
    virtual ~Peer() = default;

    // Within the parent's client area; a window's gives its client size alone.
    virtual void setBounds(const Rect &bounds) = 0;
    virtual void setVisible(bool visible) = 0;
    // A window's caption, a button's text, the text static text shows.
    virtual void setText(const std::string &text) = 0;
    // The text's font and colour, where the platform draws the text itself:
    // the components paint their own. The platform's own buttons may keep to
    // the system's text colour.
    virtual void setFont(const FontSpec &, Rgb) { }
    // What screen readers call it where its text does not say: a picture or a panel.
    virtual void setAccessibleName(const std::string &name) = 0;
    // Has areas, in the control's coordinates, painted again soon.
    virtual void invalidate(const std::vector<Rect> &areas) = 0;
    virtual bool hasFocus() const = 0;
    virtual void takeFocus() = 0;
    // Whether the user can give it the focus with the mouse or Tab, where the
    // platform moves the focus itself: the components move it with Tab.
    virtual void setTabStop(bool) { }
    // Below its parent's other controls, as a control painted on its parent is.
    virtual void sendToBack() = 0;
    // Calls later, on a turn of the event loop, unless the peer has gone by then.
    virtual void post(std::function<void()> call) = 0;
};

// A push button or a check box of the platform's own.
class ButtonPeer : public virtual Peer
{
public:
    // Presses it as the user would; the clicked event follows.
    virtual void press() = 0;
    virtual bool isChecked() const = 0;
    // Without a clicked event.
    virtual void setChecked(bool checked) = 0;
};

// A top-level window with a frame: a form.
class WindowPeer : public virtual Peer
{
public:
    // A platform that gives every window one frame has nothing to set.
    virtual void setFrame(const FrameStyle &) { }
    // The outer corner of the frame, in screen coordinates.
    virtual Point frameTopLeft() const = 0;
    // Moves the window so that the outer corner of its frame lands on corner, in one move.
    virtual void moveFrameTo(Point corner) = 0;
    // Closes the window as its title bar's close button does: it is hidden, its
    // closed event follows, and the event loop ends with the program's last window.
    virtual void closeWindow() = 0;
};

// The platform as a whole. One backend runs at a time, from the start of the
// application object to its end.
class Backend
{
public:
    virtual ~Backend();

    // The running backend; throws std::logic_error before the application starts.
    static Backend &current();

    // Sets up what the platform needs before the first window: fonts, the
    // program's icon, screen readers, and ending well when told to stop.
    virtual void setUp() { }
    // The backend decides here, once for each kind, what stands for a control.
    virtual std::unique_ptr<WindowPeer> createWindow(PeerEvents &events) = 0;
    virtual std::unique_ptr<Peer> createControl(ControlKind kind, Peer &parent, PeerEvents &events)
            = 0;
    virtual std::unique_ptr<ButtonPeer> createButton(ButtonKind kind, Peer &parent,
                                                     PeerEvents &events)
            = 0;

    virtual TextExtent measureText(const FontSpec &font, std::string_view text) = 0;
    virtual Rgb systemColor(SystemColor colour) = 0;
    // The screen's logical pixels per inch.
    virtual int pixelsPerInch() = 0;
    // A file the executable carries, "forms/TMainForm" or "res/picture.png"; none if missing.
    virtual std::optional<std::string> resource(std::string_view name) = 0;
    virtual std::string executablePath() = 0;

    // A modal box with the error icon and OK; while it is up, owner takes no input.
    virtual void showErrorBox(const std::string &caption, const std::string &text, Peer *owner) = 0;
    // The system's default beep; returns at once. meaning says in words what
    // it tells the user, for sound servers that list the sounds they play.
    virtual void beep(const std::string &meaning) = 0;
    // Has screen readers say text, in the name of the program's foremost
    // window; a platform whose screen readers have no such call says nothing.
    virtual void announce(const std::string &) { }
    // Runs the event loop until the program's last window closes; returns the exit code.
    virtual int runEventLoop() = 0;

protected:
    Backend();
};

// Starts the backend this program is built with, given the program's command
// line (which the program itself does not read).
std::unique_ptr<Backend> StartBackend(int &argc, char **argv);
