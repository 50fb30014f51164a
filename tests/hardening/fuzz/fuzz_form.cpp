// The form-description reader, and what a window read from a description does:
// it is laid out, painted, its buttons clicked and its timers run.

#include "fuzzing.h"
#include "platform/alignment.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/formreader.h"
#include "platform/forms.h"
#include "platform/timer.h"
#include "testform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>

using namespace std::chrono_literals;

namespace {

// What TForm does once its description is in, and what a user would do next.
void exercise(TTestForm &form, ManualClock &clock)
{
    AlignControls(&form);
    for (TWinControl *container : form.findChildren<TWinControl *>())
        AlignControls(container);
    QImage shown(640, 256, QImage::Format_ARGB32_Premultiplied);
    form.render(&shown);
    Dispatch(form.onActivate(), &form);
    for (TButtonControl *button : form.findChildren<TButtonControl *>())
        button->nativeButton()->click();
    clock.advance(2500ms);
    form.render(&shown);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startApplication<QApplication>();
    // Set up as the program is, with its stand-in for Tahoma; a handler's error
    // would go to the error box, and here goes nowhere.
    SubstituteFonts();
    SetHandlerErrorSink([](const std::exception &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzing::onManualClock([&](ManualClock &clock) {
        TTestForm form;
        {
            AlignmentPause pause;
            FormReader(QString::fromUtf8(fuzzing::bytes(data, size))).read(&form);
        }
        exercise(form, clock);
    });
}
