#include "controls.h"

#include "alignment.h"

#include <algorithm>
#include <utility>

namespace {

const EnumNames alignNames = {{"alNone", TControl::alNone},     {"alTop", TControl::alTop},
                              {"alBottom", TControl::alBottom}, {"alLeft", TControl::alLeft},
                              {"alRight", TControl::alRight},   {"alClient", TControl::alClient}};

// A peer of the kind, inside parent's.
TControl::PeerMaker controlPeer(ControlKind kind, TWinControl *parent)
{
    return [kind, parent](PeerEvents &events) {
        return Backend::current().createControl(kind, *parent->peer(), events);
    };
}

int deferrals = 0;
// The controls whose peers wait for their bounds until the last deferral ends.
std::vector<TControl *> awaitingBounds;

// The places a control can take in its parent's tab order, the first being 0.
constexpr IntRange TabPlaces{0, 32767};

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

PeerBoundsDeferral::PeerBoundsDeferral()
{
    ++deferrals;
}

// A peer given its bounds may tell of a new size, which defers them again.
PeerBoundsDeferral::~PeerBoundsDeferral()
{
    if (--deferrals > 0)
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
    PeerBoundsDeferral deferral;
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
    PeerBoundsDeferral deferral;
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
    PeerBoundsDeferral deferral;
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
                             {IntegerProperty("TabOrder", &TWinControl::setTabOrder, TabPlaces),
                              BooleanProperty("TabStop", &TWinControl::setTabStop)});
    return info;
}

TWinControl::TWinControl(TWinControl *parent, const PeerMaker &makePeer)
    : TControl(parent, makePeer)
{ }

TWinControl::TWinControl(TWinControl *parent, ControlKind kind)
    : TWinControl(parent, controlPeer(kind, parent))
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
