#include "forms.h"

#include "alignment.h"
#include "formreader.h"
#include "navigation.h"
#include "sysutils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

const EnumNames borderStyleNames
        = {{"bsSizeable", TForm::bsSizeable}, {"bsSingle", TForm::bsSingle}};
const EnumNames borderIconNames = {{"biSystemMenu", TForm::biSystemMenu},
                                   {"biMinimize", TForm::biMinimize},
                                   {"biMaximize", TForm::biMaximize}};
const EnumNames positionNames
        = {{"poDesigned", TForm::poDesigned}, {"poDefault", TForm::poDefault}};

// The window that last had the focus come to it from outside the program.
TForm *activeForm = nullptr;

int muldiv(int value, int numerator, int denominator)
{
    const double scaled = std::round(double(value) * numerator / denominator);
    return int(std::clamp(scaled, double(INT_MIN), double(INT_MAX)));
}

} // namespace

const TClass &TForm::staticClass()
{
    // Pixels per inch and text heights, as screens and fonts have them.
    constexpr IntRange measures{1, 32767};
    static const TClass info(
            "TForm", &TWinControl::staticClass(), {},
            {StringProperty("Caption", &TForm::setCaption),
             IntegerProperty("Left", &TForm::setLeft, Coordinates),
             IntegerProperty("Top", &TForm::setTop, Coordinates),
             IntegerProperty("ClientWidth", &TForm::setClientWidth, Extents),
             IntegerProperty("ClientHeight", &TForm::setClientHeight, Extents),
             EnumProperty("BorderStyle", &TForm::setBorderStyle, borderStyleNames),
             EnumProperty("BorderIcons", &TForm::setBorderIcons, borderIconNames, TProperty::Set),
             EnumProperty("Position", &TForm::setPosition, positionNames),
             IntegerProperty("PixelsPerInch", &TForm::setPixelsPerInch, measures),
             IntegerProperty("TextHeight", &TForm::setTextHeight, measures),
             EventProperty("OnActivate", &TForm::setOnActivate)});
    return info;
}

TForm::TForm()
    : TWinControl(nullptr,
                  [](PeerEvents &events) { return Backend::current().createWindow(events); })
{
    TControl::setVisible(false);
}

TForm::~TForm()
{
    if (activeForm == this)
        activeForm = nullptr;
}

void TForm::readDescription()
{
    const std::string name(className());
    const std::optional<std::string> description = Backend::current().resource("forms/" + name);
    if (!description)
        throw EReadError("Resource " + name + " not found");
    PeerBoundsDeferral deferral;
    {
        AlignmentSuspension suspension;
        FormReader(*description).read(*this, publishedMembers());
    }
    loaded();
}

void TForm::show()
{
    setVisible(true);
}

void TForm::Close()
{
    windowPeer().closeWindow();
}

void TForm::setCaption(const std::string &caption)
{
    caption_ = caption;
    peer()->setText(caption);
}

int TForm::left() const
{
    return pendingCorner_ ? pendingCorner_->x : windowPeer().frameTopLeft().x;
}

void TForm::setLeft(int left)
{
    moveFrameTo({left, top()});
}

int TForm::top() const
{
    return pendingCorner_ ? pendingCorner_->y : windowPeer().frameTopLeft().y;
}

void TForm::setTop(int top)
{
    moveFrameTo({left(), top});
}

// On the screen, Left and Top set one after the other, as a handler does, make
// one move: the window goes straight to its place once the handler is done, not
// there by way of a half-way point. The platform's idea of the position may lag
// behind the screen's, so the move is made even where it seems to be there.
void TForm::moveFrameTo(Point corner)
{
    if (!visible()) {
        windowPeer().moveFrameTo(corner);
        return;
    }
    if (!pendingCorner_)
        peer()->post([this] { applyMove(); });
    pendingCorner_ = corner;
}

void TForm::applyMove()
{
    if (pendingCorner_)
        windowPeer().moveFrameTo(*std::exchange(pendingCorner_, std::nullopt));
}

void TForm::loaded()
{
    applyFrame();
    scaleToScreen();
    AlignControls(this);
    ForEachControl(*this, [](TControl *control) {
        if (auto *container = dynamic_cast<TWinControl *>(control))
            AlignControls(container);
    });
}

void TForm::applyFrame()
{
    FrameStyle style;
    style.sizeable = borderStyle_ == bsSizeable;
    style.systemMenu = borderIcons_ & biSystemMenu;
    style.minimizeButton = borderIcons_ & biMinimize;
    style.maximizeButton = borderIcons_ & biMaximize;
    // Left alone, the system chooses where a new window goes.
    style.placedBySystem = position_ == poDefault;
    windowPeer().setFrame(style);
}

// The description was laid out for a font of textHeight pixels at
// pixelsPerInch; a screen or font that differs scales the whole window.
void TForm::scaleToScreen()
{
    Backend &platform = Backend::current();
    const int dpi = platform.pixelsPerInch();
    if (dpi != pixelsPerInch_)
        font()->setHeight(muldiv(font()->height(), dpi, pixelsPerInch_));
    const int measured = platform.measureText(font()->spec(), "0").height;
    if (measured != textHeight_)
        scaleBy(measured, textHeight_);
}

// Each control's own font grows with its bounds, so that the window looks the
// same, only larger; its text then sizes a label that sizes itself.
void TForm::scaleBy(int numerator, int denominator)
{
    AlignmentSuspension suspension;
    ForEachControl(*this, [=](TControl *control) {
        const Rect &bounds = control->boundsRect();
        control->setBounds(muldiv(bounds.left, numerator, denominator),
                           muldiv(bounds.top, numerator, denominator),
                           muldiv(bounds.width, numerator, denominator),
                           muldiv(bounds.height, numerator, denominator));
        control->font()->setHeight(muldiv(control->font()->height(), numerator, denominator));
    });
    setBounds(0, 0, muldiv(width(), numerator, denominator),
              muldiv(height(), numerator, denominator));
}

TWinControl *TForm::activeControl() const
{
    return FocusedControl(*this);
}

void TForm::paint(Canvas &canvas)
{
    canvas.fill({0, 0, width(), height()}, ColorToRGB(color()));
}

// The activation event is for the focus coming to this window from no other
// window of the program; coming back from another program does not count.
void TForm::activated()
{
    if (activeForm == this)
        return;
    activeForm = this;
    if (!activeControl())
        SelectNext(*this, nullptr, true, true);
    Dispatch(onActivate_, this);
}

// The keys that move the focus or press the focused button work whichever
// control has the focus.
bool TForm::keyPressed(const KeyPress &key)
{
    return DialogKey(*this, key);
}

void TForm::closed()
{
    TControl::setVisible(false);
}

void TForm::resized(Size client)
{
    setBounds(0, 0, client.width, client.height);
}
