#include "webcanvas.h"

namespace webport {

void WebCanvas::fill(const Rect &area, Rgb colour)
{
    context_.set("fillStyle", cssColour(colour));
    context_.call<void>("fillRect", area.left, area.top, area.width, area.height);
}

// The top of the line at y: the text's baseline lies the font's ascent below.
void WebCanvas::textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour)
{
    const TextExtent line = measurer_.measure(font, text);
    context_.set("font", cssFont(font));
    context_.set("fillStyle", cssColour(colour));
    context_.call<void>("fillText", std::string(text), x, y + line.ascent);
}

// Only the part the clip lets through is drawn: a frame of an animation
// repaints a small part of a large picture, which is kept whole in the
// browser's form (WebPictureCache).
void WebCanvas::draw(int x, int y, const Bitmap &picture)
{
    pictures_.draw(context_, x, y, picture,
                   {clip_.left - x, clip_.top - y, clip_.width, clip_.height});
}

} // namespace webport
