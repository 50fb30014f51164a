#pragma once

#include "webdom.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace webport {

// Text as a canvas's context measures it, in the fonts CSS finds.
class TextMeasurer
{
public:
    TextMeasurer();

    TextExtent measure(const FontSpec &font, std::string_view text);

private:
    // A font's ascent and descent for each pixel of its size.
    struct Line
    {
        double ascent;
        double descent;
    };

    const Line &lineOf(const FontSpec &font);

    val context_;
    std::map<std::string, Line> lines_; // by the font's name
};

// Where pictures go on their way to a canvas: their pixels turned into the
// browser's form (colours not multiplied by alpha, red first), on canvases off
// the page, which are then drawn over the target, blended by their alpha.
// Writing pixels into a canvas is what costs: an animation shows the same few
// frames over and over, so the last pictures drawn are kept whole, known by
// their pixels, and a part of one is drawn from there.
class PictureStrip
{
public:
    // The part of picture within clip (in picture coordinates), drawn at (x, y) + that part's
    // place.
    void draw(val &target, int x, int y, const Bitmap &picture, const Rect &clip);

private:
    struct Kept
    {
        std::uint64_t key;
        val canvas;
    };

    val converted(const Bitmap &picture, const Rect &part);

    std::deque<Kept> kept_; // the latest first
    std::vector<unsigned char> rgba_;
};

// A canvas that paints on the window's <canvas>, in a control's coordinates,
// within clip: whoever hands it out has moved the context's origin to the
// control's and clipped it.
class WebCanvas : public Canvas
{
public:
    WebCanvas(val context, const Rect &clip, TextMeasurer &measurer, PictureStrip &strip)
        : context_(std::move(context)), clip_(clip), measurer_(measurer), strip_(strip)
    { }

    void fill(const Rect &area, Rgb colour) override;
    void textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour) override;
    void draw(int x, int y, const Bitmap &picture) override;

private:
    val context_;
    Rect clip_;
    TextMeasurer &measurer_;
    PictureStrip &strip_;
};

} // namespace webport
