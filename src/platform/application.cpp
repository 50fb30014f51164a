#include "application.h"

#include "accessibility.h"
#include "beep.h"
#include "display.h"
#include "forms.h"
#include "sysutils.h"

#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The stand-in for Tahoma: the same line height at every size the window uses.
const char TahomaStandIn[] = "DejaVu Sans Condensed";

int signalPipe[2] = {-1, -1};

// A frame of the running man is up to half a megabyte of pixels, and the socket
// to the X server holds less than half of that by default: the program would
// wait for the server to read each frame before it could send the rest. A
// larger buffer, as far as the system allows (net.core.wmem_max), lets a frame
// go at once.
void enlargeDisplayBuffer()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    const int bytes = 2 * 1024 * 1024;
    ::setsockopt(xcb_get_file_descriptor(x11->connection()), SOL_SOCKET, SO_SNDBUF, &bytes,
                 sizeof bytes);
}

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

// Runs before Qt starts, which reads its platform from the environment and its
// options from the command line. The program takes no arguments, so Qt is shown
// the program's name alone: a stray -reverse or -qwindowtitle changes nothing.
static int &beforeQtStarts(int &argc, char **argv)
{
    ChooseDisplay(argc > 0 ? argv[0] : "");
    TuneDisplay();
    argc = std::min(argc, 1);
    return argc;
}

TApplication::TApplication(int &argc, char **argv) : QApplication(beforeQtStarts(argc, argv), argv)
{ }

TApplication::~TApplication()
{
    forms_.clear();
}

void TApplication::Initialize()
{
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QString::fromLatin1(TahomaStandIn));
    setQuitOnLastWindowClosed(true);
    // The program's icon, under the name the Windows executable gives it.
    setWindowIcon(QIcon(QStringLiteral(":/res/MAINICON")));
    // Wayland desktops find the window's desktop entry, and so its icon, by this name.
    setDesktopFileName(QStringLiteral("io.github.pellory.PellorySmall"));
    // Sound mixers list the beep under the name the desktop entry gives.
    SetBeepApplicationName(QStringLiteral("Pellory Small"));
    InstallAccessibleControls();
    enlargeDisplayBuffer();
    quitOnSignals();
}

// Being told to stop is a normal end: the window closes and the program exits with 0.
void TApplication::quitOnSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [] {
        char byte;
        [[maybe_unused]] auto read = ::read(signalPipe[1], &byte, 1);
        QApplication::quit();
    });
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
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

void TApplication::Dispatch(const TNotifyEvent &handler, TObject *sender)
{
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (const std::exception &error) {
        auto *application = qobject_cast<TApplication *>(qApp);
        if (!application)
            throw;
        application->showException(error);
    }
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
