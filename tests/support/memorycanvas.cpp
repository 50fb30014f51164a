/*
 * Paints boxes, text and pictures into a bitmap by integer arithmetic alone, so the same calls
 * give the same pixels on every platform. Each drawing call goes through onBitmap, which shifts
 * its area by the origin and cuts it to the clip and the bitmap before a pixel is written. Text is
 * placed by the same TextRule figures that measure it, so what is drawn fits what was measured.
 */
#include "memorycanvas.h"

#include <algorithm>

int TextRule::characterHeight(const FontSpec &font)
{
    if (font.height < 0)
        return -font.height;
    // A positive height is the line's; a zero one the system's default font's.
    return font.height > 0 ? std::max(font.height * 11 / 13, 1) : 11;
}

int TextRule::advance(const FontSpec &font)
{
    return std::max((characterHeight(font) * 6 + 5) / 11, 1);
}

TextExtent TextRule::measure(const FontSpec &font, std::string_view text)
{
    // Font height -11 gives characters 11, line (143 + 5) / 11 = 13 and ascent 13 - 1 = 12. The
    // width counts bytes, so a two-byte UTF-8 letter takes two advances.
    const int characters = characterHeight(font);
    const int line = (characters * 13 + 5) / 11;
    return {int(text.size()) * advance(font), line, line - (line - characters) / 2};
}

MemoryCanvas::MemoryCanvas(int width, int height)
    : own_(width, height), bitmap_(&own_), clip_{0, 0, width, height}
{ }

MemoryCanvas::MemoryCanvas(Bitmap &bitmap, Point origin, const Rect &clip)
    : bitmap_(&bitmap), origin_(origin), clip_(clip)
{ }

Rect MemoryCanvas::onBitmap(const Rect &area) const
{
    const int left = std::max({area.left + origin_.x, clip_.left, 0});
    const int top = std::max({area.top + origin_.y, clip_.top, 0});
    const int right = std::min({area.right() + origin_.x, clip_.right(), bitmap_->width()});
    const int bottom = std::min({area.bottom() + origin_.y, clip_.bottom(), bitmap_->height()});
    // An area wholly outside gets a width or height of zero, not a negative one.
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void MemoryCanvas::fill(const Rect &area, Rgb colour)
{
    bitmap_->fill(onBitmap(area), Bitmap::opaque(colour));
}

void MemoryCanvas::textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour)
{
    ++texts_;
    const TextExtent line = TextRule::measure(font, text);
    const int characters = TextRule::characterHeight(font);
    const int advance = TextRule::advance(font);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ')
            fill({x + int(i) * advance, y + line.ascent - characters, std::max(advance - 1, 1),
                  characters},
                 colour);
    }
}

// Source over: what lies below shows through as far as the picture's alpha lets it.
void MemoryCanvas::draw(int x, int y, const Bitmap &picture)
{
    const Rect area = onBitmap({x, y, picture.width(), picture.height()});
    const int fromX = x + origin_.x, fromY = y + origin_.y;
    for (int row = area.top; row < area.bottom(); ++row) {
        const Bitmap::Pixel *from = picture.row(row - fromY) + (area.left - fromX);
        Bitmap::Pixel *to = bitmap_->row(row) + area.left;
        for (int column = 0; column < area.width; ++column) {
            const Bitmap::Pixel source = from[column], below = to[column];
            // The source channels are added unscaled, so they must already be multiplied by alpha.
            // With alpha 128, keep is 127, and 128 over 255 gives 128 + 127 = 255.
            const unsigned keep = 255 - (source >> 24);
            Bitmap::Pixel blended = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const unsigned channel
                        = (source >> shift & 0xFF) + ((below >> shift & 0xFF) * keep + 127) / 255;
                // The cap keeps a sum above 255 from spilling into the next channel.
                blended |= std::min(channel, 255u) << shift;
            }
            to[column] = blended;
        }
    }
}
