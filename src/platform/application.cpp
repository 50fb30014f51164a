#include "application.h"

#include "accessibility.h"
#include "display.h"
#include "fonts.h"
#include "forms.h"
#include "identity.h"
#include "quitsignals.h"
#include "sysutils.h"

#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

// Runs before Qt starts, which reads its platform from the environment and its
// options from the command line. The program takes no arguments, so Qt is shown
// the program's name alone: a stray -reverse or -qwindowtitle changes nothing.
static int &beforeQtStarts(int &argc, char **argv)
{
    ChooseDisplay(argc > 0 ? argv[0] : "");
    TuneDisplay();
    ReadFontConfigurationEarly();
    argc = std::min(argc, 1);
    return argc;
}

TApplication::TApplication(int &argc, char **argv) : QApplication(beforeQtStarts(argc, argv), argv)
{ }

TApplication::~TApplication()
{
    forms_.clear();
    SetHandlerErrorSink({});
}

void TApplication::Initialize()
{
    setQuitOnLastWindowClosed(true);
    SubstituteFonts();
    PresentToDesktop();
    SetHandlerErrorSink([this](const std::exception &error) { showException(error); });
    InstallAccessibleControls();
    TuneDisplayConnection();
    QuitOnSignals(this);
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
    return exec();
}

QString TApplication::title() const
{
    return ApplicationTitle(applicationFilePath());
}

void TApplication::showException(const std::exception &error)
{
    const auto *known = dynamic_cast<const Exception *>(&error);
    const QString message = known ? known->Message() : QString::fromUtf8(error.what());
    messageBox(title(), ErrorBoxText(message));
}

// The box is modal: while it is up the window takes no input, as if disabled,
// but keeps its look and remembers its focus, which returns to it after OK.
void TApplication::messageBox(const QString &caption, const QString &text)
{
    QWidget *owner = mainForm_ ? mainForm_ : QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Under some window managers (KWin) the window gets the input focus back,
    // but Qt never sees it become active again: ask for the activation outright.
    if (owner)
        owner->activateWindow();
}

QString ApplicationTitle(const QString &executablePath)
{
    const QString name = QFileInfo(executablePath).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString &message)
{
    if (message.isEmpty() || message.back() <= u'.')
        return message;
    return message + u'.';
}
