// The form-description reader, and what a window read from a description does:
// it is laid out, painted, its buttons clicked and its timers run.

#include "fuzzing.h"
#include "platform/alignment.h"
#include "platform/application.h"
#include "platform/beep.h"
#include "platform/formreader.h"
#include "testform.h"
#include "ufPellory.h"

#include <memory>

using namespace std::chrono_literals;

namespace {

// The window a description names, of those the harness knows: the real one,
// the reader's tests' ones, or the test window for anything else.
std::unique_ptr<TForm> windowFor(std::string_view text)
{
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    if (firstLine.ends_with(": TForm9"))
        return std::make_unique<TForm9>();
    if (firstLine.ends_with(": TScaledForm"))
        return std::make_unique<TScaledForm>();
    return std::make_unique<TTestForm>();
}

// What TForm does once its description is in, and what a user would do next.
void exercise(TForm &form, ManualClock &clock)
{
    AlignControls(&form);
    ForEachControl(form, [](TControl *control) {
        if (auto *container = dynamic_cast<TWinControl *>(control))
            AlignControls(container);
    });
    fuzzing::paintWindow(form);
    Dispatch(form.onActivate(), &form);
    ForEachControl(form, [](TControl *control) {
        if (auto *button = dynamic_cast<TButton *>(control))
            button->Click();
        else if (auto *checkBox = dynamic_cast<TCheckBox *>(control))
            checkBox->setChecked(!checkBox->isChecked());
    });
    clock.advance(2500ms);
    fuzzing::paintWindow(form);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The program's own set-up, with its stand-in for Tahoma; a handler's error
    // would go to the error box, and here goes nowhere, as do the beeps.
    static int count = std::min(*argc, 1);
    fuzzing::application() = new TApplication(count, *argv);
    fuzzing::application()->Initialize();
    SetHandlerErrorSink([](const std::exception &) {});
    SetBeepSink([](unsigned) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzing::onManualClock([&](ManualClock &clock) {
        const std::string_view text = fuzzing::bytes(data, size);
        const std::unique_ptr<TForm> form = windowFor(text);
        {
            AlignmentSuspension suspension;
            FormReader(text).read(*form, form->publishedMembers());
        }
        exercise(*form, clock);
    });
}
