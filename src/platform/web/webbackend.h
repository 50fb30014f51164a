#pragma once

#include "webclock.h"
#include "webpeers.h"

#include "platform/backend.h"

#include <map>

namespace webport {

// The backend in a web browser, built with Emscripten: the page's elements and
// one canvas a window, the browser's event loop and Web Audio.
class WebBackend : public Backend
{
public:
    WebBackend();
    ~WebBackend() override;

    void setUp() override;
    std::unique_ptr<WindowPeer> createWindow(PeerEvents &events) override;
    std::unique_ptr<Peer> createControl(ControlKind kind, Peer &parent,
                                        PeerEvents &events) override;
    std::unique_ptr<ButtonPeer> createButton(ButtonKind kind, Peer &parent,
                                             PeerEvents &events) override;
    TextExtent measureText(const FontSpec &font, std::string_view text) override;
    Rgb systemColor(SystemColor colour) override;
    int pixelsPerInch() override { return 96; }
    std::optional<std::string> resource(std::string_view name) override;
    std::string executablePath() override { return "Pellory_Small"; }
    void showErrorBox(const std::string &caption, const std::string &text, Peer *owner) override;
    void beep(const std::string &meaning) override;
    void announce(const std::string &text) override;
    int runEventLoop() override;

private:
    void windowClosed();

    WebDrawing drawing_;
    WebClock clock_;
    val announcements_ = val::undefined();
    std::map<SystemColor, Rgb> systemColours_;
};

} // namespace webport

// The files the program carries in its wasm, by name ("forms/TMainForm").
std::optional<std::string_view> WebResource(std::string_view name);
