// Checks the committed running-man GIF: the layout the clock relies on when it plays the
// animation, and that the frames, laid over one another, really show one runner crossing the
// strip. Where each frame goes and the palette's fixed entries come from the generator's own
// layout.

#include "running_man_design.h"

#include <QFile>
#include <QRect>
#include <QtTest>

#include <gif_lib.h>

#include <algorithm>

#ifndef RUNNING_MAN_GIF
#error "RUNNING_MAN_GIF must name the GIF under test"
#endif

namespace {

using namespace RunningManDesign;

// Taken from the design table, so a frame added there is expected in the GIF as well.
constexpr int FrameCount = int(Frames.size());

// Colours as 0xRRGGBB.
constexpr quint32 rgb(int red, int green, int blue)
{
    // Red goes into the high byte: 0x12, 0x34, 0x56 gives 0x123456.
    return quint32(red << 16 | green << 8 | blue);
}

constexpr quint32 rgb(quint32 argb)
{
    // Drops the alpha byte, so that a design colour such as 0xff123456 can equal a palette entry,
    // which has no alpha.
    return argb & 0xffffff;
}

quint32 colourAt(const ColorMapObject *map, int index)
{
    const GifColorType &colour = map->Colors[index];
    return rgb(colour.Red, colour.Green, colour.Blue);
}

int brightness(const QList<quint32> &colours)
{
    int sum = 0;
    for (quint32 colour : colours)
        sum += (colour >> 16 & 0xff) + (colour >> 8 & 0xff) + (colour & 0xff);
    // A plain sum over the three channels, so one white pixel adds 765 and a black one nothing.
    // Totals compare fairly only between lists of the same length.
    return sum;
}

} // namespace

// initTestCase() decodes the file and replays the frames into screens_. The picture tests look at
// those finished screens, while the layout tests read the records in gif_ directly. Frame numbers
// passed to the helpers start at 1, as in the test names, but the lists behind them start at 0.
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

    GifFileType *gif_ = nullptr;
    QList<QByteArray> screens_; // what the screen shows once each frame is drawn
};

void tst_RunningManGif::initTestCase()
{
    int error = D_GIF_SUCCEEDED;
    gif_ = DGifOpenFileName(RUNNING_MAN_GIF, &error);
    QVERIFY2(gif_, GifErrorString(error));
    QVERIFY2(DGifSlurp(gif_) == GIF_OK, GifErrorString(gif_->Error));
    // The tests index SavedImages and screens_ up to FrameCount, so a different number of frames
    // has to stop the run here.
    QCOMPARE(gif_->ImageCount, FrameCount);
    QCOMPARE(gif_->SWidth, ScreenWidth);
    QCOMPARE(gif_->SHeight, ScreenHeight);

    // One buffer serves for the whole loop and is not cleared between frames, so each frame is
    // laid over what the earlier ones left. That is right only for frames that are not disposed
    // of, which frames() verifies.
    QByteArray screen(ScreenWidth * ScreenHeight, char(gif_->SBackGroundColor));
    const QRect bounds(0, 0, ScreenWidth, ScreenHeight);
    for (int i = 0; i < gif_->ImageCount; ++i) {
        const SavedImage &image = gif_->SavedImages[i];
        const GifImageDesc &desc = image.ImageDesc;
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                const GifByteType index = image.RasterBits[y * desc.Width + x];
                // A transparent pixel leaves the earlier frame's pixel showing. The bounds test
                // keeps a frame that sticks out of the screen from writing outside the buffer or
                // wrapping into the next row.
                if (index != TransparentIndex && bounds.contains(desc.Left + x, desc.Top + y))
                    screen[(desc.Top + y) * ScreenWidth + desc.Left + x] = char(index);
            }
        }
        // Keeps the state after this frame. QByteArray copies on write, so drawing the next frame
        // does not alter the stored screen.
        screens_ << screen;
    }
}

void tst_RunningManGif::cleanupTestCase()
{
    int error = D_GIF_SUCCEEDED;
    // gif_ is still null if the file could not be opened.
    if (gif_)
        DGifCloseFile(gif_, &error);
}

