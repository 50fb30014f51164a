/*
 * Implements the platform layer in memory: windows and controls form a tree of peers, and each
 * window is painted into a bitmap. Changes to a peer add rectangles to its window's list of
 * invalid areas; processEvents runs the posted calls first and then repaints those areas, parents
 * before children. Peers enter themselves in their parent's or the backend's list when made and
 * leave it when destroyed. Simulated clicks and keys come out as calls on PeerEvents, and the
 * focused and active peers are shared state of the backend.
 */
#include "testbackend.h"

#include "platform/controls.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace testport {

namespace {

Rect moved(const Rect &rect, Point by)
{
    return {rect.left + by.x, rect.top + by.y, rect.width, rect.height};
}

// "Shift+Tab" as the components see it; Space, Escape and the rest are Other.
KeyPress keyPress(std::string_view name)
{
    KeyPress key;
    // Each prefix is tried once, in this order: "Shift+Ctrl+Tab" is understood, but
    // "Ctrl+Shift+Tab" leaves "Shift+Tab", which is no key and throws.
    for (auto [prefix, held] : {std::pair{"Shift+", &key.shift}, std::pair{"Ctrl+", &key.control},
                                std::pair{"Alt+", &key.alt}}) {
        if (name.starts_with(prefix)) {
            *held = true;
            name.remove_prefix(std::string_view(prefix).size());
        }
    }
    const std::pair<std::string_view, KeyPress::Key> keys[]
            = {{"Tab", KeyPress::Tab},     {"Left", KeyPress::Left},   {"Up", KeyPress::Up},
               {"Right", KeyPress::Right}, {"Down", KeyPress::Down},   {"Enter", KeyPress::Enter},
               {"Space", KeyPress::Other}, {"Escape", KeyPress::Other}};
    const auto found = std::find_if(std::begin(keys), std::end(keys),
                                    [name](const auto &entry) { return entry.first == name; });
    if (found == std::end(keys))
        throw std::invalid_argument("no key " + std::string(name));
    key.key = found->second;
    return key;
}

} // namespace

TestPeer::TestPeer(TestBackend &backend, Kind kind, Peer *parent, PeerEvents &events)
    : backend_(backend), kind_(kind), parent_(parent ? dynamic_cast<TestPeer *>(parent) : nullptr),
      events_(events)
{
    // The order of children_ is the painting order, so a new peer lies on top of its earlier
    // siblings.
    if (parent_)
        parent_->children_.push_back(this);
    else
        backend_.windows_.push_back(this);
    if (kind_ == Kind::Window)
        frameTopLeft_ = TestBackend::systemPlace;
}

TestPeer::~TestPeer()
{
    // Children are not owned and may outlive this peer. With parent_ null, a child's destructor
    // looks in windows_, where it was never entered, and erases nothing.
    std::erase(parent_ ? parent_->children_ : backend_.windows_, this);
    for (TestPeer *child : children_)
        child->parent_ = nullptr;
    if (backend_.focused_ == this)
        backend_.focused_ = nullptr;
    if (backend_.active_ == this)
        backend_.active_ = nullptr;
}

bool TestPeer::showing() const
{
    return visible_ && (!parent_ || parent_->showing());
}

TestPeer &TestPeer::window()
{
    return parent_ ? parent_->window() : *this;
}

Rect TestPeer::boundsInWindow() const
{
    // A window's own place is left out, as its bitmap starts at (0, 0). A button at (10, 5) in a
    // panel at (20, 30) of the window comes out at (30, 35).
    if (!parent_)
        return {0, 0, bounds_.width, bounds_.height};
    return moved(bounds_, parent_->boundsInWindow().topLeft());
}

Rect TestPeer::visibleInWindow() const
{
    // Cut by each ancestor in turn: of a button 50 wide at x 80 in a window 100 wide, 20 pixels
    // remain.
    return parent_ ? boundsInWindow().intersected(parent_->visibleInWindow()) : boundsInWindow();
}

