#pragma once

#include "webdrawing.h"

namespace webport {

// A canvas that paints on the window's <canvas>, in a control's coordinates,
// within clip: whoever hands it out has moved the context's origin to the
// control's and clipped it.
class WebCanvas : public Canvas
{
public:
    WebCanvas(val context, const Rect &clip, WebTextMeasurer &measurer, WebPictureCache &pictures)
        : context_(std::move(context)), clip_(clip), measurer_(measurer), pictures_(pictures)
    { }

    void fill(const Rect &area, Rgb colour) override;
    void textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour) override;
    void draw(int x, int y, const Bitmap &picture) override;

private:
    val context_;
    Rect clip_;
    WebTextMeasurer &measurer_;
    WebPictureCache &pictures_;
};

} // namespace webport
