#pragma once

#include "win32clock.h"
#include "win32drawing.h"

#include "platform/backend.h"

#include <windows.h>

namespace win32port {

// The backend on the Windows API itself: USER windows and the system's own
// controls, GDI painting, resources in the executable.
class Win32Backend : public Backend
{
public:
    Win32Backend();
    ~Win32Backend() override;

    void setUp() override;
    std::unique_ptr<WindowPeer> createWindow(PeerEvents &events) override;
    std::unique_ptr<Peer> createControl(ControlKind kind, Peer &parent,
                                        PeerEvents &events) override;
    std::unique_ptr<ButtonPeer> createButton(ButtonKind kind, Peer &parent,
                                             PeerEvents &events) override;
    TextExtent measureText(const FontSpec &font, std::string_view text) override;
    Rgb systemColor(SystemColor colour) override;
    int pixelsPerInch() override;
    std::optional<std::string> resource(std::string_view name) override;
    std::string executablePath() override;
    void showErrorBox(const std::string &caption, const std::string &text, Peer *owner) override;
    void beep(const std::string &meaning) override;
    // Nothing is announced: screen readers on Windows have no call to say a
    // text that nothing on the screen shows. The beep itself is shown to those
    // who cannot hear it by the system's own visual notifications for sounds.
    int runEventLoop() override;

private:
    Win32Drawing drawing_;
    // Measures text as the screen shows it.
    HDC screen_;
    Win32Clock clock_;
};

} // namespace win32port
