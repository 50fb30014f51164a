#include "webpeers.h"

#include "webcanvas.h"
#include "webwindow.h"

#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <deque>
#include <string>

namespace webport {

namespace {

// Calls posted for a later turn of the browser's event loop, and whether one
// is asked for: each runs unless its peer has gone by then.
struct Posted
{
    std::weak_ptr<bool> alive;
    std::function<void()> call;
};
std::deque<Posted> posted;
bool turnRequested = false;

void runPosted(void *)
{
    // Cleared before the calls run, so that one which posts again asks for a new timeout.
    turnRequested = false;
    // Calls posted meanwhile wait for the next turn.
    std::deque<Posted> due = std::exchange(posted, {});
    for (Posted &entry : due) {
        // Looked at just before each call, since an earlier call in the same turn may have
        // destroyed this one's peer.
        if (!entry.alive.expired())
            entry.call();
    }
}

// Every element the program makes has an id, by which the page's events find it.
std::string newId()
{
    static int made = 0;
    return "pellory-" + std::to_string(++made);
}

} // namespace

WebPeer::WebPeer(val element, WebPeer *parent, PeerEvents &events, WebDrawing &drawing)
    : element_(std::move(element)), parent_(parent), events_(events), drawing_(drawing)
{
    if (!parent_)
        return;
    parent_->children_.push_back(this);
    parent_->element_.call<void>("appendChild", element_);
}

WebPeer::~WebPeer()
{
    for (WebPeer *child : children_)
        child->parent_ = nullptr;
    if (parent_)
        std::erase(parent_->children_, this);
    element_.call<void>("remove");
}

// What it covered and what it covers now are painted again.
void WebPeer::setBounds(const Rect &bounds)
{
    invalidate({{0, 0, bounds_.width, bounds_.height}});
    bounds_ = bounds;
    placeElement(element_, bounds_);
    invalidate({{0, 0, bounds_.width, bounds_.height}});
}

void WebPeer::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    if (!visible)
        invalidate({{0, 0, bounds_.width, bounds_.height}});
    visible_ = visible;
    element_["style"].set("display", visible ? "" : "none");
    if (visible)
        invalidate({{0, 0, bounds_.width, bounds_.height}});
}

void WebPeer::setAccessibleName(const std::string &name)
{
    element_.call<void>("setAttribute", std::string("aria-label"), name);
}

// Only what can be seen is painted.
void WebPeer::invalidate(const std::vector<Rect> &areas)
{
    if (!showing())
        return;
    const Rect place = boundsInWindow();
    const Rect visible = visibleInWindow();
    std::vector<Rect> seen;
    for (const Rect &area : areas) {
        const Rect inWindow{area.left + place.left, area.top + place.top, area.width, area.height};
        if (const Rect part = inWindow.intersected(visible); !part.isEmpty())
            seen.push_back(part);
    }
    window().invalidateWindow(seen);
}

bool WebPeer::hasFocus() const
{
    return document()["activeElement"].strictlyEquals(focusable());
}

void WebPeer::takeFocus()
{
    focusable().call<void>("focus");
}

// Below its siblings in the canvas's painting and in the page's stacking.
void WebPeer::sendToBack()
{
    if (!parent_)
        return;
    std::erase(parent_->children_, this);
    parent_->children_.insert(parent_->children_.begin(), this);
    element_["style"].set("zIndex", "0");
}

void WebPeer::post(std::function<void()> call)
{
    posted.push_back({alive_, std::move(call)});
    if (!std::exchange(turnRequested, true))
        emscripten_set_timeout(runPosted, 0, nullptr);
}

Rect WebPeer::boundsInWindow() const
{
    if (!parent_)
        return {0, 0, bounds_.width, bounds_.height};
    const Rect parent = parent_->boundsInWindow();
    return {parent.left + bounds_.left, parent.top + bounds_.top, bounds_.width, bounds_.height};
}

Rect WebPeer::visibleInWindow() const
{
    return parent_ ? boundsInWindow().intersected(parent_->visibleInWindow()) : boundsInWindow();
}

bool WebPeer::showing() const
{
    return visible_ && (!parent_ || parent_->showing());
}

WebWindowPeer &WebPeer::window()
{
    WebPeer *top = this;
    while (top->parent_)
        top = top->parent_;
    return static_cast<WebWindowPeer &>(*top);
}

void WebPeer::paintTree(val &context, const Rect &clip)
{
    const Rect area = visibleInWindow().intersected(clip);
    if (!visible_ || area.isEmpty())
        return;
    if (paintsOnCanvas()) {
        const Rect place = boundsInWindow();
        context.call<void>("save");
        context.call<void>("beginPath");
        context.call<void>("rect", area.left, area.top, area.width, area.height);
        context.call<void>("clip");
        context.call<void>("translate", place.left, place.top);
        WebCanvas canvas(context,
                         {area.left - place.left, area.top - place.top, area.width, area.height},
                         drawing_.text, drawing_.pictures);
        events_.paint(canvas);
        context.call<void>("restore");
    }
    for (WebPeer *child : children_)
        child->paintTree(context, area);
}