void TestPeer::userClick()
{
    if (!isButton())
        return;
    // Focus moves before the press, so the click's handler already finds it here.
    if (tabStop_)
        takeFocus();
    press();
}

// A change of place or visibility has what it uncovers and what it covers painted again.
void TestPeer::setBounds(const Rect &bounds)
{
    invalidateArea({0, 0, bounds_.width, bounds_.height});
    bounds_ = bounds;
    ++boundsChanges_;
    invalidateArea({0, 0, bounds_.width, bounds_.height});
}

void TestPeer::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    // Marked while the peer still counts as visible, since invalidateArea ignores hidden ones; for
    // the same reason, showing marks after the flag is set.
    if (!visible)
        invalidateArea({0, 0, bounds_.width, bounds_.height});
    visible_ = visible;
    if (visible)
        invalidateArea({0, 0, bounds_.width, bounds_.height});
    // A hidden window is no longer active, so pressKey sends it nothing.
    if (!visible && backend_.active_ == this)
        backend_.active_ = nullptr;
}

void TestPeer::setText(const std::string &text)
{
    text_ = text;
    // paintTree draws a button's face from text_, so new text needs a repaint; other kinds are
    // painted through their PeerEvents.
    if (isButton())
        invalidateArea({0, 0, bounds_.width, bounds_.height});
}

void TestPeer::setFont(const FontSpec &font, Rgb colour)
{
    font_ = font;
    fontColour_ = colour;
}

void TestPeer::setAccessibleName(const std::string &name)
{
    accessibleName_ = name;
}

// Only what can be seen is painted, as on a screen.
void TestPeer::invalidate(const std::vector<Rect> &areas)
{
    // Counts calls, not areas, and counts them for hidden peers too.
    ++invalidations_;
    for (const Rect &area : areas)
        invalidateArea(area);
}

void TestPeer::invalidateArea(const Rect &area)
{
    if (!showing())
        return;
    // The area arrives in the peer's own coordinates and is stored in the window's. Overlapping
    // areas are not merged, so a spot marked twice is painted twice.
    const Rect seen = moved(area, boundsInWindow().topLeft()).intersected(visibleInWindow());
    if (!seen.isEmpty())
        window().invalid_.push_back(seen);
}

bool TestPeer::hasFocus() const
{
    return backend_.focused_ == this;
}

void TestPeer::takeFocus()
{
    backend_.focused_ = this;
}

void TestPeer::setTabStop(bool tabStop)
{
    tabStop_ = tabStop;
}

void TestPeer::sendToBack()
{
    if (!parent_)
        return;
    std::vector<TestPeer *> &siblings = parent_->children_;
    std::erase(siblings, this);
    // The front of the list is painted first, so the siblings then cover this peer.
    siblings.insert(siblings.begin(), this);
}

void TestPeer::post(std::function<void()> call)
{
    // The call is stored with alive_, by which processEvents drops it if the peer has gone by
    // then.
    backend_.posted_.push_back({alive_, std::move(call)});
}

void TestPeer::press()
{
    // The box changes before clicked() runs, so a handler sees the new state.
    if (kind_ == Kind::CheckBox)
        setChecked(!checked_);
    if (isButton())
        events_.clicked();
}

// The platform draws its own controls again as their state changes.
void TestPeer::setChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    invalidateArea({0, 0, bounds_.width, bounds_.height});
}

void TestPeer::setFrame(const FrameStyle &style)
{
    frame_ = style;
}

void TestPeer::moveFrameTo(Point corner)
{
    frameTopLeft_ = corner;
    ++moves_;
}

void TestPeer::closeWindow()
{
    // Hidden, and so inactive, before the components hear of it.
    setVisible(false);
    events_.closed();
}

