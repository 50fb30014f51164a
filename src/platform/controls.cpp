#include "controls.h"

#include "alignment.h"

#include <algorithm>
#include <utility>

namespace {

const EnumNames alignNames = {{"alNone", TControl::alNone},     {"alTop", TControl::alTop},
                              {"alBottom", TControl::alBottom}, {"alLeft", TControl::alLeft},
                              {"alRight", TControl::alRight},   {"alClient", TControl::alClient}};
const EnumNames alignmentNames = {{"taLeftJustify", TLabel::taLeftJustify},
                                  {"taRightJustify", TLabel::taRightJustify},
                                  {"taCenter", TLabel::taCenter}};
const EnumNames layoutNames = {
        {"tlTop", TLabel::tlTop}, {"tlCenter", TLabel::tlCenter}, {"tlBottom", TLabel::tlBottom}};
const EnumNames bevelNames = {{"bvNone", TPanel::bvNone},
                              {"bvLowered", TPanel::bvLowered},
                              {"bvRaised", TPanel::bvRaised}};

// A peer of the kind, inside parent's.
TControl::PeerMaker controlPeer(ControlKind kind, TWinControl *parent)
{
    return [kind, parent](PeerEvents &events) {
        return Backend::current().createControl(kind, *parent->peer(), events);
    };
}

int batches = 0;
// The controls whose peers wait for their bounds until the last batch ends.
std::vector<TControl *> awaitingBounds;

// However a window is scaled, no coordinate goes beyond what the platform can
// take, and sums of a few of them stay far from overflowing.
constexpr int MaxCoordinate = (1 << 24) - 1;

int bounded(int value)
{
    return std::clamp(value, -MaxCoordinate, MaxCoordinate);
}

} // namespace

const TClass &TControl::staticClass()
{
    static const TClass info(
            "TControl", &TComponent::staticClass(), {},
            {IntegerProperty("Left", &TControl::setLeft, Coordinates),
             IntegerProperty("Top", &TControl::setTop, Coordinates),
             IntegerProperty("Width", &TControl::setWidth, Extents),
             IntegerProperty("Height", &TControl::setHeight, Extents),
             BooleanProperty("Visible", &TControl::setVisible),
             EnumProperty("Align", &TControl::setAlign, alignNames),
             EnumProperty("Color", &TControl::setColor, ColorNames, TProperty::Color, ColorNumbers),
             PartProperty("Font", &TControl::font),
             StringProperty("AccessibleName", &TControl::setAccessibleName)});
    return info;
}

TControl::TControl(TWinControl *parent, const PeerMaker &makePeer)
    : TComponent(parent), parent_(parent)
{
    peer_ = makePeer(*this);
    if (parent_)
        parent_->controls_.push_back(this);
    font_.setOnChange([this] { fontChanged(); });
    fontChanged();
}

TControl::~TControl()
{
    std::erase(awaitingBounds, this);
    if (parent_)
        std::erase(parent_->controls_, this);
}

LayoutBatch::LayoutBatch()
{
    ++batches;
}

// A peer given its bounds may tell of a new size, which starts another batch.
LayoutBatch::~LayoutBatch()
{
    if (--batches > 0)
        return;
    for (TControl *control : std::exchange(awaitingBounds, {}))
        control->updatePeerBounds();
}

void TControl::updatePeerBounds()
{
    if (peerBounds_ == bounds_)
        return;
    peerBounds_ = bounds_;
    peer_->setBounds(bounds_);
}

void TControl::setBounds(int left, int top, int width, int height)
{
    const Rect bounds{bounded(left), bounded(top), bounded(width), bounded(height)};
    if (bounds == bounds_)
        return;
    LayoutBatch batch;
    const bool resized = bounds.size() != bounds_.size();
    bounds_ = bounds;
    if (std::find(awaitingBounds.begin(), awaitingBounds.end(), this) == awaitingBounds.end())
        awaitingBounds.push_back(this);
    if (auto *container = dynamic_cast<TWinControl *>(this); container && resized)
        AlignControls(container);
    requestAlign();
}

void TControl::setVisible(bool visible)
{
    LayoutBatch batch;
    visible_ = visible;
    peer_->setVisible(visible);
    requestAlign();
}

bool TControl::showing() const
{
    for (const TControl *control = this; control; control = control->parent_) {
        if (!control->visible_)
            return false;
    }
    return true;
}

