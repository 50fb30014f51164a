// Checks the committed portrait against what make_portrait was asked for (portrait_design.h).

#include "portrait_design.h"

#include <QRgb>
#include <QtEndian>
#include <QtTest>

#include <png.h>

#include <cstdio>
#include <vector>

using namespace PortraitDesign;

// The PNG is decoded once, in initTestCase(). The tests then read only the copied header fields,
// rows and chunk payloads, so no libpng structure outlives the setup.
class TestPortrait : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void header();
    void chunks_data();
    void chunks();
    void noTimeOrTextChunks();
    void pixels();

private:
    QRgb pixel(int x, int y) const
    {
        // Rows are rowBytes_ apart and each pixel takes four bytes, so the index holds only for
        // 8-bit RGBA. pixels() checks that layout before it calls this.
        const png_byte *p = &rows_[y * rowBytes_ + x * 4];
        return qRgba(p[0], p[1], p[2], p[3]);
    }

    png_uint_32 width_ = 0;
    png_uint_32 height_ = 0;
    int bitDepth_ = 0;
    int colourType_ = -1;
    int interlace_ = -1;
    size_t rowBytes_ = 0;
    std::vector<png_byte> rows_;
    // Raw payloads keyed by chunk name. Inserting a name again replaces the earlier payload.
    QMap<QByteArray, QByteArray> ancillary_;
};

void TestPortrait::initTestCase()
{
    FILE *file = std::fopen(PORTRAIT_PNG, "rb");
    QVERIFY2(file, PORTRAIT_PNG " cannot be opened");

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rowPointers; // outside the setjmp scope, so a longjmp cannot skip it
    // libpng reports a decoding error by jumping back to this setjmp, which then returns nonzero
    // and takes the clean-up path. A failed read struct also ends here, because
    // png_create_info_struct returns null when given null.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        QFAIL("libpng could not decode " PORTRAIT_PNG);
    }
    png_init_io(png, file);

    // Keep these chunks raw: once sRGB is seen, libpng reports the sRGB gamma no matter what the
    // gAMA chunk holds, and text or time chunks are what would make regenerated files differ.
    static const png_byte raw[] = "gAMA\0sRGB\0pHYs\0tIME\0tEXt\0zTXt\0iTXt";
    // Each name takes five bytes, four letters and a null, the last null being the literal's own:
    // 35 / 5 = 7 names. The call must come before png_read_info, which already meets the chunks
    // ahead of the image data.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, raw, sizeof(raw) / 5);

    png_read_info(png, info);
    png_get_IHDR(png, info, &width_, &height_, &bitDepth_, &colourType_, &interlace_, nullptr,
                 nullptr);
    rowBytes_ = png_get_rowbytes(png, info);
    rows_.resize(rowBytes_ * height_);
    rowPointers.resize(height_);
    for (png_uint_32 y = 0; y < height_; ++y)
        rowPointers[y] = &rows_[y * rowBytes_];
    png_read_image(png, rowPointers.data());
    // Reads on past the image data, so that a text or time chunk placed after the pixels is
    // collected too.
    png_read_end(png, info);

    png_unknown_chunkp chunks = nullptr;
    const int count = png_get_unknown_chunks(png, info, &chunks);
    for (int i = 0; i < count; ++i) {
        // The chunk array belongs to info, so names and payloads are copied out before the read
        // struct is destroyed.
        ancillary_.insert(reinterpret_cast<const char *>(chunks[i].name),
                          QByteArray(reinterpret_cast<const char *>(chunks[i].data),
                                     qsizetype(chunks[i].size)));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
}

void TestPortrait::header()
{
    QCOMPARE(width_, png_uint_32(Width));
    QCOMPARE(height_, png_uint_32(Height));
    QCOMPARE(bitDepth_, 8);
    QCOMPARE(colourType_, PNG_COLOR_TYPE_RGB_ALPHA);
    QCOMPARE(interlace_, PNG_INTERLACE_NONE);
}

void TestPortrait::chunks_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("payload");

    // PNG stores its integers with the high byte first: 1 becomes 00 00 00 01.
    auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    const QByteArray metres(1, '\1');
    QTest::newRow("sRGB perceptual") << QByteArray("sRGB") << QByteArray(1, '\0');
    QTest::addRow("gAMA %u", Gamma) << QByteArray("gAMA") << bigEndian(Gamma);
    // Nine bytes: four for the horizontal density, four for the vertical, and a unit byte where 1
    // means the metre.
    QTest::addRow("pHYs %ux%u per metre", PixelsPerMetre, PixelsPerMetre)
            << QByteArray("pHYs") << bigEndian(PixelsPerMetre) + bigEndian(PixelsPerMetre) + metres;
}

void TestPortrait::chunks()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, payload);

    QVERIFY2(ancillary_.contains(name), (name + " missing").constData());
    // Compared as hex so that a mismatch prints readable digits instead of raw bytes.
    QCOMPARE(ancillary_.value(name).toHex(), payload.toHex());
}

void TestPortrait::noTimeOrTextChunks()
{
    for (const char *name : {"tIME", "tEXt", "zTXt", "iTXt"})
        QVERIFY2(!ancillary_.contains(name), name);
}

void TestPortrait::pixels()
{
    // Without this check a picture of another size or pixel format would send pixel() to the wrong
    // bytes or past the end of rows_.
    QVERIFY2(width_ == Width && height_ == Height && rowBytes_ == Width * 4u,
             "unexpected pixel layout");
    const QRgb green = Background;

    for (const QPoint corner :
         {QPoint(0, 0), QPoint(Width - 1, 0), QPoint(0, Height - 1), QPoint(Width - 1, Height - 1)})
        QCOMPARE(pixel(corner.x(), corner.y()), green);

    // The window shows only columns 0..54 and rows 4..55: the head must be drawn there and must
    // not run into the hidden rows above or columns to the right.
    int drawn = 0;
    // Each pixel must be opaque. Beyond that, (55, 20) and (10, 3) must be background, (54, 4)
    // counts as drawn if it is not, and (10, 56) may hold either.
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const QRgb rgba = pixel(x, y);
            QVERIFY2(qAlpha(rgba) == 255,
                     qPrintable(QString("pixel %1,%2 not opaque").arg(x).arg(y)));
            if (x > 54 || y < 4)
                QVERIFY2(rgba == green,
                         qPrintable(QString("hidden pixel %1,%2 drawn").arg(x).arg(y)));
            else if (y <= 55 && rgba != green)
                ++drawn;
        }
    }
    // The visible area is 55 columns by 52 rows, 2860 pixels, so the face has to cover a little
    // over a fifth of it.
    QVERIFY2(drawn > 600, qPrintable(QString("only %1 pixels of the face drawn").arg(drawn)));
}

QTEST_APPLESS_MAIN(TestPortrait)
#include "tst_portrait.moc"
