/*
 * Runs the program with Form9 as its main form, returning Run's result as the exit code.
 */
#include "platform/application.h"
#include "ufPellory.h"

int main(int argc, char *argv[])
{
    TApplication Application(argc, argv);
    Application.Initialize();
    Application.MainFormOnTaskBar = true;
    Application.CreateForm(Form9);
    return Application.Run();
}
