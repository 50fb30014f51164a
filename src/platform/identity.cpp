#include "identity.h"

#include "beep.h"

#include <QGuiApplication>
#include <QIcon>

void PresentToDesktop()
{
    // The icon, under the name a Windows executable gives its own.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/res/MAINICON")));
    // Wayland desktops find the window's desktop entry, and so its icon, by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELLORY_APP_ID));
    SetBeepApplicationName(QStringLiteral(PELLORY_APP_NAME));
    SetBeepMeaning(QStringLiteral(PELLORY_BEEP_MEANING));
}
