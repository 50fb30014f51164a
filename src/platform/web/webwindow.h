#pragma once

#include "webpeers.h"

#include <functional>
#include <string>

namespace webport {

// A form's window: a frame drawn in CSS round its client area, in the page,
// with its icon and caption on top; the caption is the page's title too. The
// client area is the element its controls go in, over one <canvas> that the
// window and the controls its components paint are painted on, only where
// something asked, at the next frame the browser draws, and as sharp as the
// screen's pixels allow. A key anywhere in it goes to the form first.
class WebWindowPeer : public WebPeer, public WindowPeer
{
public:
    // closed is told when the window has closed.
    WebWindowPeer(PeerEvents &events, WebDrawing &drawing, std::function<void()> closed);
    ~WebWindowPeer() override;

    void setBounds(const Rect &bounds) override;
    void setVisible(bool visible) override;
    void setText(const std::string &text) override;
    // A page places no window of its own: the frame stays where the page puts it.
    Point frameTopLeft() const override { return corner_; }
    void moveFrameTo(Point corner) override { corner_ = corner; }
    void closeWindow() override;

    // Has areas of the client area painted at the browser's next frame.
    void invalidateWindow(const std::vector<Rect> &areas);

private:
    static int paintDue(double time, void *window);
    static int keyDown(int eventType, const struct EmscriptenKeyboardEvent *event, void *window);
    static int focused(int eventType, const struct EmscriptenFocusEvent *event, void *window);
    static int pressedOnPaint(int eventType, const struct EmscriptenMouseEvent *event,
                              void *window);
    std::vector<std::string> paintedAreas() const;
    void fitCanvasToScreen();

    val frame_;
    val title_;
    val canvas_;
    val context_;
    std::string frameId_;
    std::function<void()> closed_;
    Size client_;
    double pixelRatio_ = 0;
    Rect invalid_;
    bool paintRequested_ = false;
    bool shownBefore_ = false;
    Point corner_;
};

} // namespace webport