// The platform's own controls are a face with the text in its middle, a check
// box's box at its left.
void TestPeer::paintTree(Bitmap &screen, const Rect &clip)
{
    // A hidden peer, or one outside the clip, takes its whole subtree with it; children get the
    // narrowed area as their clip.
    const Rect area = visibleInWindow().intersected(clip);
    if (!visible_ || area.isEmpty())
        return;
    const Point origin = boundsInWindow().topLeft();
    MemoryCanvas canvas(screen, origin, area);
    if (isButton()) {
        canvas.fill({0, 0, bounds_.width, bounds_.height}, TestBackend::buttonFace);
        const TextExtent extent = TextRule::measure(font_, text_);
        // Zero for a push button, which also selects centred text below. For a text 12 x 13 on a
        // 75 x 25 button, the text starts at (31, 6); on a check box the mark is 9 wide and the
        // text starts at x 15.
        const int box = kind_ == Kind::CheckBox ? extent.height : 0;
        if (checked_)
            canvas.fill({2, (bounds_.height - box) / 2, box - 4, box}, TestBackend::checkMark);
        const int x = box ? box + 2 : (bounds_.width - extent.width) / 2;
        canvas.textOut(x, (bounds_.height - extent.height) / 2, text_, font_, fontColour_);
    } else {
        events_.paint(canvas);
    }
    // Recorded in the peer's own coordinates, by taking its origin off again.
    if (backend_.recordPainting_)
        painted_.push_back(moved(area, {-origin.x, -origin.y}));
    for (TestPeer *child : children_)
        child->paintTree(screen, area);
}

TestBackend::TestBackend(std::string executablePath)
    : executablePath_(std::move(executablePath)) { }

TestBackend::~TestBackend() = default;

TestBackend &TestBackend::current()
{
    // Throws std::bad_cast if the current backend is of another type.
    return dynamic_cast<TestBackend &>(Backend::current());
}

void TestBackend::activate(TestPeer &window)
{
    // Set before the event, so that a handler of activated() finds the window active.
    active_ = &window;
    window.events_.activated();
}

// The window sees the key first; what it leaves, the focused control gets.
void TestBackend::pressKey(std::string_view name)
{
    const KeyPress key = keyPress(name);
    // Without an active window the key is dropped; a true result means that the window used it.
    if (!active_ || active_->events_.keyPressed(key))
        return;
    // The whole name must be "Space", so "Shift+Space" presses nothing. press() itself ignores
    // peers that are no buttons.
    if (focused_ && name == "Space")
        focused_->press();
}

void TestBackend::closeFromTitleBar(TestPeer &window)
{
    window.closeWindow();
}

void TestBackend::processEvents()
{
    // Calls posted meanwhile run in this turn too.
    for (std::size_t i = 0; i < posted_.size(); ++i) {
        // A copy, and an index rather than an iterator, because the call may post another and make
        // posted_ reallocate.
        const Posted posted = posted_[i];
        if (!posted.alive.expired())
            posted.call();
    }
    posted_.clear();
    // Goes through a copy of the list, so that a window opened during painting does not upset the
    // loop.
    for (TestPeer *window : std::vector(windows_)) {
        // A new or resized window gets a fresh bitmap, and its whole area replaces the areas
        // listed so far.
        if (window->screen_.size() != window->bounds_.size()) {
            window->screen_ = Bitmap(window->bounds_.width, window->bounds_.height);
            window->invalid_ = {window->boundsInWindow()};
        }
        // The list is emptied before painting, so areas marked by a paint handler wait for the
        // next turn. A hidden window's areas are dropped; showing it marks all of it again.
        for (const Rect &area : std::exchange(window->invalid_, {})) {
            if (window->showing())
                window->paintTree(window->screen_, area);
        }
    }
}

Bitmap TestBackend::grab(TestPeer &window)
{
    Bitmap shot(window.bounds_.width, window.bounds_.height);
    // Painting for a snapshot is kept out of painted_, which thus lists just the repaints of
    // processEvents. The window's own bitmap and invalid areas stay as they are.
    recordPainting_ = false;
    window.paintTree(shot, window.boundsInWindow());
    recordPainting_ = true;
    return shot;
}

