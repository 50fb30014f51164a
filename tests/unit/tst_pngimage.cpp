/*
 * Checks that TPngImage turns PNG data into the expected pixels and refuses damaged files. Both
 * tests are driven by tables: the good files are put together here from a header, row data and
 * extra chunks, the bad ones come from Crafted::badPngs(). Each row loads into a new picture, so
 * no state passes from one file to the next.
 */
#include "craftedinputs.h"
#include "platform/pngimage.h"
#include "platform/sysutils.h"
#include "pngwriter.h"
#include "qtvalues.h"

#include <QTest>

namespace {

// Two pixels: opaque red, half-transparent blue.
const QByteArray twoPixels = Crafted::twoPixelPng();

} // namespace

class PngImageTest : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
    void rejects_data();
    void rejects();
};

void PngImageTest::decodes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QRgb>>("pixels");
    // The colours come multiplied by their alpha, as they are blended.
    QTest::newRow("RGBA") << twoPixels << QList<QRgb>{qRgba(255, 0, 0, 255), qRgba(0, 0, 128, 128)};
    // The first data byte is the row's filter type and the other two are one big-endian sample:
    // 0x8000 comes out as 128 in eight bits. The length is given because the data holds zero
    // bytes.
    QTest::newRow("16-bit grey") << png(header(1, 1, 16, 0), QByteArray("\0\x80\x00", 3))
                                 << QList<QRgb>{qRgb(128, 128, 128)};
    // After the filter byte come indices 0 and 1. The tRNS chunk has a single entry, alpha 0 for
    // index 0, so that pixel becomes 0 once multiplied. Index 1 has no entry and stays opaque.
    QTest::newRow("palette with transparency")
            << png(header(2, 1, 8, 3), QByteArray("\0\0\1", 3),
                   chunk("PLTE", QByteArray("\x10\x20\x30\xff\xfe\xfd", 6))
                           + chunk("tRNS", QByteArray("\x00", 1)))
            << QList<QRgb>{0, qRgb(0xff, 0xfe, 0xfd)};
    // Text that would unpack to 64 MiB is over the chunk limit: skipped, not unpacked.
    QTest::newRow("huge text chunk skipped") << png(
            header(2, 1), QByteArray(9, '\0'),
            chunk("zTXt", QByteArray("k\0\0", 3) + compressed(QByteArray(64 * 1024 * 1024, 'a'))))
                                             << QList<QRgb>{0, 0};
}

void PngImageTest::decodes()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QRgb>, pixels);
    TPngImage picture;
    picture.loadFromData(bytes(file));
    QCOMPARE(qsize(picture.size()), QSize(int(pixels.size()), 1));
    for (int x = 0; x < pixels.size(); ++x)
        QCOMPARE(picture.image().pixel(x, 0), pixels[x]);
}

// Broken or hostile files give an error and never a crash or a huge allocation.
void PngImageTest::rejects_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why");
    for (const BadInput &bad : Crafted::badPngs())
        QTest::newRow(qPrintable(bad.name)) << bad.bytes << bad.message;
}

void PngImageTest::rejects()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    TPngImage picture;
    try {
        picture.loadFromData(bytes(file));
        QFAIL("the file was accepted");
    } catch (const EReadError &error) {
        const QString message = QString::fromStdString(error.Message());
        QVERIFY2(message.startsWith("Cannot read the PNG picture: "), qPrintable(message));
        // The prefix is 29 characters long, so a reason has to follow it, even where the expected
        // text is empty and contains() would accept anything.
        QVERIFY(message.size() > 30);
        QVERIFY2(message.contains(why), qPrintable(message));
    }
    // After the error no partly decoded image may be left behind.
    QVERIFY(picture.image().isNull());
}

QTEST_APPLESS_MAIN(PngImageTest)
#include "tst_pngimage.moc"
