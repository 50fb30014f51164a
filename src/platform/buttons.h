#pragma once

// The platform's own buttons: a push button and a check box.

#include "classregistry.h"
#include "controls.h"
#include "events.h"

#include <string>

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
