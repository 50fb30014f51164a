#include "gifimage.h"

#include "sysutils.h"

#include <QPainter>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// A GIF's pixels are either opaque or wholly transparent, so a frame is laid over
// the canvas by copying its opaque pixels, and the canvas is cleared row by row.
// (QPainter would hand a picture this tall to helper threads and wait for them:
// more wake-ups than work, three times a second.)
void layOver(QImage &canvas, const GifFrame &frame)
{
    const QRect &rect = frame.rect;
    const QList<QRgb> colours = frame.pixels.colorTable();
    for (int y = 0; y < rect.height(); ++y) {
        const uchar *from = frame.pixels.constScanLine(y);
        auto *to = reinterpret_cast<QRgb *>(canvas.scanLine(rect.top() + y)) + rect.left();
        for (int x = 0; x < rect.width(); ++x) {
            if (const QRgb colour = colours[from[x]]; qAlpha(colour) != 0)
                to[x] = colour;
        }
    }
}

void clear(QImage &canvas, const QRect &rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(canvas.scanLine(y)) + rect.left();
        std::fill(row, row + rect.width(), 0);
    }
}

} // namespace

TGIFImage::TGIFImage() = default;

TGIFImage::~TGIFImage() = default;

void TGIFImage::loadFromData(const QByteArray &data)
{
    GifPicture picture = DecodeGif(data, GifPixels::FirstFrame);
    setAnimate(false);
    unreadFrames_ = picture.frames.size() > 1 ? data : QByteArray();
    screen_ = picture.screen;
    background_ = picture.background;
    frames_ = std::move(picture.frames);
    loopCount_ = picture.loopCount;
    restart();
    emit changed();
}

// Frames run a fifth slower than their delay says: 12 ms for each hundredth of
// a second, not 10, the pace the pictures made for this class were timed at (a
// delay of 25 stays up 300 ms). A delay of 0 means "as fast as the viewer
// likes", taken as 10; the clamp keeps a frame neither a blur nor stuck.
Clock::Duration TGIFImage::frameTime(int hundredths)
{
    if (hundredths == 0)
        hundredths = 10;
    return Clock::Duration(std::clamp(hundredths, 3, 1000) * 12);
}

void TGIFImage::setTransparent(bool transparent)
{
    if (transparent == this->transparent())
        return;
    TGraphic::setTransparent(transparent);
    emit changed(whole());
}

void TGIFImage::setAnimate(bool animate)
{
    if (animate == animate_)
        return;
    if (animate)
        readAllFrames();
    restart();
    animate_ = animate;
    frameClock_.reset();
    emit changed(whole());
}

void TGIFImage::readAllFrames()
{
    if (unreadFrames_.isEmpty())
        return;
    std::vector<GifFrame> frames = DecodeGif(unreadFrames_, GifPixels::LaterFrames).frames;
    frames.front().pixels = std::move(frames_.front().pixels);
    frames_ = std::move(frames);
    unreadFrames_.clear();
}

void TGIFImage::restart()
{
    if (canvas_.size() != screen_) {
        canvas_ = QImage(screen_, QImage::Format_ARGB32_Premultiplied);
        if (canvas_.isNull())
            throw EOutOfResources(QStringLiteral("Not enough memory for the picture"));
    }
    canvas_.fill(Qt::transparent);
    passesDone_ = 0;
    finished_ = false;
    current_ = 0;
    compose(0);
}

// What the frame on show asked to leave behind goes first; then the next frame over it.
// Returns the part of the canvas that may have changed.
QRect TGIFImage::compose(int index)
{
    QRect changed;
    if (index != current_) {
        const GifFrame &shown = frames_[size_t(current_)];
        if (shown.disposal == 2 || shown.disposal == 3)
            changed = shown.rect;
        if (shown.disposal == 2)
            clear(canvas_, shown.rect);
        else if (shown.disposal == 3 && !beforeCurrent_.isNull())
            canvas_ = beforeCurrent_;
    }
    const GifFrame &next = frames_[size_t(index)];
    if (next.disposal == 3)
        beforeCurrent_ = canvas_.copy();
    layOver(canvas_, next);
    current_ = index;
    return changed | next.rect;
}

void TGIFImage::step()
{
    frameClock_.reset();
    int next = current_ + 1;
    if (next == frameCount()) {
        ++passesDone_;
        // Without a looping extension the picture plays once; with a count it plays that many
        // times.
        if (loopCount_ < 0 || (loopCount_ > 0 && passesDone_ >= loopCount_)) {
            finished_ = true;
            return;
        }
        canvas_.fill(Qt::transparent);
        current_ = next = 0;
        compose(next);
        emit changed(whole());
        return;
    }
    emit changed(compose(next));
}

// Painting is what keeps the animation going: the next change is due one
// frame time after the frame was shown, less the time drawing it took.
void TGIFImage::draw(QPainter &painter, QPoint topLeft)
{
    const Clock::Duration started = Clock::current().now();
    if (!transparent())
        painter.fillRect(QRect(topLeft, screen_), background_);
    painter.drawImage(topLeft, image());
    if (!animate_ || finished_ || frameClock_)
        return;
    const Clock::Duration spent = Clock::current().now() - started;
    const Clock::Duration wait = std::max(frameTime(frames_[size_t(current_)].delay) - spent, 1ms);
    frameClock_ = Clock::current().schedule(wait, [this] { step(); });
}
