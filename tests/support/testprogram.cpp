/*
 * Gives each test an application whose time moves only when the test advances the clock, and on
 * top of it the program's form.
 */
#include "testprogram.h"

#include <algorithm>
#include <stdexcept>

using namespace testport;

int TestCommandLine::argc = 0;
char **TestCommandLine::argv = nullptr;

TestProgram::TestProgram()
    : application(argc, TestCommandLine::argv), backend(TestBackend::current())
{
    application.Initialize();
    Clock::install(&clock);
}

TestProgram::~TestProgram()
{
    // The clock member still exists here; it is destroyed after this body.
    Clock::install(nullptr);
}

void TestProgram::pass(std::chrono::milliseconds time)
{
    using namespace std::chrono_literals;
    // 120 ms passes as 50, 50 and 20.
    for (auto step = 0ms; step < time; step += 50ms) {
        clock.advance(std::min(50ms, time - step));
        backend.processEvents();
    }
}

ClockWindow::ClockWindow(int screenPixelsPerInch)
{
    // Set before CreateForm, as only windows made afterwards use it.
    backend.screenPixelsPerInch = screenPixelsPerInch;
    application.CreateForm(Form9);
    form = Form9;
    backend.processEvents();
}

ClockWindow::~ClockWindow()
{
    Form9 = nullptr;
}

TControl *ClockWindow::control(std::string_view name) const
{
    auto *found = dynamic_cast<TControl *>(form->findComponent(name));
    // Also null for a component that is no TControl.
    if (!found)
        throw std::invalid_argument("the window has no control " + std::string(name));
    return found;
}

void ClockWindow::showAndActivate()
{
    form->show();
    backend.activate(window());
    backend.processEvents();
}
