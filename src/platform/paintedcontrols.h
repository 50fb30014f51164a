#pragma once

// The controls the layer paints itself: a line of text, a picture, and a panel
// that holds other controls.

#include "classregistry.h"
#include "controls.h"
#include "graphics.h"

#include <string>
#include <vector>

// One line of text, which takes the size of its text while AutoSize is on.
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

// A picture at its natural size; an animation moves on as it is painted.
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

// A control that holds others, with a one-pixel bevel; it shows its parent's
// background while ParentBackground is on.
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
