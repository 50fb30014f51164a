#pragma once

#include "backend.h"
#include "classes.h"
#include "events.h"
#include "graphics.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TWinControl;

// While one lives, controls' new bounds reach their peers only as the last one
// ends, and only where they changed: a label that sizes itself to its text and
// is then aligned back to where it was is not moved on the screen at all, and a
// window read from its description places each control once.
class LayoutBatch
{
public:
    LayoutBatch();
    ~LayoutBatch();
    LayoutBatch(const LayoutBatch &) = delete;
    LayoutBatch &operator=(const LayoutBatch &) = delete;
};

// The base of every control: bounds, visibility, alignment, colour and font,
// and its peer on the platform. Showing, hiding or resizing a control makes its
// parent re-arrange its children.
class TControl : public TComponent, protected PeerEvents
{
    PUBLISHED_CLASS(TControl)

public:
    enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

    ~TControl() override;

    TWinControl *parent() const { return parent_; }
    // The control's counterpart on the platform.
    Peer *peer() const { return peer_.get(); }

    const Rect &boundsRect() const { return bounds_; }
    int left() const { return bounds_.left; }
    int top() const { return bounds_.top; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }
    void setBounds(int left, int top, int width, int height);
    void setLeft(int left) { setBounds(left, top(), width(), height()); }
    void setTop(int top) { setBounds(left(), top, width(), height()); }
    void setWidth(int width) { setBounds(left(), top(), width, height()); }
    void setHeight(int height) { setBounds(left(), top(), width(), height); }

    // The control's own flag, not whether it is on the screen right now.
    bool visible() const { return visible_; }
    virtual void setVisible(bool visible);
    // Visible, and so is every control it lies in.
    bool showing() const;

    TAlign align() const { return align_; }
    void setAlign(TAlign align);
    TColor color() const { return color_; }
    void setColor(TColor color);
    TFont *font() { return &font_; }
    const TFont *font() const { return &font_; }
    void setAccessibleName(const std::string &name);

    // Has the control, or areas of it, painted again soon, as far as they can be seen.
    void invalidate();
    void invalidate(const std::vector<Rect> &areas);
    // The part of the control its parents let show, in its own coordinates.
    Rect visibleArea() const;

    // Makes a control's peer, which hands the platform's events to the control.
    using PeerMaker = std::function<std::unique_ptr<Peer>(PeerEvents &events)>;

protected:
    // A control inside parent, or a window when parent is null, with the peer makePeer makes.
    TControl(TWinControl *parent, const PeerMaker &makePeer);
    void requestAlign();
    virtual void fontChanged();

private:
    friend class LayoutBatch;

    void updatePeerBounds();

    TWinControl *parent_;
    std::unique_ptr<Peer> peer_;
    Rect bounds_;
    Rect peerBounds_; // what the peer was last given
    bool visible_ = true;
    TAlign align_ = alNone;
    TColor color_ = clBtnFace;
    TFont font_;
};

// A control with a window of its own: it holds other controls, can take the
// focus, and always lies above the graphic controls that share its parent.
class TWinControl : public TControl
{
    PUBLISHED_CLASS(TWinControl)

public:
    ~TWinControl() override;

    // The controls inside it, in the order they were made.
    const std::vector<TControl *> &controls() const { return controls_; }
    // Where its children are aligned, in its own coordinates.
    virtual Rect clientRect() const { return {0, 0, width(), height()}; }

    int tabOrder() const { return tabOrder_; }
    void setTabOrder(int order) { tabOrder_ = order; }
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool tabStop);
    bool canFocus() const { return showing(); }
    bool focused() const { return peer()->hasFocus(); }
    void SetFocus() { peer()->takeFocus(); }

protected:
    TWinControl(TWinControl *parent, const PeerMaker &makePeer);

private:
    friend class TControl;

    std::vector<TControl *> controls_;
    int tabOrder_ = 0;
    bool tabStop_ = false;
};

