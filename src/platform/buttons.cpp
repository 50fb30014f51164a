/*
 * Implements the push button and the check box on top of the platform's native buttons. Their
 * shared base keeps the caption and the OnClick handler, and passes captions on to the peer. A
 * press travels from the peer to clicked(), which dispatches the handler.
 */
#include "buttons.h"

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
    // The handler runs through the peer's clicked event, not from here.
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
    // Setting the present state again raises no OnClick. The peer changes silently, so clicked()
    // is called by hand, after the change, and the handler sees the new state.
    if (checked == isChecked())
        return;
    buttonPeer().setChecked(checked);
    clicked();
}
