/*
 * Runs a countdown on a timer: btnStartClick arms it, each tick redraws the clock and re-arms it
 * until ss reaches zero, and Button2Click stops it and shows 1:00.
 */
#include "ufPellory.h"

#include "platform/beep.h"
#include "platform/sysutils.h"

TForm9 *Form9 = nullptr;

void TForm9::RedrawClock(int m, int s)
{
    // Seconds below ten are padded: 0 and 5 give 0:05.
    txtTime->setCaption(IntToStr(m) + (s < 10 ? ":0" : ":") + IntToStr(s));
}

void TForm9::FormActivate(TObject *)
{
    setLeft(0);
    setTop(0);
}

void TForm9::Button1Click(TObject *)
{
    Close();
}

void TForm9::btnStartClick(TObject *)
{
    mm = 0;
    // The first tick subtracts before it draws, so it shows 0:59.
    ss = 60;
    tim1second->setEnabled(false);
    checkedCast<TGIFImage>(imgRun->picture()->graphic())->setAnimate(true);
    checkedCast<TGIFImage>(imgRun->picture()->graphic())->setTransparent(true);
    tim1second->setEnabled(true);
}

void TForm9::Button2Click(TObject *)
{
    tim1second->setEnabled(false);
    mm = 1;
    ss = 0;
    RedrawClock(mm, ss);
}

void TForm9::tim1secondTimer(TObject *)
{
    // Stays off once ss goes from 1 to 0: that tick draws 0:00 and beeps.
    tim1second->setEnabled(false);
    ss = ss - 1;
    RedrawClock(mm, ss);
    if (ss > 0) {
        tim1second->setEnabled(true);
    } else {
        MessageBeep(MB_OK);
        checkedCast<TGIFImage>(imgRun->picture()->graphic())->setAnimate(false);
    }
}

void TForm9::cbManClick(TObject *)
{
    imgRun->setVisible(cbMan->isChecked());
}
