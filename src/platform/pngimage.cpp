/*
 * Loading decodes before it assigns, so data that cannot be read throws, leaves the old picture
 * and skips changed().
 */
#include "pngimage.h"

#include "pngdecoder.h"

const TClass &TPngImage::staticClass()
{
    static const TClass info("TPngImage", &TGraphic::staticClass(), Creator<TPngImage>());
    return info;
}

void TPngImage::loadFromData(std::string_view data)
{
    image_ = DecodePng(data);
    changed();
}

void TPngImage::draw(Canvas &canvas, Point topLeft)
{
    canvas.draw(topLeft.x, topLeft.y, image_);
}
