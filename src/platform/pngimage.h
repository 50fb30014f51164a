#pragma once

#include "classregistry.h"
#include "graphics.h"

// A PNG picture, drawn blended by its alpha over what lies behind it.
class TPngImage : public TGraphic
{
    PUBLISHED_CLASS(TPngImage)

public:
    void loadFromData(std::string_view data) override;
    Size size() const override { return image_.size(); }
    void draw(Canvas &canvas, Point topLeft) override;

    const Bitmap &image() const { return image_; }

private:
    Bitmap image_;
};
REGISTER_CLASS(TPngImage);