namespace {

// Panels hold others and are passed over by screen readers; the time is a
// timer, whose every change they need not read out; pictures are images.
val controlElement(ControlKind kind)
{
    val element = createElement("div", "pellory-control");
    switch (kind) {
    case ControlKind::Container:
        element.call<void>("setAttribute", std::string("role"), std::string("none"));
        break;
    case ControlKind::StaticText:
        element.call<void>("setAttribute", std::string("role"), std::string("timer"));
        element.set("className", "pellory-control pellory-text");
        break;
    case ControlKind::Graphic:
        element.call<void>("setAttribute", std::string("role"), std::string("img"));
        break;
    }
    return element;
}

} // namespace

WebControlPeer::WebControlPeer(ControlKind kind, WebPeer &parent, PeerEvents &events,
                               WebDrawing &drawing)
    : WebPeer(controlElement(kind), &parent, events, drawing),
      id_(kind == ControlKind::Container ? newId() : std::string())
{
    if (id_.empty())
        return;
    element_.set("id", id_);
    emscripten_set_blur_callback(("#" + id_).c_str(), this, false, lostFocus);
}

WebControlPeer::~WebControlPeer()
{
    if (!id_.empty())
        emscripten_set_blur_callback(("#" + id_).c_str(), nullptr, false, nullptr);
}

void WebControlPeer::setText(const std::string &text)
{
    element_.set("textContent", text);
}

void WebControlPeer::takeFocus()
{
    if (!id_.empty())
        element_.set("tabIndex", -1);
    WebPeer::takeFocus();
}

// The page itself losing the focus keeps the panel the page's focused element,
// as a window keeps its focused control when another program is active.
int WebControlPeer::lostFocus(int, const EmscriptenFocusEvent *, void *peer)
{
    auto &panel = *static_cast<WebControlPeer *>(peer);
    if (!panel.hasFocus())
        panel.element_.call<void>("removeAttribute", std::string("tabindex"));
    return 0;
}

namespace {

// A push button is a <button>; a check box, a <label> holding its box and its text.
val buttonElement(ButtonKind kind)
{
    if (kind == ButtonKind::PushButton) {
        val button = createElement("button", "pellory-control pellory-button");
        button.set("type", "button");
        return button;
    }
    val label = createElement("label", "pellory-control pellory-check");
    val box = createElement("input");
    box.set("type", "checkbox");
    label.call<void>("appendChild", box);
    // The constructor of WebButtonPeer finds the box as the first child and this span as the last.
    label.call<void>("appendChild", createElement("span"));
    return label;
}

} // namespace

WebButtonPeer::WebButtonPeer(ButtonKind kind, WebPeer &parent, PeerEvents &events,
                             WebDrawing &drawing)
    : WebPeer(buttonElement(kind), &parent, events, drawing),
      input_(kind == ButtonKind::PushButton ? element_ : element_["firstChild"]),
      caption_(kind == ButtonKind::PushButton ? element_ : element_["lastChild"]), id_(newId())
{
    input_.set("id", id_);
    emscripten_set_click_callback(("#" + id_).c_str(), this, false, clicked);
}

WebButtonPeer::~WebButtonPeer()
{
    // Taken off while the id can still be found: the base destructor removes the element
    // afterwards.
    emscripten_set_click_callback(("#" + id_).c_str(), nullptr, false, nullptr);
}

// The page's click comes after the box has changed, as the user's does.
int WebButtonPeer::clicked(int, const EmscriptenMouseEvent *, void *peer)
{
    static_cast<WebButtonPeer *>(peer)->events_.clicked();
    // Zero leaves the browser's default action alone; cancelling it would undo the box's change.
    return 0;
}

void WebButtonPeer::setText(const std::string &text)
{
    caption_.set("textContent", text);
}

void WebButtonPeer::setFont(const FontSpec &font, Rgb colour)
{
    element_["style"].set("font", cssFont(font));
    element_["style"].set("color", cssColour(colour));
}

void WebButtonPeer::setTabStop(bool tabStop)
{
    input_.set("tabIndex", tabStop ? 0 : -1);
}

void WebButtonPeer::press()
{
    // Fires the page's click event, so clicked runs before this returns and a check box changes
    // state.
    input_.call<void>("click");
}

bool WebButtonPeer::isChecked() const
{
    return input_["checked"].as<bool>();
}

void WebButtonPeer::setChecked(bool checked)
{
    // Sets the box without a click event, so events_.clicked is not called.
    input_.set("checked", checked);
}

} // namespace webport
