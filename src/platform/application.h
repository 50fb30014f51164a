#pragma once

#include "events.h"

#include <QApplication>

#include <memory>
#include <vector>

class TForm;

// The program's application object: owns the windows, runs the event loop,
// and shows in a message box any error that a handler raises.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    void Initialize();
    // Creates a window from its description; the first one becomes the main form.
    // The reference is set before the description is read, as handlers may use it.
    template<class Form>
    void CreateForm(Form *&reference)
    {
        auto *form = new Form;
        reference = form;
        adopt(form);
    }
    // Shows the main form and runs the event loop until it closes.
    int Run();

    bool MainFormOnTaskBar = false;
    TForm *mainForm() const { return mainForm_; }
    // The caption of error boxes.
    QString title() const;

    void showException(const std::exception &error);

protected:
    // Shows the error box; tests look at it without a modal loop.
    virtual void messageBox(const QString &caption, const QString &text);

private:
    void adopt(TForm *form);

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm *mainForm_ = nullptr;
    bool failed_ = false;
};

// The executable's file name without its folder, cut at its first ".", with
// every character after the first in lower case.
QString ApplicationTitle(const QString &executablePath);
// An error's text as the error box shows it: ending in "." unless it already
// ends in a character no greater than ".".
QString ErrorBoxText(const QString &message);
