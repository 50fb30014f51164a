/*
 * Declares a form that joins buttons, a check box, labels, pictures and a timer to the handlers
 * for their events, and keeps its countdown numbers private to itself and its test inspector.
 */
#pragma once

#include "platform/buttons.h"
#include "platform/forms.h"
#include "platform/gifimage.h"
#include "platform/paintedcontrols.h"
#include "platform/pngimage.h"
#include "platform/timer.h"

class TForm9 : public TForm
{
    PUBLISHED_FORM(TForm9)

public:
    PUBLISHED_FIELD(TPanel, Panel3);
    PUBLISHED_FIELD(TButton, Button2);
    PUBLISHED_FIELD(TButton, btnStart);
    PUBLISHED_FIELD(TTimer, tim1second);
    PUBLISHED_FIELD(TLabel, txtTime);
    PUBLISHED_FIELD(TImage, imgRun);
    PUBLISHED_FIELD(TCheckBox, cbMan);
    PUBLISHED_FIELD(TPanel, Panel1);
    PUBLISHED_FIELD(TButton, Button1);
    PUBLISHED_FIELD(TImage, Image1);

    PUBLISHED_HANDLER(FormActivate);
    PUBLISHED_HANDLER(Button1Click);
    PUBLISHED_HANDLER(Button2Click);
    PUBLISHED_HANDLER(btnStartClick);
    PUBLISHED_HANDLER(cbManClick);
    PUBLISHED_HANDLER(tim1secondTimer);

private:
    friend struct TForm9Inspector; // lets tests read the countdown state

    void RedrawClock(int m, int s);

    // Both are initialised here, so a read before anything is assigned gives zero, not an
    // indeterminate value.
    int mm = 0;
    int ss = 0;
};

// Only a declaration: including this header creates no form, so the pointer must be set before it
// is used.
extern TForm9 *Form9;
