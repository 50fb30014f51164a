#pragma once

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/timer.h"

// A small window to read descriptions into: the reader's tests and the form
// fuzzer use the same one, so that each crafted description is a seed as it
// stands. It also has the real window's fields and handlers, so that the real
// description is one with only its class name changed.
class TTestForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TPanel *Panel MEMBER Panel)
    Q_PROPERTY(TButton *Wrong MEMBER Wrong)
    Q_PROPERTY(TLabel *txtTime MEMBER txtTime)
    Q_PROPERTY(TImage *imgRun MEMBER imgRun)
    Q_PROPERTY(TCheckBox *cbMan MEMBER cbMan)
    Q_PROPERTY(TTimer *tim1second MEMBER tim1second)

public:
    TPanel *Panel = nullptr;
    TButton *Wrong = nullptr;
    TLabel *txtTime = nullptr;
    TImage *imgRun = nullptr;
    TCheckBox *cbMan = nullptr;
    TTimer *tim1second = nullptr;
    // Calls of any handler below, and of PanelButtonClick alone.
    int calls = 0;
    int clicks = 0;

public slots:
    void PanelButtonClick(TObject *) { ++calls, ++clicks; }
    void FormActivate(TObject *) { ++calls; }
    void Button1Click(TObject *) { ++calls; }
    void Button2Click(TObject *) { ++calls; }
    void btnStartClick(TObject *) { ++calls; }
    void cbManClick(TObject *) { ++calls; }
    void tim1secondTimer(TObject *) { ++calls; }
};
