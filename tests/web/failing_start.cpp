// The program as it ships, but for a Start handler and a Running Man handler that each
// fail the first time they are called: the page's tests click them and look for the
// error box, and for the program carrying on after it.
#include "platform/application.h"
#include "ufPellory.h"

#include "failsonce.h"

int main(int argc, char *argv[])
{
    TApplication Application(argc, argv);
    Application.Initialize();
    Application.MainFormOnTaskBar = true;
    Application.CreateForm(Form9);
    // They live as long as the page: the browser's loop runs on after main.
    static FailsOnce failingStart{Form9->btnStart->onClick()};
    Form9->btnStart->setOnClick(TNotifyEvent(&failingStart, &FailsOnce::click));
    static FailsOnce failingTick{Form9->cbMan->onClick()};
    Form9->cbMan->setOnClick(TNotifyEvent(&failingTick, &FailsOnce::click));
    return Application.Run();
}
