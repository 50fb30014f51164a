#include "testprogram.h"

#include <algorithm>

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
    Clock::install(nullptr);
}

void TestProgram::pass(std::chrono::milliseconds time)
{
    using namespace std::chrono_literals;
    for (auto step = 0ms; step < time; step += 50ms) {
        clock.advance(std::min(50ms, time - step));
        backend.processEvents();
    }
}

ClockWindow::ClockWindow()
{
    application.CreateForm(Form9);
    form = Form9;
    backend.processEvents();
}

ClockWindow::~ClockWindow()
{
    Form9 = nullptr;
}

void ClockWindow::showAndActivate()
{
    form->show();
    backend.activate(window());
    backend.processEvents();
}
