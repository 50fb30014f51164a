#include "identity.h"

#include "canvas.h"
#include "linux/sound.h"
#include "platform/pngdecoder.h"
#include "platform/sysutils.h"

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
        Bitmap size;
        try {
            if (!file.open(QIODevice::ReadOnly))
                throw EReadError(file.errorString().toStdString());
            const QByteArray data = file.readAll();
            size = DecodePng(std::string_view(data.constData(), std::size_t(data.size())));
        } catch (const Exception &error) {
            qWarning("The icon %s is left out: %s", qPrintable(file.fileName()), error.what());
            continue;
        }
        // A copy: the pixmap may keep the image's pixels, which go with the bitmap.
        icon.addPixmap(QPixmap::fromImage(ToQImage(size).copy()));
    }
    return icon;
}

} // namespace

void PresentToDesktop()
{
    QGuiApplication::setWindowIcon(windowIcon());
    // Wayland desktops find the window's desktop entry, and so its icon, by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELLORY_APP_ID));
    SetSoundApplicationName(QStringLiteral(PELLORY_APP_NAME));
}
