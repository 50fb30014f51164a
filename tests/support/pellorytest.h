#pragma once

// What the tests of the window share: the application object, a manual clock
// and a beep counter, a window read from its real description, and the
// widgets that stand for the controls on Qt.

#include "forminspector.h"
#include "manualclock.h"
#include "platform/alignment.h"
#include "platform/application.h"
#include "platform/beep.h"
#include "platform/qt/qtbackend.h"
#include "qtvalues.h"
#include "ufPellory.h"

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

// The widget that stands for a control: what the user sees and clicks.
inline QWidget *widget(const TControl *control)
{
    return qtport::widgetOf(control->peer());
}

inline QAbstractButton *nativeButton(const TButtonControl *button)
{
    return static_cast<QAbstractButton *>(widget(button));
}

inline QRect geometry(const TControl *control)
{
    const Rect &bounds = control->boundsRect();
    return QRect(bounds.left, bounds.top, bounds.width, bounds.height);
}

inline QString text(const std::string &text)
{
    return QString::fromStdString(text);
}

// A control of the window by its name; null if there is none of that class.
template<class Control = TControl>
Control *controlNamed(const TComponent *form, const QString &name)
{
    return dynamic_cast<Control *>(form->findComponent(name.toStdString()));
}

// Records error boxes instead of showing them, and whether the window was
// enabled while each was up.
class TestApplication : public TApplication
{
public:
    TestApplication(int &argc, char **argv) : TApplication(argc, argv) { running() = this; }
    ~TestApplication() override { running() = nullptr; }

    // The test's application object.
    static TestApplication &instance() { return *running(); }

    QStringList boxes;
    QStringList captions;
    QList<bool> windowEnabledDuringBox;
    // Also shows the real box, for a test that looks at it on a display.
    bool showBoxes = false;

protected:
    void messageBox(const std::string &caption, const std::string &message) override
    {
        captions << text(caption);
        boxes << text(message);
        windowEnabledDuringBox << (mainForm() && widget(mainForm())->isEnabled());
        if (showBoxes)
            TApplication::messageBox(caption, message);
    }

private:
    static TestApplication *&running()
    {
        static TestApplication *application = nullptr;
        return application;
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

    QString shown() const { return text(form->txtTime->caption()); }
    int ss() const { return TForm9Inspector::ss(*form); }
    int mm() const { return TForm9Inspector::mm(*form); }
    bool running() const { return form->tim1second->isEnabled(); }
    QWidget *window() const { return widget(form); }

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
