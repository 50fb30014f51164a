// Checks the committed running-man GIF: the layout the clock relies on when it plays the
// animation, and that the frames, laid over one another, really show one runner crossing the
// strip.

#include <QFile>
#include <QRect>
#include <QtTest>

#include <gif_lib.h>

#include <algorithm>

#ifndef RUNNING_MAN_GIF
#error "RUNNING_MAN_GIF must name the GIF under test"
#endif

namespace {

// The canvas size that initTestCase demands of the file. The screens are stored as flat arrays of
// this width, so a pixel's offset is y * ScreenWidth + x.
constexpr int ScreenWidth = 512;
constexpr int ScreenHeight = 248;
constexpr int FrameCount = 10;
constexpr int PaletteSize = 256;
constexpr int BackgroundIndex = 248;
constexpr int TransparentIndex = 249;
// Splits the picture by rows: the runner is looked for in rows 0 to 236, row 237 is a plain line,
// and the track fills rows 238 to 247.
constexpr int TrackLineRow = 237;
constexpr int TrackTopRow = 238;
constexpr int TrackPeriod = 12;

// Colours as 0xRRGGBB.
constexpr quint32 rgb(int red, int green, int blue)
{
    return quint32(red << 16 | green << 8 | blue);
}

// The index must be below the map's ColorCount, as nothing here checks it.
quint32 colourAt(const ColorMapObject *map, int index)
{
    const GifColorType &colour = map->Colors[index];
    return rgb(colour.Red, colour.Green, colour.Blue);
}

// Adds up the red, green and blue parts of all colours. A track has 512 * 10 = 5120 pixels of at
// most 765 each, so the sum stays below 4 million and fits an int.
int brightness(const QList<quint32> &colours)
{
    int sum = 0;
    for (quint32 colour : colours)
        sum += (colour >> 16 & 0xff) + (colour >> 8 & 0xff) + (colour & 0xff);
    return sum;
}

} // namespace

// Frame numbers in the helpers start at 1, as in the test rows, while giflib's SavedImages and
// m_screens start at 0. The tests only read what initTestCase has prepared, so they can run in any
// order.
class tst_RunningManGif : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void screen();
    void palette();
    void loopsForever();
    void frames_data();
    void frames();
    void firstFrameIsOpaqueBackdrop();
    void trackPalesWhileAFootLands();
    void runnerCrossesTheStrip();

private:
    uchar pixel(int frame, int x, int y) const;
    quint32 colour(int frame, int x, int y) const;
    QList<quint32> trackColours(int frame) const;
    QRect figureBounds(int frame) const;
    double headCentreX(int frame) const;

    // Opened in initTestCase and released in cleanupTestCase. The colour maps and raster data that
    // the tests point into belong to it.
    GifFileType *m_gif = nullptr;
    QList<QByteArray> m_screens; // what the screen shows once each frame is drawn
};

// Decodes the file and plays it the way a viewer would, keeping a copy of the screen after each
// frame. If a check fails here, Qt Test skips the test functions, so they can rely on the frame
// count and the screen size.
void tst_RunningManGif::initTestCase()
{
    int error = D_GIF_SUCCEEDED;
    m_gif = DGifOpenFileName(RUNNING_MAN_GIF, &error);
    QVERIFY2(m_gif, GifErrorString(error));
    QVERIFY2(DGifSlurp(m_gif) == GIF_OK, GifErrorString(m_gif->Error));
    QCOMPARE(m_gif->ImageCount, FrameCount);
    QCOMPARE(m_gif->SWidth, ScreenWidth);
    QCOMPARE(m_gif->SHeight, ScreenHeight);

    // This fill does not survive the first frame, which covers the whole screen and has no
    // transparent pixel; other tests check both.
    QByteArray screen(ScreenWidth * ScreenHeight, char(m_gif->SBackGroundColor));
    const QRect bounds(0, 0, ScreenWidth, ScreenHeight);
    // The screen is never cleared between frames, because each frame is expected to have the
    // disposal mode that leaves the picture in place.
    for (int i = 0; i < m_gif->ImageCount; ++i) {
        const SavedImage &image = m_gif->SavedImages[i];
        const GifImageDesc &desc = image.ImageDesc;
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                const GifByteType index = image.RasterBits[y * desc.Width + x];
                // A transparent pixel keeps what earlier frames drew. The bounds check keeps a
                // frame that sticks out of the screen from writing outside the array. For a frame
                // at left 31, top 10, the first raster pixel lands at 10 * 512 + 31 = 5151.
                if (index != TransparentIndex && bounds.contains(desc.Left + x, desc.Top + y))
                    screen[(desc.Top + y) * ScreenWidth + desc.Left + x] = char(index);
            }
        }
        // The list shares the data with screen until the next write to screen, which then makes
        // its own copy, so stored frames do not change later.
        m_screens << screen;
    }
}

void tst_RunningManGif::cleanupTestCase()
{
    int error = D_GIF_SUCCEEDED;
    // Still null if the file could not be opened, since cleanupTestCase runs even after a failed
    // initTestCase.
    if (m_gif)
        DGifCloseFile(m_gif, &error);
}

