#pragma once

// What stands for the components in the page. Every control is an element in
// its parent's element, placed and clipped by the browser: push buttons are
// <button>s and check boxes <input type="checkbox">es in their <label>, the
// page's own; the window, panels, labels and pictures are <div>s that screen
// readers read, whose looks their components paint on the window's one
// <canvas>, beneath them all.

#include "webdom.h"
#include "webdrawing.h"

#include <emscripten/html5.h>

#include <functional>
#include <memory>
#include <vector>

namespace webport {

class WebWindowPeer;

// What every control's element shares: its place and visibility, focus,
// stacking, the calls posted for later, and the part of the window's canvas
// it paints, where its component paints it.
class WebPeer : public virtual Peer
{
public:
    WebPeer(val element, WebPeer *parent, PeerEvents &events, WebDrawing &drawing);
    ~WebPeer() override;
    WebPeer(const WebPeer &) = delete;
    WebPeer &operator=(const WebPeer &) = delete;

    const val &element() const { return element_; }
    // The element that takes the focus: the element itself, or a check box's box.
    virtual val focusable() const { return element_; }

    // Peer.
    void setBounds(const Rect &bounds) override;
    void setVisible(bool visible) override;
    void setAccessibleName(const std::string &name) override;
    void invalidate(const std::vector<Rect> &areas) override;
    bool hasFocus() const override;
    void takeFocus() override;
    void sendToBack() override;
    void post(std::function<void()> call) override;

    // Its bounds in its window's client area, and the part of them that shows.
    Rect boundsInWindow() const;
    Rect visibleInWindow() const;
    bool showing() const;
    // Paints itself, then what lies in it, on the window's canvas within clip
    // (in window coordinates); the platform's own controls are the page's to draw.
    void paintTree(val &context, const Rect &clip);

protected:
    WebWindowPeer &window();
    // Whether its component paints it on the canvas.
    virtual bool paintsOnCanvas() const { return true; }

    val element_;
    WebPeer *parent_;
    PeerEvents &events_;
    WebDrawing &drawing_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

private:
    std::vector<WebPeer *> children_; // the lowest first
    Rect bounds_;
    bool visible_ = true;
};

// A panel, a label or a picture: a <div>, painted on the canvas by its
// component. A label's text is the div's own, which screen readers read; a
// picture is an image to them, named by its accessible name. A panel takes the
// focus from the arrow keys, as on the desktop, and is focusable only while it
// has it, so that screen readers pass over it as they do over any panel.
class WebControlPeer : public WebPeer
{
public:
    WebControlPeer(ControlKind kind, WebPeer &parent, PeerEvents &events, WebDrawing &drawing);
    ~WebControlPeer() override;

    void setText(const std::string &text) override;
    void takeFocus() override;

private:
    static int lostFocus(int eventType, const EmscriptenFocusEvent *event, void *peer);

    std::string id_; // a panel's, by which its focus events find it
};

// The page's own push button or check box, which the browser draws.
class WebButtonPeer : public WebPeer, public ButtonPeer
{
public:
    WebButtonPeer(ButtonKind kind, WebPeer &parent, PeerEvents &events, WebDrawing &drawing);
    ~WebButtonPeer() override;

    val focusable() const override { return input_; }
    void setText(const std::string &text) override;
    void setFont(const FontSpec &font, Rgb colour) override;
    void setTabStop(bool tabStop) override;
    void press() override;
    bool isChecked() const override;
    void setChecked(bool checked) override;

protected:
    bool paintsOnCanvas() const override { return false; }

private:
    static int clicked(int eventType, const EmscriptenMouseEvent *event, void *peer);

    val input_; // the <button>, or the check box's box
    val caption_; // the text beside the box, or the button itself
    std::string id_; // the input's, by which its clicks find it
};

} // namespace webport
