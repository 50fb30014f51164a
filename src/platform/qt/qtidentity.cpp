#include "qtidentity.h"

#include "canberra/canberrasound.h"
#include "platform/pngdecoder.h"
#include "platform/sysutils.h"
#include "qtcanvas.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QMap>
#include <QPainter>
#include <QPixmap>

namespace qtport {

namespace {

// The icon's sizes, each a PNG of its own under :/icons, decoded with libpng,
// which the program has loaded anyway: Qt would look through its image-format
// plugins first. A size is decoded when it is asked for and not kept: the
// window system takes the icon once, when a window is made, and the largest
// size alone would hold a quarter of a megabyte for ever.
class IconSizes : public QIconEngine
{
public:
    IconSizes()
    {
        for (QDirIterator files(QStringLiteral(":/icons")); files.hasNext();) {
            const QString file = files.next();
            if (const int side = sideOf(file); side > 0)
                files_.insert(side, file);
        }
    }

    QIconEngine *clone() const override { return new IconSizes(*this); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : files_.keys())
            sizes << QSize(side, side);
        return sizes;
    }
    // The smallest size that is large enough, scaled down if need be.
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const auto found = files_.lowerBound(std::max(size.width(), size.height()));
        const QImage image = decode(found != files_.end() ? *found : files_.last());
        if (image.size() == size || image.isNull())
            return QPixmap::fromImage(image);
        return QPixmap::fromImage(
                image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode iconMode,
               QIcon::State iconState) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), iconMode, iconState));
    }

private:
    // A picture that cannot be read is left out, with a warning.
    template<class Parser>
    static auto readIcon(const QString &path, Parser parseData)
            -> decltype(parseData(std::string_view()))
    {
        QFile file(path);
        try {
            if (!file.open(QIODevice::ReadOnly))
                throw EReadError(file.errorString().toStdString());
            const QByteArray data = file.readAll();
            return parseData(std::string_view(data.constData(), std::size_t(data.size())));
        } catch (const Exception &error) {
            qWarning("The icon %s is left out: %s", qPrintable(path), error.what());
            return {};
        }
    }
    // Its header alone says how large it is.
    static int sideOf(const QString &path)
    {
        return readIcon(path, [](std::string_view data) { return PngSize(data).width; });
    }
    // A copy, as the bitmap goes when the decoding is done.
    static QImage decode(const QString &path)
    {
        return readIcon(path,
                        [](std::string_view data) { return toQImage(DecodePng(data)).copy(); });
    }

    QMap<int, QString> files_; // by side
};

} // namespace

void presentToDesktop()
{
    QGuiApplication::setWindowIcon(QIcon(new IconSizes));
    // Wayland desktops find the window's desktop entry, and so its icon, by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELLORY_APP_ID));
    setSoundApplicationName(QStringLiteral(PELLORY_APP_NAME));
}

} // namespace qtport
