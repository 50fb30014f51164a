#pragma once

#include "controls.h"
#include "published.h"

#include <optional>
#include <string>

// A top-level window whose content is read from its form description. Its
// bounds are its client area; Left and Top place its frame on the screen.
class TForm : public TWinControl
{
    PUBLISHED_CLASS(TForm)

public:
    enum TFormBorderStyle { bsSizeable, bsSingle };
    enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
    using TBorderIcons = int; // a set of TBorderIcon
    enum TPosition { poDesigned, poDefault };

    TForm();
    ~TForm() override;

    // Builds the window from the description stored under its class name.
    void readDescription();
    void show();
    void Close();

    const std::string &caption() const { return caption_; }
    void setCaption(const std::string &caption);
    // The outer window's top-left corner, in screen coordinates.
    int left() const;
    void setLeft(int left);
    int top() const;
    void setTop(int top);
    int clientWidth() const { return width(); }
    void setClientWidth(int width) { setBounds(0, 0, width, height()); }
    int clientHeight() const { return height(); }
    void setClientHeight(int height) { setBounds(0, 0, width(), height); }
    TFormBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TFormBorderStyle style) { borderStyle_ = style; }
    TBorderIcons borderIcons() const { return borderIcons_; }
    void setBorderIcons(TBorderIcons icons) { borderIcons_ = icons; }
    TPosition position() const { return position_; }
    void setPosition(TPosition position) { position_ = position; }
    int pixelsPerInch() const { return pixelsPerInch_; }
    void setPixelsPerInch(int dpi) { pixelsPerInch_ = dpi; }
    int textHeight() const { return textHeight_; }
    void setTextHeight(int height) { textHeight_ = height; }
    const TNotifyEvent &onActivate() const { return onActivate_; }
    void setOnActivate(const TNotifyEvent &handler) { onActivate_ = handler; }

    // The focused control, if any.
    TWinControl *activeControl() const;

    // The fields and handlers its description may name.
    PublishedMembers &publishedMembers() { return published_; }

protected:
    void paint(Canvas &canvas) override;
    void activated() override;
    bool keyPressed(const KeyPress &key) override;
    void closed() override;
    void resized(Size client) override;

private:
    WindowPeer &windowPeer() const { return dynamic_cast<WindowPeer &>(*peer()); }
    void loaded();
    void applyFrame();
    void scaleToScreen();
    void scaleBy(int numerator, int denominator);
    void moveFrameTo(Point corner);
    void applyMove();

    std::string caption_;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = poDesigned;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    TNotifyEvent onActivate_;
    std::optional<Point> pendingCorner_;
    PublishedMembers published_;
};