uchar tst_RunningManGif::pixel(int frame, int x, int y) const
{
    // The cast back to uchar matters where char is signed: index 200 would otherwise come out
    // negative.
    return uchar(screens_.at(frame - 1).at(y * ScreenWidth + x));
}

quint32 tst_RunningManGif::colour(int frame, int x, int y) const
{
    // Looks the index up in the global palette for any frame, which is valid because frames()
    // requires each local palette to match it.
    return colourAt(gif_->SColorMap, pixel(frame, x, y));
}

QList<quint32> tst_RunningManGif::trackColours(int frame) const
{
    QList<quint32> colours;
    // Colours are gathered row by row, so equal lists mean the same colour at the same place.
    for (int y = TrackTopRow; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x)
            colours << colour(frame, x, y);
    }
    return colours;
}

// Everything above the track that is not background belongs to the runner.
QRect tst_RunningManGif::figureBounds(int frame) const
{
    // Starts as a null rectangle. Uniting it with the first figure pixel gives just that pixel,
    // and each further one stretches the bounds. With no figure at all the result stays null.
    QRect bounds;
    for (int y = 0; y < TrackLineRow; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (pixel(frame, x, y) != BackgroundIndex)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

double tst_RunningManGif::headCentreX(int frame) const
{
    // Only the top 40 rows of the figure are measured, so that limbs lower down do not shift the
    // centre.
    constexpr int HeadRows = 40;
    const int top = figureBounds(frame).top();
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
    // Dividing by 2.0 keeps the half pixel: edges at 100 and 139 give 119.5.
    return (left + right) / 2.0;
}

void tst_RunningManGif::screen()
{
    QFile file(QStringLiteral(RUNNING_MAN_GIF));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    QCOMPARE(file.read(6), QByteArray("GIF89a"));

    QVERIFY(gif_->SColorMap);
    QCOMPARE(gif_->SColorMap->ColorCount, PaletteSize);
    QCOMPARE(gif_->SBackGroundColor, TransparentIndex);
    QCOMPARE(gif_->AspectByte, GifByteType(0));
}

void tst_RunningManGif::palette()
{
    const ColorMapObject *map = gif_->SColorMap;
    QCOMPARE(colourAt(map, 0), rgb(Black));
    QCOMPARE(colourAt(map, BackgroundIndex), rgb(BackgroundColour));
    // The transparent entry and whatever follows it, up to the end of the palette, must be black.
    for (int i = TransparentIndex; i < PaletteSize; ++i)
        QCOMPARE(colourAt(map, i), rgb(Black));
}

void tst_RunningManGif::loopsForever()
{
    // The loop block has to come before the first frame for players to honour it.
    const SavedImage &first = gif_->SavedImages[0];
    const ExtensionBlock *blocks = first.ExtensionBlocks;
    const ExtensionBlock *end = blocks + first.ExtensionBlockCount;
    // giflib attaches the extension blocks that precede an image to that image, so a block stored
    // before the first frame is found in its list.
    const ExtensionBlock *loop = std::find_if(blocks, end, [](const ExtensionBlock &block) {
        return block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11
                && QByteArray(reinterpret_cast<const char *>(block.Bytes), 11) == "NETSCAPE2.0";
    });
    QVERIFY2(loop != end, "no NETSCAPE2.0 block before the first frame");
    // The loop count sits in the following block, so there must be one before loop[1] is read.
    QVERIFY(loop + 1 != end);
    const ExtensionBlock &count = loop[1];
    QCOMPARE(count.Function, CONTINUE_EXT_FUNC_CODE);
    // The first byte is the sub-block number, 1. The other two are the repeat count, low byte
    // first, where 0 means repeat without end.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(count.Bytes), count.ByteCount),
             QByteArray("\x01\x00\x00", 3));
}

void tst_RunningManGif::frames_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<QRect>("rect");

    for (int frame = 1; frame <= FrameCount; ++frame) {
        const Frame &design = Frames[frame - 1];
        QTest::addRow("%d %s", frame, design.name) << frame << design.changes;
    }
}

