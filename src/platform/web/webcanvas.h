#pragma once

#include "webdom.h"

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
    val context_;
};

// Where pictures go on their way to a canvas: their pixels turned into the
// browser's form (colours not multiplied by alpha, red first), on a canvas off
// the page, which is then drawn over the target, blended by its alpha. Kept
// and grown as needed.
class PictureStrip
{
public:
    PictureStrip();

    // The part of picture within clip (in picture coordinates), drawn at (x, y) + that part's
    // place.
    void draw(val &target, int x, int y, const Bitmap &picture, const Rect &clip);

private:
    val canvas_;
    val context_;
    Size size_;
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
