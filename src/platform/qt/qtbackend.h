#pragma once

#include "linux/linuxclock.h"
#include "platform/backend.h"

#include <QApplication>
#include <QWidget>

namespace qtport {

// The backend on Qt 6 Widgets, as it runs on Linux: X11 or Wayland.
class QtBackend : public Backend
{
public:
    QtBackend(int &argc, char **argv);
    ~QtBackend() override;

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
    void announce(const std::string &text) override;
    int runEventLoop() override;

private:
    QApplication application_;
    LinuxClock clock_;
};

// The widget that stands for a control on Qt: for tests, which look at it as
// the user's desktop does.
QWidget *widgetOf(const Peer *counterpart);

} // namespace qtport