uchar tst_RunningManGif::pixel(int frame, int x, int y) const
{
    // QByteArray holds plain char, which may be signed: without the cast, index 248 could come out
    // as -8 and match no palette index.
    return uchar(m_screens.at(frame - 1).at(y * ScreenWidth + x));
}

quint32 tst_RunningManGif::colour(int frame, int x, int y) const
{
    // The global map serves for all frames because frames() checks that each frame's own map has
    // the same colours.
    return colourAt(m_gif->SColorMap, pixel(frame, x, y));
}

// Lists the colours row by row, so two lists are equal only if the tracks match pixel for pixel.
QList<quint32> tst_RunningManGif::trackColours(int frame) const
{
    QList<quint32> colours;
    for (int y = TrackTopRow; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x)
            colours << colour(frame, x, y);
    }
    return colours;
}

// Everything above the track that is not background belongs to the runner.
QRect tst_RunningManGif::figureBounds(int frame) const
{
    // Starts as a null rectangle, which uniting ignores, so the first pixel found sets the bounds.
    // With no figure at all it stays null.
    QRect bounds;
    for (int y = 0; y < TrackLineRow; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (pixel(frame, x, y) != BackgroundIndex)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Takes the top 40 rows of the figure as the head and returns the middle between its leftmost and
// rightmost pixels. Dividing by 2.0 keeps half pixels: 40 and 61 give 50.5.
double tst_RunningManGif::headCentreX(int frame) const
{
    constexpr int HeadRows = 40;
    const int top = figureBounds(frame).top();
    // The limits start the wrong way round, so that the first figure pixel replaces both.
    int left = ScreenWidth;
    int right = -1;
    for (int y = top; y < top + HeadRows; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (pixel(frame, x, y) != BackgroundIndex) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return (left + right) / 2.0;
}

void tst_RunningManGif::screen()
{
    QFile file(QStringLiteral(RUNNING_MAN_GIF));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    // Read from the raw file, as the signature tells the version: transparency and delays need the
    // 89a format.
    QCOMPARE(file.read(6), QByteArray("GIF89a"));

    QVERIFY(m_gif->SColorMap);
    QCOMPARE(m_gif->SColorMap->ColorCount, PaletteSize);
    QCOMPARE(m_gif->SBackGroundColor, TransparentIndex);
    QCOMPARE(m_gif->AspectByte, GifByteType(0));
}

void tst_RunningManGif::palette()
{
    const ColorMapObject *map = m_gif->SColorMap;
    QCOMPARE(colourAt(map, 0), rgb(0, 0, 0));
    QCOMPARE(colourAt(map, BackgroundIndex), rgb(253, 253, 253));
    for (int i = TransparentIndex; i < PaletteSize; ++i)
        QCOMPARE(colourAt(map, i), rgb(0, 0, 0));
}

void tst_RunningManGif::loopsForever()
{
    // The loop block has to come before the first frame for players to honour it.
    const SavedImage &first = m_gif->SavedImages[0];
    const ExtensionBlock *blocks = first.ExtensionBlocks;
    const ExtensionBlock *end = blocks + first.ExtensionBlockCount;
    const ExtensionBlock *loop = std::find_if(blocks, end, [](const ExtensionBlock &block) {
        // The length is compared before the bytes are read, so a shorter block is never read past
        // its end.
        return block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11
                && QByteArray(reinterpret_cast<const char *>(block.Bytes), 11) == "NETSCAPE2.0";
    });
    QVERIFY2(loop != end, "no NETSCAPE2.0 block before the first frame");
    // The loop count follows as a block of its own; this makes sure there is one before loop[1] is
    // used.
    QVERIFY(loop + 1 != end);
    const ExtensionBlock &count = loop[1];
    QCOMPARE(count.Function, CONTINUE_EXT_FUNC_CODE);
    // The bytes are a 1 and then a 16-bit count, where 0 means to repeat without end. The length 3
    // is given because the text contains zero bytes.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(count.Bytes), count.ByteCount),
             QByteArray("\x01\x00\x00", 3));
}

void tst_RunningManGif::frames_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<QRect>("rect");

    // The first frame paints the whole strip; the others only where the picture changes.
    QTest::newRow("1 passing") << 1 << QRect(0, 0, 512, 248);
    QTest::newRow("2 push-off") << 2 << QRect(0, 10, 152, 228);
    QTest::newRow("3 flight") << 3 << QRect(31, 10, 174, 228);
    QTest::newRow("4 reach") << 4 << QRect(63, 10, 207, 207);
    // A landing also changes the track, so the rectangle spans the full width and reaches the
    // bottom, 7 + 241 = 248. Frame 6 has the same rectangle because it has to put the normal track
    // back.
    QTest::newRow("5 landed") << 5 << QRect(0, 7, 512, 241);
    QTest::newRow("6 passing") << 6 << QRect(0, 7, 512, 241);
    QTest::newRow("7 push-off") << 7 << QRect(224, 11, 164, 227);
    QTest::newRow("8 flight") << 8 << QRect(268, 11, 195, 217);
    QTest::newRow("9 reach") << 9 << QRect(291, 11, 202, 215);
    QTest::newRow("10 landed") << 10 << QRect(0, 7, 512, 241);
}

void tst_RunningManGif::frames()
{
    QFETCH(int, frame);
    QFETCH(QRect, rect);

    const GifImageDesc &desc = m_gif->SavedImages[frame - 1].ImageDesc;
    QCOMPARE(QRect(desc.Left, desc.Top, desc.Width, desc.Height), rect);
    QVERIFY(QRect(0, 0, ScreenWidth, ScreenHeight).contains(rect));
    QVERIFY(!desc.Interlace);

    QVERIFY(desc.ColorMap);
    QCOMPARE(desc.ColorMap->ColorCount, PaletteSize);
    for (int i = 0; i < PaletteSize; ++i)
        QCOMPARE(colourAt(desc.ColorMap, i), colourAt(m_gif->SColorMap, i));

    GraphicsControlBlock control;
    // Fails if the frame has no graphics control block, so the three values below are known to
    // come from the file.
    QCOMPARE(DGifSavedExtensionToGCB(m_gif, frame - 1, &control), GIF_OK);
    QCOMPARE(control.DisposalMode, DISPOSE_DO_NOT);
    QCOMPARE(control.TransparentColor, TransparentIndex);
    // In hundredths of a second: 25 is 250 ms, which makes 2.5 s for the ten frames.
    QCOMPARE(control.DelayTime, 25);
}

void tst_RunningManGif::firstFrameIsOpaqueBackdrop()
{
    const SavedImage &first = m_gif->SavedImages[0];
    const GifByteType *begin = first.RasterBits;
    const GifByteType *end = begin + first.ImageDesc.Width * first.ImageDesc.Height;
    QVERIFY(std::find(begin, end, TransparentIndex) == end);

    for (int x = 0; x < ScreenWidth; ++x)
        QCOMPARE(colour(1, x, TrackLineRow), rgb(152, 152, 152));

    // Compares each track pixel with the one period columns to the right. For period 12 the last
    // pair in a row is 499 and 511.
    auto repeatsEvery = [this](int period) {
        for (int y = TrackTopRow; y < ScreenHeight; ++y) {
            for (int x = 0; x + period < ScreenWidth; ++x) {
                if (pixel(1, x, y) != pixel(1, x + period, y))
                    return false;
            }
        }
        return true;
    };
    QVERIFY(repeatsEvery(TrackPeriod));
    // A pattern repeating every 6 pixels would also repeat every 12, so shorter periods have to be
    // ruled out.
    for (int period = 1; period < TrackPeriod; ++period)
        QVERIFY2(!repeatsEvery(period), qPrintable(QStringLiteral("period %1").arg(period)));
}

void tst_RunningManGif::trackPalesWhileAFootLands()
{
    const QList<quint32> normal = trackColours(1);
    for (int frame = 2; frame <= FrameCount; ++frame) {
        const QList<quint32> track = trackColours(frame);
        // Only these frames may differ from the track of frame 1, and their total must be
        // brighter. Frame 6 therefore also proves that the paler track is undone.
        const bool landing = frame == 5 || frame == 10;
        const QByteArray what = "frame " + QByteArray::number(frame);
        if (landing)
            QVERIFY2(brightness(track) > brightness(normal), what.constData());
        else
            QVERIFY2(track == normal, what.constData());
        for (int x = 0; x < ScreenWidth; ++x)
            QCOMPARE(colour(frame, x, TrackLineRow), rgb(152, 152, 152));
    }
}

void tst_RunningManGif::runnerCrossesTheStrip()
{
    // A frame that fails to clear the previous pose leaves a ghost behind the runner: the figure
    // grows too big for one man and the head seems to stall.
    double previousHead = -1;
    for (int frame = 1; frame <= FrameCount; ++frame) {
        const QRect figure = figureBounds(frame);
        const double head = headCentreX(frame);
        const QByteArray what = "frame " + QByteArray::number(frame);
        QVERIFY2(figure.width() >= 80 && figure.width() <= 172, what.constData());
        QVERIFY2(figure.height() >= 194 && figure.height() <= 227, what.constData());
        // The first frame has no predecessor to compare with. From about 54 to about 472 in nine
        // steps is some 46 pixels a step, well within the limits.
        if (frame > 1)
            QVERIFY2(head - previousHead >= 30 && head - previousHead <= 62, what.constData());
        previousHead = head;
    }

    QVERIFY(qAbs(headCentreX(1) - 54) <= 15);
    QVERIFY(qAbs(headCentreX(FrameCount) - 472) <= 15);
    const QRect first = figureBounds(1);
    const QRect last = figureBounds(FrameCount);
    QVERIFY(last.left() > first.left());
    QVERIFY(last.right() > first.right());
}

QTEST_APPLESS_MAIN(tst_RunningManGif)

#include "tst_running_man_gif.moc"