// A control that draws on its parent's surface and never takes the focus; it
// lies below its parent's controls with windows of their own.
class TGraphicControl : public TControl
{
    PUBLISHED_CLASS(TGraphicControl)

protected:
    TGraphicControl(TWinControl *parent, ControlKind kind);
};

class TLabel : public TGraphicControl
{
    PUBLISHED_CLASS(TLabel)

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    enum TTextLayout { tlTop, tlCenter, tlBottom };

    explicit TLabel(TWinControl *parent);

    const std::string &caption() const { return caption_; }
    void setCaption(const std::string &caption);
    TAlignment alignment() const { return alignment_; }
    void setAlignment(TAlignment alignment);
    TTextLayout layout() const { return layout_; }
    void setLayout(TTextLayout layout);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);

protected:
    void paint(Canvas &canvas) override;
    void fontChanged() override;

private:
    void adjustBounds();
    Point textOrigin() const;

    std::string caption_;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool autoSize_ = true;
    bool transparent_ = false;
};
REGISTER_CLASS(TLabel);

class TImage : public TGraphicControl
{
    PUBLISHED_CLASS(TImage)

public:
    explicit TImage(TWinControl *parent);

    TPicture *picture() { return &picture_; }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);

protected:
    void paint(Canvas &canvas) override;

private:
    void pictureChanged(const std::vector<Rect> &areas);

    TPicture picture_;
    bool autoSize_ = false;
    bool transparent_ = false;
};
REGISTER_CLASS(TImage);

class TPanel : public TWinControl
{
    PUBLISHED_CLASS(TPanel)

public:
    enum TBevelCut { bvNone, bvLowered, bvRaised };

    explicit TPanel(TWinControl *parent);

    TBevelCut bevelOuter() const { return bevelOuter_; }
    void setBevelOuter(TBevelCut bevel);
    bool parentBackground() const { return parentBackground_; }
    void setParentBackground(bool parentBackground);

protected:
    void paint(Canvas &canvas) override;

private:
    TBevelCut bevelOuter_ = bvRaised;
    bool parentBackground_ = true;
};
REGISTER_CLASS(TPanel);

// The platform's own button, filling the control.
class TButtonControl : public TWinControl
{
    PUBLISHED_CLASS(TButtonControl)

public:
    const std::string &caption() const { return caption_; }
    void setCaption(const std::string &caption);
    const TNotifyEvent &onClick() const { return onClick_; }
    void setOnClick(const TNotifyEvent &handler) { onClick_ = handler; }

protected:
    TButtonControl(TWinControl *parent, ButtonKind kind);
    ButtonPeer &buttonPeer() const { return dynamic_cast<ButtonPeer &>(*peer()); }
    // The platform says the button was pressed: the click event is dispatched.
    void clicked() override;

private:
    std::string caption_;
    TNotifyEvent onClick_;
};

class TButton : public TButtonControl
{
    PUBLISHED_CLASS(TButton)

public:
    explicit TButton(TWinControl *parent);

    // Presses the button as the user would: what Enter and Space do on a focused button.
    void Click();
};
REGISTER_CLASS(TButton);

// Two states only; its click event fires whenever the state changes.
class TCheckBox : public TButtonControl
{
    PUBLISHED_CLASS(TCheckBox)

public:
    explicit TCheckBox(TWinControl *parent);

    bool isChecked() const { return buttonPeer().isChecked(); }
    void setChecked(bool checked);
};
REGISTER_CLASS(TCheckBox);

// Calls each with every control inside container, at any depth, each before
// those inside it.
template<class Each>
void ForEachControl(const TWinControl &container, Each each)
{
    for (TControl *control : container.controls()) {
        each(control);
        if (auto *inner = dynamic_cast<TWinControl *>(control))
            ForEachControl(*inner, each);
    }
}

// Makes a control of class T inside parent, which must be a TWinControl.
template<class T>
TClass::Creator ControlCreator()
{
    return [](TComponent *parent) -> TObject * {
        return new T(static_cast<TWinControl *>(parent));
    };
}
