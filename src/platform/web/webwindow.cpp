#include "webwindow.h"

#include "webkeys.h"

#include <emscripten/html5.h>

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
}

WebWindowPeer::~WebWindowPeer()
{
    emscripten_set_keydown_callback(frameId_.c_str(), nullptr, true, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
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
    WebElementPeer::setBounds({0, 0, client_.width, client_.height});
    fitCanvasToScreen();
}

// Shown for the first time, it becomes the active window, as on a desktop.
void WebWindowPeer::setVisible(bool visible)
{
    WebElementPeer::setVisible(visible);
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

void WebWindowPeer::invalidateWindow(const std::vector<Rect> &areas)
{
    invalid_.insert(invalid_.end(), areas.begin(), areas.end());
    if (!invalid_.empty() && !std::exchange(paintRequested_, true))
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
    invalid_.push_back({0, 0, client_.width, client_.height});
}

int WebWindowPeer::paintDue(double, void *peer)
{
    auto &window = *static_cast<WebWindowPeer *>(peer);
    window.paintRequested_ = false;
    window.fitCanvasToScreen();
    window.context_.call<void>("setTransform", window.pixelRatio_, 0, 0, window.pixelRatio_, 0, 0);
    for (const Rect &area : std::exchange(window.invalid_, {}))
        window.paintTree(window.context_, area);
    return EM_FALSE;
}

int WebWindowPeer::keyDown(int, const EmscriptenKeyboardEvent *event, void *peer)
{
    auto &window = *static_cast<WebWindowPeer *>(peer);
    return window.events_.keyPressed(toKeyPress(*event)) ? EM_TRUE : EM_FALSE;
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
