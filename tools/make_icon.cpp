// Generates the program's icon from one round clock-face badge, drawn anew at each size:
//   <folder>/Pellory_Small.ico    for Windows: 256 as PNG, then 48, 32, 24, 16 as 32-bit BMPs
//   <folder>/icons/<size>.png     for the hicolor theme on Linux desktops, and at 192
//                                 and 512 for the web app manifest, which browsers ask for
// Usage: make_icon <folder>

#include "pngwriter.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cstdio>

// Largest first: Windows takes the first entry that fits, and tools list them in this order.
static const int iconSizes[] = {256, 48, 32, 24, 16};
// What browsers ask of a page that is installed as an app.
static const int webSizes[] = {192, 512};

static const QColor rim(47, 102, 144);
static const QColor face(253, 251, 242);
static const QColor ink(34, 49, 63);
static const QColor accent(217, 68, 58);

// Line widths scale with the badge but never drop below a pixel, so the small
// sizes keep visible hands instead of grey smears.
static qreal scaled(int size, qreal at256, qreal atLeast = 1.0)
{
    return qMax(atLeast, size * at256 / 256.0);
}

static QPointF onCircle(QPointF centre, qreal radius, qreal degreesFromTwelve)
{
    const qreal angle = qDegreesToRadians(degreesFromTwelve);
    return centre + QPointF(radius * qSin(angle), -radius * qCos(angle));
}

static QImage drawBadge(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    const qreal outer = size / 2.0 - scaled(size, 8, 0.5);
    const qreal inner = outer - scaled(size, 18, 1.5);

    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawEllipse(centre, outer, outer);
    p.setBrush(face);
    p.drawEllipse(centre, inner, inner);

    // Below 32 pixels twelve ticks run together; the quarters alone still read as a dial.
    const int ticks = size >= 32 ? 12 : 4;
    for (int tick = 0; tick < ticks; ++tick) {
        const bool quarter = tick % (ticks / 4) == 0;
        p.setPen(QPen(ink, scaled(size, quarter ? 10 : 5), Qt::SolidLine, Qt::FlatCap));
        const qreal degrees = tick * 360.0 / ticks;
        p.drawLine(onCircle(centre, inner * (quarter ? 0.72 : 0.8), degrees),
                   onCircle(centre, inner * 0.92, degrees));
    }

    // Ten past ten: the hands frame the centre and never cover the quarter ticks.
    p.setPen(QPen(ink, scaled(size, 14), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, onCircle(centre, inner * 0.48, 305));
    p.setPen(QPen(ink, scaled(size, 9), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, onCircle(centre, inner * 0.7, 60));

    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    const qreal hub = scaled(size, 11);
    p.drawEllipse(centre, hub, hub);
    p.end();

    // Straight alpha, as both PNG and the icon's BMPs store it; taken apart pixel
    // by pixel, as Qt's conversion of a whole image rounds differently on
    // different processors, and the committed files must not depend on them.
    QImage straight(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        std::transform(from, from + size, reinterpret_cast<QRgb *>(straight.scanLine(y)),
                       [](QRgb pixel) { return qUnpremultiply(pixel); });
    }
    return straight;
}

// The writer's form of the picture: straight RGBA, row after row.
static RgbaPicture rgbaPicture(const QImage &image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    RgbaPicture picture{{rgba.width(), rgba.height()}, {}};
    for (int y = 0; y < rgba.height(); ++y)
        picture.bytes.append(reinterpret_cast<const char *>(rgba.constScanLine(y)),
                             size_t(rgba.width()) * 4);
    return picture;
}

static int maskRowBytes(int width)
{
    return (width + 31) / 32 * 4;
}

// An icon image in BMP form: a BITMAPINFOHEADER whose height counts the colour
// rows and the mask rows together, the BGRA rows bottom-up, then the AND mask,
// also bottom-up, whose set bits are the fully transparent pixels.
static QByteArray encodeBmp(const QImage &image)
{
    const int size = image.width();
    const quint32 colourBytes = quint32(size * size * 4);
    const quint32 maskBytes = quint32(maskRowBytes(size) * size);

    QByteArray encoded;
    QDataStream out(&encoded, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(40) // the header's size
        << qint32(size) << qint32(2 * size) // colour rows and mask rows together
        << quint16(1) << quint16(32) // planes, bits per pixel
        << quint32(0) // BI_RGB: uncompressed
        << colourBytes + maskBytes // the image's size
        << qint32(0) << qint32(0) // no resolution
        << quint32(0) << quint32(0); // no palette

    for (int y = size - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < size; ++x)
            out << quint8(qBlue(row[x])) << quint8(qGreen(row[x])) << quint8(qRed(row[x]))
                << quint8(qAlpha(row[x]));
    }
    for (int y = size - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QByteArray bits(maskRowBytes(size), '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(row[x]) == 0)
                bits[x / 8] = char(bits[x / 8] | (0x80 >> (x % 8)));
        }
        out.writeRawData(bits.constData(), int(bits.size()));
    }
    return encoded;
}

// The icon directory, one 16-byte entry per image, then the images in the same order.
static QByteArray iconFile(const QList<QByteArray> &images, const QList<int> &sizes)
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = quint32(6 + 16 * images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const quint8 side = sizes[i] >= 256 ? 0 : quint8(sizes[i]); // 0 stands for 256
        out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(images[i].size()) << offset;
        offset += quint32(images[i].size());
    }
    for (const QByteArray &image : images)
        out.writeRawData(image.constData(), int(image.size()));
    return file;
}

static bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// The badge as icons/<size>.png, and its bytes; none where it could not be saved.
static QByteArray savePng(const QDir &folder, int size, const QImage &badge)
{
    const QByteArray png = QByteArray::fromStdString(encodePng(rgbaPicture(badge)));
    if (png.isEmpty()) {
        std::fprintf(stderr, "libpng failed to encode the %d-pixel icon\n", size);
        return {};
    }
    if (!writeFile(folder.filePath(QStringLiteral("icons/%1.png").arg(size)), png))
        return {};
    return png;
}

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "%s: cannot create icons/\n", argv[1]);
        return 1;
    }

    QList<QByteArray> images;
    QList<int> sizes;
    for (int size : iconSizes) {
        const QImage badge = drawBadge(size);
        const QByteArray png = savePng(folder, size, badge);
        if (png.isEmpty())
            return 1;
        // Only the largest is PNG, where BMP would be bulky; the small ones stay BMP so
        // that every Windows version and icon tool can read them.
        images << (size == 256 ? png : encodeBmp(badge));
        sizes << size;
    }
    for (int size : webSizes) {
        if (savePng(folder, size, drawBadge(size)).isEmpty())
            return 1;
    }
    return writeFile(folder.filePath(QStringLiteral("Pellory_Small.ico")), iconFile(images, sizes))
            ? 0
            : 1;
}
