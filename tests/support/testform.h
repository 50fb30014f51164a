#pragma once

#include "platform/buttons.h"
#include "platform/forms.h"
#include "platform/gifimage.h"
#include "platform/paintedcontrols.h"
#include "platform/pngimage.h"
#include "platform/timer.h"

// A small window to read descriptions into: the reader's tests and the form
// fuzzer use the same one, so that each crafted description is a seed as it
// stands. Its handlers have the real window's names, so that handlers can be
// bound by those names too.
class TTestForm : public TForm
{
    PUBLISHED_FORM(TTestForm)

public:
    PUBLISHED_FIELD(TPanel, Panel);
    PUBLISHED_FIELD(TButton, Go);
    PUBLISHED_FIELD(TImage, Picture);
    PUBLISHED_FIELD(TTimer, Ticker);

    // Calls of any handler below, and of PanelButtonClick alone.
    int calls = 0;
    int clicks = 0;

    PUBLISHED_HANDLER(PanelButtonClick);
    PUBLISHED_HANDLER(FormActivate);
    PUBLISHED_HANDLER(Button1Click);
    PUBLISHED_HANDLER(Button2Click);
    PUBLISHED_HANDLER(btnStartClick);
    PUBLISHED_HANDLER(cbManClick);
    PUBLISHED_HANDLER(tim1secondTimer);
};

inline void TTestForm::PanelButtonClick(TObject *)
{
    ++calls, ++clicks;
}
inline void TTestForm::FormActivate(TObject *)
{
    ++calls;
}

inline void TTestForm::Button1Click(TObject *)
{
    ++calls;
}

inline void TTestForm::Button2Click(TObject *)
{
    ++calls;
}

inline void TTestForm::btnStartClick(TObject *)
{
    ++calls;
}

inline void TTestForm::cbManClick(TObject *)
{
    ++calls;
}

inline void TTestForm::tim1secondTimer(TObject *)
{
    ++calls;
}

// Laid out for a font whose "0" is 16 pixels high, where ours is 13.
class TScaledForm : public TForm
{
    PUBLISHED_FORM(TScaledForm)

public:
    PUBLISHED_FIELD(TPanel, Side);
    PUBLISHED_FIELD(TPanel, Loose);
};
