// The program's icon: the Windows .ico read byte by byte, the hicolor PNGs
// beside it, and the icon the program gives its window.

#include "filebytes.h"
#include "pellorytest.h"

#include <QImageReader>
#include <QTest>

#include <cmath>

namespace {

const QList<int> iconSizes = {256, 48, 32, 24, 16};
const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

QString hicolorPng(int size)
{
    return QStringLiteral(RES_DIR "/icons/%1.png").arg(size);
}

QString at(int x, int y)
{
    return QStringLiteral("pixel %1,%2").arg(x).arg(y);
}

// The names of a PNG's chunks, in order; empty if the file is cut short.
QByteArrayList pngChunks(const QByteArray &png)
{
    QByteArrayList names;
    for (qsizetype offset = 8; offset + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + offset);
        names << png.mid(offset + 4, 4);
        offset += 12 + qsizetype(length);
        if (offset > png.size())
            return {};
    }
    return names;
}

} // namespace

class IconTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void directory();
    void firstImageIsTheLargestPng();
    void smallImagesAreBitmapsWithMasks_data();
    void smallImagesAreBitmapsWithMasks();
    void hicolorPngs_data();
    void hicolorPngs();
    void qtReadsEveryImage();
    void windowCarriesTheIcon();

private:
    QByteArray imageData(int index) const
    {
        return ico_.mid(dword(ico_, 6 + 16 * index + 12), dword(ico_, 6 + 16 * index + 8));
    }

    QByteArray ico_;
};

void IconTest::initTestCase()
{
    ico_ = readFile(QStringLiteral(RES_DIR "/Pellory_Small.ico"));
    QVERIFY2(ico_.size() > 6 + 16 * 5, "Pellory_Small.ico is missing or too short");
}

// Five 16-byte entries after the 6-byte header; the images follow in the same
// order, one after the other, up to the end of the file.
void IconTest::directory()
{
    QCOMPARE(word(ico_, 0), 0); // reserved
    QCOMPARE(word(ico_, 2), 1); // an icon, not a cursor
    QCOMPARE(word(ico_, 4), iconSizes.size());

    quint32 expectedOffset = 6 + 16 * quint32(iconSizes.size());
    for (int i = 0; i < iconSizes.size(); ++i) {
        const QByteArray entry = ico_.mid(6 + 16 * i, 16);
        const int side = iconSizes[i] == 256 ? 0 : iconSizes[i]; // a byte: 0 means 256
        QCOMPARE(quint8(entry[0]), side);
        QCOMPARE(quint8(entry[1]), side);
        QCOMPARE(quint8(entry[2]), 0); // no palette
        QCOMPARE(quint8(entry[3]), 0);
        QCOMPARE(word(entry, 4), 1); // planes
        QCOMPARE(word(entry, 6), 32); // bits per pixel
        QCOMPARE(dword(entry, 12), expectedOffset);
        expectedOffset += dword(entry, 8);
    }
    QCOMPARE(qsizetype(expectedOffset), ico_.size());
}

// Stored whole: the same bytes as the 256-pixel hicolor icon.
void IconTest::firstImageIsTheLargestPng()
{
    const QByteArray png = imageData(0);
    QCOMPARE(png.left(8), pngSignature);
    QCOMPARE(qFromBigEndian<quint32>(png.constData() + 8), 13u);
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(qFromBigEndian<quint32>(png.constData() + 16), 256u);
    QCOMPARE(qFromBigEndian<quint32>(png.constData() + 20), 256u);
    QCOMPARE(png.mid(24, 5), QByteArray("\x08\x06\x00\x00\x00", 5)); // 8-bit RGBA, not interlaced
    QCOMPARE(png, readFile(hicolorPng(256)));
}

void IconTest::smallImagesAreBitmapsWithMasks_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    for (int i = 1; i < iconSizes.size(); ++i)
        QTest::addRow("%d", iconSizes[i]) << i << iconSizes[i];
}

