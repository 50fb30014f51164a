#include "identity.h"

#include "beep.h"
#include "pngimage.h"
#include "sysutils.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

namespace {

// Every size of the icon is a PNG of its own under :/icons, decoded here with
// libpng, which the program has loaded anyway: Qt would look through its image
// format plugins first. A picture that cannot be read is left out, with a
// warning.
QIcon windowIcon()
{
    QIcon icon;
    for (QDirIterator sizes(QStringLiteral(":/icons")); sizes.hasNext();) {
        QFile file(sizes.next());
        TPngImage size;
        try {
            if (!file.open(QIODevice::ReadOnly))
                throw EReadError(file.errorString());
            size.loadFromData(file.readAll());
        } catch (const Exception &error) {
            qWarning("The icon %s is left out: %s", qPrintable(file.fileName()), error.what());
            continue;
        }
        icon.addPixmap(QPixmap::fromImage(size.image()));
    }
    return icon;
}

} // namespace

void PresentToDesktop()
{
    QGuiApplication::setWindowIcon(windowIcon());
    // Wayland desktops find the window's desktop entry, and so its icon, by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELLORY_APP_ID));
    SetBeepApplicationName(QStringLiteral(PELLORY_APP_NAME));
    SetBeepMeaning(QStringLiteral(PELLORY_BEEP_MEANING));
}
