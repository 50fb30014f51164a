#pragma once

#include "clock.h"
#include "graphics.h"

#include <QImage>

#include <vector>

// An animated GIF picture. Frames are composed off screen in order; the next
// frame change is scheduled only when the current one has been painted, so a
// picture nobody sees does not run.
class TGIFImage : public TGraphic
{
    Q_OBJECT

public:
    Q_INVOKABLE TGIFImage();
    ~TGIFImage() override;

    // Limits that keep a hostile file from asking for a huge allocation.
    static constexpr int MaxSide = 4096;
    static constexpr int MaxFrames = 1000;
    static constexpr qint64 MaxPixels = qint64(MaxSide) * MaxSide * 4;
    static constexpr qsizetype MaxInputBytes = 32 * 1024 * 1024;

    void loadFromData(const QByteArray &data) override;
    QSize size() const override { return screen_; }
    void draw(QPainter &painter, QPoint topLeft) override;
    void setTransparent(bool transparent) override;

    bool animate() const { return animate_; }
    void setAnimate(bool animate);

    int frameCount() const { return int(frames_.size()); }
    // The frame on show, from 0.
    int currentFrame() const { return current_; }
    // The picture as it is drawn now.
    const QImage &image() const { return canvas_; }

    // How long a frame with this delay, in hundredths of a second, stays on screen.
    static Clock::Duration frameTime(int hundredths);

    struct Frame
    {
        QRect rect;
        QImage pixels; // colour indices; transparent where the frame leaves what is below
        int disposal = 0;
        int delay = 0;
    };

private:
    // The whole picture, as the area a change covers.
    QRect whole() const { return QRect(QPoint(0, 0), screen_); }
    void restart();
    void step();
    QRect compose(int index);

    QSize screen_;
    QColor background_;
    std::vector<Frame> frames_;
    int loopCount_ = -1; // passes to play; 0 for ever; -1 without a looping extension

    bool animate_ = false;
    int current_ = 0;
    int passesDone_ = 0;
    bool finished_ = false;
    QImage canvas_;
    QImage beforeCurrent_; // for frames that restore what was there before them
    std::unique_ptr<Clock::Alarm> frameClock_;
};
