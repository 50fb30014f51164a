#include "memorycanvas.h"

#include <algorithm>

Rect MemoryCanvas::clipped(const Rect &area) const
{
    const int left = std::max(area.left, 0), top = std::max(area.top, 0);
    const int right = std::min(area.right(), bitmap_.width());
    const int bottom = std::min(area.bottom(), bitmap_.height());
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void MemoryCanvas::fillRect(const Rect &area, Rgb colour)
{
    bitmap_.fill(clipped(area), Bitmap::opaque(colour));
}

// Source over: what lies below shows through as far as the picture's alpha lets it.
void MemoryCanvas::draw(int x, int y, const Bitmap &picture)
{
    const Rect area = clipped({x, y, picture.width(), picture.height()});
    for (int row = area.top; row < area.bottom(); ++row) {
        const Bitmap::Pixel *from = picture.row(row - y) + (area.left - x);
        Bitmap::Pixel *to = bitmap_.row(row) + area.left;
        for (int column = 0; column < area.width; ++column) {
            const Bitmap::Pixel source = from[column], below = to[column];
            const unsigned keep = 255 - (source >> 24);
            Bitmap::Pixel blended = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const unsigned channel
                        = (source >> shift & 0xFF) + ((below >> shift & 0xFF) * keep + 127) / 255;
                blended |= std::min(channel, 255u) << shift;
            }
            to[column] = blended;
        }
    }
}