void tst_RunningManGif::frames()
{
    QFETCH(int, frame);
    QFETCH(QRect, rect);

    const GifImageDesc &desc = gif_->SavedImages[frame - 1].ImageDesc;
    // A frame covers just the rectangle the design says has changed, not the whole screen.
    QCOMPARE(QRect(desc.Left, desc.Top, desc.Width, desc.Height), rect);
    QVERIFY(QRect(0, 0, ScreenWidth, ScreenHeight).contains(rect));
    QVERIFY(!desc.Interlace);

    QVERIFY(desc.ColorMap);
    QCOMPARE(desc.ColorMap->ColorCount, PaletteSize);
    // An identical local palette lets a pixel index mean the same colour in each frame.
    for (int i = 0; i < PaletteSize; ++i)
        QCOMPARE(colourAt(desc.ColorMap, i), colourAt(gif_->SColorMap, i));

    GraphicsControlBlock control;
    // Fails as well if the frame has no graphics control block to decode.
    QCOMPARE(DGifSavedExtensionToGCB(gif_, frame - 1, &control), GIF_OK);
    QCOMPARE(control.DisposalMode, DISPOSE_DO_NOT);
    QCOMPARE(control.TransparentColor, TransparentIndex);
    // GIF counts delays in hundredths of a second.
    QCOMPARE(control.DelayTime, FrameDelay);
}

void tst_RunningManGif::firstFrameIsOpaqueBackdrop()
{
    const SavedImage &first = gif_->SavedImages[0];
    const GifImageDesc &desc = first.ImageDesc;
    QCOMPARE(QRect(desc.Left, desc.Top, desc.Width, desc.Height),
             QRect(0, 0, ScreenWidth, ScreenHeight));
    const GifByteType *begin = first.RasterBits;
    const GifByteType *end = begin + first.ImageDesc.Width * first.ImageDesc.Height;
    // With no transparent pixel in a frame of full size, the first frame replaces whatever an
    // earlier pass of the loop left on the screen.
    QVERIFY(std::find(begin, end, TransparentIndex) == end);

    for (int x = 0; x < ScreenWidth; ++x)
        QCOMPARE(colour(1, x, TrackLineRow), rgb(TrackLineColour));

    // Compares each track pixel of frame 1 with the one a period further right. The loop stops
    // where x + period would leave the row.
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
    // Each shorter period has to fail, which makes TrackPeriod the smallest one and rules out, for
    // instance, a pattern that already repeats at half of it.
    for (int period = 1; period < TrackPeriod; ++period)
        QVERIFY2(!repeatsEvery(period), qPrintable(QStringLiteral("period %1").arg(period)));
}

void tst_RunningManGif::trackPalesWhileAFootLands()
{
    // Frame 1 is the reference, so the loop starts at 2.
    const QList<quint32> normal = trackColours(1);
    for (int frame = 2; frame <= FrameCount; ++frame) {
        const QList<quint32> track = trackColours(frame);
        const bool landing = Frames[frame - 1].paleTrack;
        const QByteArray what = "frame " + QByteArray::number(frame);
        // A landing frame has only to be brighter in total, whereas any other must match the
        // reference pixel for pixel.
        if (landing)
            QVERIFY2(brightness(track) > brightness(normal), what.constData());
        else
            QVERIFY2(track == normal, what.constData());
        // The line itself keeps its colour even in the frames where the track turns pale.
        for (int x = 0; x < ScreenWidth; ++x)
            QCOMPARE(colour(frame, x, TrackLineRow), rgb(TrackLineColour));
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
        // The head must move forward by 30 to 62 pixels a frame: from 100 to 145 passes, while
        // standing still at 100 or jumping to 170 fails. Frame 1 has no predecessor to compare
        // with.
        if (frame > 1)
            QVERIFY2(head - previousHead >= 30 && head - previousHead <= 62, what.constData());
        previousHead = head;
        // The hair sweeps back, so what is seen of the head is centred a few pixels behind
        // where the generator put it.
        QVERIFY2(qAbs(head - Frames[frame - 1].headX) <= 8, what.constData());
    }

    const QRect first = figureBounds(1);
    const QRect last = figureBounds(FrameCount);
    // Both edges must have moved right. A figure that merely grew wider would shift only one of
    // them.
    QVERIFY(last.left() > first.left());
    QVERIFY(last.right() > first.right());
}

QTEST_APPLESS_MAIN(tst_RunningManGif)

#include "tst_running_man_gif.moc"
