#include "gifimage.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// A GIF's pixels are either opaque or wholly transparent, so a frame is laid
// over the canvas by copying its opaque pixels.
void layOver(Bitmap &canvas, const GifFrame &frame)
{
    const Rect &rect = frame.rect;
    const std::uint8_t *from = frame.indices.data();
    for (int y = 0; y < rect.height; ++y) {
        Bitmap::Pixel *to = canvas.row(rect.top + y) + rect.left;
        for (int x = 0; x < rect.width; ++x, ++from) {
            if (const Bitmap::Pixel colour = frame.colours[*from]; colour != 0)
                to[x] = colour;
        }
    }
}

} // namespace

const TClass &TGIFImage::staticClass()
{
    static const TClass info("TGIFImage", &TGraphic::staticClass(), Creator<TGIFImage>());
    return info;
}

TGIFImage::TGIFImage() = default;

TGIFImage::~TGIFImage() = default;

void TGIFImage::loadFromData(std::string_view data)
{
    GifPicture picture = DecodeGif(data, GifPixels::FirstFrame);
    setAnimate(false);
    unreadFrames_ = picture.frames.size() > 1 ? std::string(data) : std::string();
    screen_ = picture.screen;
    background_ = picture.background;
    frames_ = std::move(picture.frames);
    loopCount_ = picture.loopCount;
    restart();
    changed();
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
    changed(whole());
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
    changed(whole());
}

void TGIFImage::readAllFrames()
{
    if (unreadFrames_.empty())
        return;
    std::vector<GifFrame> frames = DecodeGif(unreadFrames_, GifPixels::LaterFrames).frames;
    frames.front().indices = std::move(frames_.front().indices);
    frames.front().colours = std::move(frames_.front().colours);
    frames_ = std::move(frames);
    unreadFrames_.clear();
}

void TGIFImage::restart()
{
    if (canvas_.size() != screen_)
        canvas_ = Bitmap(screen_.width, screen_.height);
    canvas_.fill(0);
    passesDone_ = 0;
    finished_ = false;
    current_ = 0;
    compose(0);
}

// What the frame on show asked to leave behind goes first; then the next frame over it.
// Returns the part of the canvas that may have changed.
Rect TGIFImage::compose(int index)
{
    Rect changed;
    if (index != current_) {
        const GifFrame &shown = frames_[std::size_t(current_)];
        if (shown.disposal == 2 || shown.disposal == 3)
            changed = shown.rect;
        if (shown.disposal == 2)
            canvas_.fill(shown.rect, 0);
        else if (shown.disposal == 3 && !beforeCurrent_.isNull())
            canvas_ = beforeCurrent_;
    }
    const GifFrame &next = frames_[std::size_t(index)];
    if (next.disposal == 3)
        beforeCurrent_ = canvas_;
    layOver(canvas_, next);
    current_ = index;
    return changed.united(next.rect);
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
        canvas_.fill(0);
        current_ = next = 0;
        compose(next);
        changed(whole());
        return;
    }
    changed(compose(next));
}

// Painting is what keeps the animation going: the next change is due one
// frame time after the frame was shown, less the time drawing it took.
void TGIFImage::draw(Canvas &canvas, Point topLeft)
{
    const Clock::Duration started = Clock::current().now();
    if (!transparent())
        canvas.fillRect({topLeft.x, topLeft.y, screen_.width, screen_.height}, background_);
    canvas.draw(topLeft.x, topLeft.y, image());
    if (!animate_ || finished_ || frameClock_)
        return;
    const Clock::Duration spent = Clock::current().now() - started;
    const Clock::Duration wait
            = std::max(frameTime(frames_[std::size_t(current_)].delay) - spent, 1ms);
    frameClock_ = Clock::current().schedule(wait, [this] { step(); });
}
