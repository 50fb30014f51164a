#pragma once

#include "clock.h"
#include "gifdecoder.h"
#include "graphics.h"

#include <QImage>

#include <vector>

// An animated GIF picture: the animation of what DecodeGif read. Frames are
// composed off screen in order; the next frame change is scheduled only when
// the current one has been painted, so a picture nobody sees does not run.
// Loading reads the first frame's pixels only, as that is all a still picture
// shows; the others are read when the animation is first started, which then
// raises the error for a fault in them.
class TGIFImage : public TGraphic
{
    Q_OBJECT

public:
    Q_INVOKABLE TGIFImage();
    ~TGIFImage() override;

    void loadFromData(const QByteArray &data) override;
    QSize size() const override { return screen_; }
    void draw(QPainter &painter, QPoint topLeft) override;
    void setTransparent(bool transparent) override;

    bool animate() const { return animate_; }
    // Throws EReadError, leaving the picture still, if a frame cannot be read.
    void setAnimate(bool animate);

    int frameCount() const { return int(frames_.size()); }
    // The frame on show, from 0.
    int currentFrame() const { return current_; }
    // The picture as it is drawn now.
    const QImage &image() const { return canvas_; }

    // How long a frame with this delay, in hundredths of a second, stays on screen.
    static Clock::Duration frameTime(int hundredths);

private:
    // The whole picture, as the area a change covers.
    QRect whole() const { return QRect(QPoint(0, 0), screen_); }
    void readAllFrames();
    void restart();
    void step();
    QRect compose(int index);

    QSize screen_;
    QColor background_;
    std::vector<GifFrame> frames_;
    int loopCount_ = -1;
    QByteArray unreadFrames_; // the file, while only its first frame is read

    bool animate_ = false;
    int current_ = 0;
    int passesDone_ = 0;
    bool finished_ = false;
    QImage canvas_;
    QImage beforeCurrent_; // for frames that restore what was there before them
    std::unique_ptr<Clock::Alarm> frameClock_;
};
