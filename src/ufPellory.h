#pragma once

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/gifimage.h"
#include "platform/timer.h"

class TForm9 : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TPanel *Panel3 MEMBER Panel3)
    Q_PROPERTY(TButton *Button2 MEMBER Button2)
    Q_PROPERTY(TButton *btnStart MEMBER btnStart)
    Q_PROPERTY(TTimer *tim1second MEMBER tim1second)
    Q_PROPERTY(TLabel *txtTime MEMBER txtTime)
    Q_PROPERTY(TImage *imgRun MEMBER imgRun)
    Q_PROPERTY(TCheckBox *cbMan MEMBER cbMan)
    Q_PROPERTY(TPanel *Panel1 MEMBER Panel1)
    Q_PROPERTY(TButton *Button1 MEMBER Button1)
    Q_PROPERTY(TImage *Image1 MEMBER Image1)

public:
    Q_INVOKABLE TForm9() = default;

    TPanel *Panel3 = nullptr;
    TButton *Button2 = nullptr;
    TButton *btnStart = nullptr;
    TTimer *tim1second = nullptr;
    TLabel *txtTime = nullptr;
    TImage *imgRun = nullptr;
    TCheckBox *cbMan = nullptr;
    TPanel *Panel1 = nullptr;
    TButton *Button1 = nullptr;
    TImage *Image1 = nullptr;

public slots:
    void FormActivate(TObject *Sender);
    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void btnStartClick(TObject *Sender);
    void cbManClick(TObject *Sender);
    void tim1secondTimer(TObject *Sender);

private:
    friend struct TForm9Inspector; // lets tests read the countdown state

    void RedrawClock(int m, int s);

    int mm = 0;
    int ss = 0;
};

extern TForm9 *Form9;
