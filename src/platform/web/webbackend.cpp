#include "webbackend.h"

#include "websound.h"
#include "webwindow.h"

#include <emscripten/emscripten.h>

#include <cstdio>

namespace webport {

namespace {

// "rgb(r, g, b)", as the browser gives a computed colour.
Rgb parseColour(const std::string &css)
{
    int red = 0, green = 0, blue = 0;
    std::sscanf(css.c_str(), "rgb(%d, %d, %d)", &red, &green, &blue);
    return {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)};
}

} // namespace

WebBackend::WebBackend()
{
    Clock::setPlatformClock(&clock_);
}

WebBackend::~WebBackend()
{
    Clock::setPlatformClock(nullptr);
}

// What screen readers are told without a control to show it: a polite live
// region of the page's, read out once each time it changes.
void WebBackend::setUp()
{
    announcements_ = createElement("div", "pellory-announcement");
    announcements_.call<void>("setAttribute", std::string("aria-live"), std::string("polite"));
    document()["body"].call<void>("appendChild", announcements_);
    prepareSound();
}

std::unique_ptr<WindowPeer> WebBackend::createWindow(PeerEvents &events)
{
    return std::make_unique<WebWindowPeer>(events, drawing_, [this] { windowClosed(); });
}

std::unique_ptr<Peer> WebBackend::createControl(ControlKind kind, Peer &parent, PeerEvents &events)
{
    return std::make_unique<WebControlPeer>(kind, dynamic_cast<WebPeer &>(parent), events,
                                            drawing_);
}

std::unique_ptr<ButtonPeer> WebBackend::createButton(ButtonKind kind, Peer &parent,
                                                     PeerEvents &events)
{
    return std::make_unique<WebButtonPeer>(kind, dynamic_cast<WebPeer &>(parent), events, drawing_);
}

TextExtent WebBackend::measureText(const FontSpec &font, std::string_view text)
{
    return drawing_.text.measure(font, text);
}

// The colours the browser's own controls are drawn in, as CSS's system colours
// name them. Each is asked for once: the browser must work out the page's styles
// to answer, which costs milliseconds while the window is being built.
Rgb WebBackend::systemColor(SystemColor colour)
{
    auto known = systemColours_.find(colour);
    if (known != systemColours_.end())
        return known->second;
    const char *name = colour == SystemColor::WindowText ? "WindowText"
            : colour == SystemColor::ButtonFace          ? "ButtonFace"
            : colour == SystemColor::ButtonHighlight     ? "ButtonHighlight"
                                                         : "ButtonShadow";
    val probe = createElement("span");
    probe["style"].set("color", std::string(name));
    document()["body"].call<void>("appendChild", probe);
    const std::string computed = val::global("getComputedStyle")(probe)["color"].as<std::string>();
    probe.call<void>("remove");
    return systemColours_[colour] = parseColour(computed);
}

std::optional<std::string> WebBackend::resource(std::string_view name)
{
    const std::optional<std::string_view> found = WebResource(name);
    return found ? std::optional<std::string>(*found) : std::nullopt;
}

// A modal <dialog>: the rest of the page takes no input while it is up, and
// the program carries on behind it, its clock with it. OK closes it, and the
// focus goes back where it was.
void WebBackend::showErrorBox(const std::string &caption, const std::string &text, Peer *)
{
    val box = createElement("dialog", "pellory-error");
    box.call<void>("setAttribute", std::string("role"), std::string("alertdialog"));
    val icon = createElement("div", "pellory-error-icon");
    icon.call<void>("setAttribute", std::string("role"), std::string("img"));
    icon.call<void>("setAttribute", std::string("aria-label"), std::string("Error"));
    val heading = createElement("h2");
    heading.set("textContent", caption);
    val message = createElement("p");
    message.set("textContent", text);
    val form = createElement("form");
    form.set("method", "dialog");
    val ok = createElement("button");
    ok.set("textContent", "OK");
    form.call<void>("appendChild", ok);
    for (val part : {icon, heading, message, form})
        box.call<void>("appendChild", part);
    document()["body"].call<void>("appendChild", box);
    box.call<void>("addEventListener", std::string("close"),
                   val::global("Function").new_(std::string("this.remove()")));
    box.call<void>("showModal");
}

void WebBackend::beep(const std::string &)
{
    playTone();
}

// Emptied first, so that the same words said twice are heard twice.
void WebBackend::announce(const std::string &text)
{
    announcements_.set("textContent", "");
    announcements_.set("textContent", text);
}

// The browser runs the event loop: the program's start returns to it, and its
// objects live on, as the page does.
int WebBackend::runEventLoop()
{
    emscripten_exit_with_live_runtime();
}

// Once the program's last window has closed, the page says so, and nothing
// of the program runs after.
void WebBackend::windowClosed()
{
    if (!document()
                 .call<val>("querySelector", std::string(".pellory-frame:not([style*='none'])"))
                 .isNull())
        return;
    clock_.stop();
    val ended = createElement("p", "pellory-ended");
    ended.set("textContent", std::string(PELLORY_APP_NAME " has ended."));
    document()["body"].call<void>("appendChild", ended);
}

} // namespace webport

std::unique_ptr<Backend> StartBackend(int &, char **)
{
    return std::make_unique<webport::WebBackend>();
}
