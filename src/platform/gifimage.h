#pragma once

#include "classregistry.h"
#include "clock.h"
#include "gifdecoder.h"
#include "graphics.h"

#include <string>
#include <vector>

// An animated GIF picture: the animation of what DecodeGif read. Frames are
// composed off screen in order; the next frame change is scheduled only when
// the current one has been painted, so a picture nobody sees does not run.
// Loading reads the first frame's pixels only, as that is all a still picture
// shows; the others are read when the animation is first started, which then
// raises the error for a fault in them.
class TGIFImage : public TGraphic
{
    PUBLISHED_CLASS(TGIFImage)

public:
    TGIFImage();
    ~TGIFImage() override;

    void loadFromData(std::string_view data) override;
    Size size() const override { return screen_; }
    void draw(Canvas &canvas, Point topLeft) override;
    void setTransparent(bool transparent) override;

    bool animate() const { return animate_; }
    // Throws EReadError, leaving the picture still, if a frame cannot be read.
    void setAnimate(bool animate);

    int frameCount() const { return int(frames_.size()); }
    // The frame on show, from 0.
    int currentFrame() const { return current_; }
    // The picture as it is drawn now.
    const Bitmap &image() const { return canvas_; }

    // How long a frame with this delay, in hundredths of a second, stays on screen.
    static Clock::Duration frameTime(int hundredths);

private:
    // The whole picture, as the area a change covers.
    Rect whole() const { return {0, 0, screen_.width, screen_.height}; }
    void readAllFrames();
    void restart();
    void step();
    std::vector<Rect> compose(int index);

    Size screen_;
    Rgb background_;
    std::vector<GifFrame> frames_;
    int loopCount_ = -1;
    std::string unreadFrames_; // the file, while only its first frame is read

    bool animate_ = false;
    int current_ = 0;
    int passesDone_ = 0;
    bool finished_ = false;
    Bitmap canvas_;
    Bitmap beforeCurrent_; // for frames that restore what was there before them
    std::unique_ptr<Clock::Alarm> frameClock_;
};
REGISTER_CLASS(TGIFImage);
