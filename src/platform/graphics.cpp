/*
 * Resolves colour values to RGB and passes changes in fonts and graphics on to a listener. A font
 * setter stores its value before it notifies, so the listener already sees the new state. A
 * picture forwards the areas its graphic reports unaltered, and reports an empty list itself when
 * the graphic is swapped.
 */
#include "graphics.h"

const EnumNames ColorNames = {
        {"clBlue", clBlue},
        {"clWindowText", clWindowText},
        {"clBtnFace", clBtnFace},
};

Rgb ColorToRGB(TColor color)
{
    switch (color) {
    case clWindowText:
        return Backend::current().systemColor(SystemColor::WindowText);
    case clBtnFace:
        return Backend::current().systemColor(SystemColor::ButtonFace);
    default:
        // Red is the low byte, so clBlue, 0xFF0000, gives red 0, green 0 and blue 255; the top
        // byte is dropped.
        const int rgb = int(color);
        return {std::uint8_t(rgb & 0xFF), std::uint8_t(rgb >> 8 & 0xFF),
                std::uint8_t(rgb >> 16 & 0xFF)};
    }
}

const TClass &TFont::staticClass()
{
    // A font as large as a window is as large as any can be.
    static const TClass info(
            "TFont", &TObject::staticClass(), {},
            {StringProperty("Name", &TFont::setName),
             IntegerProperty("Height", &TFont::setHeight, {-32767, 32767}),
             EnumProperty("Color", &TFont::setColor, ColorNames, TProperty::Color, ColorNumbers)});
    return info;
}

void TFont::setName(const std::string &name)
{
    name_ = name;
    changed();
}

void TFont::setHeight(int height)
{
    height_ = height;
    changed();
}

void TFont::setColor(TColor color)
{
    color_ = color;
    changed();
}

void TFont::changed()
{
    if (onChange_)
        onChange_();
}

const TClass &TGraphic::staticClass()
{
    static const TClass info("TGraphic", &TObject::staticClass());
    return info;
}

const TClass &TPicture::staticClass()
{
    static const TClass info("TPicture", &TObject::staticClass(), {},
                             {GraphicProperty("Graphic", &TPicture::setGraphic)});
    return info;
}

void TPicture::setGraphic(std::unique_ptr<TGraphic> graphic)
{
    // Two owners never hold the same graphic, so this is true only when both are null: clearing an
    // empty picture notifies nobody.
    if (graphic == graphic_)
        return;
    graphic_ = std::move(graphic);
    if (graphic_) {
        // onChange_ is looked up at each call, so a listener set after the graphic still hears of
        // its changes.
        graphic_->setOnChange([this](const std::vector<Rect> &areas) {
            if (onChange_)
                onChange_(areas);
        });
    }
    if (onChange_)
        onChange_({});
}
