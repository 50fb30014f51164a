#pragma once

// What the components' tests start from: the program's application object on
// the tests' backend and a manual clock, as each test's own; and the window
// the program makes, read from its real description.

#include "forminspector.h"
#include "manualclock.h"
#include "testbackend.h"
#include "ufPellory.h"

#include "platform/application.h"

#include <chrono>
#include <string>
#include <string_view>

// The test program's command line, which its main() keeps for the application objects.
struct TestCommandLine
{
    static int argc;
    static char **argv;
};

// An application started as the program starts it, with its backend and a clock
// that moves only when the test moves it.
class TestProgram
{
public:
    TestProgram();
    ~TestProgram();
    TestProgram(const TestProgram &) = delete;
    TestProgram &operator=(const TestProgram &) = delete;

    // Lets time pass in steps of at most 50 ms, the event loop turning after
    // each, as it would: what was invalidated is painted.
    void pass(std::chrono::milliseconds time);

    int argc = TestCommandLine::argc;
    TApplication application;
    testport::TestBackend &backend;
    ManualClock clock;
};

// The program's window, made by the application as the program makes it, on a
// screen of so many pixels per inch.
class ClockWindow : public TestProgram
{
public:
    explicit ClockWindow(int screenPixelsPerInch = 96);
    ~ClockWindow();

    std::string shown() const { return form->txtTime->caption(); }
    int mm() const { return TForm9Inspector::mm(*form); }
    int ss() const { return TForm9Inspector::ss(*form); }
    bool running() const { return form->tim1second->isEnabled(); }
    int beeps() const { return int(backend.beeps.size()); }
    testport::TestPeer &window() const { return testport::PeerOf(form); }
    // The window's control of that name; there must be one.
    TControl *control(std::string_view name) const;
    // Shows the window and makes it the active one, as the platform does at start.
    void showAndActivate();

    TForm9 *form = nullptr;
};
