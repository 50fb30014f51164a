#include "application.h"

#include "events.h"
#include "forms.h"

TApplication::TApplication(int &argc, char **argv) : backend_(StartBackend(argc, argv)) { }

TApplication::~TApplication()
{
    forms_.clear();
    SetHandlerErrorSink({});
}

void TApplication::Initialize()
{
    backend_->setUp();
    SetHandlerErrorSink([this](const std::exception &error) { showException(error); });
}

void TApplication::adopt(TForm *form)
{
    forms_.emplace_back(form);
    if (!mainForm_)
        mainForm_ = form;
    try {
        form->readDescription();
    } catch (const std::exception &error) {
        showException(error);
        failed_ = true;
    }
}

// A window that could not be built leaves nothing to run: that is a failed start.
int TApplication::Run()
{
    if (failed_ || !mainForm_)
        return 1;
    mainForm_->show();
    return backend_->runEventLoop();
}

std::string TApplication::title() const
{
    return ApplicationTitle(backend_->executablePath());
}

void TApplication::showException(const std::exception &error)
{
    messageBox(title(), ErrorBoxText(error.what()));
}

void TApplication::messageBox(const std::string &caption, const std::string &text)
{
    backend_->showErrorBox(caption, text, mainForm_ ? mainForm_->peer() : nullptr);
}

// Names are lowered letter by letter in ASCII; other characters stay as they are.
std::string ApplicationTitle(const std::string &executablePath)
{
    const std::size_t folder = executablePath.find_last_of("/\\");
    std::string name = executablePath.substr(folder == std::string::npos ? 0 : folder + 1);
    name = name.substr(0, name.find('.'));
    // The first character, however many bytes it takes in UTF-8, stays as it is.
    std::size_t first = name.empty() ? 0 : 1;
    while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80)
        ++first;
    for (std::size_t i = first; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z')
            name[i] = char(name[i] - 'A' + 'a');
    }
    return name;
}

// Bytes of a UTF-8 sequence are all above "." , as are the characters they make.
std::string ErrorBoxText(const std::string &message)
{
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + '.';
}
