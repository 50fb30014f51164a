#pragma once

// What the tests of the window share: the application object, a manual clock
// and a beep counter, and a window read from its real description.

#include "manualclock.h"
#include "platform/alignment.h"
#include "platform/application.h"
#include "platform/beep.h"
#include "ufPellory.h"

#include <QStringList>

struct TForm9Inspector
{
    static int mm(const TForm9 &form) { return form.mm; }
    static int ss(const TForm9 &form) { return form.ss; }
};

// Records error boxes instead of showing them, and whether the window was
// enabled while each was up.
class TestApplication : public TApplication
{
public:
    using TApplication::TApplication;

    QStringList boxes;
    QStringList captions;
    QList<bool> windowEnabledDuringBox;
    // Also shows the real box, for a test that looks at it on a display.
    bool showBoxes = false;

protected:
    void messageBox(const QString &caption, const QString &text) override
    {
        captions << caption;
        boxes << text;
        windowEnabledDuringBox << (mainForm() && mainForm()->isEnabled());
        if (showBoxes)
            TApplication::messageBox(caption, text);
    }
};

// A window on a manual clock, with its beeps counted.
class WindowFixture
{
public:
    WindowFixture()
    {
        Clock::install(&clock);
        SetBeepSink([this](unsigned) { ++beeps; });
        form = new TForm9;
        form->readDescription();
    }
    ~WindowFixture()
    {
        delete form;
        SetBeepSink({});
        Clock::install(nullptr);
    }

    QString shown() const { return form->txtTime->caption(); }
    int ss() const { return TForm9Inspector::ss(*form); }
    int mm() const { return TForm9Inspector::mm(*form); }
    bool running() const { return form->tim1second->isEnabled(); }

    ManualClock clock;
    TForm9 *form = nullptr;
    int beeps = 0;
};

// Runs a test class under a TestApplication, initialised as the program does.
// The application takes no arguments; the test functions named on the command
// line are for QTest.
#define PELLORY_TEST_MAIN(TestClass) \
    int main(int argc, char *argv[]) \
    { \
        int programNameOnly = argc; \
        TestApplication app(programNameOnly, argv); \
        app.Initialize(); \
        TestClass test; \
        return QTest::qExec(&test, argc, argv); \
    }
