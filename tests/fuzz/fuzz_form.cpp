// The form-description reader, and what a window read from a description does:
// it is laid out, painted, its buttons clicked and its timers run.

#include "fuzzing.h"
#include "platform/alignment.h"
#include "platform/fonts.h"
#include "platform/controls.h"
#include "platform/formreader.h"
#include "platform/forms.h"
#include "platform/timer.h"

#include <QAbstractButton>
#include <QImage>

using namespace std::chrono_literals;

// The window of the reader's tests, so that their descriptions are seeds as they
// are. It also has the real window's fields and handlers, so that the real
// description is one with only its class name changed.
class TTestForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TPanel *Panel MEMBER Panel)
    Q_PROPERTY(TButton *Wrong MEMBER Wrong)
    Q_PROPERTY(TLabel *txtTime MEMBER txtTime)
    Q_PROPERTY(TImage *imgRun MEMBER imgRun)
    Q_PROPERTY(TCheckBox *cbMan MEMBER cbMan)
    Q_PROPERTY(TTimer *tim1second MEMBER tim1second)

public:
    TPanel *Panel = nullptr;
    TButton *Wrong = nullptr;
    TLabel *txtTime = nullptr;
    TImage *imgRun = nullptr;
    TCheckBox *cbMan = nullptr;
    TTimer *tim1second = nullptr;
    int calls = 0;

public slots:
    void PanelButtonClick(TObject *) { ++calls; }
    void FormActivate(TObject *) { ++calls; }
    void Button1Click(TObject *) { ++calls; }
    void Button2Click(TObject *) { ++calls; }
    void btnStartClick(TObject *) { ++calls; }
    void cbManClick(TObject *) { ++calls; }
    void tim1secondTimer(TObject *) { ++calls; }
};

namespace {

// What TForm does once its description is in, and what a user would do next.
void exercise(TTestForm &form, ManualClock &clock)
{
    AlignControls(&form);
    for (TWinControl *container : form.findChildren<TWinControl *>())
        AlignControls(container);
    QImage shown(640, 256, QImage::Format_ARGB32_Premultiplied);
    form.render(&shown);
    TApplication::Dispatch(form.onActivate(), &form);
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

#include "fuzz_form.moc"
