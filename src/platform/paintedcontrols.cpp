#include "paintedcontrols.h"

#include <algorithm>

namespace {

const EnumNames alignmentNames = {{"taLeftJustify", TLabel::taLeftJustify},
                                  {"taRightJustify", TLabel::taRightJustify},
                                  {"taCenter", TLabel::taCenter}};
const EnumNames layoutNames = {
        {"tlTop", TLabel::tlTop}, {"tlCenter", TLabel::tlCenter}, {"tlBottom", TLabel::tlBottom}};
const EnumNames bevelNames = {{"bvNone", TPanel::bvNone},
                              {"bvLowered", TPanel::bvLowered},
                              {"bvRaised", TPanel::bvRaised}};

} // namespace

const TClass &TLabel::staticClass()
{
    static const TClass info("TLabel", &TGraphicControl::staticClass(), ControlCreator<TLabel>(),
                             {StringProperty("Caption", &TLabel::setCaption),
                              EnumProperty("Alignment", &TLabel::setAlignment, alignmentNames),
                              EnumProperty("Layout", &TLabel::setLayout, layoutNames),
                              BooleanProperty("AutoSize", &TLabel::setAutoSize),
                              BooleanProperty("Transparent", &TLabel::setTransparent)});
    return info;
}

TLabel::TLabel(TWinControl *parent) : TGraphicControl(parent, ControlKind::StaticText) { }

void TLabel::setCaption(const std::string &caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    adjustBounds();
    invalidate();
    // Screen readers follow the text on the platform's side.
    peer()->setText(caption_);
}

void TLabel::setAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    invalidate();
}

void TLabel::setLayout(TTextLayout layout)
{
    layout_ = layout;
    invalidate();
}

void TLabel::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    adjustBounds();
}

void TLabel::setTransparent(bool transparent)
{
    transparent_ = transparent;
    invalidate();
}

void TLabel::fontChanged()
{
    TGraphicControl::fontChanged();
    adjustBounds();
}

// The label takes the size of its text; its alignment may then override that.
void TLabel::adjustBounds()
{
    if (!autoSize_)
        return;
    const TextExtent text = Backend::current().measureText(font()->spec(), caption_);
    setBounds(left(), top(), text.width, text.height);
}

// One line, placed by integer division like the rest of the layout, so an odd
// leftover pixel goes below and right; wider text is cut at both sides.
Point TLabel::textOrigin() const
{
    const TextExtent text = Backend::current().measureText(font()->spec(), caption_);
    const int spareWidth = width() - text.width;
    const int spareHeight = height() - text.height;
    const int x = alignment_ == taCenter   ? spareWidth / 2
            : alignment_ == taRightJustify ? spareWidth
                                           : 0;
    const int y = layout_ == tlCenter ? spareHeight / 2 : layout_ == tlBottom ? spareHeight : 0;
    return {x, y};
}

void TLabel::paint(Canvas &canvas)
{
    if (!transparent_)
        canvas.fill({0, 0, width(), height()}, ColorToRGB(color()));
    const Point origin = textOrigin();
    canvas.textOut(origin.x, origin.y, caption_, font()->spec(), ColorToRGB(font()->color()));
}

const TClass &TImage::staticClass()
{
    static const TClass info("TImage", &TGraphicControl::staticClass(), ControlCreator<TImage>(),
                             {PartProperty("Picture", &TImage::picture),
                              BooleanProperty("AutoSize", &TImage::setAutoSize),
                              BooleanProperty("Transparent", &TImage::setTransparent)});
    return info;
}

TImage::TImage(TWinControl *parent) : TGraphicControl(parent, ControlKind::Graphic)
{
    picture_.setOnChange([this](const std::vector<Rect> &areas) { pictureChanged(areas); });
}

void TImage::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    pictureChanged({});
}

void TImage::setTransparent(bool transparent)
{
    transparent_ = transparent;
    if (TGraphic *graphic = picture_.graphic())
        graphic->setTransparent(transparent);
    invalidate();
}

void TImage::pictureChanged(const std::vector<Rect> &areas)
{
    TGraphic *graphic = picture_.graphic();
    if (graphic && transparent_)
        graphic->setTransparent(true);
    // A change within the picture, such as an animation's next frame, keeps its size;
    // sizing again would undo the alignment and lay the window out again each time.
    if (autoSize_ && graphic && areas.empty())
        setBounds(left(), top(), graphic->size().width, graphic->size().height);
    // Repainting only what changed keeps each frame of an animation cheap to send
    // to the display. But an animation moves on only when painted: a change
    // nobody can see, beyond the parent's edge or none at all, still has what
    // can be seen painted again.
    const Rect seen = visibleArea();
    const bool anySeen = std::any_of(areas.begin(), areas.end(), [&seen](const Rect &area) {
        return !area.intersected(seen).isEmpty();
    });
    if (anySeen)
        invalidate(areas);
    else
        invalidate({seen});
}

// Drawn at natural size from the top-left corner; the parent clips it.
void TImage::paint(Canvas &canvas)
{
    if (TGraphic *graphic = picture_.graphic())
        graphic->draw(canvas, {0, 0});
}

const TClass &TPanel::staticClass()
{
    static const TClass info("TPanel", &TWinControl::staticClass(), ControlCreator<TPanel>(),
                             {EnumProperty("BevelOuter", &TPanel::setBevelOuter, bevelNames),
                              BooleanProperty("ParentBackground", &TPanel::setParentBackground)});
    return info;
}

TPanel::TPanel(TWinControl *parent) : TWinControl(parent, ControlKind::Container) { }

void TPanel::setBevelOuter(TBevelCut bevel)
{
    bevelOuter_ = bevel;
    invalidate();
}

void TPanel::setParentBackground(bool parentBackground)
{
    parentBackground_ = parentBackground;
    invalidate();
}

// With parent background the panel paints nothing of its own, and its parent's
// shows through. A bevel is a one-pixel edge, lit from the top left when raised.
void TPanel::paint(Canvas &canvas)
{
    if (!parentBackground_)
        canvas.fill({0, 0, width(), height()}, ColorToRGB(color()));
    if (bevelOuter_ == bvNone)
        return;
    Backend &platform = Backend::current();
    const Rgb light = platform.systemColor(SystemColor::ButtonHighlight);
    const Rgb dark = platform.systemColor(SystemColor::ButtonShadow);
    const Rgb topLeft = bevelOuter_ == bvRaised ? light : dark;
    const Rgb bottomRight = bevelOuter_ == bvRaised ? dark : light;
    canvas.fill({0, 0, width(), 1}, topLeft);
    canvas.fill({0, 0, 1, height()}, topLeft);
    canvas.fill({0, height() - 1, width(), 1}, bottomRight);
    canvas.fill({width() - 1, 0, 1, height()}, bottomRight);
}
