#pragma once

#include "backend.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

class TForm;

// The program's application object: starts the platform, owns the windows,
// runs the event loop, and shows in a message box any error that a handler
// raises.
class TApplication
{
public:
    TApplication(int &argc, char **argv);
    virtual ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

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

    // Read by nothing: on the desktop each form's window has a button of its
    // own on the taskbar, the main form's too, whatever this says, and a page
    // has no taskbar. It is kept for the programs that set it.
    bool MainFormOnTaskBar = false;
    TForm *mainForm() const { return mainForm_; }
    // The caption of error boxes.
    std::string title() const;

    void showException(const std::exception &error);

protected:
    // Shows the error box; tests look at it without a modal loop.
    virtual void messageBox(const std::string &caption, const std::string &text);

private:
    void adopt(TForm *form);

    std::unique_ptr<Backend> backend_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm *mainForm_ = nullptr;
    bool failed_ = false;
};

// The executable's file name without its folder, cut at its first ".", with
// every character after the first in lower case.
std::string ApplicationTitle(const std::string &executablePath);
// An error's text as the error box shows it: ending in "." unless it already
// ends in a character no greater than ".".
std::string ErrorBoxText(const std::string &message);