std::unique_ptr<WindowPeer> TestBackend::createWindow(PeerEvents &events)
{
    return std::make_unique<TestWindowPeer>(*this, TestPeer::Kind::Window, nullptr, events);
}

std::unique_ptr<Peer> TestBackend::createControl(ControlKind kind, Peer &parent, PeerEvents &events)
{
    // Kinds other than Container and StaticText become Graphic.
    const TestPeer::Kind peerKind = kind == ControlKind::Container ? TestPeer::Kind::Container
            : kind == ControlKind::StaticText                      ? TestPeer::Kind::StaticText
                                                                   : TestPeer::Kind::Graphic;
    return std::make_unique<TestControlPeer>(*this, peerKind, &parent, events);
}

std::unique_ptr<ButtonPeer> TestBackend::createButton(ButtonKind kind, Peer &parent,
                                                      PeerEvents &events)
{
    const TestPeer::Kind peerKind
            = kind == ButtonKind::CheckBox ? TestPeer::Kind::CheckBox : TestPeer::Kind::PushButton;
    return std::make_unique<TestButtonPeer>(*this, peerKind, &parent, events);
}

TextExtent TestBackend::measureText(const FontSpec &font, std::string_view text)
{
    return TextRule::measure(font, text);
}

Rgb TestBackend::systemColor(SystemColor colour)
{
    switch (colour) {
    case SystemColor::WindowText:
        return {0, 0, 0};
    case SystemColor::ButtonFace:
        return {240, 240, 240};
    case SystemColor::ButtonHighlight:
        return {255, 255, 255};
    // Leaves the switch for the last return, which also serves a value outside the list.
    case SystemColor::ButtonShadow:
        break;
    }
    return {160, 160, 160};
}

std::optional<std::string> TestBackend::resource(std::string_view name)
{
    const std::optional<std::string_view> found = TestResource(name);
    return found ? std::optional<std::string>(*found) : std::nullopt;
}

void TestBackend::showErrorBox(const std::string &caption, const std::string &text, Peer *owner)
{
    // Returns at once, so the caller goes on without waiting for anyone to close a box.
    errorBoxes.push_back({caption, text, owner});
}

int TestBackend::runEventLoop()
{
    // A single turn and then success: the loop does not wait for further events.
    processEvents();
    return 0;
}

TestPeer &PeerOf(const TControl *control)
{
    // The control must already have its peer, and one made by this backend; a peer of another type
    // throws std::bad_cast.
    return dynamic_cast<TestPeer &>(*control->peer());
}

} // namespace testport

// These operators stand outside testport, beside the types they print, where argument-dependent
// lookup finds them from GoogleTest.
std::ostream &operator<<(std::ostream &out, const Point &point)
{
    return out << "Point{" << point.x << ", " << point.y << "}";
}

std::ostream &operator<<(std::ostream &out, const Size &size)
{
    return out << "Size{" << size.width << ", " << size.height << "}";
}

std::ostream &operator<<(std::ostream &out, const Rect &rect)
{
    return out << "Rect{" << rect.left << ", " << rect.top << ", " << rect.width << ", "
               << rect.height << "}";
}

std::ostream &operator<<(std::ostream &out, const Rgb &colour)
{
    // The casts make a channel print as a number even where its type is a character type.
    return out << "Rgb{" << int(colour.red) << ", " << int(colour.green) << ", " << int(colour.blue)
               << "}";
}

std::ostream &operator<<(std::ostream &out, const FontSpec &font)
{
    return out << "FontSpec{\"" << font.name << "\", " << font.height << "}";
}

std::unique_ptr<Backend> StartBackend(int &argc, char **argv)
{
    // An empty command line is allowed for: argv[0] is read only if argc counts it.
    return std::make_unique<testport::TestBackend>(argc > 0 ? argv[0] : "tests");
}