// A BITMAPINFOHEADER, BGRA rows bottom-up, then a 1-bit AND mask, also
// bottom-up with rows padded to 32 bits, set exactly where alpha is 0. The
// pixels must be those of the hicolor PNG of the same size.
void IconTest::smallImagesAreBitmapsWithMasks()
{
    QFETCH(int, index);
    QFETCH(int, size);
    const QByteArray bmp = imageData(index);
    const int maskRow = (size + 31) / 32 * 4;
    const int colourBytes = size * size * 4;
    QCOMPARE(bmp.size(), 40 + colourBytes + maskRow * size);

    QCOMPARE(dword(bmp, 0), 40u); // biSize
    QCOMPARE(qint32(dword(bmp, 4)), size);
    QCOMPARE(qint32(dword(bmp, 8)), 2 * size); // colour rows and mask rows
    QCOMPARE(word(bmp, 12), 1); // planes
    QCOMPARE(word(bmp, 14), 32);
    QCOMPARE(dword(bmp, 16), 0u); // BI_RGB
    QCOMPARE(dword(bmp, 20), quint32(colourBytes + maskRow * size));
    for (int field = 24; field < 40; field += 4)
        QCOMPARE(dword(bmp, field), 0u); // resolution and palette counts

    const QImage expected = QImage(hicolorPng(size)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(expected.size(), QSize(size, size));
    const auto *colours = reinterpret_cast<const uchar *>(bmp.constData()) + 40;
    const auto *mask = colours + colourBytes;
    for (int y = 0; y < size; ++y) {
        const int stored = size - 1 - y;
        for (int x = 0; x < size; ++x) {
            const uchar *bgra = colours + (stored * size + x) * 4;
            const QRgb pixel = qRgba(bgra[2], bgra[1], bgra[0], bgra[3]);
            QVERIFY2(pixel == expected.pixel(x, y), qPrintable(at(x, y)));
            const bool maskBit = mask[stored * maskRow + x / 8] & (0x80 >> (x % 8));
            QVERIFY2(maskBit == (bgra[3] == 0), qPrintable(at(x, y)));
        }
        for (int x = size; x < maskRow * 8; ++x)
            QVERIFY2(!(mask[stored * maskRow + x / 8] & (0x80 >> (x % 8))), "mask padding set");
    }
}

void IconTest::hicolorPngs_data()
{
    QTest::addColumn<int>("size");
    for (int size : iconSizes)
        QTest::addRow("%d", size) << size;
}

// A round badge on nothing: transparent wherever a pixel lies wholly outside the
// circle, opaque well inside it. No time or text chunks that would make each run differ.
void IconTest::hicolorPngs()
{
    QFETCH(int, size);
    const QByteArray png = readFile(hicolorPng(size));
    QCOMPARE(png.left(8), pngSignature);
    QCOMPARE(png.mid(24, 5), QByteArray("\x08\x06\x00\x00\x00", 5));
    QByteArrayList chunks = pngChunks(png);
    chunks.removeAll("IDAT");
    QCOMPARE(chunks, QByteArrayList({"IHDR", "IEND"}));

    const QImage image = QImage::fromData(png).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    const qreal radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The distance of the pixel's nearest point, and of its farthest, from the centre.
            const qreal dx = qAbs(x + 0.5 - radius), dy = qAbs(y + 0.5 - radius);
            const qreal nearest = std::hypot(qMax(0.0, dx - 0.5), qMax(0.0, dy - 0.5));
            const qreal farthest = std::hypot(dx + 0.5, dy + 0.5);
            if (nearest >= radius)
                QVERIFY2(qAlpha(image.pixel(x, y)) == 0, qPrintable(at(x, y)));
            else if (farthest <= radius * 0.8)
                QVERIFY2(qAlpha(image.pixel(x, y)) == 255, qPrintable(at(x, y)));
        }
    }
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
}

// An independent reader, Qt's own ICO plugin, finds the same five pictures.
void IconTest::qtReadsEveryImage()
{
    QImageReader reader(QStringLiteral(RES_DIR "/Pellory_Small.ico"), "ico");
    QCOMPARE(reader.imageCount(), iconSizes.size());
    for (int size : iconSizes) {
        // Qt's reader may hand the pictures over premultiplied, with what rounding
        // its processor gives: compare them as it has them.
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image,
                 QImage(hicolorPng(size)).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        reader.jumpToNextImage();
    }
}

// The application gives every window the icon at each drawn size, so the
// window manager never has to scale one.
void IconTest::windowCarriesTheIcon()
{
    WindowFixture window;
    const QIcon icon = window.window()->windowIcon();
    QVERIFY(!icon.isNull());
    for (int size : iconSizes) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                 qPrintable(QString::number(size)));
        // A pixmap keeps its colours premultiplied by alpha, and taking them back apart
        // rounds differently on different processors: compare them as the pixmap has them.
        const QImage shown
                = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown,
                 QImage(hicolorPng(size)).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

PELLORY_TEST_MAIN(IconTest)
#include "tst_icon.moc"
