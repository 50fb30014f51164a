#include "webwindow.h"

#include "webkeys.h"

#include <emscripten/html5.h>

#include <utility>

namespace webport {

namespace {

int windowsMade = 0;

// The frame, with a title bar of the icon and the caption, round the client area.
val frameElement(const std::string &id)
{
    val frame = createElement("section", "pellory-frame");
    frame.set("id", id);
    val title = createElement("header", "pellory-title");
    val icon = createElement("img", "pellory-icon");
    icon.set("src", "icon.png");
    icon.set("alt", "");
    title.call<void>("appendChild", icon);
    title.call<void>("appendChild", createElement("span"));
    frame.call<void>("appendChild", title);
    frame.call<void>("appendChild", createElement("div", "pellory-client"));
    frame["style"].set("display", "none");
    document()["body"].call<void>("appendChild", frame);
    return frame;
}

} // namespace

WebWindowPeer::WebWindowPeer(PeerEvents &events, WebDrawing &drawing, std::function<void()> closed)
    : WebPeer(frameElement("pellory-window-" + std::to_string(++windowsMade))["lastChild"], nullptr,
              events, drawing),
      frame_(element_["parentNode"]), title_(frame_["firstChild"]["lastChild"]),
      canvas_(createElement("canvas", "pellory-canvas")),
      context_(canvas_.call<val>("getContext", std::string("2d"))),
      frameId_("#" + frame_["id"].as<std::string>()), closed_(std::move(closed))
{
    canvas_.call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
    element_.call<void>("appendChild", canvas_);
    // Pictures keep their pixels however the screen scales them.
    context_.set("imageSmoothingEnabled", false);
    emscripten_set_keydown_callback(frameId_.c_str(), this, true, keyDown);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, focused);
    for (const std::string &painted : paintedAreas())
        emscripten_set_mousedown_callback(painted.c_str(), this, false, pressedOnPaint);
}

WebWindowPeer::~WebWindowPeer()
{
    emscripten_set_keydown_callback(frameId_.c_str(), nullptr, true, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    for (const std::string &painted : paintedAreas())
        emscripten_set_mousedown_callback(painted.c_str(), nullptr, false, nullptr);
    frame_.call<void>("remove");
}

// The page's style sheet lays the client area out in the frame. Setting a
// canvas's size clears it, so it is sized again only when the client area's
// size changes.
void WebWindowPeer::setBounds(const Rect &bounds)
{
    if (bounds.size() != client_)
        pixelRatio_ = 0;
    client_ = bounds.size();
    WebPeer::setBounds({0, 0, client_.width, client_.height});
    fitCanvasToScreen();
}

// Shown for the first time, it becomes the active window, as on a desktop.
void WebWindowPeer::setVisible(bool visible)
{
    WebPeer::setVisible(visible);
    frame_["style"].set("display", visible ? "" : "none");
    if (visible && !std::exchange(shownBefore_, true))
        post([this] { events_.activated(); });
}

void WebWindowPeer::setText(const std::string &text)
{
    title_.set("textContent", text);
    document().set("title", text);
    frame_.call<void>("setAttribute", std::string("aria-label"), text);
}

void WebWindowPeer::closeWindow()
{
    setVisible(false);
    events_.closed();
    closed_();
}

// The areas asked for in a frame are painted as one, the smallest that holds
// them all: a frame of an animation asks for each part that changed, and each
// area painted costs as many calls into the page as the whole picture, which
// the canvas itself draws faster.
void WebWindowPeer::invalidateWindow(const std::vector<Rect> &areas)
{
    for (const Rect &area : areas)
        invalid_ = invalid_.united(area);
    if (!invalid_.isEmpty() && !std::exchange(paintRequested_, true))
        emscripten_request_animation_frame(paintDue, this);
}

// The canvas's pixels are the screen's: its CSS size is the client area's, its
// backing store that times the screen's pixels per CSS pixel.
void WebWindowPeer::fitCanvasToScreen()
{
    const double ratio = emscripten_get_device_pixel_ratio();
    if (ratio == pixelRatio_)
        return;
    pixelRatio_ = ratio;
    canvas_.set("width", int(client_.width * ratio + 0.5));
    canvas_.set("height", int(client_.height * ratio + 0.5));
    placeElement(canvas_, {0, 0, client_.width, client_.height});
    context_.set("imageSmoothingEnabled", false);
    invalid_ = {0, 0, client_.width, client_.height};
}

int WebWindowPeer::paintDue(double, void *peer)
{
    auto &window = *static_cast<WebWindowPeer *>(peer);
    window.paintRequested_ = false;
    window.fitCanvasToScreen();
    window.context_.call<void>("setTransform", window.pixelRatio_, 0, 0, window.pixelRatio_, 0, 0);
    window.paintTree(window.context_, std::exchange(window.invalid_, {}));
    return EM_FALSE;
}

// Enter is the form's alone: the page's buttons would click on it whatever
// else is held, where a desktop's click only on Enter by itself.
int WebWindowPeer::keyDown(int, const EmscriptenKeyboardEvent *event, void *peer)
{
    auto &window = *static_cast<WebWindowPeer *>(peer);
    const KeyPress key = toKeyPress(*event);
    return window.events_.keyPressed(key) || key.key == KeyPress::Enter ? EM_TRUE : EM_FALSE;
}

// The title bar and the canvas, where the pointer meets what the page does not
// draw as a control of its own.
std::vector<std::string> WebWindowPeer::paintedAreas() const
{
    return {frameId_ + " > .pellory-title", frameId_ + " > .pellory-client > .pellory-canvas"};
}

// A press there leaves the focus where it was, as a desktop's window does for
// a press on its title bar or on a control it paints itself; the page would
// take it away to the page's body.
int WebWindowPeer::pressedOnPaint(int, const EmscriptenMouseEvent *, void *)
{
    return EM_TRUE;
}

// The page coming back to the front is the window's activation.
int WebWindowPeer::focused(int, const EmscriptenFocusEvent *, void *peer)
{
    auto &window = *static_cast<WebWindowPeer *>(peer);
    if (window.showing())
        window.events_.activated();
    return EM_FALSE;
}

} // namespace webport
