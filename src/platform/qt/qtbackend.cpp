#include "qtbackend.h"

#include "canberra/canberrasound.h"
#include "fontconfig/fontconfigfonts.h"
#include "posix/posixsignals.h"
#include "qtaccessibility.h"
#include "qtannouncement.h"
#include "qtcanvas.h"
#include "qtdisplay.h"
#include "qtidentity.h"
#include "qtpeers.h"
#include "qtwindow.h"
#include "x11/x11display.h"
#include "x11/x11placement.h"

#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace qtport {

namespace {

// Runs before Qt starts, which reads its platform from the environment and its
// options from the command line. The program takes no arguments, so Qt is shown
// the program's name alone: a stray -reverse or -qwindowtitle changes nothing.
int &beforeQtStarts(int &argc, char **argv)
{
    chooseDisplay(argc > 0 ? argv[0] : "");
    tuneDisplay();
    readFontConfigurationEarly();
    argc = std::min(argc, 1);
    return argc;
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QtBackend::QtBackend(int &argc, char **argv) : application_(beforeQtStarts(argc, argv), argv)
{
    Clock::setPlatformClock(&clock_);
}

QtBackend::~QtBackend()
{
    Clock::setPlatformClock(nullptr);
}

void QtBackend::setUp()
{
    QApplication::setQuitOnLastWindowClosed(true);
    substituteFonts();
    presentToDesktop();
    installAccessibleControls();
    tuneDisplayConnection();
    preparePlacement();
    quitOnSignals(&application_);
}

std::unique_ptr<WindowPeer> QtBackend::createWindow(PeerEvents &events)
{
    return std::make_unique<QtWindowPeer>(events);
}

std::unique_ptr<Peer> QtBackend::createControl(ControlKind kind, Peer &parent, PeerEvents &events)
{
    return std::make_unique<QtControlPeer>(kind, widgetOf(&parent), events);
}

std::unique_ptr<ButtonPeer> QtBackend::createButton(ButtonKind kind, Peer &parent,
                                                    PeerEvents &events)
{
    return std::make_unique<QtButtonPeer>(kind, widgetOf(&parent), events);
}

TextExtent QtBackend::measureText(const FontSpec &font, std::string_view text)
{
    const QFontMetrics metrics(toQFont(font));
    return {metrics.horizontalAdvance(toQString(text)), metrics.height(), metrics.ascent()};
}

Rgb QtBackend::systemColor(SystemColor colour)
{
    const QPalette palette = QGuiApplication::palette();
    const QColor chosen = [&] {
        switch (colour) {
        case SystemColor::WindowText:
            return palette.color(QPalette::WindowText);
        case SystemColor::ButtonFace:
            return palette.color(QPalette::Button);
        case SystemColor::ButtonHighlight:
            return palette.color(QPalette::Light);
        case SystemColor::ButtonShadow:
            break;
        }
        return palette.color(QPalette::Dark);
    }();
    return {std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue())};
}

int QtBackend::pixelsPerInch()
{
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

std::optional<std::string> QtBackend::resource(std::string_view name)
{
    QFile file(QStringLiteral(":/") + toQString(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

std::string QtBackend::executablePath()
{
    return QCoreApplication::applicationFilePath().toStdString();
}

// The box is modal: while it is up the window takes no input, as if disabled,
// but keeps its look and remembers its focus, which returns to it after OK.
void QtBackend::showErrorBox(const std::string &caption, const std::string &text, Peer *owner)
{
    QWidget *window = owner ? widgetOf(owner) : QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, window);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Under some window managers (KWin) the window gets the input focus back,
    // but Qt never sees it become active again: ask for the activation outright.
    if (window)
        window->activateWindow();
}

void QtBackend::beep(const std::string &meaning)
{
    playBeep(QString::fromStdString(meaning));
}

void QtBackend::announce(const std::string &text)
{
    announceToScreenReaders(QString::fromStdString(text));
}

int QtBackend::runEventLoop()
{
    return QApplication::exec();
}

QWidget *widgetOf(const Peer *counterpart)
{
    return counterpart ? dynamic_cast<const QtPeer &>(*counterpart).widget() : nullptr;
}

} // namespace qtport

std::unique_ptr<Backend> StartBackend(int &argc, char **argv)
{
    return std::make_unique<qtport::QtBackend>(argc, argv);
}