void TControl::setAlign(TAlign align)
{
    LayoutBatch batch;
    align_ = align;
    requestAlign();
}

void TControl::setColor(TColor color)
{
    color_ = color;
    invalidate();
}

void TControl::setAccessibleName(const std::string &name)
{
    peer_->setAccessibleName(name);
}

void TControl::invalidate()
{
    invalidate({{0, 0, width(), height()}});
}

// What cannot be seen is not asked for: each request costs the platform work.
void TControl::invalidate(const std::vector<Rect> &areas)
{
    if (!showing())
        return;
    const Rect seen = visibleArea();
    std::vector<Rect> seenAreas;
    for (const Rect &area : areas) {
        if (const Rect part = area.intersected(seen); !part.isEmpty())
            seenAreas.push_back(part);
    }
    if (!seenAreas.empty())
        peer_->invalidate(seenAreas);
}

Rect TControl::visibleArea() const
{
    Rect area{0, 0, width(), height()};
    int left = 0, top = 0; // where the control lies in the one it is cut by
    for (const TControl *control = this; control->parent_; control = control->parent_) {
        left += control->left(), top += control->top();
        const Rect parent = control->parent_->clientRect();
        area = area.intersected(
                {parent.left - left, parent.top - top, parent.width, parent.height});
    }
    return area;
}

void TControl::requestAlign()
{
    if (parent_)
        AlignControls(parent_);
}

void TControl::fontChanged()
{
    peer_->setFont(font_.spec(), ColorToRGB(font_.color()));
}

const TClass &TWinControl::staticClass()
{
    static const TClass info("TWinControl", &TControl::staticClass(), {},
                             {IntegerProperty("TabOrder", &TWinControl::setTabOrder, Extents),
                              BooleanProperty("TabStop", &TWinControl::setTabStop)});
    return info;
}

TWinControl::TWinControl(TWinControl *parent, const PeerMaker &makePeer)
    : TControl(parent, makePeer)
{ }

// Its controls go first, while the window they lie in is still there.
TWinControl::~TWinControl()
{
    destroyComponents();
}

void TWinControl::setTabStop(bool tabStop)
{
    tabStop_ = tabStop;
    peer()->setTabStop(tabStop);
}

const TClass &TGraphicControl::staticClass()
{
    static const TClass info("TGraphicControl", &TControl::staticClass());
    return info;
}

TGraphicControl::TGraphicControl(TWinControl *parent, ControlKind kind)
    : TControl(parent, controlPeer(kind, parent))
{
    peer()->sendToBack();
}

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

TPanel::TPanel(TWinControl *parent)
    : TWinControl(parent, controlPeer(ControlKind::Container, parent))
{ }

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

const TClass &TButtonControl::staticClass()
{
    static const TClass info("TButtonControl", &TWinControl::staticClass(), {},
                             {StringProperty("Caption", &TButtonControl::setCaption),
                              EventProperty("OnClick", &TButtonControl::setOnClick)});
    return info;
}

TButtonControl::TButtonControl(TWinControl *parent, ButtonKind kind)
    : TWinControl(parent, [kind, parent](PeerEvents &events) {
          return Backend::current().createButton(kind, *parent->peer(), events);
      })
{
    setTabStop(true);
}

void TButtonControl::setCaption(const std::string &caption)
{
    caption_ = caption;
    peer()->setText(caption);
}

void TButtonControl::clicked()
{
    Dispatch(onClick_, this);
}

const TClass &TButton::staticClass()
{
    static const TClass info("TButton", &TButtonControl::staticClass(), ControlCreator<TButton>());
    return info;
}

TButton::TButton(TWinControl *parent) : TButtonControl(parent, ButtonKind::PushButton) { }

void TButton::Click()
{
    buttonPeer().press();
}

const TClass &TCheckBox::staticClass()
{
    static const TClass info("TCheckBox", &TButtonControl::staticClass(),
                             ControlCreator<TCheckBox>(),
                             {BooleanProperty("Checked", &TCheckBox::setChecked)});
    return info;
}

TCheckBox::TCheckBox(TWinControl *parent) : TButtonControl(parent, ButtonKind::CheckBox) { }

void TCheckBox::setChecked(bool checked)
{
    if (checked == isChecked())
        return;
    buttonPeer().setChecked(checked);
    clicked();
}
