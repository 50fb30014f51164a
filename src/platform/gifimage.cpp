#include "gifimage.h"

#include <algorithm>
#include <climits>

using namespace std::chrono_literals;

namespace {

// Where pixels of the canvas changed: a rectangle for each band of rows, which
// fits closer than one rectangle round them all where they change in places
// far apart, such as a figure and the ground it stands on. What is painted
// again, and sent to the screen, is only that.
class ChangedBands
{
public:
    explicit ChangedBands(int height) : bands_(std::size_t((height + BandRows - 1) / BandRows)) { }

    // Pixels left to right - 1 of row y changed.
    void add(int left, int right, int y)
    {
        Band &band = bands_[std::size_t(y / BandRows)];
        band.left = std::min(band.left, left), band.right = std::max(band.right, right);
        band.top = std::min(band.top, y), band.bottom = std::max(band.bottom, y + 1);
    }
    void add(const Rect &area) { areas_.push_back(area); }

    std::vector<Rect> areas() const
    {
        std::vector<Rect> found = areas_;
        for (const Band &band : bands_) {
            if (band.right > band.left)
                found.push_back(
                        {band.left, band.top, band.right - band.left, band.bottom - band.top});
        }
        return found;
    }

private:
    static constexpr int BandRows = 32;
    struct Band
    {
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    };

    std::vector<Band> bands_;
    std::vector<Rect> areas_;
};

// A GIF's pixels are either opaque or wholly transparent, so a frame is laid
// over the canvas by copying its opaque pixels, run by run.
void layOver(Bitmap &canvas, const GifFrame &frame, ChangedBands &changed)
{
    const std::uint8_t *index = frame.indices.data();
    for (const GifFrame::Run &run : frame.runs) {
        const int y = frame.rect.top + run.y;
        const int left = frame.rect.left + run.x;
        Bitmap::Pixel *to = canvas.row(y) + left;
        int first = run.length, last = -1;
        for (int x = 0; x < run.length; ++x) {
            const Bitmap::Pixel colour = frame.colours[index[x]];
            if (colour != 0 && colour != to[x]) {
                to[x] = colour;
                first = std::min(first, x);
                last = x;
            }
        }
        index += run.length;
        if (last >= first)
            changed.add(left + first, left + last + 1, y);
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
    changed({whole()});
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
    changed({whole()});
}

void TGIFImage::readAllFrames()
{
    if (unreadFrames_.empty())
        return;
    std::vector<GifFrame> frames = DecodeGif(unreadFrames_, GifPixels::LaterFrames).frames;
    frames.front() = std::move(frames_.front());
    frames_ = std::move(frames);
    unreadFrames_ = std::string(); // and its memory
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
// Returns the parts of the canvas that may have changed.
std::vector<Rect> TGIFImage::compose(int index)
{
    ChangedBands changed(screen_.height);
    if (index != current_) {
        const GifFrame &shown = frames_[std::size_t(current_)];
        if (shown.disposal == 2 || shown.disposal == 3)
            changed.add(shown.rect);
        if (shown.disposal == 2)
            canvas_.fill(shown.rect, 0);
        else if (shown.disposal == 3 && !beforeCurrent_.isNull())
            canvas_ = beforeCurrent_;
    }
    const GifFrame &next = frames_[std::size_t(index)];
    if (next.disposal == 3)
        beforeCurrent_ = canvas_;
    current_ = index;
    layOver(canvas_, next, changed);
    std::vector<Rect> areas = changed.areas();
    // A frame that changes nothing is still a step: its rectangle is painted
    // again, as that is what keeps the animation going.
    if (areas.empty())
        areas.push_back(next.rect);
    return areas;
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
        changed({whole()});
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
        canvas.fill({topLeft.x, topLeft.y, screen_.width, screen_.height}, background_);
    canvas.draw(topLeft.x, topLeft.y, image());
    if (!animate_ || finished_ || frameClock_)
        return;
    const Clock::Duration spent = Clock::current().now() - started;
    const Clock::Duration wait
            = std::max(frameTime(frames_[std::size_t(current_)].delay) - spent, 1ms);
    frameClock_ = Clock::current().schedule(wait, [this] { step(); });
}
